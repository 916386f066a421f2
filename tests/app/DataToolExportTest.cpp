// Exporting an account's energy records twice in a row gives the same figures and leaves every
// file of the account as it was after the first export.
#include "TestSupport.h"
#include "ToolRunner.h"
#include "base/DataFolder.h"
#include "energy/CalorieStat.h"
#include "energy/WeightStat.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
void setToday(double d) {
    Clock::SetFixedNow(QDateTime(DaysToDate(d), QTime(9, 0)));
}

void eat(double d, double kcal) {
    TDBC* r = GetCollectionRecord(112, d);
    r->Load();
    r->Data<TCalStat>()->E = kcal;
    r->Save();
}

void weighIn(double d, double kg) {
    auto w = std::make_unique<TWeightStat>();
    w->Weight = kg;
    AddCollectionRecord(std::move(w), 111, d)->Save();
}

QMap<QString, QByteArray> accountFiles(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        files[f.fileName()] = QByteArray::number(f.lastModified().toMSecsSinceEpoch()) + ' ' +
                              ReadFileBytes(f.absoluteFilePath());
    return files;
}
} // namespace

TEST(DataToolExport, EnergyExportSettlesAndWritesNothingTheSecondTime) {
    TempDataFolder dir;
    const double d0 = DateToDays(QDate(2025, 1, 1));
    setToday(d0);
    ModuleStartup();
    TNewAccount a;
    a.Name = QStringLiteral("Ines");
    a.BirthDate = DateToDays(QDate(1988, 5, 1));
    a.HeightCm = 172;
    a.WeightKg = 70;
    a.Sex = sexFemale;
    a.ActivityLevel = 1;
    TUser* u = CreateAccount(a);
    const QString userDir = u->UDir;

    // Two months of use with a replay now and then, then a correction of an earlier log that
    // no replay has seen yet.
    for (int i = 1; i <= 60; ++i) {
        setToday(d0 + i);
        if (i % 4 != 0)
            eat(d0 + i, 2100 + 13 * (i % 9));
        if (i % 9 == 0)
            weighIn(d0 + i, 70 + 0.05 * i - 0.2 * (i % 2));
        if (i % 3 == 0)
            UpdateCalorieEstimations();
    }
    eat(d0 + 50, 2150.5);
    ModuleShutdown();
    SetDataFolder(QString());

    const QStringList args{QStringLiteral("export"), QFileInfo(userDir).fileName(),
                           QStringLiteral("energy"), QStringLiteral("--data"), dir.path()};
    const ToolResult first = RunTool(args);
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_EQ(first.out.count('\n'), 62); // the heading and every day from d0 to today
    const auto written = accountFiles(userDir);
    for (int run = 2; run <= 3; ++run) {
        const ToolResult again = RunTool(args);
        EXPECT_EQ(again.out, first.out) << "export " << run;
        EXPECT_TRUE(accountFiles(userDir) == written) << "export " << run << " wrote a file";
    }
    Clock::SetFixedNow(std::nullopt);
}
