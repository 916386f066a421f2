/*
 * Drives the training graphs screen offscreen against two workouts that the fixture stores in the
 * week of 9 to 15 June 2025. Each test sets a period through the date boxes, a preset or a stored
 * phase, chooses a graph kind and presses Graph. It then reads back the chart's visible series,
 * points, axis titles and ranges. ScriptedDialogs catches every warning and everything sent to
 * print, and a rejected request must leave the last drawn chart untouched. The last test runs the
 * command-line graph tool, which logs in by itself and writes a PNG through the writer installed
 * with SetChartPngWriter.
 */
#include "training/screens/TrainGraphsForm.h"
#include "../TrainGraphsFixture.h"
#include "ScriptedDialogs.h"
#include "ToolRunner.h"
#include "app/DataToolGraphs.h"
#include "base/Configurator.h"
#include "base/Formatting.h"
#include "energy/PhasesStat.h"
#include "energy/screens/SelectPhaseForm.h"
#include "gui/ScreenDriver.h"
#include "reports/screens/PeriodGroup.h"
#include "storage/DateTime.h"
#include "training/SetArithmetic.h"
#include "widgets/DateChart.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace TrainingIDs;

namespace {

class TrainGraphsFormTest : public TrainGraphsFixture {
protected:
    // Collects each message the screen shows and each document it prints.
    ScriptedDialogs dialogs;

    void SetUp() override {
        TrainGraphsFixture::SetUp();
        FillRMFraction();
        // With Monday as the first day of the week, the This week preset covers 9 to 15 June,
        // which holds both workouts.
        Configurator().SetFirstDOW(Monday);
        Configurator().SetMetricSystem(msMetric);
        // This week (9 to 15 June): bench twice, a run on the 12th.
        TWorkout* a = workout(day, 20);
        lift(a, kBench, 3, "10", "100");
        TWorkout* b = workout(day + 2, 40);
        cardio(b, kRun, 5, tdtKM, 1530);
        lift(b, kBench, 2, "5", "110");
        lift(b, kCurl, 2, "8", "15");
        save(day);
        save(day + 2);
    }

    // Reads the first column of each top-level row of the exercise list, in display order.
    static QStringList listRows(TFTrainGraphs& f) {
        QStringList rows;
        QTreeWidget* list = Control<QTreeWidget>(f, "exerciseList");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0);
        return rows;
    }
    // The list's header text, which names the period only while the list shows exercises.
    static QString listTitle(TFTrainGraphs& f) {
        return Control<QTreeWidget>(f, "exerciseList")->headerItem()->text(0);
    }
    static void setDates(TFTrainGraphs& f, const QDate& from, const QDate& to) {
        Control<QDateEdit>(f, "fromDateEdit")->setDate(from);
        Control<QDateEdit>(f, "toDateEdit")->setDate(to);
    }
};

TEST_F(TrainGraphsFormTest, OpensOnThisWeekAndGraphsVolume) {
    TFTrainGraphs f;
    EXPECT_EQ(Control<QComboBox>(f, "presetCombo")->currentText(), QStringLiteral("This week"));
    EXPECT_EQ(Control<QDateEdit>(f, "fromDateEdit")->date(), QDate(2025, 6, 9));
    EXPECT_EQ(Control<QDateEdit>(f, "toDateEdit")->date(), QDate(2025, 6, 15));
    EXPECT_EQ(Control<QComboBox>(f, "graphCombo")->currentText(), QStringLiteral("Volume"));
    EXPECT_EQ(Control<QComboBox>(f, "distanceCombo")->currentText(), QStringLiteral("kilometers"));
    EXPECT_FALSE(Control<QPushButton>(f, "phasesButton")->isEnabled());
    EXPECT_TRUE(f.Chart()->VisibleSeries().isEmpty());
    // Before the first graph the chart has no series and a single-space title.
    EXPECT_EQ(f.Chart()->chart()->title(), QStringLiteral(" "));

    Click(f, "graphButton");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.last().toStdString();
    EXPECT_EQ(f.Chart()->VisibleSeries(), QStringList{QStringLiteral("Volume")});
    EXPECT_EQ(f.Chart()->chart()->title(), QStringLiteral("Volume Graph"));
    // One point for each workout day in the period, so two.
    ASSERT_EQ(f.Chart()->Data().Points.size(), 2u);
    // Volume on the 12th: bench 2 sets × 5 reps × 110 kg = 1100, plus curl 2 × 8 × 15 = 240, for
    // 1340; the run adds nothing.
    EXPECT_DOUBLE_EQ(f.Chart()->Data().Points[1].Value, 2 * 5 * 110 + 2 * 8 * 15);
    // Expects each exercise of the period once, in the order it first appears: bench on the 10th,
    // then run and curl on the 12th.
    EXPECT_EQ(f.WorkingList(), (std::vector<qint32>{kBench, kRun, kCurl}));

    // Pace: minutes on the left axis, labelled m:ss.
    Control<QComboBox>(f, "graphCombo")->setCurrentIndex(int(TTrainGraphKind::Pace));
    Click(f, "graphButton");
    EXPECT_EQ(f.Chart()->VisibleSeries(), QStringList{QStringLiteral("Pace")});
    EXPECT_EQ(f.Chart()->chart()->axes(Qt::Vertical).front()->titleText(),
              QStringLiteral("Minutes per km"));
    EXPECT_TRUE(f.Chart()->ValueLabels().contains(QStringLiteral("5:00")))
        << f.Chart()->ValueLabels().join(QLatin1Char(' ')).toStdString();

    // Sized and shown only for the screenshot.
    f.resize(1200, 680);
    f.show();
    f.grab().save(QStringLiteral("/tmp/tgraphs-screen.png"));

    // Zoom and scrolls move the visible range; reset brings back every point, from 0.
    const auto dates = f.Chart()->DateRange();
    Click(f, "zoomInButton");
    const auto zoomed = f.Chart()->DateRange();
    EXPECT_LT(zoomed.second - zoomed.first, dates.second - dates.first);
    Click(f, "scrollRightButton");
    EXPECT_GT(f.Chart()->DateRange().first, zoomed.first);
    Click(f, "scrollUpButton");
    // Scrolling up lifts the bottom of the value axis above 0.
    EXPECT_GT(f.Chart()->ValueRange().first, 0);
    Click(f, "resetZoomButton");
    EXPECT_DOUBLE_EQ(f.Chart()->DateRange().first, dates.first);
    EXPECT_DOUBLE_EQ(f.Chart()->ValueRange().first, 0);

    Click(f, "printButton");
    // The single printed document holds the chart as an inline base64 PNG.
    ASSERT_EQ(dialogs.printed.size(), 1);
    EXPECT_TRUE(dialogs.printed[0].contains(QStringLiteral("data:image/png;base64,")));
}

