/*
 * Drives the meal-times dialog through its table of meal rows and checks that adding, timing,
 * sorting and deleting rows change only the dialog until OK writes them to the stored dictionary.
 * Each test builds a TFMealDictionary and reads the table back through rows(). It then compares
 * the result with the names that MealDictionary() holds. The first test also frees the dictionary
 * and reloads it from the user's folder, to show that OK saved it. ScriptedDialogs answers and
 * records every message box, so tests can check both the question asked and what follows each
 * answer.
 */
#include "nutrition/screens/MealDictionaryForm.h"
#include "ScriptedDialogs.h"
#include "TestAccount.h"
#include "gui/ScreenDriver.h"
#include "widgets/HelpHook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {

class MealDictionaryFormTest : public LoggedInTest {
protected:
    // Answers message boxes with scripted replies and keeps the text of each box shown; tests read
    // it through texts() and shown.
    ScriptedDialogs dialogs;

    static QTableWidget* table(QDialog& d) { return Control<QTableWidget>(d, "mealsTable"); }
    // Flattens each row to name, space, time, e.g. "Lunch 12:00", so a whole table compares
    // against kDefaults in one check; every row must have both cells filled.
    static QStringList rows(QDialog& d) {
        QStringList out;
        QTableWidget* t = table(d);
        for (int r = 0; r < t->rowCount(); ++r)
            out << t->item(r, 0)->text() + QLatin1Char(' ') + t->item(r, 1)->text();
        return out;
    }
    // Meal names in stored order, read from the dictionary rather than the dialog, so tests can
    // tell when edits have actually reached it.
    static QStringList dictionary() {
        QStringList out;
        for (const auto& m : MealDictionary())
            out << m->MealName;
        return out;
    }
    // sendEvent delivers only the press, synchronously and to w alone, so its effect is visible as
    // soon as this returns.
    static void key(QWidget* w, Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    }
    // The time editor over the current time cell, or nullptr when none is open.
    static TTimeOfDay* timeEditor(QDialog& d) {
        return d.findChild<TTimeOfDay*>(QStringLiteral("mealTimeEditor"));
    }
};

// The six rows a fresh account shows, in time order; a test that ends on this list proves a
// cancelled or refused action changed nothing.
const QStringList kDefaults = {QStringLiteral("Breakfast 07:30"), QStringLiteral("Snack 1 10:00"),
                               QStringLiteral("Lunch 12:00"),     QStringLiteral("Snack 2 15:00"),
                               QStringLiteral("Supper 18:00"),    QStringLiteral("Snack 3 21:00")};

} // namespace

TEST_F(MealDictionaryFormTest, ShowsTheMealsAndAddsOneThatTheUserNamesAndTimes) {
    TFMealDictionary d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit my default daily meals"));
    EXPECT_EQ(HelpTopicOf(&d), 34);
    QTableWidget* t = table(d);
    EXPECT_EQ(t->horizontalHeaderItem(0)->text(), QStringLiteral("Meal"));
    EXPECT_EQ(t->horizontalHeaderItem(1)->text(), QStringLiteral("Meal time"));
    EXPECT_EQ(rows(d), kDefaults);

    // A new row takes the current clock time and becomes the current cell on its name column, so
    // typing goes straight into the name.
    Click(d, "newMealButton"); // the clock stands at 12:00
    ASSERT_EQ(t->rowCount(), 7);
    EXPECT_EQ(rows(d).last(), QStringLiteral("A new meal 12:00"));
    EXPECT_EQ(t->currentRow(), 6);
    EXPECT_EQ(t->currentColumn(), 0);

    // Setting the item text acts like a finished in-place edit; no name editor opens.
    t->item(6, 0)->setText(QStringLiteral("Brunch")); // typed in place
    // Selecting the time cell lays the time editor over it; leaving the cell stores the time.
    t->setCurrentCell(6, 1);
    TTimeOfDay* editor = timeEditor(d);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->time(), QTime(12, 0));
    editor->setTime(QTime(9, 45));
    // Set HALVORA_SCREEN_GRABS to a folder to see the editor over its cell.
    if (const QString grabs = qEnvironmentVariable("HALVORA_SCREEN_GRABS"); !grabs.isEmpty())
        d.grab().save(grabs + QStringLiteral("/mealdictionary-time.png"));
    // Leaving the time cell closes its editor and commits 09:45 to row 6; processEvents lets a
    // queued commit run before the row is read.
    t->setCurrentCell(0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(d).last(), QStringLiteral("Brunch 09:45"));

    // Sorting by time puts Brunch (09:45) between Breakfast (07:30) and Snack 1 (10:00), so it
    // lands at index 1.
    Click(d, "sortButton");
    EXPECT_EQ(rows(d)[1], QStringLiteral("Brunch 09:45"));
    EXPECT_EQ(t->currentRow(), 0);     // the selected meal (Breakfast) is followed
    EXPECT_EQ(dictionary().size(), 6); // nothing stored yet

    Click(d, "okButton");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(dictionary(), QStringList({"Breakfast", "Brunch", "Snack 1", "Lunch", "Snack 2",
                                         "Supper", "Snack 3"}));
    // Freeing and reloading from the user's folder shows that OK wrote the new order to disk and
    // not only to memory.
    FreeMealDictionary();
    LoadMealDictionary(user->UDir);
    EXPECT_EQ(dictionary()[1], QStringLiteral("Brunch"));
}

