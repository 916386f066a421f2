// "Nutrition, Bodyweight and Recovery Graphs" offscreen: every graph of every tab, the order
// warning, an empty period, zoom and print; and the data tool's PNG of the same chart.
#include "ScriptedDialogs.h"
#include "TestAccount.h"
#include "ToolRunner.h"
#include "app/DataToolReports.h"
#include "base/Configurator.h"
#include "energy/CalorieStat.h"
#include "energy/DietGoalStat.h"
#include "energy/RecoveryStat.h"
#include "energy/WeightStat.h"
#include "gui/ScreenDriver.h"
#include "reports/screens/GraphsChart.h"
#include "reports/screens/GraphsForm.h"
#include "reports/screens/PeriodGroup.h"
#include "storage/PData.h"

#include <QAreaSeries>
#include <QCoreApplication>
#include <QChart>
#include <QDateEdit>
#include <QFileInfo>
#include <QListWidget>
#include <QTabBar>
#include <QTemporaryDir>

namespace {

// Fixture: a logged-in account with fixed week start (Monday), metric units and calories, five
// days of collection 112 and collection 111 records from monday, one weight goal and four recovery
// days, so that every graph has points and the captions are predictable.
class GraphsFormTest : public LoggedInTest {
protected:
    // A member, so that every dialog the form raises during a test is recorded instead of shown;
    // the tests read its printed and texts lists.
    ScriptedDialogs dialogs;
    // 9 to 15 June 2025 is "This week".
    const double monday = DateToDays(QDate(2025, 6, 9));

