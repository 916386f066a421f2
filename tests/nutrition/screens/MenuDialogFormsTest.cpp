/*
 * Exercises the notes-and-composition dialog for a food log or a named menu, the saved-menu picker
 * and the log day picker. SetUp switches to calories, opens the menus file and loads the saved
 * menus. TearDown closes and frees them in reverse order, so each test sees only the menus it
 * saves itself. TFMenuOptions writes the name and notes back into the TDaysMeals it was given on
 * OK. The tests check that object after OK and after Cancel.
 */
#include "nutrition/screens/MenuDialogForms.h"
#include "ScriptedDialogs.h"
#include "TestAccount.h"
#include "base/Configurator.h"
#include "gui/ScreenDriver.h"
#include "nutrition/Menus.h"
#include "nutrition/screens/EnergyPie.h"
#include "widgets/HelpHook.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
class MenuDialogFormsTest : public LoggedInTest {
protected:
    ScriptedDialogs dialogs;
    void SetUp() override {
        LoggedInTest::SetUp();
        Configurator().SetEnergySystem(eCalories);
        OpenMenusFile();
        LoadSavedMenus();
    }
    void TearDown() override {
        CloseMenusFile();
        FreeSavedMenus();
        LoggedInTest::TearDown();
    }
    // Reads every cell of the first composition row; the table must have at least one row.
    static QStringList tableRow(QDialog& d) {
        QTableWidget* t = Control<QTableWidget>(d, "compositionTable");
        QStringList r;
        for (int c = 0; c < t->columnCount(); ++c)
            r << t->item(0, c)->text();
        return r;
    }
};
} // namespace

TEST_F(MenuDialogFormsTest, OptionsOfALogShowItsDateAndComposition) {
    TDaysMeals log(DateToDays(QDate(2025, 6, 15)));
    auto food = std::make_unique<TWFoodItem>(TFoodItem(QStringLiteral("Egg")));
    food->Proteins = 13;
    food->Fats = 10;
    food->Energy = 143;
    food->WIndex = 0; // 100 grams
    food->WModifier = 100;
    log.Meals[0]->WFL.push_back(std::move(food));
    TFMenuOptions d(log);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Food Log Notes and Dietary Composition"));
    EXPECT_EQ(HelpTopicOf(&d), 40);
    QLineEdit* name = Control<QLineEdit>(d, "menuNameEdit");
    // A log's name comes from its date and can't be edited.
    EXPECT_EQ(name->text(), QStringLiteral("Food Log 15 June 2025"));
    EXPECT_TRUE(name->isReadOnly());
    // Protein, fat and carbs of 100 g of egg; carbs are never set on the egg, so the row shows 0
    // and the pie below lists only the two other parts.
    EXPECT_EQ(tableRow(d).mid(0, 3), QStringList({"13", "10", "0"}));
    EXPECT_EQ(Control<TEnergyPie>(d, "compositionPie")->SliceLabels(),
              QStringList({"Protein", "Fats"}));
    Control<QPlainTextEdit>(d, "menuNotesEdit")->setPlainText(QStringLiteral("eggs only"));
    Click(d, "okButton");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // OK keeps the date-derived name and stores the typed notes back into log.
    EXPECT_EQ(log.MenuName, QStringLiteral("Food Log 15 June 2025"));
    EXPECT_EQ(log.MenuNotes, QStringLiteral("eggs only"));
}

TEST_F(MenuDialogFormsTest, AMenuNeedsAName) {
    TDaysMeals menu(0.0);
    menu.MenuName = QStringLiteral("New Menu");
    TFMenuOptions d(menu);
    // A name of only spaces is refused like an empty one.
    Type(d, "menuNameEdit", QStringLiteral("   "));
    d.setResult(-1);
    Click(d, "okButton");
    EXPECT_EQ(dialogs.texts(), QStringList({"Please, enter a menu name!"}));
    EXPECT_EQ(d.result(), -1);
    // The refused OK leaves the menu's name as it was.
    EXPECT_EQ(menu.MenuName, QStringLiteral("New Menu"));
    Click(d, "cancelButton");
    // Cancel doesn't write the blank name back either.
    EXPECT_EQ(menu.MenuName, QStringLiteral("New Menu"));
}

TEST_F(MenuDialogFormsTest, OpenMenuSelectsTheFirstAndOpenLogTheQuickDays) {
    {
        // With no saved menus, the Open button is disabled and SelectedMenu reports -1.
        TFOpenMenu d;
        EXPECT_FALSE(Control<QPushButton>(d, "openButton")->isEnabled());
        EXPECT_EQ(d.SelectedMenu(), -1);
    }
    for (const char* name : {"Lean", "Feast"}) {
        auto m = std::make_unique<TDaysMeals>(0.0);
        m->MenuName = QString::fromLatin1(name);
        m->MenuNotes = QStringLiteral("notes of ") + m->MenuName;
        // Each menu is written to the open menus file and also added to the in-memory list that
        // the picker reads.
        SaveMenu(*m);
        SavedMenus()->push_back(std::move(m));
    }
    TFOpenMenu d;
    // The first menu is selected when the picker opens and its notes are shown; choosing another
    // row swaps the notes.
    EXPECT_EQ(d.SelectedMenu(), 0);
    EXPECT_EQ(Control<QPlainTextEdit>(d, "menuNotes")->toPlainText(),
              QStringLiteral("notes of Lean"));
    Control<QListWidget>(d, "menuList")->setCurrentRow(1);
    EXPECT_EQ(Control<QPlainTextEdit>(d, "menuNotes")->toPlainText(),
              QStringLiteral("notes of Feast"));
    Click(d, "openButton");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.SelectedMenu(), 1);

    TFOpenLog o;
    // The log picker starts on today's whole day, which is 15 June 2025 in this account.
    const int today = WholeDay(DateToDays(QDate(2025, 6, 15)));
    EXPECT_EQ(o.SelectedDay(), today);
    const struct {
        const char* button;
        int offset;
    } days[] = {{"dayBeforeYesterdayButton", -2},
                {"yesterdayButton", -1},
                {"tomorrowButton", 1},
                {"todayButton", 0}};
    // Each button sets the day relative to today, not to the previous choice: after -2, Yesterday
    // gives -1, not -3.
    for (const auto& c : days) {
        Click(o, c.button);
        EXPECT_EQ(o.SelectedDay(), today + c.offset) << c.button;
    }
}
