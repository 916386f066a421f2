// halvora-data measurements and fluctuations: the body logs as CSV without writing anything, and
// the energy balance of a day minute by minute.
#include "TestAccount.h"
#include "ToolRunner.h"
#include "base/DataFolder.h"
#include "energy/MeasureStat.h"
#include "energy/PhasesStat.h"
#include "energy/RecoveryStat.h"
#include "nutrition/FoodLogs.h"
#include "startup/Startup.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// Maps each file directly in the folder, not in its subfolders, to its bytes, so two snapshots are
// equal only if no file there was added, removed or changed.
QMap<QString, QByteArray> accountFiles(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        files[f.fileName()] = ReadFileBytes(f.absoluteFilePath());
    return files;
}

// Each test gets an account with two measurement days, two phases, one recovery day and a food log
// for the fixed day, all written before the modules stop so the tool reads them from disk.
class DataToolBodyTest : public LoggedInTest {
protected:
    // Day count of 2025-06-15; the dates below are offsets from it, so today - 20 prints as
    // 2025-05-26 and today - 60 to today - 30 as 2025-04-16 to 2025-05-16.
    const double today = DateToDays(QDate(2025, 6, 15));
    QString folder;

    void SetUp() override {
        LoggedInTest::SetUp();
        folder = QFileInfo(user->UDir).fileName();
        TMeasureList m(2);
        m[0].MDate = today - 20;
        m[0].Neck = 40;
        m[0].RCalf = 38.5;
        m[1].MDate = today;
        m[1].Waist = 80;
        ReplaceMeasurements(m);
        TPhaseList p(2);
        p[0].StartDate = today - 60;
        p[0].EndDate = today - 30;
        p[0].PhaseName = QStringLiteral("Bulking, \"heavy\"");
        // Printed below as #ff0000, with the lowest byte first in the colour string.
        p[0].PhaseColor = 0x0000FF;
        p[1].StartDate = today - 10;
        p[1].EndDate = today + 10;
        p[1].PhaseName = QStringLiteral("Cutting");
        ReplacePhases(p);
        TRecoveryList r(1);
        r[0].RDate = today - 1;
        r[0].HoursSlept = 8;
        r[0].SetAnswers({1, 1, 1, 1, 1, 1});
        // A fraction of the day, printed as 07:00 in the recovery log.
        r[0].RWakeUpTime = 7.0 / 24;
        ReplaceRecoveries(r);

        // Only 2025-06-15 gets a food log, so the fluctuations run for the 14th is refused.
        OpenFoodLogFiles(user->UDir);
        TDaysMeals log;
        log.ForDate = today;
        auto meal = std::make_unique<TMeal>(QStringLiteral("Lunch"), 12.0 / 24);
        TFoodItem rice(QStringLiteral("Rice"));
        rice.Energy = 100;
        auto w = std::make_unique<TWFoodItem>(rice);
        w->WIndex = 0;
        w->WModifier = 500;
        w->WModifierString = QStringLiteral("500");
        meal->WFL.push_back(std::move(w));
        log.Meals.push_back(std::move(meal));
        SaveFoodLog(log);
        CloseFoodLogFiles();
        StopModules();
    }
    // Overridden to do nothing, so the base TearDown does not run on modules that SetUp and the
    // tests have already stopped.
    void TearDown() override {}

    // Every call gets the test's data folder appended, so no test has to pass it.
    ToolResult run(QStringList args) {
        args << QStringLiteral("--data") << dir.path();
        return RunTool(args);
    }
};
} // namespace

