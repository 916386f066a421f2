/*
 * Checks the maximal-strength calculator, the strength-goals calculator and the Prilepin table
 * window: their titles, help topics, computed figures, and how each refusal shows a message, moves
 * the focus and clears the results. SetUp fixes the decimal separator to '.' so that figures can
 * be compared as text. The calculators are shown directly and driven by typing and clicking; their
 * messages land in ScriptedDialogs. The Prilepin test follows the window through a QPointer to see
 * that it is reused while open and freed when closed.
 */
#include "../TrainingFixture.h"
#include "ScriptedDialogs.h"
#include "base/Configurator.h"
#include "gui/ScreenDriver.h"
#include "training/screens/MuscleGainCalcForm.h"
#include "training/screens/PrilepinForm.h"
#include "training/screens/RMCalcForm.h"
#include "widgets/HelpHook.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The dialog's focus went to the named control (or inside it): offscreen windows are never
// active, so the dialog's own record of its focus child is what counts.
bool focusedOn(QDialog& d, const char* name) {
    // Either pointer can be null (a missing control or no focus child), and then the answer is
    // false.
    QWidget* target = Control<QWidget>(d, name);
    QWidget* f = d.focusWidget();
    return f && target && (f == target || target->isAncestorOf(f));
}

// Installs a handler that stores the topic, clicks Help, then installs an empty handler so that
// later clicks cannot write into the finished local; it gives 0 when no topic was reported.
int helpOf(QDialog& d) {
    int topic = 0;
    SetHelpTopicHandler([&](int t) { topic = t; });
    Click(d, "helpButton");
    SetHelpTopicHandler({});
    return topic;
}

void grab(QWidget& w, const char* file) {
    // A screenshot is taken only when HALVORA_GRAB names a directory.
    if (!qEnvironmentVariableIsSet("HALVORA_GRAB"))
        return;
    // Pending events are handled first so the grab shows the current state.
    QCoreApplication::processEvents();
    w.grab().save(qEnvironmentVariable("HALVORA_GRAB") + QLatin1Char('/') + QLatin1String(file));
}

class StrengthScreensTest : public TrainingTest {
protected:
    ScriptedDialogs dialogs;
    void SetUp() override {
        TrainingTest::SetUp();
        // The '.' separator makes results read "97.22%" and "112.51 kg" regardless of the
        // platform's locale.
        Configurator().SetFloatingChar(QLatin1Char('.'));
    }
    // Text of column c in each row of "profileGrid"; every row must have an item in that column.
    static QStringList column(QDialog& d, int c) {
        QStringList out;
        auto* grid = Control<QTableWidget>(d, "profileGrid");
        for (int r = 0; grid && r < grid->rowCount(); ++r)
            out << grid->item(r, c)->text();
        return out;
    }
    static QString weightOf(QDialog& d, const char* name) {
        // TWeightEdit wraps a line edit; its text is the figure without the unit.
        return Control<TWeightEdit>(d, name)->Edit()->text();
    }
};

} // namespace

TEST_F(StrengthScreensTest, RepMaxShowsTheProfileAndEmptiesEveryRowOnARefusal) {
    TFRMCalc d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Calculate Maximal Strength"));
    EXPECT_EQ(helpOf(d), 68);
    // No repetition count is chosen at first, so nothing can be calculated yet.
    EXPECT_EQ(Control<QComboBox>(d, "repsCombo")->currentIndex(), -1);
    EXPECT_EQ(column(d, 1).first(), QStringLiteral("1"));
    EXPECT_EQ(column(d, 2).mid(0, 3), QStringList({QStringLiteral("100%"), QStringLiteral("97.22%"),
                                                   QStringLiteral("94.44%")}));
    EXPECT_EQ(column(d, 2).last(), QStringLiteral("67.25%"));
    // Before any calculation the 20 weight cells are empty.
    EXPECT_EQ(column(d, 0), QStringList(20, QString()));

    TypeWeight(d, "weightEdit", QStringLiteral("100"));
    // Index 4 is the row for 5 repetitions; that row gets the entered weight (see the pounds
    // test), and row 0 is about 1.1251 times it: 100 kg gives 112.51 kg.
    Control<QComboBox>(d, "repsCombo")->setCurrentIndex(4);
    Click(d, "calculateButton");
    // No message may appear; on failure the last one is printed.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.last().toStdString();
    const QStringList weights = column(d, 0);
    EXPECT_EQ(weights[0], QStringLiteral("112.51 kg"));
    EXPECT_EQ(weights[9], QStringLiteral("87.17 kg"));
    EXPECT_EQ(weights[19], QStringLiteral("75.66 kg"));
    grab(d, "rmcalc.png");

    // No repetitions chosen: the warning, the list gets the focus and no figures stay.
    Control<QComboBox>(d, "repsCombo")->setCurrentIndex(-1);
    Click(d, "calculateButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Please, provide the number of repetitions"));
    EXPECT_TRUE(focusedOn(d, "repsCombo"));
    EXPECT_EQ(column(d, 0), QStringList(20, QString()));

    // An invalid weight empties all 20 rows, not only the first twelve.
    Control<QComboBox>(d, "repsCombo")->setCurrentIndex(4);
    Click(d, "calculateButton");
    // Row 19 is checked as filled first, so the empty rows below prove the refusal cleared them.
    ASSERT_EQ(column(d, 0)[19], QStringLiteral("75.66 kg"));
    // 1001 is just over the 1000 kg limit named in the message.
    TypeWeight(d, "weightEdit", QStringLiteral("1001"));
    Click(d, "calculateButton");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("This Weight field requires values between 0 and 1000 kg"));
    EXPECT_TRUE(focusedOn(d, "weightEdit"));
    EXPECT_EQ(column(d, 0), QStringList(20, QString()));
}

