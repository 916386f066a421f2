/*
 * Exercises the data tool's read-only commands against data folders built on disk. exercises lists
 * the exercise dictionary as CSV, workouts and prs list a user's sets, totals and records, and
 * setcalc evaluates load and rep expressions. Fixtures write records through the program's own
 * storage calls, then clear the global data folder so the tool must find everything through
 * --data. Folder snapshots taken before and after show that listing leaves every file byte for
 * byte the same. Damaged data gives warnings or status 1, and bad arguments give status 2.
 */
#include "TestAccount.h"
#include "TestSupport.h"
#include "ToolRunner.h"
#include "base/DataFolder.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"
#include "storage/PData.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"
#include "training/ExerciseDictionary.h"
#include "training/PersonalRecords.h"
#include "training/Workout.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

namespace {

class DataToolTraining : public ::testing::Test {
protected:
    TempDataFolder dir;
    QString path = dir.file(QStringLiteral("GDDB.DAT"));

    // With the global data folder cleared, a listing can only succeed through the --data path that
    // run() appends.
    void SetUp() override { SetDataFolder(QString()); }

    // Each call opens, saves to and closes the same exercise file, so records accumulate. The
    // password argument lets a test write a record that the tool cannot read with the data
    // password.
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

    // Active exercises come first, ordered by name without regard to case: "bench press" precedes
    // "Curl…" although 'C' sorts before 'b' by code. The deleted Row follows with deleted=1.
    // Commas and quotes force quoting with doubled quotes, a newline becomes a literal \n, tdmNone
    // gives an empty measure, and the classification record 11 gives no row.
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
    // With no GDDB.DAT the tool fails with status 1 and names the file, and it does not create the
    // file.
    ToolResult r = run();
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("GDDB.DAT"))) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));

    TDrill d;
    d.Name = QStringLiteral("Plank");
    d.DrillTDM = tdmTime;
    write(30, d);
    // Record 31 is written under another password and cannot be read. The listing still succeeds
    // with record 30, and exactly one warning names record 31.
    write(31, d, "another password");
    r = run();
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith("\n30,Plank,,time,0,,,,,,,,0\n")) << r.out.toStdString();
    EXPECT_EQ(r.err.count(QStringLiteral("warning")), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("record 31"))) << r.err.toStdString();

    // A stray positional argument is a usage error.
    r = RunTool({QStringLiteral("exercises"), QStringLiteral("extra")});
    EXPECT_EQ(r.status, 2);
}

} // namespace

namespace {

// Files of a folder by name with their bytes, to see that a command wrote nothing.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        files.insert(f, ReadFileBytes(f));
    }
    return files;
}