TEST_F(DataToolBodyTest, MeasurementsPrintTheLogsAndWriteNothing) {
    const auto before = accountFiles(QDir(dir.path()).filePath(folder));
    ToolResult r = run({QStringLiteral("measurements"), folder, QStringLiteral("body")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QByteArray("date,neck_cm,shoulders_cm,chest_cm,lbiceps_cm,rbiceps_cm,"
                                "lforearm_cm,rforearm_cm,waist_cm,hips_cm,lthigh_cm,rthigh_cm,"
                                "lcalf_cm,rcalf_cm\n"
                                "2025-05-26,40,,,,,,,,,,,,38.5\n"
                                "2025-06-15,,,,,,,,80,,,,,\n"));
    // A one-day range holds only the waist row, so the output is the header plus that row: two
    // line feeds.
    r = run({QStringLiteral("measurements"), folder, QStringLiteral("body"),
             QStringLiteral("--from"), QStringLiteral("2025-06-15"), QStringLiteral("--to"),
             QStringLiteral("2025-06-15")});
    EXPECT_EQ(r.out.count('\n'), 2);

    // Phases overlapping the range.
    r = run({QStringLiteral("measurements"), folder, QStringLiteral("phases")});
    EXPECT_EQ(r.out, QByteArray("start,end,name,color,notes\n"
                                "2025-04-16,2025-05-16,\"Bulking, \"\"heavy\"\"\",#ff0000,\n"
                                "2025-06-05,2025-06-25,Cutting,,\n"));
    // Bulking ends and Cutting starts on the edge days of this range, and both still print, so a
    // phase that only touches an end counts. Moving one day inward on each side leaves just the
    // header.
    r = run({QStringLiteral("measurements"), folder, QStringLiteral("phases"),
             QStringLiteral("--from"), QStringLiteral("2025-05-16"), QStringLiteral("--to"),
             QStringLiteral("2025-06-05")});
    EXPECT_EQ(r.out.count('\n'), 3);
    r = run({QStringLiteral("measurements"), folder, QStringLiteral("phases"),
             QStringLiteral("--from"), QStringLiteral("2025-05-17"), QStringLiteral("--to"),
             QStringLiteral("2025-06-04")});
    EXPECT_EQ(r.out.count('\n'), 1);

    r = run({QStringLiteral("measurements"), folder, QStringLiteral("recovery")});
    EXPECT_EQ(r.out, QByteArray("date,hours,colds,sleep,appetite,pulse,energy,performance,desire,"
                                "wake_up,score\n"
                                "2025-06-14,8,0,1,1,1,1,1,1,07:00,4.133975\n"));
    // The snapshot taken before the first run must still match after every run, so reading the
    // logs changes no file.
    EXPECT_EQ(accountFiles(QDir(dir.path()).filePath(folder)), before);

    // An unknown log name and a date not written as year-month-day both exit with 2.
    EXPECT_EQ(run({QStringLiteral("measurements"), folder, QStringLiteral("legs")}).status, 2);
    EXPECT_EQ(run({QStringLiteral("measurements"), folder, QStringLiteral("body"),
                   QStringLiteral("--from"), QStringLiteral("15.6.2025")})
                  .status,
              2);
}

TEST_F(DataToolBodyTest, FluctuationsPrintTheDayAndNeverSaveTheWakeUp) {
    ToolResult r = run({QStringLiteral("fluctuations"), folder, QStringLiteral("2025-06-15"),
                        QStringLiteral("--wake"), QStringLiteral("07:45")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QList<QByteArray> lines = r.out.split('\n');
    ASSERT_EQ(lines.size(), 1442); // header, 1,440 rows and the final line feed
    EXPECT_EQ(lines[0], QByteArray("minute,time,balance_kcal"));
    EXPECT_TRUE(lines[1].startsWith("0,00:00,"));
    EXPECT_TRUE(lines[1440].startsWith("1439,23:59,"));

    r = run({QStringLiteral("fluctuations"), folder, QStringLiteral("2025-06-15"),
             QStringLiteral("--extremes"), QStringLiteral("--start"), QStringLiteral("zero")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Highest Energy Balance = ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\nLowest Energy Balance = "));

    // Refusals: no food log, a late wake-up, bad options.
    r = run({QStringLiteral("fluctuations"), folder, QStringLiteral("2025-06-14")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("You have logged no food for 14 June 2025!")));
    // 16:01 is a well-formed time that the calculation turns down, so the tool exits with 1 and a
    // message; the malformed options below exit with 2.
    r = run({QStringLiteral("fluctuations"), folder, QStringLiteral("2025-06-15"),
             QStringLiteral("--wake"), QStringLiteral("16:01")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Wake up time is too late")));
    for (const QStringList& bad :
         {QStringList{QStringLiteral("--digestion"), QStringLiteral("1441")},
          QStringList{QStringLiteral("--start"), QStringLiteral("half2")},
          QStringList{QStringLiteral("--wake"), QStringLiteral("25:00")}}) {
        QStringList args{QStringLiteral("fluctuations"), folder, QStringLiteral("2025-06-15")};
        args << bad;
        EXPECT_EQ(run(args).status, 2) << bad.join(' ').toStdString();
    }
    // The wake-up time given was not stored.
    StartModules();
    // Modules start before the collections open and stop after they close, leaving the state the
    // fixture left.
    OpenUserCollections(QDir(dir.path()).filePath(folder));
    EXPECT_EQ(FindCollectionRecord(117, today), nullptr);
    CloseUserCollections();
    StopModules();
}
