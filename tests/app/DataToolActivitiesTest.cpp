/*
 * Checks the activities command of the data tool from start to finish. Activity entries are
 * written into a fresh account on a fixed date, the modules are shut down, and the tool then runs
 * against that folder. The test checks the CSV the tool prints, including name quoting and the
 * figures taken from the resting rate. It also checks what --all and the date range include, and
 * the exit codes of refused calls.
 */
#include "TestAccount.h"
#include "ToolRunner.h"
#include "base/DataFolder.h"
#include "energy/CalorieStat.h"
#include "startup/Startup.h"
#include "storage/PData.h"

#include <gtest/gtest.h>

namespace {
// Empty parts are dropped, including the one after the final line feed, so a header and one row
// give two entries.
QStringList lines(const QByteArray& out) {
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
} // namespace

TEST(DataToolActivities, PrintsTheLoggedEntriesOfTheRange) {
    TempDataFolder dir;
    FixedClock clock(2025, 6, 15);
    ModuleStartup();
    TUser* u = CreateAccount(TestAccount());
    const QString folder = QFileInfo(u->UDir).fileName();
    const auto store = [](const QDate& date, std::vector<TSECERec> entries) {
        TDBC* r = GetCollectionRecord(112, DateToDays(date));
        r->Load();
        r->Data<TCalStat>()->SECE = std::move(entries);
        r->Save();
    };
    // The first field is a fraction of the day, so 0.25 prints as 06:00, 0.75 as 18:00 and 0.5 as
    // 12:00; the last field goes to the type column.
    store(QDate(2025, 6, 10), {{0.25, QStringLiteral("Workout"), 6, 60, 1},
                               {0.75, QStringLiteral("Swim, \"easy\""), 5, 30, 0}});
    store(QDate(2025, 6, 15), {{0.5, QStringLiteral("Odd"), 30, 30, 0}});
    ModuleShutdown();
    // Clears the folder set for the test, so the runs below reach the account only through --data.
    SetDataFolder(QString());

    // The RMR of a day without a weight is today's: a woman of 35, 165 cm, 60 kg.
    const double rmr = 9.99 * 60 + 6.25 * 165 - 4.92 * 35 - 161;
    // Only the swim row prints: the workout, whose last field is 1, shows only with --all, and the
    // entry of the 15th lies after --to.
    auto result = RunTool({QStringLiteral("activities"), folder, QStringLiteral("--data"),
                           dir.path(), QStringLiteral("--to"), QStringLiteral("2025-06-14")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    QStringList out = lines(result.out);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0], QStringLiteral("date,time,name,met,minutes,burned_kcal,added_kcal,type"));
    const QString prefix = QStringLiteral("2025-06-10,18:00,\"Swim, \"\"easy\"\"\",5,30,");
    ASSERT_TRUE(out[1].startsWith(prefix)) << out[1].toStdString();
    const QStringList figures = out[1].mid(prefix.size()).split(QLatin1Char(','));
    ASSERT_EQ(figures.size(), 3);
    // With an RMR of 1297.45, 5 × 30 minutes give 135.15 kcal burned and 3.8 × 30 give 102.71
    // added.
    EXPECT_NEAR(figures[0].toDouble(), 5 * 30 * rmr / 1440, 1e-4);
    EXPECT_NEAR(figures[1].toDouble(), 3.8 * 30 * rmr / 1440, 1e-4);
    EXPECT_EQ(figures[2], QStringLiteral("0"));

    // The account is named here by its user name rather than its folder.
    result = RunTool({QStringLiteral("activities"), QStringLiteral("Ada"), QStringLiteral("--all"),
                      QStringLiteral("--from"), QStringLiteral("2025-06-10"),
                      QStringLiteral("--data"), dir.path()});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    out = lines(result.out);
    ASSERT_EQ(out.size(), 4);
    EXPECT_TRUE(out[1].startsWith(QStringLiteral("2025-06-10,06:00,Workout,6,60,")));
    EXPECT_TRUE(out[1].endsWith(QStringLiteral(",1")));
    // A stored MET outside the editor's range gives empty figures; today has a weight.
    EXPECT_EQ(out[3], QStringLiteral("2025-06-15,12:00,Odd,30,30,,,0"));

    // A malformed date or a missing account exits with 2, an unknown account or wrong password
    // with 1, and none of them prints to standard output.
    const struct {
        QStringList args;
        int status;
    } refusals[] = {
        {{"activities", "Ada", "--from", "10.6.2025", "--data", dir.path()}, 2},
        {{"activities", "--data", dir.path()}, 2},
        {{"activities", "Nobody", "--data", dir.path()}, 1},
        {{"activities", "Ada", "--password", "x", "--data", dir.path()}, 1},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        result = RunTool(r.args);
        EXPECT_EQ(result.status, r.status);
        EXPECT_TRUE(result.out.isEmpty());
    }
}