QStringList csvLines(const QByteArray& out) {
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class DataToolWorkouts : public ::testing::Test {
protected:
    TempDataFolder dir;
    // The fixed clock makes dates reproducible. The workout day, 2025-06-10, is five days before
    // it.
    FixedClock clock{2025, 6, 15};
    QString folder;
    const double day = DateToDays(QDate(2025, 6, 10));

    // Builds a real account with two exercises, a record and one workout, then shuts the module
    // down and clears the data folder, so the tool reads only what was committed to disk.
    void SetUp() override {
        ModuleStartup();
        TUser* u = CreateAccount(TestAccount());
        folder = QFileInfo(u->UDir).fileName();
        XMLDB db(GetDataFolder() + QStringLiteral("GDDB.DAT"), kExerciseSignature);
        TDrill bench;
        bench.Name = QStringLiteral("Bench Press");
        bench.DrillTDM = tdmWeight;
        db.Save(DrillToXML(bench), 21, 0, GetDataPassword());
        TDrill run;
        run.Name = QStringLiteral("Run");
        run.DrillTDM = tdmDistanceTime;
        db.Save(DrillToXML(run), 22, 0, GetDataPassword());
        db.Close();
        LoadExerciseDictionary();

        TDrillPR pr;
        pr.DrillID = 21;
        pr.PRWeight.Quant = QStringLiteral("100");
        pr.PRWeight.WMetric = tdtKG;
        pr.PRReps = 5;
        // 5 reps at 100 kg on day - 3 is where the estimated max 112.511251 and the date
        // 2025-06-07 in the outputs come from. The note's comma exercises CSV quoting.
        pr.PRDate = day - 3;
        pr.PRDistance.DMetric = tdtMeters;
        pr.PRNotes = QStringLiteral("fresh, strong");
        StorePR(pr);

        TDBC* rec = GetCollectionRecord(kWorkoutsCollection, day);
        rec->Load();
        auto w = std::make_unique<TWorkout>();
        w->Name = QStringLiteral("Push");
        w->WDate = day;
        // The section repeats twice, so its set is listed with repeat 2 and counted twice in the
        // totals.
        w->AddSection()->Reps = 2;
        TDrillSet* s = w->AddSet();
        s->WDrillID = 21;
        s->WSets = 3;
        s->WReps = QStringLiteral("5");
        // A load relative to the one-rep max, resolved from the record: 80% of 112.511251 is
        // 90.009001 kg.
        s->WWeight.Quant = QStringLiteral("80%1RM");
        s->WWeight.WMetric = tdtKG;
        s->WDist.DMetric = tdtMeters;
        s->WTempo = QStringLiteral("2-0-1-0");
        // An empty set still yields a row, row 3, with no exercise.
        w->AddSet();
        TDrillSet* r = w->AddSet();
        r->WDrillID = 22;
        // 5 km in 1500 s gives a pace of 300 s per km, shown as 05:00 per km, and a speed of 5 /
        // (1500 / 3600) = 12 kph.
        r->WDist.Quant = 5;
        r->WDist.DMetric = tdtKM;
        r->WDuration = 1500;
        rec->Data<TWWrapper>()->WList.push_back(std::move(w));
        rec->Save();
        FreeExerciseDictionary();
        ModuleShutdown();
        SetDataFolder(QString());
    }

    ToolResult run(QStringList args) {
        args << QStringLiteral("--data") << dir.path();
        return RunTool(args);
    }
};

TEST_F(DataToolWorkouts, SetRowsTotalsAndRecordsAreListedWithoutWriting) {
    const auto before = snapshot(dir.path());
    ToolResult r = run({QStringLiteral("workouts"), folder});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QStringList out = csvLines(r.out);
    ASSERT_EQ(out.size(), 4);
    EXPECT_TRUE(out[0].startsWith(QStringLiteral("date,workout,row,section,repeat,")));
    // 3 sets of 5 give 15 reps, and 15 × 90.009001 = 1350.135014 kg of volume.
    EXPECT_EQ(out[1], QStringLiteral("2025-06-10,Push,2,,2,21,Bench Press,both,weight,3,5,5,"
                                     "80%1RM,kg,90.009001,80,90.009001,1350.135014,15,45,2-0-1-0,,"
                                     "meters,,,,,2025-06-07,"));
    EXPECT_TRUE(out[2].startsWith(QStringLiteral("2025-06-10,Push,3,,1,,,both,,")));
    EXPECT_TRUE(out[3].contains(QStringLiteral(",5,km,1500,,05:00 per km,12 kph,,")))
        << out[3].toStdString();

    r = run({QStringLiteral("workouts"), folder, QStringLiteral("--totals")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    out = csvLines(r.out);
    ASSERT_EQ(out.size(), 2);
    // Totals count the set twice because of repeat 2: a volume of 2 × 1350.135014 ≈ 2700.270027
    // and 2 × 15 = 30 reps.
    EXPECT_EQ(out[1], QStringLiteral("2025-06-10,Push,2700.270027,30,90,80"));

    // The only workout falls before --from, so only the header is left. An unparseable --to date
    // is a usage error.
    r = run({QStringLiteral("workouts"), folder, QStringLiteral("--from"),
             QStringLiteral("2025-06-11")});
    EXPECT_EQ(csvLines(r.out).size(), 1);
    r = run({QStringLiteral("workouts"), folder, QStringLiteral("--to"), QStringLiteral("June")});
    EXPECT_EQ(r.status, 2);

    r = run({QStringLiteral("prs"), folder});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    out = csvLines(r.out);
    ASSERT_EQ(out.size(), 2);
    // Lists the stored record with its estimated one-rep max of 112.511251. The note is quoted
    // because of its comma.
    EXPECT_EQ(out[1], QStringLiteral("2025-06-07,21,Bench Press,both,weight,5 reps x 100 kg,100,"
                                     "kg,5,,,meters,112.511251,1,\"fresh, strong\""));
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST_F(DataToolWorkouts, AnUnreadableDayIsAnErrorLineAndTheRestIsListed) {
    {
        // Writes a record for the next day whose XML the workout reader cannot use, committed
        // through its own file manager before the tool runs.
        TDBFManager m(dir.path() + QLatin1Char('/') + folder, QStringLiteral("PS"));
        m.GetDBF(day + 1).Save(XMLNode::CreateFromBytes(QByteArray("<WW><Junk></Junk></WW>")),
                               kWorkoutsCollection, day + 1, GetDataPassword());
        m.CommitAll();
    }
    const auto before = snapshot(dir.path());
    const ToolResult r = run({QStringLiteral("workouts"), folder});
    // The bad day makes the status 1 with a "skipped" message, yet the header and the good day's
    // three rows are still listed. An unknown user folder also fails.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("skipped"))) << r.err.toStdString();
    EXPECT_EQ(csvLines(r.out).size(), 4);
    EXPECT_EQ(snapshot(dir.path()), before);
    EXPECT_EQ(run({QStringLiteral("workouts"), QStringLiteral("nobody")}).status, 1);
}

TEST(DataToolSetCalc, GrammarsAndTable) {
    ToolResult r =
        RunTool({QStringLiteral("setcalc"), QStringLiteral("load"), QStringLiteral("100+2.5"),
                 QStringLiteral("80%1RM"), QStringLiteral("-5"), QStringLiteral("--one-rm"),
                 QStringLiteral("200")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Each input is echoed with its value and kind: 100+2.5 is 102.5 absolute, 80%1RM with
    // --one-rm 200 is 160 relative, and -5 is invalid with an empty value.
    EXPECT_EQ(r.out, QByteArray("100+2.5,102.5,absolute\n80%1RM,160,relative\n-5,,invalid\n"));
    r = RunTool({QStringLiteral("setcalc"), QStringLiteral("reps"), QStringLiteral("50%MR"),
                 QStringLiteral("8+2"), QStringLiteral("x"), QStringLiteral("--base"),
                 QStringLiteral("21")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // 50% of base 21 is 10.5, printed as 10. 8+2 is an absolute 10.
    EXPECT_EQ(r.out, QByteArray("50%MR,10,relative\n8+2,10,absolute\nx,,invalid\n"));
    r = RunTool({QStringLiteral("setcalc"), QStringLiteral("rm")});
    ASSERT_EQ(r.status, 0);
    const QStringList rm = csvLines(r.out);
    // One row per rep count from 1 to 20, giving the count and its fraction of the one-rep max.
    // Row 5 is 0.8888.
    ASSERT_EQ(rm.size(), 20);
    EXPECT_EQ(rm[0], QStringLiteral("1,1"));
    EXPECT_EQ(rm[4], QStringLiteral("5,0.8888"));
    // --n 21 lies beyond the 20-row table, and sum is not a setcalc mode. Both are usage errors.
    EXPECT_EQ(RunTool({QStringLiteral("setcalc"), QStringLiteral("load"), QStringLiteral("1"),
                       QStringLiteral("--n"), QStringLiteral("21")})
                  .status,
              2);
    EXPECT_EQ(RunTool({QStringLiteral("setcalc"), QStringLiteral("sum")}).status, 2);
}