TEST_F(TrainGraphsFormTest, WarningsLeaveTheChartAsItWas) {
    TFTrainGraphs f;
    f.show();
    Click(f, "graphButton");
    // The point count of the first graph; it is checked after each warning to show that the chart
    // was not redrawn.
    const size_t drawn = f.Chart()->Data().Points.size();
    ASSERT_EQ(drawn, 2u);

    // A period without workouts.
    setDates(f, QDate(2025, 5, 1), QDate(2025, 5, 31));
    Click(f, "graphButton");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("There are no selected or logged exercises for the selected period"));
    EXPECT_EQ(f.Chart()->Data().Points.size(), drawn);

    // From after To.
    dialogs.clear();
    setDates(f, QDate(2025, 6, 15), QDate(2025, 6, 9));
    Click(f, "graphButton");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral(
                                   "Please, select a \"From Date\" that is before \"To Date\"")});
    // The warning also moves focus to the From box.
    EXPECT_EQ(f.focusWidget(), Control<QDateEdit>(f, "fromDateEdit"));
    EXPECT_EQ(f.Chart()->Data().Points.size(), drawn);

    // Specify with From after To: an empty list titled "Exercises"; Graph warns about the dates.
    Control<QRadioButton>(f, "specifyRadio")->setChecked(true);
    EXPECT_TRUE(listRows(f).isEmpty());
    EXPECT_EQ(listTitle(f), QStringLiteral("Exercises"));
}

TEST_F(TrainGraphsFormTest, SpecifyListFollowsThePeriodAndOnlySelectedRowsCount) {
    TFTrainGraphs f;
    Control<QRadioButton>(f, "specifyRadio")->setChecked(true);
    // Specify lists each exercise of the period once, in order of first appearance.
    EXPECT_EQ(listRows(f), (QStringList{QStringLiteral("Bench Press"), QStringLiteral("Run"),
                                        QStringLiteral("Curl")}));
    EXPECT_EQ(listTitle(f), QStringLiteral("Exercises done from ") + DateToShortText(day - 1) +
                                QStringLiteral(" to ") + DateToShortText(day + 5));

    // No row selected.
    Click(f, "graphButton");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("There are no selected or logged exercises for the selected period"));

    // The run alone, in miles.
    Control<QTreeWidget>(f, "exerciseList")->topLevelItem(1)->setSelected(true);
    Control<QComboBox>(f, "graphCombo")->setCurrentIndex(int(TTrainGraphKind::Distance));
    // Index 0 of the distance box is miles, as the axis title below confirms.
    Control<QComboBox>(f, "distanceCombo")->setCurrentIndex(0);
    Click(f, "graphButton");
    ASSERT_EQ(f.Chart()->Data().Points.size(), 1u);
    // The one point is the run's 5 km converted with the km-to-miles factor.
    EXPECT_NEAR(f.Chart()->Data().Points[0].Value, 5 * DistFactor(tdtKM, tdtMiles), 1e-9);
    EXPECT_EQ(f.Chart()->Data().AxisTitle, QStringLiteral("Distance in miles"));

    // A preset that leaves only the 12th's exercises out: the list is rebuilt.
    setDates(f, QDate(2025, 6, 10), QDate(2025, 6, 11));
    EXPECT_EQ(listRows(f), QStringList{QStringLiteral("Bench Press")});
    f.Period()->ChoosePreset(1); // last week: nothing logged
    EXPECT_TRUE(listRows(f).isEmpty());

    // Back to all: the rows go, the title is plain again.
    Control<QRadioButton>(f, "allRadio")->setChecked(true);
    EXPECT_TRUE(listRows(f).isEmpty());
    EXPECT_EQ(listTitle(f), QStringLiteral("Exercises"));
}

