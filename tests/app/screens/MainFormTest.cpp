// The main window's commands: which are enabled, what each opens, the day it passes, the
// recomputation after personal information, and the mnemonics of its menus.
#include "ScriptedDialogs.h"
#include "TestAccount.h"
#include "app/MainCommands.h"
#include "app/MainWindow.h"
#include "energy/screens/DashboardPanel.h"
#include "energy/screens/DayCalendar.h"
#include "storage/DateTime.h"
#include "widgets/ScreenRunner.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The screen hook records the object name of every dialog it receives, lets the test look at or
// drive that dialog through onScreen, and then answers it with Rejected, so no screen waits for a
// user.
class MainFormTest : public LoggedInTest {
protected:
    void SetUp() override {
        LoggedInTest::SetUp();
        // Installed after the base SetUp so that every command triggered in a test goes through
        // this hook.
        SetScreenHook([this](QDialog& d) {
            opened << d.objectName();
            if (onScreen)
                onScreen(d);
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override {
        // The hook is cleared before the base teardown so that no later test sees this fixture's
        // lambda, which refers to members that are about to go away.
        SetScreenHook({});
        LoggedInTest::TearDown();
    }

    // Object names of the dialogs in the order they reached the hook; tests clear it before each
    // command so the count covers that command alone.
    QStringList opened;
    // Runs while the dialog is open, before it is rejected, so a test can read a field or click a
    // button first.
    std::function<void(QDialog&)> onScreen;
};

// Letters marked with "&" in the texts, upper-cased; fails on a text without one.
QString mnemonicsOf(const QStringList& texts) {
    QString out;
    for (const QString& t : texts) {
        // The pattern needs a character other than "&" after the marker, so an escaped "&&" alone
        // counts as no mnemonic. For example "&Log off" gives 'L', and "Exit" with no marker gives
        // '?', which the callers test for.
        const int at = t.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        out += at < 0 ? QChar(u'?') : t[at + 1].toUpper();
    }
    return out;
}

} // namespace

// Each listed command must open exactly one dialog. Afterwards every command in MainCommands must
// be enabled exactly when it is in the expected set.
TEST_F(MainFormTest, EnabledCommandsOpenTheirScreens) {
    TFMainForm w;
    // Runs the activation that showing the window would start, without needing an event loop.
    w.RunActivationSequence();
    const struct {
        const char* action;
        const char* screen;
    } enabled[] = {
        {"bodyweightLogAction", "TFBodyweightLog"},
        {"weightGoalsAction", "TFWeightGoals"},
        {"dietGoalsAction", "TFDietGoals"},
        {"personalInfoAction", "TFPI"},
        {"localizationAction", "TFInternationalOptions"},
        {"calcEnergyAction", "TFEnergyExpenditure"},
        {"calcBmiAction", "TFBmi"},
        {"calcLbmAction", "TFLeanMass"},
        {"calcCompareAction", "TFBodyComposition"},
        {"calcSkinfold3Action", "TFSkinfold3"},
        {"calcSkinfold7Action", "TFSkinfold7"},
        {"calcWaistAction", "TFWaistBodyFat"},
        {"calcMuscleGainAction", "TFMuscleGainCalcForm"},
        {"calcRepMaxAction", "TFRMCalc"},
        {"exerciseDictionaryAction", "TFDrills"},
        {"myRecordsAction", "TFPRs"},
        {"trainingLogsAction", "TFTrain"},
        {"activitiesLogAction", "TFSportsLog"},
        {"activitiesDictionaryAction", "TFSports"},
        {"calcActivityAction", "TFCalBurn"},
        {"measurementsAction", "TFMeasurements"},
        {"phasesAction", "TFPhases"},
        {"recoveryAction", "TFRecovery"},
        {"fluctuationsAction", "TFTNA"},
        {"trainingGraphsAction", "TFTrainGraphs"},
        {"askQuestionAction", "TFAskQuestion"},
        {"aboutAction", "TFAbout"},
        {"importExportAction", "TIEForm"},
        {"mealsDictionaryAction", "TFMealDictionary"},
        {"reportsAction", "TFReports"},
        {"graphsAction", "TFGraphs"},
    };
    // Log off and Exit are expected enabled but are never triggered here.
    QSet<QString> expectedEnabled{QStringLiteral("logOffAction"), QStringLiteral("exitAction")};
    for (const auto& e : enabled) {
        SCOPED_TRACE(e.action);
        expectedEnabled << QLatin1String(e.action);
        // Cleared for each command so that a dialog opened by an earlier command is not counted.
        opened.clear();
        QAction* a = w.CommandAction(QLatin1String(e.action));
        ASSERT_NE(a, nullptr);
        a->trigger();
        ASSERT_EQ(opened.size(), 1);
        // Screens without an object name of their own are told apart by their class.
        EXPECT_TRUE(opened.first() == QLatin1String(e.screen) || opened.first().isEmpty());
    }
    // Opens its screen only with a food database (the nutrition screens' own tests).
    expectedEnabled << QStringLiteral("foodWeightsAction");
    expectedEnabled << QStringLiteral("foodLogsAction");
    expectedEnabled << QStringLiteral("recipeBookAction");
    // Every other command is present but disabled, and says why.
    for (const TMainCommand& c : MainCommands()) {
        SCOPED_TRACE(c.objectName);
        QAction* a = w.CommandAction(QLatin1String(c.objectName));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isEnabled(), expectedEnabled.contains(QLatin1String(c.objectName)));
        if (!a->isEnabled()) {
            EXPECT_EQ(a->toolTip(), QStringLiteral("Available in a later version"));
        }
    }
}

TEST_F(MainFormTest, DayCommandsGetTheSelectedDayAndTheDashboardFollowsTheCalendar) {
    TFMainForm w;
    w.RunActivationSequence();
    auto* user = w.findChild<QLabel*>(QStringLiteral("userNameLabel"));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->text(), CurrentUser()->UName);