    void SetUp() override {
        LoggedInTest::SetUp();
        Configurator().SetFirstDOW(Monday);
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        // Days monday to monday + 4: the collection 112 record of each day is fetched and loaded
        // before its fields are set, then saved. A new collection 111 weigh-in is added for the
        // same day.
        for (int i = 0; i < 5; ++i) {
            TDBC* r = GetCollectionRecord(112, monday + i);
            r->Load();
            TCalStat& s = *r->Data<TCalStat>();
            s.E = 1900 + 100 * i;
            s.P = 110 + 5 * i;
            s.F = 60;
            s.C = 220 - 10 * i;
            s.PW = 60.5 - 0.1 * i;
            s.AC = 1.45f;
            r->Save();
            auto w = std::make_unique<TWeightStat>();
            // The weight falls by 0.12 a day: 60.6, 60.48, 60.36, 60.24, 60.12.
            w->Weight = 60.6 - 0.12 * i;
            // BodyFatPerc is 22 on even days and -1 on odd days, so the graphs meet days of both
            // kinds.
            w->BodyFatPerc = i % 2 ? -1 : 22;
            AddCollectionRecord(std::move(w), 111, monday + i)->Save();
        }
        auto g = std::make_unique<TWeightGoalStat>();
        g->WeightGoal = TWeightGoalStat::kLose;
        g->TargetWeight = 58;
        g->TargetDate = monday + 30;
        // A goal record in collection 114, dated one day after monday, with a target date 30 days
        // after monday.
        AddCollectionRecord(std::move(g), 114, monday + 1)->Save();
        // Four entries, dated monday to monday + 3, replace whatever recoveries the account holds;
        // each gets six equal answers.
        TRecoveryList rec(4);
        // Scores in the four colour bands: green, yellow, orange, red.
        const int answer[] = {0, 2, 3, 4};
        const double hours[] = {9.5, 7.5, 6.5, 5};
        for (int i = 0; i < 4; ++i) {
            rec[size_t(i)].RDate = monday + i;
            rec[size_t(i)].HoursSlept = hours[i];
            rec[size_t(i)].SetAnswers({answer[i], answer[i], answer[i], answer[i], answer[i],
                                       answer[i]});
        }
        ReplaceRecoveries(rec);
    }
};

TEST_F(GraphsFormTest, EveryGraphOfEveryTab) {
    TFGraphs f;
    EXPECT_EQ(f.windowTitle(), "Nutrition, Bodyweight and Recovery Graphs");
    auto* list = Control<QListWidget>(f, "graphList");
    auto* tabs = Control<QTabBar>(f, "graphTabs");
    ASSERT_EQ(tabs->count(), 3);
    f.resize(1240, 700);
    f.show();
    int drawn = 0;
    for (int t = 0; t < tabs->count(); ++t) {
        f.ChooseTab(TGraphTab(t));
        ASSERT_GT(list->count(), 0);
        // Rows run from last to first, so each ChooseGraph moves the selection and the loop ends
        // on row 0.
        for (int row = list->count() - 1; row >= 0; --row) {
            f.ChooseGraph(row);
            const QString caption = list->item(row)->text();
            Click(f, "graphButton");
            // The title is the list caption plus " Graph", which proves the chart drew the chosen
            // graph.
            EXPECT_EQ(f.Chart()->chart()->title(), caption + " Graph");
            const TGraph& g = f.Chart()->Graph();
            bool points = false;
            // A graph passes when at least one of its series has a point.
            for (const auto& s : g.Series)
                points = points || !s.Points.empty();
            EXPECT_TRUE(points) << caption.toStdString();
            // Every point lies inside the visible ranges, values from 0; the dates start on the
            // whole day before the first point, so that the date labels fall on whole days.
            const auto dates = f.Chart()->DateRange();
            EXPECT_DOUBLE_EQ(f.Chart()->ValueRange().first, 0);
            // The first point is on monday, so the date axis starts at monday - 1.
            EXPECT_DOUBLE_EQ(dates.first, monday - 1) << caption.toStdString();
            QCoreApplication::processEvents(); // the chart lays out its title and axes
            // The screenshot is only saved for looking at; nothing compares it.
            f.grab().save(QStringLiteral("/tmp/graphs-%1-%2.png").arg(t).arg(row));
            ++drawn;
        }
        // A tab change selects its first graph.
        f.ChooseTab(TGraphTab((t + 1) % 3));
        EXPECT_EQ(list->currentRow(), 0);
    }
    // Each graph kind of the three tabs was drawn exactly once.
    EXPECT_EQ(drawn, kGraphKindCount);

    // The recovery bars: one area per colour band.
    f.ChooseTab(TGraphTab::Recovery);
    Click(f, "graphButton");
    int areas = 0;
    // Only visible area series count; hidden ones and line series are skipped.
    for (QAbstractSeries* s : f.Chart()->chart()->series())
        if (s->isVisible() && qobject_cast<QAreaSeries*>(s))
            ++areas;
    EXPECT_EQ(areas, 4);

    // Zooming in narrows the date span, scrolling up lifts the value axis above 0, and resetting
    // restores both starts.
    const auto shown = f.Chart()->DateRange();
    Click(f, "zoomInButton");
    EXPECT_LT(f.Chart()->DateRange().second - f.Chart()->DateRange().first,
              shown.second - shown.first);
    Click(f, "scrollUpButton");
    EXPECT_GT(f.Chart()->ValueRange().first, 0);
    Click(f, "resetZoomButton");
    EXPECT_DOUBLE_EQ(f.Chart()->DateRange().first, shown.first);
    EXPECT_DOUBLE_EQ(f.Chart()->ValueRange().first, 0);

    // Printing goes through the scripted dialogs; the printed document carries the chart as an
    // embedded base64 PNG.
    Click(f, "printButton");
    ASSERT_EQ(dialogs.printed.size(), 1);
    EXPECT_TRUE(dialogs.printed[0].contains("data:image/png;base64,"));
}

TEST_F(GraphsFormTest, WarningAndEmptyPeriod) {
    TFGraphs f;
    // From is one day after To, so the order warning must stop the drawing.
    Control<QDateEdit>(f, "fromDateEdit")->setDate(QDate(2025, 6, 12));
    Control<QDateEdit>(f, "toDateEdit")->setDate(QDate(2025, 6, 11));
    Click(f, "graphButton");
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Please, select a \"From Date\" that is before \"To Date\""});
    EXPECT_EQ(f.focusWidget(), Control<QDateEdit>(f, "fromDateEdit"));
    // No chart was drawn: the title is still a single space.
    EXPECT_EQ(f.Chart()->chart()->title(), " ");

    // A period without records: the title changes, the axes keep the period and 0 to 1.
    Control<QDateEdit>(f, "fromDateEdit")->setDate(QDate(2025, 5, 1));
    Control<QDateEdit>(f, "toDateEdit")->setDate(QDate(2025, 5, 10));
    Click(f, "graphButton");
    // Without a chosen graph, the first tab's first graph is drawn.
    EXPECT_EQ(f.Chart()->chart()->title(), "Protein/Fats/Carbs/Total Calories Graph");
    // With no points, the date axis runs half a day beyond each end of the period: From day d
    // gives d - 0.5, To day e gives e + 0.5. The value axis runs 0 to 1.
    EXPECT_DOUBLE_EQ(f.Chart()->DateRange().first, DateToDays(QDate(2025, 5, 1)) - 0.5);
    EXPECT_DOUBLE_EQ(f.Chart()->DateRange().second, DateToDays(QDate(2025, 5, 10)) + 0.5);
    EXPECT_DOUBLE_EQ(f.Chart()->ValueRange().second, 1);
    f.resize(1240, 700);
    f.show();
    QCoreApplication::processEvents();
    f.grab().save(QStringLiteral("/tmp/graphs-empty.png"));
}

// The data tool, run as a separate program on the same data, draws the recovery graph for the
// fixture's week into a PNG.
TEST_F(GraphsFormTest, ToolDrawsThePng) {
    // Only the user folder's name is kept; the tool gets it with the data path.
    const QString folder = QFileInfo(user->UDir).fileName();
    // The session is ended and the modules restarted, so the tool does not find the account logged
    // in by this process.
    LoggedInTest::TearDown();
    LoggedInTest::StartModules();
    // The chart's writer is installed for this run only and cleared again right after it.
    SetGraphPngWriter(TGraphsChart::SaveGraphPng);
    QTemporaryDir out;
    const QString png = out.filePath(QStringLiteral("recovery.png"));
    const ToolResult r = RunTool({"graph", folder, "recovery", "--from", "2025-06-09", "--to",
                                  "2025-06-15", "--png", png, "--data", dir.path()});
    SetGraphPngWriter({});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(1000, 600));
    // The green band's bar.
    int green = 0;
    // Every second pixel in both directions is sampled, a quarter of the image. More than 50 pure
    // green ones means the green band's bar is drawn.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) == qRgb(0, 255, 0))
                ++green;
    EXPECT_GT(green, 50);
    QFile::copy(png, QStringLiteral("/tmp/graphs-tool.png"));
}

} // namespace
