// Every screen of the program against a 1280 x 720 desktop: its preferred size fits, and the
// title the window system gets is the screen's own (nothing appended).
#include "ScriptedDialogs.h"
#include "TestAccount.h"
#include "activities/Activities.h"
#include "activities/screens/CalBurnForm.h"
#include "activities/screens/SelectMETForm.h"
#include "activities/screens/SportEditForm.h"
#include "activities/screens/SportsForm.h"
#include "activities/screens/SportsLogForm.h"
#include "app/MainWindow.h"
#include "energy/screens/BmiForm.h"
#include "energy/screens/BodyCompositionForm.h"
#include "energy/screens/BodyweightLogForm.h"
#include "energy/screens/DietGoalsForm.h"
#include "energy/screens/EnergyExpenditureForm.h"
#include "energy/screens/EnergyFluctuationsForm.h"
#include "energy/screens/LeanMassForm.h"
#include "energy/screens/MeasurementsForm.h"
#include "energy/screens/PersonalInfoForm.h"
#include "energy/screens/PhasesForm.h"
#include "energy/screens/RecoveryForm.h"
#include "energy/screens/SelectPhaseForm.h"
#include "energy/screens/SkinfoldForm.h"
#include "energy/screens/WaistBodyFatForm.h"
#include "energy/screens/WeightGoalsForm.h"
#include "nutrition/screens/FoodEditorForm.h"
#include "nutrition/screens/FoodLogForm.h"
#include "nutrition/screens/FoodWeightsForm.h"
#include "nutrition/screens/LogFoodForm.h"
#include "nutrition/screens/MealDictionaryForm.h"
#include "nutrition/screens/MenuDialogForms.h"
#include "nutrition/screens/RecipeBookForm.h"
#include "reports/screens/GraphsForm.h"
#include "reports/screens/ReportsForm.h"
#include "exchange/screens/IEForm.h"
#include "startup/screens/AddUserForm.h"
#include "startup/screens/ExceptionForm.h"
#include "startup/screens/InternationalOptions.h"
#include "startup/screens/LoginForm.h"
#include "training/screens/DrillEditForm.h"
#include "training/screens/DrillsForm.h"
#include "training/screens/EditPRForm.h"
#include "training/screens/PRsForm.h"
#include "training/screens/SelectDrillForm.h"
#include "training/screens/SelectorForm.h"
#include "training/screens/TrainForm.h"
#include "training/screens/TrainGraphsForm.h"
#include "training/screens/HideColumnsForm.h"
#include "training/screens/MuscleGainCalcForm.h"
#include "training/screens/OpenWorkoutForm.h"
#include "training/screens/PrilepinForm.h"
#include "training/screens/RMCalcForm.h"
#include "training/screens/RoundWeightsForm.h"
#include "training/screens/TrainingOptionsForm.h"
#include "training/screens/UserColumnsForm.h"
#include "widgets/ScreenRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {
// A logged-in account with the shipped activities dictionary loaded. The fixture members are
// objects that some screens are built from, so they outlive each screen inside the test.
class ScreenFitTest : public LoggedInTest {
protected:
    void SetUp() override {
        LoggedInTest::SetUp();
        // The activities screens with the shipped dictionary.
        ASSERT_TRUE(CopyShippedFile(QStringLiteral("SAA.DAT"), dir.path()));
        LoadActivities();
    }
    void TearDown() override {
        // Freed before the base teardown, the reverse of the order in which SetUp prepared them.
        FreeActivities();
        LoggedInTest::TearDown();
    }
    ScriptedDialogs dialogs;
    // What the log-food dialog works on.
    std::unique_ptr<TWFoodItem> food;
    std::unique_ptr<TDaysMeals> day;
    int meal = 0;
    std::unique_ptr<TServingEdit> serving;