TEST_F(TrainGraphsFormTest, APhaseSetsThePeriod) {
    // Two stored phases; the picker lists the later start first.
    TPhaseStat older, newer;
    older.StartDate = DateToDays(QDate(2025, 3, 1));
    older.EndDate = DateToDays(QDate(2025, 4, 30));
    older.PhaseName = QStringLiteral("Strength Phase");
    newer.StartDate = DateToDays(QDate(2025, 6, 1));
    newer.EndDate = DateToDays(QDate(2025, 6, 12));
    newer.PhaseName = QStringLiteral("Cutting Phase");
    ReplacePhases({older, newer});

    TFTrainGraphs f;
    // Enabled because phases are stored; in the first test, with none stored, the button is
    // disabled.
    ASSERT_TRUE(Control<QPushButton>(f, "phasesButton")->isEnabled());
    ScreenScript script;
    QStringList firstColumn;
    // Each queued step handles the next dialog that opens, in order. The first reads the names and
    // confirms the top row, and the second cancels.
    script.then([&](QDialog& d) {
        QTableWidget* grid = Control<QTableWidget>(d, "phasesGrid");
        for (int r = 0; r < grid->rowCount(); ++r)
            firstColumn << grid->item(r, 0)->text();
        grid->selectRow(0); // newest first
        Click(d, "okButton");
    });
    script.then([](QDialog& d) { Click(d, "cancelButton"); });
    Click(f, "phasesButton");
    EXPECT_EQ(firstColumn,
              (QStringList{QStringLiteral("Cutting Phase"), QStringLiteral("Strength Phase")}));
    // The chosen Cutting Phase sets the period to its start and end dates.
    EXPECT_EQ(Control<QDateEdit>(f, "fromDateEdit")->date(), QDate(2025, 6, 1));
    EXPECT_EQ(Control<QDateEdit>(f, "toDateEdit")->date(), QDate(2025, 6, 12));
    // Cancel keeps the period.
    Click(f, "phasesButton");
    EXPECT_EQ(Control<QDateEdit>(f, "fromDateEdit")->date(), QDate(2025, 6, 1));
    // Both queued steps have run.
    EXPECT_TRUE(script.done());

    // The phase picker on its own, grabbed at its preferred size.
    TFSelPhase picker;
    picker.resize(picker.sizeHint());
    picker.grab().save(QStringLiteral("/tmp/tgraphs-selphase.png"));
}

TEST_F(TrainGraphsFormTest, ToolDrawsAPngAndWritesNothing) {
    // The tool is given the last part of UDir, the user's folder name, to log in with.
    const QString folder = QFileInfo(user->UDir).fileName();
    Configurator().SetMetricSystem(msMetric);
    // The tool logs in on its own.
    FreeExerciseDictionary();
    // Ends the fixture's session and restarts the modules, so the tool has to log in on its own.
    LoggedInTest::TearDown();
    LoggedInTest::StartModules();
    // The writer is removed right after the run and before any assertion, so an early return
    // cannot leave it installed for later tests.
    SetChartPngWriter(SaveChartPng);
    QTemporaryDir out;
    const QString png = out.filePath(QStringLiteral("lifts.png"));
    const ToolResult r =
        RunTool({QStringLiteral("graph"), folder, QStringLiteral("lifts"), QStringLiteral("all"),
                 QStringLiteral("--from"), QStringLiteral("2025-06-01"), QStringLiteral("--to"),
                 QStringLiteral("2025-06-30"), QStringLiteral("--png"), png});
    SetChartPngWriter({});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // The tool draws at 1000 by 600 pixels.
    EXPECT_EQ(image.size(), QSize(1000, 600));
    // The bars of "Number of Lifts" are blue.
    int blue = 0;
    // Samples every second pixel in each direction, a quarter of the image, and counts the pure
    // blue ones.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) == qRgb(0, 0, 255))
                ++blue;
    EXPECT_GT(blue, 50);
    // QFile::copy does not overwrite an existing file, so the previous copy is removed first.
    QFile::remove(QStringLiteral("/tmp/tgraphs-tool.png"));
    QFile::copy(png, QStringLiteral("/tmp/tgraphs-tool.png"));
}

} // namespace
