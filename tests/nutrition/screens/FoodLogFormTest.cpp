/*
 * Drives the food-log dialog through its widgets inside a logged-in test account that has a small
 * food tree loaded. The tests cover searching, logging a hit through the log-food dialog, sorting
 * and the list menu, opening other days and menus, merging documents by dragging tabs, the
 * food-editing commands, and opening the dialog from the main window. The fixture fixes metric
 * units and calories so that expected figures stay stable, and it clears the food-log clipboard so
 * no earlier test leaves paste state behind. ScriptedDialogs records each message shown and
 * supplies queued answers, while each ScreenScript step runs in order inside the next modal dialog
 * that a click or action opens.
 */
#include "nutrition/screens/FoodLogForm.h"
#include "../SmallFoodTree.h"
#include "ScriptedDialogs.h"
#include "TestAccount.h"
#include "app/MainWindow.h"
#include "base/Configurator.h"
#include "gui/ScreenDriver.h"
#include "nutrition/FoodLogs.h"
#include "nutrition/FrequentFoods.h"
#include "nutrition/Menus.h"
#include "nutrition/UserFoods.h"
#include "nutrition/screens/FoodWeightsForm.h"
#include "nutrition/screens/MenuDialogForms.h"
#include "storage/PData.h"
#include "storage/XMLDatabase.h"
#include "widgets/HelpHook.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

namespace {

class FoodLogFormTest : public LoggedInTest {
protected:
    ScriptedDialogs dialogs;
    // Every tab, combo and message text below expects this day, 15 Jun 2025, in the day count that
    // DateToDays uses.
    const double today = DateToDays(QDate(2025, 6, 15));

    void SetUp() override {
        LoggedInTest::SetUp();
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        LoadSmallFoodTree(dir.path());
        ClearFoodLogClipboard();
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: the saved menus and the food database are
        // freed before the account base class tears down.
        FreeSavedMenus();
        FreeFoodDatabase();
        LoggedInTest::TearDown();
    }

    static QTableView* list(QDialog& d) { return Control<QTableView>(d, "foodList"); }
    static QTabBar* tabs(QDialog& d) { return Control<QTabBar>(d, "tabs"); }
    // The texts of the list's rows, first column, trimmed.
    static QStringList names(QDialog& d) {
        QStringList n;
        QAbstractItemModel* m = list(d)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            n << m->index(r, 0).data().toString().trimmed();
        return n;
    }
    // Returns every column of row r as trimmed text, so figures compare as plain strings such as
    // "89".
    static QStringList row(QDialog& d, int r) {
        QStringList n;
        QAbstractItemModel* m = list(d)->model();
        for (int c = 0; c < m->columnCount(); ++c)
            n << m->index(r, c).data().toString().trimmed();
        return n;
    }
    // The header texts differ between the search tab (Foods, nutrients) and a log tab (Meals,
    // Quantity, nutrients), so tests use this to tell which view is showing.
    static QStringList headings(QDialog& d) {
        QStringList h;
        QAbstractItemModel* m = list(d)->model();
        for (int c = 0; c < m->columnCount(); ++c)
            h << m->headerData(c, Qt::Horizontal).toString();
        return h;
    }
    // A fatal gtest assertion inside a void helper returns only from the helper, so a missing row
    // fails the test without selecting anything.
    static void selectRow(QDialog& d, const QString& text) {
        const QStringList n = names(d);
        const int r = static_cast<int>(n.indexOf(text));
        ASSERT_GE(r, 0) << text.toStdString();
        list(d)->selectRow(r);
    }
    // sendEvent delivers the press synchronously to the widget itself; the text argument carries
    // the typed character that letter keys need.
    static void key(QWidget* w, int k, const QString& text = {}) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    }
    static void find(QDialog& d, const QString& text) {
        Type(d, "searchEdit", text);
        Click(d, "findButton");
    }
    // Checking isEnabled first makes a disabled command fail here, naming the action, instead of
    // the trigger passing unnoticed.
    static void trigger(QDialog& d, const char* action) {
        QAction* a = Control<QAction>(d, action);
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }
    // The log-food dialog: quantity, then OK.
    static ScreenScript::Step logStep(const QString& quantity) {
        // setText does not emit textEdited, which only user edits raise, so the step emits it by
        // hand before clicking OK.
        return [quantity](QDialog& l) {
            QLineEdit* q = Control<QLineEdit>(l, "quantityEdit");
            q->setText(quantity);
            Q_EMIT q->textEdited(quantity);
            Click(l, "okButton");
        };
    }
    // Presses at the centre of one tab and releases at the centre of another with no moves in
    // between; tabRect gives useful positions only once the bar is shown and laid out.
    static void dragTab(QTabBar* bar, int from, int to) {
        const QPointF a = bar->tabRect(from).center(), b = bar->tabRect(to).center();
        QMouseEvent press(QEvent::MouseButtonPress, a, bar->mapToGlobal(a), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, b, bar->mapToGlobal(b), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &release);
    }
};

} // namespace

