// "Reports" offscreen: the pages and their captions, the order warning, a phase as the period,
// the exercise list following the dates, and the report the viewer shows.
#include "../../training/TrainGraphsFixture.h"
#include "ScriptedDialogs.h"
#include "base/Configurator.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "energy/PhasesStat.h"
#include "gui/ScreenDriver.h"
#include "reports/screens/PeriodGroup.h"
#include "reports/screens/ReportsForm.h"
#include "reports/screens/ShowReportForm.h"
#include "training/SetArithmetic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

using namespace TrainingIDs;

namespace {

// Fixture: a bench press workout on day and a 5 km run on day + 2, both saved, plus one collection
// 112 record on day, with fixed week start, metric units and calories.
class ReportsFormTest : public TrainGraphsFixture {
protected:
    ScriptedDialogs dialogs;

    void SetUp() override {
        TrainGraphsFixture::SetUp();
        FillRMFraction();
        Configurator().SetFirstDOW(Monday);
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        TWorkout* a = workout(day, 30);
        // Three sets of 10 at 100 kg: a volume of 3 × 10 × 100 = 3000 kg, which the training
        // report shows below.
        lift(a, kBench, 3, "10", "100");
        TWorkout* b = workout(day + 2, 40);
        cardio(b, kRun, 5, tdtKM, 1530);
        save(day);
        save(day + 2);
        // The record is loaded before its fields are set, then saved.
        TDBC* r = GetCollectionRecord(112, day);
        r->Load();
        TCalStat& s = *r->Data<TCalStat>();
        s.E = 2100;
        s.P = 120;
        s.F = 70;
        s.C = 240;
        s.PW = 60;
        s.AC = 1.4f;
        r->Save();
    }

    // The texts of the exercise list's top-level rows, in list order.
    static QStringList listRows(TFReports& f) {
        QStringList rows;
        QTreeWidget* list = Control<QTreeWidget>(f, "exerciseList");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0);
        return rows;
    }
    static void setDates(TFReports& f, const QDate& from, const QDate& to) {
        Control<QDateEdit>(f, "fromDateEdit")->setDate(from);
        Control<QDateEdit>(f, "toDateEdit")->setDate(to);
    }
    // The widget is sized to its size hint before grabbing, so the screenshot shows the whole
    // layout.
    static void look(QWidget& w, const QString& name) {
        w.resize(w.sizeHint());
        w.show();
        w.grab().save(QStringLiteral("/tmp/reports-%1.png").arg(name));
    }
};

TEST_F(ReportsFormTest, PagesCaptionsAndTheShownReport) {
    TFReports f;
    EXPECT_EQ(f.windowTitle(), "Reports");
    // The default period is this week; with Monday first it runs from day - 1 to day + 5, the
    // period of the report built below.
    EXPECT_EQ(Control<QComboBox>(f, "presetCombo")->currentText(), "This week");
    QTabWidget* pages = f.Pages();
    ASSERT_EQ(pages->count(), 5);
    QStringList tabs;
    for (int i = 0; i < pages->count(); ++i)
        tabs << pages->tabText(i);
    EXPECT_EQ(tabs, QStringList({"&Nutrition", "&Bodyweight", "Tra&ining", "&Recovery",
                                 "&Measurements"}));
    int boxes = 0;
    // Every check box on every page starts checked; the pages hold 11, 6, 9, 3 and 9, 38 in all.
    for (QCheckBox* b : f.findChildren<QCheckBox*>()) {
        EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
        ++boxes;
    }
    EXPECT_EQ(boxes, 11 + 6 + 9 + 3 + 9);
    EXPECT_EQ(Control<QCheckBox>(f, "checkA0")->text(), "Calories Eaten");
    EXPECT_EQ(Control<QCheckBox>(f, "checkA7")->text(), "Protein Grams per kg");
    EXPECT_EQ(Control<QComboBox>(f, "distanceCombo")->currentText(), "kilometers");
    // No phase is stored in this fixture; the phase test below finds the button enabled once one
    // is stored.
    EXPECT_FALSE(Control<QPushButton>(f, "phasesButton")->isEnabled());
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        look(f, QStringLiteral("page%1").arg(i));
    }

    // The nutrition page with two columns: the viewer's working copy is the catalogue's page.
    pages->setCurrentIndex(0);
    // Only checkA0 and checkA4 stay checked on the nutrition page.
    for (QCheckBox* b : pages->widget(0)->findChildren<QCheckBox*>())
        b->setChecked(b->objectName() == "checkA0" || b->objectName() == "checkA4");
    QByteArray shown;
    QString browserText;
    ScreenScript script;
    // The step runs when the viewer opens: it reads the working copy at that moment and rejects
    // the dialog, so Click returns.
    script.then([&](QDialog& d) {
        shown = ReadFileBytes(ReportFileName());
        d.reject();
    });
    Click(f, "showReportButton");
    ASSERT_TRUE(script.done());
    // No message or warning may appear on the way to the viewer.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.last().toStdString();
    // The viewer's bytes must equal a report built directly with the same kind, period and two
    // columns.
    EXPECT_EQ(shown, BuildReport(TReportKind::Nutrition, day - 1, day + 5, {"A0", "A4"}).Text());
    EXPECT_TRUE(shown.contains("<td class=\"trc\">2100</td>"));
    // 480 is 120 × 4, and 480 of 2100 is 22.9%, shown rounded as 23%.
    EXPECT_TRUE(shown.contains("<td class=\"trc\">120(gr), 480(cal), 23%</td>"));

    // The training page counts the workouts of the week.
    pages->setCurrentIndex(2);
    // A new step is queued, because the first one was used up by the first viewer.
    script.then([&](QDialog& d) {
        shown = ReadFileBytes(ReportFileName());
        d.reject();
    });
    Click(f, "showReportButton");
    EXPECT_TRUE(shown.contains("<h2>Exercises: All from the period</h2>"));
    EXPECT_TRUE(shown.contains("<td class=\"trc\">3000 kg</td>"));
    EXPECT_TRUE(shown.contains("<td class=\"trc\">5 km</td>"));
}

