#include "TestSupport.h"
#include "ToolRunner.h"
#include "base/DataFolder.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"
#include "training/ExerciseDictionary.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class DataToolTraining : public ::testing::Test {
protected:
    TempDataFolder dir;
    QString path = dir.file(QStringLiteral("GDDB.DAT"));

    void SetUp() override { SetDataFolder(QString()); }

    void write(qint32 id, const TDrill& d, const QByteArray& password = GetDataPassword()) {
        XMLDB db(path, kExerciseSignature);
        db.Save(DrillToXML(d), id, 0, password);
        db.Close();
    }

    ToolResult run() {
        return RunTool({QStringLiteral("exercises"), QStringLiteral("--data"), dir.path()});
    }
};

TEST_F(DataToolTraining, ExercisesAreListedAsCsvActiveByNameThenDeleted) {
    TDrill curl;
    curl.Name = QStringLiteral("Curl, \"hammer\"");
    curl.ShorterName = QStringLiteral("HC");
    curl.DrillTDM = tdmWeight;
    curl.Lat = tlUnilateral;
    curl.Muscles = QStringLiteral("Biceps, Forearms");
    curl.Equipment = QStringLiteral("Dumbbell");
    curl.TOM = QStringLiteral("Isolation");
    curl.UD2 = QStringLiteral("line\nbreak");
    write(40, curl);
    TDrill bench;
    bench.Name = QStringLiteral("bench press");
    bench.DrillTDM = tdmNone;
    write(41, bench);
    TDrill row;
    row.Name = QStringLiteral("Row");
    row.DrillTDM = tdmDistanceTime;
    row.Deleted = true;
    write(22, row);
    TDClass muscles;
    muscles.Name = QStringLiteral("Target Muscles");
    {
        XMLDB db(path, kExerciseSignature);
        db.Save(DClassToXML(muscles), 11, 0, GetDataPassword());
        db.Close();
    }
    const QByteArray before = ReadFileBytes(path);

    const ToolResult r = run();
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_EQ(r.out, QByteArray("id,name,short_name,measure,unilateral,muscles,equipment,movement,"
                                "ud1,ud2,ud3,ud4,deleted\n"
                                "41,bench press,,,0,,,,,,,,0\n"
                                "40,\"Curl, \"\"hammer\"\"\",HC,weight,1,\"Biceps, Forearms\","
                                "Dumbbell,Isolation,,line\\nbreak,,,0\n"
                                "22,Row,,distance/time,0,,,,,,,,1\n"));
    // Read-only: no missing classification is added.
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(DataToolTraining, DamagedRecordsAreSkippedAndAMissingFileIsAnError) {
    ToolResult r = run();
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("GDDB.DAT"))) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));

    TDrill d;
    d.Name = QStringLiteral("Plank");
    d.DrillTDM = tdmTime;
    write(30, d);
    write(31, d, "another password");
    r = run();
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith("\n30,Plank,,time,0,,,,,,,,0\n")) << r.out.toStdString();
    EXPECT_EQ(r.err.count(QStringLiteral("warning")), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("record 31"))) << r.err.toStdString();

    r = RunTool({QStringLiteral("exercises"), QStringLiteral("extra")});
    EXPECT_EQ(r.status, 2);
}

} // namespace