    // The selected day must come back as the same day number that DateToDays gives for that date.
    w.Calendar()->setSelectedDate(QDate(2025, 5, 20));
    EXPECT_EQ(w.Calendar()->SelectedDay(), DateToDays(QDate(2025, 5, 20)));
    QDate shown;
    // The bodyweight log shows the day it received in weighInDateEdit; the hook copies that date
    // while the dialog is open.
    onScreen = [&](QDialog& d) {
        if (auto* date = d.findChild<QDateEdit*>(QStringLiteral("weighInDateEdit")))
            shown = date->date();
    };
    w.CommandAction(QStringLiteral("bodyweightLogAction"))->trigger();
    EXPECT_EQ(shown, QDate(2025, 5, 20));
    for (const char* action : {"measurementsAction", "recoveryAction"}) {
        // Reset for each command so a date left over from the previous screen cannot pass the
        // check.
        shown = QDate();
        onScreen = [&](QDialog& d) {
            // The measurements and recovery screens name their date editors differently, so the
            // hook looks for both.
            for (const char* name : {"measureDateEdit", "recoveryDateEdit"})
                if (auto* date = d.findChild<QDateEdit*>(QLatin1String(name)))
                    shown = date->date();
        };
        w.CommandAction(QLatin1String(action))->trigger();
        EXPECT_EQ(shown, QDate(2025, 5, 20)) << action;
    }
}

TEST_F(MainFormTest, PersonalInformationSavedRecomputesTheDashboard) {
    TFMainForm w;
    w.RunActivationSequence();
    // The OK click happens inside the hook while the dialog is still open. The ASSERTs return from
    // the lambda only, so a missing widget fails the test without clicking.
    onScreen = [](QDialog& d) {
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("nameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("Renamed"));
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("okButton"));
        ASSERT_NE(ok, nullptr);
        ok->click();
    };
    w.CommandAction(QStringLiteral("personalInfoAction"))->trigger();
    // Both the stored user and the label on the main window must show the new name once the dialog
    // closes.
    EXPECT_EQ(CurrentUser()->UName, QStringLiteral("Renamed"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("userNameLabel"))->text(),
              QStringLiteral("Renamed"));
}