    std::unique_ptr<QWidget> logFood() {
        // A long food name stretches the screen's title, which the test expects in full after "Log
        // ", and so checks that a wide title still fits the width.
        TFoodItem f(QStringLiteral("Chicken breast, roasted, without skin, large portion"));
        f.Energy = 165;
        f.Proteins = 31;
        f.Fats = 3.6;
        // A second serving unit gives the dialog more than one weight to offer.
        f.Weights.push_back(TWeightItem(QStringLiteral("cup, chopped or diced"), 140, 1));
        food = MakeLoggedFood(f, 0);
        // The day's meals start at today, and meal (0) is the meal index handed to the serving
        // editor by address.
        day = std::make_unique<TDaysMeals>(Clock::Today());
        serving = std::make_unique<TServingEdit>(*food, TServingMode::Log, day.get(), &meal);
        return std::make_unique<TFLogFood>(*serving);
    }
    // Default-built objects for the editor screens that take a record by reference.
    TDrill drill;
    TDrillPR record;
    TDClass classification{11, QStringLiteral("Target Muscles"), {QStringLiteral("Chest")}};
    TSport fSport;
};

// Set HALVORA_SCREEN_GRABS to a folder to get a picture of every screen.
void grab(QWidget& w, const char* name) {
    const QString folder = qEnvironmentVariable("HALVORA_SCREEN_GRABS");
    // With the variable unset or empty nothing is saved, so ordinary runs write no files.
    if (!folder.isEmpty())
        w.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}
} // namespace