TEST_F(ReportsFormTest, KilojoulesAndPoundsCaptions) {
    Configurator().SetEnergySystem(eKJ);
    Configurator().SetMetricSystem(msUS_Imperial);
    TFReports f;
    // Captions are made when the form is built, so the unit settings are changed before it.
    EXPECT_EQ(Control<QCheckBox>(f, "checkA0")->text(), "Kilojoules Eaten");
    EXPECT_EQ(Control<QCheckBox>(f, "checkA2")->text(), "Kj Burned by Physical Activity (PAL)");
    EXPECT_EQ(Control<QCheckBox>(f, "checkA10")->text(), "Daily Net Kilojoule Balance");
    EXPECT_EQ(Control<QCheckBox>(f, "checkA6")->text(),
              "Carb Grams, Kilojoules and % of the Kilojoules");
    EXPECT_EQ(Control<QCheckBox>(f, "checkA9")->text(), "Carb Grams per lbs");
    EXPECT_EQ(Control<QComboBox>(f, "distanceCombo")->currentText(), "miles");
}

TEST_F(ReportsFormTest, OrderWarningPhaseAndTheExerciseList) {
    TPhaseStat phase;
    phase.StartDate = day + 2;
    phase.EndDate = day + 20;
    phase.PhaseName = QStringLiteral("Cutting <Phase> & Tom's");
    ReplacePhases({phase});
    TFReports f;
    // The default week holds both workouts, so both exercises are listed.
    EXPECT_EQ(listRows(f), QStringList({"Bench Press", "Run"}));
    EXPECT_EQ(Control<QTreeWidget>(f, "exerciseList")->headerItem()->text(0),
              "Exercises done from " + DateToShortText(day - 1) + " to " +
                  DateToShortText(day + 5));
    // The list stays disabled until the specify choice is made.
    EXPECT_FALSE(Control<QTreeWidget>(f, "exerciseList")->isEnabled());

    // From one day after To: the warning, the focus on From, no viewer.
    setDates(f, QDate(2025, 6, 11), QDate(2025, 6, 10));
    EXPECT_TRUE(listRows(f).isEmpty());
    Click(f, "showReportButton");
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Please, select a \"From Date\" that is before \"To Date\""});
    EXPECT_EQ(f.focusWidget(), Control<QDateEdit>(f, "fromDateEdit"));

    // A phase sets the period; the list follows it.
    ASSERT_TRUE(Control<QPushButton>(f, "phasesButton")->isEnabled());
    ScreenScript script;
    // Selects the only phase and confirms it.
    script.then([](QDialog& d) {
        Control<QTableWidget>(d, "phasesGrid")->selectRow(0);
        Click(d, "okButton");
    });
    Click(f, "phasesButton");
    // The period becomes the phase's start and end; only the run on day + 2 falls inside it.
    EXPECT_EQ(f.Period()->From(), day + 2);
    EXPECT_EQ(f.Period()->To(), day + 20);
    EXPECT_EQ(listRows(f), QStringList{"Run"});

    // Specify: only the selected rows count.
    setDates(f, QDate(2025, 6, 10), QDate(2025, 6, 10));
    EXPECT_EQ(listRows(f), QStringList{"Bench Press"});
    // Specifying enables the list; only selected rows go into the report.
    Control<QRadioButton>(f, "specifyRadio")->setChecked(true);
    EXPECT_TRUE(Control<QTreeWidget>(f, "exerciseList")->isEnabled());
    f.Pages()->setCurrentIndex(2);
    Control<QTreeWidget>(f, "exerciseList")->topLevelItem(0)->setSelected(true);
    // The training page is current, so BuildCurrentReport builds the training report.
    const TMyReport r = f.BuildCurrentReport();
    EXPECT_TRUE(r.ReportHTML.contains("<h2>Exercises: Bench Press; </h2>"));
    look(f, QStringLiteral("specify"));
}

} // namespace