TEST_F(StrengthScreensTest, RepMaxInPounds) {
    // Set before the dialog is built, so it computes and labels in pounds.
    Configurator().SetMetricSystem(msUS_Imperial);
    TFRMCalc d;
    d.show();
    TypeWeight(d, "weightEdit", QStringLiteral("220"));
    Control<QComboBox>(d, "repsCombo")->setCurrentIndex(4);
    Click(d, "calculateButton");
    EXPECT_EQ(column(d, 0)[4], QStringLiteral("220 lbs"));
    // 247.52 / 220 ≈ 1.1251, the same ratio as in kilograms.
    EXPECT_EQ(column(d, 0)[0], QStringLiteral("247.52 lbs"));
}

TEST_F(StrengthScreensTest, StrengthGoalsAndTheFirstRefusal) {
    TFMuscleGainCalcForm d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Calculate Strength Goals"));
    EXPECT_EQ(helpOf(d), 500);
    // Calculate is the default button, so Enter runs it.
    EXPECT_TRUE(Control<QPushButton>(d, "calculateButton")->isDefault());
    TypeWeight(d, "gainEdit", QStringLiteral("5"));
    TypeWeight(d, "squatWeightEdit", QStringLiteral("100"));
    Type(d, "squatRepsEdit", QStringLiteral("5"));
    TypeWeight(d, "benchWeightEdit", QStringLiteral("80"));
    Type(d, "benchRepsEdit", QStringLiteral("10"));
    TypeWeight(d, "deadliftWeightEdit", QStringLiteral("140"));
    // Deadlift repetitions are left empty, so that field is refused and nothing is filled in.
    Click(d, "calculateButton");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("Please, provide a valid number of Deadlift repetitions (1 to 20)"));
    EXPECT_TRUE(focusedOn(d, "deadliftRepsEdit"));
    EXPECT_TRUE(weightOf(d, "squatGoalWeight").isEmpty());

    Type(d, "deadliftRepsEdit", QStringLiteral("3"));
    // Cleared so that the empty check below covers only this click.
    dialogs.clear();
    Click(d, "calculateButton");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.last().toStdString();
    EXPECT_EQ(weightOf(d, "squatGoalWeight"), QStringLiteral("118"));
    EXPECT_EQ(Control<QLineEdit>(d, "squatGoalReps")->text(), QStringLiteral("5"));
    EXPECT_EQ(weightOf(d, "benchGoalWeight"), QStringLiteral("92"));
    EXPECT_EQ(weightOf(d, "deadliftGoalWeight"), QStringLiteral("164"));
    EXPECT_EQ(Control<QLineEdit>(d, "deadliftGoalReps")->text(), QStringLiteral("3"));
    // Goal weights are outputs and read-only.
    EXPECT_TRUE(Control<TWeightEdit>(d, "squatGoalWeight")->Edit()->isReadOnly());
    grab(d, "musclegain.png");

    // 21 is outside the allowed 1 to 20.
    Type(d, "squatRepsEdit", QStringLiteral("21"));
    Click(d, "calculateButton");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("Please, provide a valid number of Squat repetitions (1 to 20)"));
    EXPECT_TRUE(focusedOn(d, "squatRepsEdit"));
    EXPECT_TRUE(weightOf(d, "squatGoalWeight").isEmpty());
    // Squat repetitions are still 21, yet the gain message appears, so the gain is checked first.
    TypeWeight(d, "gainEdit", QString());
    Click(d, "calculateButton");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("Please, enter the amount of muscle you would like to gain"));
    EXPECT_TRUE(focusedOn(d, "gainEdit"));
}

TEST_F(StrengthScreensTest, PrilepinTableIsOneNonModalWindowFreedWhenClosed) {
    // A QPointer becomes null once the window is deleted, which the checks below rely on.
    QPointer<TFPrilepin> table = ShowPrilepinTable(nullptr);
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->isModal());
    EXPECT_EQ(table->windowTitle(), QStringLiteral("Prilepin's Table"));
    EXPECT_EQ(table->property("helpTopic").toInt(), 100);
    auto* grid = Control<QTableWidget>(*table, "prilepinGrid");
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("% 1RM Range"));
    // The cell text begins with a space.
    EXPECT_EQ(grid->item(3, 3)->text(), QStringLiteral(" 4 - 10"));
    grab(*table, "prilepin.png");
    // The command shows the open window again.
    EXPECT_EQ(ShowPrilepinTable(nullptr), table.data());
    EXPECT_EQ(OpenPrilepinTable(), table.data());
    Click(*table, "closeButton");
    // Closing only schedules deletion; delivering the pending DeferredDelete events deletes it
    // now, so the pointer is nulled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(table.isNull());
    // Once freed, no table counts as open.
    EXPECT_EQ(OpenPrilepinTable(), nullptr);
    // Escape closes and frees it too; the next command makes a new one.
    table = ShowPrilepinTable(nullptr);
    ASSERT_TRUE(table);
    // reject() is the path that Escape takes.
    table->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(table.isNull());
}