// Each entry builds one screen and gives the title the window system must show. A null title means
// the screen's own windowTitle is expected instead of a fixed text.
TEST_F(ScreenFitTest, EveryScreenFitsAndKeepsItsOwnTitle) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        QString title;
    } screens[] = {
        {"main", [] { return std::make_unique<TFMainForm>(); },
         QStringLiteral("Halvora ") + QStringLiteral(HALVORA_VERSION)},
        {"setup", [] { return std::make_unique<TFAddUserForm>(); },
         QStringLiteral("Quick User Setup")},
        {"login", [] { return std::make_unique<TFLoginForm>(); }, QStringLiteral("Login...")},
        {"localization",
         [this] {
             // The localization screen works on the logged-in user's own CI.DAT.
             return std::make_unique<TFInternationalOptions>(
                 user->FilePath(QStringLiteral("CI.DAT")));
         },
         QStringLiteral("Localization options")},
        {"report",
         [] {
             return std::make_unique<TFException>(QStringLiteral("bad sid10"),
                                                  QStringLiteral("TFBodyweightLog"));
         },
         QStringLiteral("Unexpected Program Behavior!")},
        {"bodyweight", [] { return std::make_unique<TFBodyweightLog>(Clock::Today()); },
         QStringLiteral("Log Bodyweight and Body Fat %")},
        {"weightgoals", [] { return std::make_unique<TFWeightGoals>(); },
         QStringLiteral("Set my bodyweight goals over a period of time")},
        {"dietgoals", [] { return std::make_unique<TFDietGoals>(); },
         QStringLiteral("Define my current dietary composition goals")},
        {"energy", [] { return std::make_unique<TFEnergyExpenditure>(); },
         QStringLiteral("Daily Energy Expenditure Calculations")},
        {"bmi", [] { return std::make_unique<TFBmi>(); },
         QStringLiteral("Body Mass Index Calculations")},
        {"leanmass", [] { return std::make_unique<TFLeanMass>(); },
         QStringLiteral("Lean Body Mass and Fat Mass Calculator")},
        {"composition", [] { return std::make_unique<TFBodyComposition>(); },
         QStringLiteral("Body Composition Analysis")},
        {"waist", [] { return std::make_unique<TFWaistBodyFat>(); },
         QStringLiteral("Estimate Body Fat %")},
        {"skinfold7", [] { return std::make_unique<TFSkinfold>(true); }, QString()},
        {"personal", [] { return std::make_unique<TFPI>(); },
         QStringLiteral("View/Change Personal Information")},
        {"foodlog", [] { return std::make_unique<TFFoodLogForm>(Clock::Today()); },
         QStringLiteral("Log your daily eating...")},
        {"logfood", [this] { return logFood(); },
         QStringLiteral("Log Chicken breast, roasted, without skin, large portion")},
        {"menuoptions", [this] { return std::make_unique<TFMenuOptions>(*day); },
         QStringLiteral("Food Log Notes and Dietary Composition")},
        {"openmenu", [] { return std::make_unique<TFOpenMenu>(); },
         QStringLiteral("Open a saved menu...")},
        {"openlog", [] { return std::make_unique<TFOpenLog>(); },
         QStringLiteral("Open food log...")},
        {"newmeal", [] { return std::make_unique<TFNewMeal>(); }, QStringLiteral("New meal")},
        {"foodeditor", [] { return std::make_unique<TFFoodEditor>(TFoodEditMode::New, nullptr); },
         QStringLiteral("New Food")},
        {"foodweights", [] { return std::make_unique<TFFoodWeights>(); },
         QStringLiteral("Default food weights")},
        {"mealdictionary", [] { return std::make_unique<TFMealDictionary>(); },
         QStringLiteral("Edit my default daily meals")},
        {"recipebook", [] { return std::make_unique<TFRecipeBook>(); },
         QStringLiteral("Recipe Book")},
        {"drills", [] { return std::make_unique<TFDrills>(); },
         QStringLiteral("Dictionary of Exercises")},
        {"drilleditor", [this] { return std::make_unique<TAEDrillForm>(drill); },
         QStringLiteral("Exercise Editor...")},
        {"selector", [this] { return std::make_unique<TSelector>(classification); },
         QStringLiteral("Selector")},
        {"selectdrill", [] { return std::make_unique<TFSelectDrill>(); },
         QStringLiteral("Select Exercise")},
        {"train", [] { return std::make_unique<TFTrain>(Clock::Today()); },
         QStringLiteral("Training Logs, Workouts and Workout Templates")},
        {"records", [] { return std::make_unique<TFPRs>(); },
         QStringLiteral("Personal Records History")},
        {"recordeditor", [this] { return std::make_unique<TFEditPR>(record); },
         QStringLiteral("Add/Edit a Personal Record")},
        {"sports", [] { return std::make_unique<TFSports>(); },
         QStringLiteral("Physical Activities Dictionary")},
        {"sportedit", [this] { return std::make_unique<TAESportForm>(fSport, true, 1440); },
         QStringLiteral("New Physical Activity")},
        {"selectmet", [] { return std::make_unique<TFSelectMET>(); }, QStringLiteral("Select MET")},
        {"sportslog", [] { return std::make_unique<TFSportsLog>(Clock::Today()); },
         QStringLiteral("Log Physical Activities")},
        {"calburn", [] { return std::make_unique<TFCalBurn>(); },
         QStringLiteral("How many calories does a person burn doing..?")},
        {"measurements", [] { return std::make_unique<TFMeasurements>(Clock::Today()); },
         QStringLiteral("Track body measurements")},
        {"phases", [] { return std::make_unique<TFPhases>(); },
         QStringLiteral("Training and Nutrition Phases(What am I training and dieting for?)")},
        {"recovery", [] { return std::make_unique<TFRecovery>(Clock::Today()); },
         QStringLiteral("Track and evaluate my daily recovery status")},
        {"fluctuations", [] { return std::make_unique<TFTNA>(Clock::Today()); },
         QStringLiteral("Analyze Daily Energy Balance Fluctuations")},
        {"importexport", [] { return std::make_unique<TIEForm>(); }, QString()},
        {"traingraphs", [] { return std::make_unique<TFTrainGraphs>(); },
         QStringLiteral("Training Graphs")},
        {"selphase", [] { return std::make_unique<TFSelPhase>(); },
         QStringLiteral("Select Phase...")},
        {"reports", [] { return std::make_unique<TFReports>(); }, QStringLiteral("Reports")},
        {"graphs", [] { return std::make_unique<TFGraphs>(); },
         QStringLiteral("Nutrition, Bodyweight and Recovery Graphs")},
        {"rmcalc", [] { return std::make_unique<TFRMCalc>(); },
         QStringLiteral("Calculate Maximal Strength")},
        {"musclegain", [] { return std::make_unique<TFMuscleGainCalcForm>(); },
         QStringLiteral("Calculate Strength Goals")},
        {"prilepin", [] { return std::make_unique<TFPrilepin>(); },
         QStringLiteral("Prilepin's Table")},
        {"openworkout", [] { return std::make_unique<TFOpenW>(Clock::Today()); },
         QStringLiteral("Open a workout")},
        {"trainingoptions", [] { return std::make_unique<TFTOF>(); },
         QStringLiteral("Training Options")},
        {"usercolumns", [] { return std::make_unique<TFUDC>(); },
         QStringLiteral("User Defined Columns Editor")},
        {"hidecolumns",
         [] {
             // Fills the map with every predefined column from col_section_drill to col_notes in
             // order; ColCnt is used as the index and then counted up, so it ends equal to the
             // number of columns.
             TColMap columns;
             for (int c = col_section_drill; c <= col_notes; ++c)
                 columns.Cols[size_t(columns.ColCnt++)].ColID = TPredefinedCols(c);
             return std::make_unique<TFHSC>(columns);
         },
         QStringLiteral("Hide/Show Columns")},
        {"roundweights", [] { return std::make_unique<TFRO>(DefaultRoundParams()); },
         QStringLiteral("Round Weights...")},
    };
    // Nothing is appended to the titles for the window system.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        // Each screen is destroyed at the end of its pass, before the next one is built.
        const std::unique_ptr<QWidget> w = s.make();
        w->show();
        QCoreApplication::processEvents(); // the main window's activation runs here
        // The size hint is the preferred size and the frame geometry includes the window
        // decorations, so both have to stay within 1280 x 720.
        const QSize hint = w->sizeHint();
        EXPECT_LE(hint.width(), 1280);
        EXPECT_LE(hint.height(), 720);
        EXPECT_LE(w->frameGeometry().width(), 1280);
        EXPECT_LE(w->frameGeometry().height(), 720);
        // A native window exists only after show; without it the title check below cannot run.
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->title(), s.title.isNull() ? w->windowTitle() : s.title);
        grab(*w, s.name);
        // Hidden before the unique_ptr deletes it at the end of the pass.
        w->hide();
    }
}

