// halvora-data report: the page is the one the viewer writes, byte for byte; the list of kinds;
// the refusals.
#include "TestAccount.h"
#include "ToolRunner.h"
#include "base/Configurator.h"
#include "energy/CalorieStat.h"
#include "energy/RecoveryStat.h"
#include "reports/ReportCatalogue.h"
#include "storage/PData.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Turns a calendar date into the day number used by records and reports.
double day(int y, int m, int d) {
    return DateToDays(QDate(y, m, d));
}

// In the logged-in session, SetUp stores five days of calorie records and one recovery entry and
// renders the pages the viewer would show. It then stops the modules, so each test compares the
// tool's output with those pages.
class DataToolReportsTest : public LoggedInTest {
protected:
    QString folder;
    QByteArray nutritionPage, recoveryPage;

    void SetUp() override {
        LoggedInTest::SetUp();
        folder = QFileInfo(user->UDir).fileName();
        for (int i = 0; i < 5; ++i) {
            // Energy records (kind 112) for 10 to 14 May. For i = 2, on 12 May, E = 1800 + 50 × 2
            // = 1900, the cell checked in the page.
            TDBC* r = GetCollectionRecord(112, day(2025, 5, 10 + i));
            r->Load();
            TCalStat& s = *r->Data<TCalStat>();
            s.E = 1800 + 50 * i;
            s.P = 90 + i;
            s.F = 60;
            s.C = 200;
            s.PW = 61 - 0.1 * i;
            s.AC = 1.5f;
            r->Save();
        }
        TRecoveryList rec(1);
        rec[0].RDate = day(2025, 5, 11);
        rec[0].HoursSlept = 7.5;
        rec[0].SetAnswers({2, 1, 1, 3, 1, 0});
        ReplaceRecoveries(rec);
        // What the viewer would show: the pages built in the application's session.
        TMyReport n = BuildReport(TReportKind::Nutrition, day(2025, 5, 9), day(2025, 5, 14),
                                  {"A0", "A1", "A4", "A10", "A7"});
        n.ApplyCSS(1);
        nutritionPage = n.Text();
        recoveryPage = BuildReport(TReportKind::Recovery, day(2025, 5, 1), day(2025, 5, 31),
                                   {"D0", "D1", "D2"})
                           .Text();
        // The modules stop here, so the tool reads only what is stored on disk.
        StopModules();
    }
    // Replaces the base teardown with nothing; the modules were already stopped at the end of
    // SetUp.
    void TearDown() override {}

    ToolResult run(QStringList args) {
        args << QStringLiteral("--data") << dir.path();
        return RunTool(args);
    }
};

TEST_F(DataToolReportsTest, PageEqualsTheViewersCopy) {
    // The first column code is given in lower case as a0, yet the page must equal the one built
    // from A0. The style name must give the page built with ApplyCSS(1).
    ToolResult r = run({"report", folder, "nutrition", "--from", "2025-05-09", "--to",
                        "2025-05-14", "--style", "Black&White #2", "--columns",
                        "a0,A1,A4,A10,A7"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, nutritionPage);
    EXPECT_TRUE(r.out.contains("<td class=\"trc\">1900</td>"));
    // The account is named Ada here instead of by its folder, and the page must still match the
    // viewer's copy.
    r = run({"report", "Ada", "recovery", "--from", "2025-05-01", "--to", "2025-05-31"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, recoveryPage);
}

TEST_F(DataToolReportsTest, ListAndRefusals) {
    ToolResult r = run({"report", "--list"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("kind,title,code,caption,columns\n"));
    EXPECT_TRUE(r.out.contains("\nnutrition,Nutrition Report,A0,Calories Eaten,Eaten\n"));
    EXPECT_TRUE(r.out.contains("\nmeasurements,Measurements Report,E7,Calves,Calves(L);Calves(R)\n"));
    // One header line plus one line per column code, in groups of 11, 6, 9, 3 and 9: 39 lines in
    // all.
    EXPECT_EQ(r.out.count('\n'), 1 + 11 + 6 + 9 + 3 + 9);

    r = run({"report", folder, "bodyweight", "--from", "2025-05-02", "--to", "2025-05-01"});
    // Reversed dates are a usage error with status 2. The message matches the viewer's own, and no
    // page is printed.
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("Please, select a \"From Date\" that is before \"To Date\""));
    EXPECT_TRUE(r.out.isEmpty());
    const struct {
        QStringList args;
    } bad[] = {
        {{"report", folder, "sleep", "--from", "2025-05-01", "--to", "2025-05-01"}},
        {{"report", folder, "recovery", "--from", "1899-12-31", "--to", "2025-05-01"}},
        {{"report", folder, "recovery", "--from", "2025-05-01", "--to", "2101-01-01"}},
        {{"report", folder, "recovery", "--from", "2025-05-01"}},
        {{"report", folder, "recovery", "--from", "2025-05-01", "--to", "2025-05-01",
          "--columns", "A0"}},
        {{"report", folder, "recovery", "--from", "2025-05-01", "--to", "2025-05-01", "--style",
          "2"}},
        {{"report", folder, "training", "--from", "2025-05-01", "--to", "2025-05-01", "--unit",
          "inches"}},
    };
    // Each case must end with status 2: the kind sleep, dates outside the accepted range, a
    // missing --to, column A0 for a recovery report, a style given as 2 and the unit inches.
    for (const auto& b : bad)
        EXPECT_EQ(run(b.args).status, 2) << b.args.join(' ').toStdString();
    // An account that cannot be found ends with status 1 instead of the usage status.
    EXPECT_EQ(run({"report", "Nobody", "recovery", "--from", "2025-05-01", "--to", "2025-05-01"})
                  .status,
              1);
}

} // namespace