TEST_F(MealDictionaryFormTest, DeleteAsksAndKeepsTheLastMeal) {
    TFMealDictionary d;
    d.show();
    QTableWidget* t = table(d);
    t->setCurrentCell(2, 0);
    // The first confirmation is answered No, so all six rows must remain.
    dialogs.answer(false);
    Click(d, "deleteMealButton");
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Do you really want to delete the selected meal \n"
                                         "Meal: \tLunch\nTime: \t12:00")});
    EXPECT_EQ(rows(d), kDefaults);

    dialogs.clear();
    // From here on, every question is answered Yes.
    dialogs.defaultAnswer = TAnswer::Yes;
    Click(d, "deleteMealButton");
    EXPECT_EQ(rows(d).size(), 5);
    EXPECT_EQ(rows(d)[2], QStringLiteral("Snack 2 15:00"));
    // After row 2 is deleted the selection stays at index 2, which now holds the next meal.
    EXPECT_EQ(t->currentRow(), 2);
    // Four more deletions take the table from 5 rows to 1.
    for (int i = 0; i < 4; ++i)
        Click(d, "deleteMealButton");
    EXPECT_EQ(rows(d), QStringList{QStringLiteral("Breakfast 07:30")});
    dialogs.clear();
    // Deleting the only row is refused with a message instead of a question.
    Click(d, "deleteMealButton");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("At least 1 meal is required!")});
    EXPECT_EQ(rows(d).size(), 1);

    // Nothing is stored until OK; Cancel keeps the dictionary.
    EXPECT_EQ(dictionary().size(), 6);
    Click(d, "cancelButton");
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(dictionary().size(), 6);
}

TEST_F(MealDictionaryFormTest, OKRefusesABlankNameAndSelectsIt) {
    TFMealDictionary d;
    d.show();
    // -1 is neither Accepted nor Rejected, so a result that is still -1 after OK shows the dialog
    // stayed open.
    d.setResult(-1);
    QTableWidget* t = table(d);
    // A whitespace-only name counts as blank, like the empty one in row 4; OK selects the first
    // blank row, 3, on its name column.
    t->item(3, 0)->setText(QStringLiteral("   "));
    t->item(4, 0)->setText(QString());
    t->setCurrentCell(0, 0);
    Click(d, "okButton");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Meal names are required!")});
    EXPECT_EQ(d.result(), -1);
    EXPECT_EQ(t->currentRow(), 3);
    EXPECT_EQ(t->currentColumn(), 0);
    // The refused OK stored nothing, so the dictionary still has Snack 2 at index 3.
    EXPECT_EQ(dictionary()[3], QStringLiteral("Snack 2"));
}

TEST_F(MealDictionaryFormTest, EnterAndEscapeFinishTheCellBeforeTheScreen) {
    TFMealDictionary d;
    d.show();
    QApplication::setActiveWindow(&d);
    d.setResult(-1);
    QTableWidget* t = table(d);

    // Enter in the time editor stores the time; the screen stays open.
    t->setCurrentCell(1, 1);
    TTimeOfDay* editor = timeEditor(d);
    ASSERT_NE(editor, nullptr);
    editor->setTime(QTime(10, 15));
    // The editor takes Return itself and commits 10:15, so the key never reaches the dialog's OK.
    key(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.result(), -1);
    EXPECT_EQ(t->item(1, 1)->text(), QStringLiteral("10:15"));

    // Escape in a name editor drops the typing; the screen stays open.
    t->setCurrentCell(0, 0);
    t->editItem(t->item(0, 0));
    auto* name = t->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("Dropped"));
    // Escape cancels only the in-place edit; the typed "Dropped" never reaches the item and the
    // dialog stays open.
    key(name, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.result(), -1);
    EXPECT_EQ(t->item(0, 0)->text(), QStringLiteral("Breakfast"));

    // Outside an editor, Enter is OK and stores the edited time.
    t->setFocus();
    // With no editor open, Return reaches the dialog and accepts it, saving the time edited above.
    key(t, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Times are stored as a fraction of a day: 10:15 is 615 minutes, and 615 / 1440 ≈ 0.4271.
    EXPECT_NEAR(MealDictionary()[1]->TOD, (10 * 60 + 15) / 1440.0, 1e-9);
    EXPECT_TRUE(dialogs.shown.empty());
}