TEST_F(ScreenFitTest, ScreensOpenCentredOnTheMainWindow) {
    TFMainForm w;
    // Placed on its screen before it shows, so that the window manager does not move it later.
    EXPECT_TRUE(w.testAttribute(Qt::WA_Moved));
    EXPECT_TRUE(w.screen()->availableGeometry().contains(w.geometry().topLeft()));
    w.show();
    QCoreApplication::processEvents();
    // Resized and moved so that a dialog centred on it lies well inside the available area.
    w.resize(640, 480); // the test screen is small
    w.move(40, 30);
    QRect opened;
    SetScreenHook([&](QDialog& d) {
        // The rectangle is built from pos and size rather than frameGeometry, and its centre is
        // compared with the main window's frame centre.
        opened = QRect(d.pos(), d.size());
        return int(QDialog::Rejected);
    });
    TFDietGoals goals(&w);
    ExecScreen(goals);
    SetScreenHook({});
    ASSERT_TRUE(opened.isValid());
    // Two pixels of tolerance absorb halves lost when the centres are rounded.
    EXPECT_LE((opened.center() - w.frameGeometry().center()).manhattanLength(), 2);

    // Near the screen's edge the screen is kept whole.
    w.move(w.screen()->availableGeometry().topLeft());
    SetScreenHook([&](QDialog& d) {
        opened = d.frameGeometry();
        return int(QDialog::Rejected);
    });
    TFDietGoals again(&w);
    ExecScreen(again);
    SetScreenHook({});
    EXPECT_TRUE(w.screen()->availableGeometry().contains(opened));
}