TEST_F(FoodLogFormTest, OpensTheDayLogsAHitAndSavesOnOk) {
    TFFoodLogForm d(today);
    ASSERT_TRUE(d.Opened());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Log your daily eating..."));
    EXPECT_EQ(HelpTopicOf(&d), 50);
    EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("panelArea")));
    ASSERT_EQ(tabs(d)->count(), 3);
    EXPECT_EQ(tabs(d)->tabText(0), QStringLiteral("Favorite Foods"));
    EXPECT_EQ(tabs(d)->tabText(2), QStringLiteral("Food Log 15 Jun 2025"));
    // Index 2 is the day's log, the first document, after the two fixed tabs.
    EXPECT_EQ(tabs(d)->currentIndex(), 2);
    EXPECT_FALSE(tabs(d)->tabIcon(2).isNull()); // the target's pen mark
    EXPECT_TRUE(names(d).isEmpty());            // no foods, no summary rows
    EXPECT_EQ(Control<QComboBox>(d, "defaultMealCombo")->count(), 6);
    EXPECT_EQ(Control<QComboBox>(d, "loggingToCombo")->currentText(),
              QStringLiteral("15 Jun 2025"));
    EXPECT_EQ(Control<QComboBox>(d, "categoryCombo")->itemText(0), QStringLiteral("All foods"));
    EXPECT_EQ(Control<QLineEdit>(d, "searchEdit")->placeholderText(),
              QStringLiteral("Type here the food I am looking for..."));
    EXPECT_FALSE(Control<QPushButton>(d, "logButton")->isEnabled());

    // Counts TargetChanged signals; logging a food into the target log must raise at least one.
    int changes = 0;
    QObject::connect(&d, &TFFoodLogForm::TargetChanged, [&] { ++changes; });
    Type(d, "searchEdit", QStringLiteral("banana"));
    // Return in the search box runs the search and switches to the search tab.
    key(Control<QLineEdit>(d, "searchEdit"), Qt::Key_Return);
    EXPECT_EQ(tabs(d)->currentIndex(), kSearchTab);
    EXPECT_EQ(headings(d), QStringList({"Foods", "Protein", "Fats", "Carbs", "Calories"}));
    EXPECT_EQ(row(d, 0), QStringList({"Banana", "1", "0", "23", "89"}));

    Control<QComboBox>(d, "defaultMealCombo")->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the test emits it as a user pick would; the log
    // dialog then preselects that meal.
    Q_EMIT Control<QComboBox>(d, "defaultMealCombo")->activated(2); // Lunch
    list(d)->selectRow(0);
    ASSERT_TRUE(Control<QPushButton>(d, "logButton")->isEnabled());
    // The step runs inside the log dialog that logButton opens: it checks the meal taken from the
    // default combo, then logs a quantity of 2.
    ScreenScript script;
    script.then([](QDialog& l) {
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Log Banana"));
        EXPECT_EQ(Control<QComboBox>(l, "mealCombo")->currentText(), QStringLiteral("Lunch"));
        logStep(QStringLiteral("2"))(l);
    });
    Click(d, "logButton");
    EXPECT_TRUE(script.done());
    EXPECT_GT(changes, 0);
    EXPECT_EQ(tabs(d)->currentIndex(), 2);
    EXPECT_EQ(headings(d),
              QStringList({"Meals", "Quantity", "Protein", "Fats", "Carbs", "Calories"}));
    // A meal row shows its time and name, its foods follow, and the summary rows Total and Fiber
    // come after.
    EXPECT_EQ(names(d).mid(0, 4), QStringList({"12:00 Lunch", "Banana", "Total", "Fiber"}));
    EXPECT_EQ(row(d, 1)[1], QStringLiteral("2 medium"));
    // 214 kcal for two medium bananas, against the 89 kcal per 100 g shown on the hit, works out
    // to about 240 g in all.
    EXPECT_EQ(row(d, 1)[5], QStringLiteral("214"));
    // Document 0, the day's log, stays modified until it is saved.
    EXPECT_TRUE(d.Session()->Modified(0));

    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Accepting saves the modified log without any question, so no message may have been shown.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('|').toStdString();
    // The log is reloaded from disk, and the files are closed before the assertion so that a
    // failure still leaves them closed.
    OpenFoodLogFiles(user->UDir);
    auto stored = LoadFoodLog(today);
    CloseFoodLogFiles();
    ASSERT_TRUE(stored);
    // Meals[2] is Lunch, the same position that the default meal combo used.
    EXPECT_EQ(stored->Meals[2]->WFL.size(), 1u);
    // The food just logged now heads the frequent-food list.
    EXPECT_EQ(FrequentFoodList()->front()->Name, QStringLiteral("Banana"));
}