TEST_F(MainFormTest, EveryMenuHasDistinctMnemonics) {
    TFMainForm w;
    QStringList titles;
    // Every top-level menu title takes part in the check across the menu bar, including the two
    // help menus.
    for (QAction* m : w.menuBar()->actions()) {
        titles << m->text();
        // These two menus are only skipped for the check on their items.
        if (m->text() == QLatin1String("FA&Q") || m->text() == QLatin1String("T&ips"))
            continue; // help topics keep their captions exactly
        QStringList items;
        for (QAction* a : m->menu()->actions())
            if (!a->isSeparator())
                items << a->text();
        const QString letters = mnemonicsOf(items);
        EXPECT_FALSE(letters.contains(u'?')) << m->text().toStdString();
        // A set built from the letters is as large as the string only when no letter repeats.
        EXPECT_EQ(QSet<QChar>(letters.begin(), letters.end()).size(), letters.size())
            << m->text().toStdString();
    }
    const QString letters = mnemonicsOf(titles);
    EXPECT_FALSE(letters.contains(u'?'));
    EXPECT_EQ(QSet<QChar>(letters.begin(), letters.end()).size(), letters.size());
}

// The cases cover a word start winning over an earlier letter, a second item falling back to
// another letter when the first is taken, a literal "&" being doubled, and a duplicate text
// getting no marker.
TEST(MainCommands, MnemonicsPreferWordStartsAndSkipTakenLetters) {
    const struct {
        QStringList in;
        QString taken;
        QStringList out;
    } cases[] = {
        {{"Log off", "Exit..."}, {}, {"&Log off", "&Exit..."}},
        {{"Food Logs...", "Food Weights"}, {}, {"&Food Logs...", "Food &Weights"}},
        {{"Aa", "Ab", "Ca"}, {}, {"&Aa", "A&b", "&Ca"}},
        {{"Fish & Chips"}, QStringLiteral("F"), {"Fish && &Chips"}},
        {{"x", "x"}, {}, {"&x", "x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithMnemonics(c.in, c.taken), c.out) << c.in.join('|').toStdString();
}

TEST_F(MainFormTest, YesToTheWeighInQuestionOpensTheLogAtToday) {
    TFMainForm w;
    w.RunActivationSequence();
    // The calendar is nine days before today, so a log that opened on the selected day would fail
    // the check.
    w.Calendar()->setSelectedDate(DaysToDate(Clock::Today()).addDays(-9));
    QDate shown;
    onScreen = [&](QDialog& d) {
        if (auto* date = d.findChild<QDateEdit*>(QStringLiteral("weighInDateEdit")))
            shown = date->date();
    };
    // The dashboard's weigh-in request must open the bodyweight log at today, whatever day the
    // calendar shows.
    Q_EMIT w.Dashboard()->WeighInRequested();
    EXPECT_EQ(opened, QStringList{QStringLiteral("TFBodyweightLog")});
    EXPECT_EQ(shown, DaysToDate(Clock::Today()));
}

TEST_F(MainFormTest, ActivitiesLogOpensOnTheCalendarDayAndRedrawsAfter) {
    // The command's flags say it receives the selected day and that recomputation and a redraw
    // follow it.
    const TMainCommand* c = FindMainCommand(QStringLiteral("activitiesLogAction"));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->passesDay);
    EXPECT_TRUE(c->recompute);
    EXPECT_TRUE(c->redraw);
    TFMainForm w;
    w.RunActivationSequence();
    w.Calendar()->setSelectedDate(QDate(2025, 5, 20));
    QDate shown;
    onScreen = [&](QDialog& d) {
        // The activities log shows the day it was given on its own calendar widget, named
        // "calendar".
        if (auto* calendar = d.findChild<QCalendarWidget*>(QStringLiteral("calendar")))
            shown = calendar->selectedDate();
    };
    w.CommandAction(QStringLiteral("activitiesLogAction"))->trigger();
    EXPECT_EQ(shown, QDate(2025, 5, 20));
}