TEST_F(FoodLogFormTest, KeysHeadingsAndTheListMenu) {
    TFFoodLogForm d(today);
    // A letter typed in the list starts a new search text.
    key(list(d), Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(Control<QLineEdit>(d, "searchEdit")->text(), QStringLiteral("b"));
    EXPECT_EQ(Control<QLineEdit>(d, "searchEdit")->cursorPosition(), 1);

    find(d, QStringLiteral("b"));
    ASSERT_EQ(names(d).size(), 2);
    QHeaderView* h = list(d)->horizontalHeader();
    // Column 4 is Calories in the search headings; sorted ascending, Banana at 89 kcal comes
    // first.
    Q_EMIT h->sectionClicked(4); // energy, ascending
    EXPECT_EQ(names(d).front(), QStringLiteral("Banana"));
    Q_EMIT h->sectionClicked(4); // again: descending
    EXPECT_EQ(names(d).front(), QStringLiteral("Bread - white"));

    // The list menu of a hit: log it, quick-log entries per unit, favourites.
    list(d)->selectRow(0);
    // ListMenu returns a menu built for the selected row, which the test deletes when done.
    QMenu* menu = d.ListMenu();
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("&Log this food")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Log 1 medium")));
    EXPECT_TRUE(texts.contains(QStringLiteral("&Add to favorite foods")));
    QAction* quick = menu->findChild<QAction*>(QStringLiteral("quickLog0Action"));
    ASSERT_TRUE(quick);
    // The first quick-log entry logs one of the hit's first unit and switches back to the log tab,
    // where it lands under Breakfast.
    quick->trigger();
    delete menu;
    EXPECT_EQ(tabs(d)->currentIndex(), 2);
    EXPECT_EQ(names(d).mid(0, 2), QStringList({"07:30 Breakfast", "Bread - white"}));

    // Removing a meal row asks first.
    selectRow(d, QStringLiteral("07:30 Breakfast"));
    trigger(d, "removeItemAction");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("Do you really want to remove all foods of Breakfast?"));
    EXPECT_FALSE(names(d).isEmpty());
    dialogs.answer(true);
    selectRow(d, QStringLiteral("07:30 Breakfast"));
    trigger(d, "removeItemAction");
    EXPECT_TRUE(names(d).isEmpty());

    // Escape in the search box is Cancel: the modified log is asked about.
    dialogs.clear();
    // Declining the save question still closes the dialog as rejected, and the log is not saved.
    dialogs.answer(false);
    key(Control<QLineEdit>(d, "searchEdit"), Qt::Key_Escape);
    EXPECT_EQ(dialogs.texts(),
              QStringList({"Food Log 15 Jun 2025 is not saved. Do you want to save it now?"}));
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(FoodLogFormTest, OtherLogsMenusAndMergingByDraggingTabs) {
    TFFoodLogForm d(today);
    find(d, QStringLiteral("apple"));
    list(d)->selectRow(0);
    // Quick-logging through the session puts a food in the day's log, so there is something to
    // merge later.
    d.Session()->QuickLog(0);

    ScreenScript script;
    script.then([](QDialog& o) {
        EXPECT_EQ(o.windowTitle(), QStringLiteral("Open food log..."));
        Click(o, "tomorrowButton");
        Click(o, "openButton");
    });
    // The opened day, 16 Jun, becomes tab 3 and the logging target, the second entry of the
    // logging-to combo.
    trigger(d, "openLogAction");
    ASSERT_EQ(tabs(d)->count(), 4);
    EXPECT_EQ(tabs(d)->tabText(3), QStringLiteral("Food Log 16 Jun 2025"));
    EXPECT_EQ(Control<QComboBox>(d, "loggingToCombo")->currentIndex(), 1);

    // The same day again is refused.
    script.then([](QDialog& o) {
        Click(o, "tomorrowButton");
        Click(o, "openButton");
    });
    trigger(d, "openLogAction");
    EXPECT_EQ(dialogs.last(), QStringLiteral("You have already opened this food log!"));
    EXPECT_EQ(tabs(d)->count(), 4);

    // A new menu through the options dialog.
    script.then([](QDialog& o) {
        EXPECT_EQ(o.windowTitle(), QStringLiteral("Menu Options and its current Dietary "
                                                  "Composition"));
        Type(o, "menuNameEdit", QStringLiteral("Light day"));
        Click(o, "okButton");
    });
    // A new menu becomes the current tab, so Save Menu is enabled and Save Log is disabled.
    trigger(d, "newMenuAction");
    ASSERT_EQ(tabs(d)->count(), 5);
    EXPECT_EQ(tabs(d)->tabText(4), QStringLiteral("Light day"));
    EXPECT_TRUE(Control<QAction>(d, "saveMenuAction")->isEnabled());
    EXPECT_FALSE(Control<QAction>(d, "saveLogAction")->isEnabled());

    // The day's log dragged onto the menu: its meals go into the menu.
    d.show();
    QApplication::processEvents();
    // Dropping the day log's tab on the menu's tab copies the log's meals into the menu and makes
    // the menu current.
    dragTab(tabs(d), 2, 4);
    EXPECT_EQ(tabs(d)->currentIndex(), 4);
    EXPECT_EQ(names(d).mid(0, 2), QStringList({"07:30 Breakfast", "Apple, raw"}));

    trigger(d, "saveMenuAction");
    ASSERT_TRUE(SavedMenus());
    ASSERT_EQ(SavedMenus()->size(), 1u);
    EXPECT_GE(SavedMenus()->front()->MID, 10);

    // The tab menu of the first log: logging to it again.
    QMenu* menu = d.TabMenu(2);
    QAction* loggingTo = Control<QAction>(d, "loggingToLogAction");
    EXPECT_TRUE(loggingTo->isEnabled());
    loggingTo->trigger();
    delete menu;
    EXPECT_EQ(d.Session()->Target(), 0);
    EXPECT_EQ(Control<QComboBox>(d, "loggingToCombo")->currentIndex(), 0);

    // Five documents at most.
    script.then([](QDialog& o) {
        // A copy's default menu name is built from the source document's tab text.
        EXPECT_EQ(Control<QLineEdit>(o, "menuNameEdit")->text(),
                  QStringLiteral("A Copy of Food Log 15 Jun 2025"));
        Click(o, "okButton");
    });
    trigger(d, "editLogCopyAction");
    // The two fixed tabs plus five documents make seven tabs, and at seven both Open Log and New
    // Menu are disabled.
    EXPECT_EQ(tabs(d)->count(), 6);
    script.then([](QDialog& o) { Click(o, "okButton"); });
    trigger(d, "editMenuCopyAction");
    EXPECT_EQ(tabs(d)->count(), 7);
    EXPECT_FALSE(Control<QAction>(d, "openLogAction")->isEnabled());
    EXPECT_FALSE(Control<QAction>(d, "newMenuAction")->isEnabled());
    EXPECT_TRUE(script.done());

    d.accept(); // saves the day and both copies without asking
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The one message shown is the earlier refusal of the already-opened day.
    EXPECT_TRUE(dialogs.shown.size() == 1) << dialogs.texts().join('|').toStdString();
    // The three saved menus are "Light day" and the two copies.
    EXPECT_EQ(SavedMenus()->size(), 3u);
}

TEST_F(FoodLogFormTest, ADamagedDayLogOpensNothing) {
    OpenFoodLogFiles(user->UDir);
    // Writes, through the normal log file, a day log whose MealInfo holds a bare WFood node, so
    // loading it fails.
    auto broken = std::make_unique<XMLNode>(QStringLiteral("FoodLog"));
    broken->AddNode(QStringLiteral("MealInfo"))->AddNode(QStringLiteral("WFood"));
    CurrentFoodLogFile().Save(std::move(broken), 12, today, GetDataPassword());
    CloseFoodLogFiles();
    TFFoodLogForm d(today);
    // The form reports the damage and does not open; the test never shows it.
    EXPECT_FALSE(d.Opened());
    EXPECT_EQ(dialogs.texts(),
              QStringList({"The food log of 15 Jun 2025 is damaged and cannot be opened."}));
}

TEST_F(FoodLogFormTest, FoodCommandsOpenTheFoodEditor) {
    TFFoodLogForm d(today);
    EXPECT_TRUE(Control<QAction>(d, "newFoodAction")->isEnabled());
    ScreenScript script;
    script.then([](QDialog& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("New Food"));
        Click(e, "okButton");
    });
    trigger(d, "newFoodAction");
    // Accepting the new-food editor adds one food, with the default name, to the user's own
    // category.
    ASSERT_EQ(UserFoodsCategory()->FList.size(), 1u);
    EXPECT_EQ(UserFoodsCategory()->FList[0]->Name, QStringLiteral("A new food"));

    // A cancelled copy leaves nothing behind; the hits are those of the search.
    find(d, QStringLiteral("banana"));
    list(d)->selectRow(0);
    script.then([](QDialog& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Editing A Copy of Banana"));
        Click(e, "cancelButton");
    });
    trigger(d, "editFoodCopyAction");
    // Cancelling the copy adds no food, and the hit list still holds the earlier search result.
    EXPECT_EQ(UserFoodsCategory()->FList.size(), 1u);
    EXPECT_EQ(names(d), QStringList({"Banana"}));

    // The user's own food: edited, then deleted after the question.
    find(d, QStringLiteral("new"));
    list(d)->selectRow(0);
    EXPECT_TRUE(Control<QAction>(d, "editFoodAction")->isEnabled());
    script.then([](QDialog& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Editing A new food"));
        Click(e, "okButton");
    });
    trigger(d, "editFoodAction");
    EXPECT_TRUE(script.done());
    // After editing, the search tab stays current, so the next selection picks from the hits.
    EXPECT_EQ(tabs(d)->currentIndex(), kSearchTab);
    list(d)->selectRow(0);
    // The answer is queued before the command so that the delete question is accepted.
    dialogs.answer(true);
    trigger(d, "deleteFoodAction");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Do you really want to delete A new food?"));
    EXPECT_TRUE(UserFoodsCategory()->FList.empty());
    // The deleted food also disappears from the shown hits.
    EXPECT_TRUE(names(d).isEmpty());
    d.reject();
}

TEST_F(FoodLogFormTest, TheMainWindowOpensItOnlyWithAFoodDatabase) {
    TFMainForm w;
    ScreenScript script;
    // The main window's command opens the food-log form as a modal dialog, which the step cancels.
    script.then([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("TFFoodLogForm"));
        Click(d, "cancelButton");
    });
    w.CommandAction(QStringLiteral("foodLogsAction"))->trigger();
    EXPECT_TRUE(script.done());

    FreeFoodDatabase();
    // Once the food database is freed, the same command shows the no-database message instead of a
    // screen.
    w.CommandAction(QStringLiteral("foodLogsAction"))->trigger(); // no screen opens
    EXPECT_EQ(dialogs.last(), NoFoodDatabaseMessage());
}
