/*
 * Drives the food log screen's session object through whole user actions against a small food tree
 * and a logged-in account: logging, quick logging, copying and pasting, merging, menus, closing,
 * command enabling and the rows shown. FakeDialogs stands in for the screen's own dialogs, so each
 * test scripts what the log-food, menu-options, open-day, open-menu and food-edit dialogs return.
 * ScriptedDialogs answers the yes/no questions and records every message text. Each test opens a
 * session through open(), acts on it and ends with Close; the stored logs, frequent foods and
 * saved menus are then checked. SetUp clears the food-log clipboard because it lives beyond any
 * one session.
 */
#include "nutrition/FoodLogSession.h"
#include "ScriptedDialogs.h"
#include "SmallFoodTree.h"
#include "TestAccount.h"
#include "base/Configurator.h"
#include "energy/CalorieStat.h"
#include "nutrition/FoodLogs.h"
#include "nutrition/FrequentFoods.h"
#include "nutrition/Menus.h"
#include "nutrition/ServingEdit.h"
#include "storage/PData.h"
#include "storage/XMLDatabase.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Turns a calendar date into the day number that sessions, stored logs and the day records of
// collection 112 are keyed by.
double day(int y, int m, int d) {
    return DateToDays(QDate(y, m, d));
}

// The dialogs of the screen, answered by the test.
class FakeDialogs : public TFoodLogDialogs {
public:
    // What the user does in the log-food dialog before OK (or Cancel when false is returned).
    std::function<bool(TServingEdit&)> onLog = [](TServingEdit&) {
        // Pressing OK without touching the edit logs the food with the meal and quantity the edit
        // starts with: breakfast and one medium, as the breakfast rows and the 52 × 1.2 kcal apple
        // menu later show.
        return true;
    };
    // Returned by MenuOptions; false makes EditCopyOfShown give up without adding a document.
    bool menuOk = true;
    // The day OpenLog is handed; tests set it just before calling OpenLog.
    std::optional<double> logDay;
    // The saved menu OpenMenu is handed; tests point it at an object from SavedMenus() so the
    // session's check for an already open menu can be seen.
    TDaysMeals* menu = nullptr;
    // Counts log-food dialogs, so quick logging can be shown to open none.
    int logDialogs = 0;

    // Runs the scripted edit, then Accept turns it into the food to log; a Cancel yields nullptr.
    TWFoodItem* LogFood(TServingEdit& edit) override {
        ++logDialogs;
        return onLog(edit) ? edit.Accept() : nullptr;
    }
    bool MenuOptions(TDaysMeals&) override { return menuOk; }
    std::optional<double> OpenLogDay() override { return logDay; }
    TDaysMeals* OpenMenu() override { return menu; }
    // One answer for both EditFood and NewFood; false stands for Cancel in the food editor, after
    // which EditFoodCopy must add no user food.
    bool editOk = true;
    bool EditFood(TUserFood&) override { return editOk; }
    bool NewFood() override { return editOk; }
};

class FoodLogSessionTest : public LoggedInTest {
protected:
    // Holds queued yes/no answers and the text of every message shown; tests clear it before
    // counting questions.
    ScriptedDialogs dialogs;
    FakeDialogs fake;
    // Bumped by the change callback each session gets; a test compares it before and after an
    // action to see the change reported.
    int changes = 0;
    // Shown in tab titles and questions as "15 Jun 2025".
    const double today = day(2025, 6, 15);

    void SetUp() override {
        LoggedInTest::SetUp();
        // The small tree holds the apple, banana and bread foods that the tests search for.
        LoadSmallFoodTree(dir.path());
        // The clipboard outlives sessions, so a copy left by an earlier test could otherwise
        // enable PasteItem.
        ClearFoodLogClipboard();
    }
    void TearDown() override {
        // Saved menus and the food database are freed before the base teardown runs.
        FreeSavedMenus();
        FreeFoodDatabase();
        LoggedInTest::TearDown();
    }

    std::unique_ptr<TFoodLogSession> open(double d) {
        // Every session shares the one FakeDialogs, so changing its fields between calls changes
        // what later dialogs answer.
        return TFoodLogSession::Open(d, fake, [this] { ++changes; });
    }
    // Selects the row whose name (trimmed) starts with text on the shown tab.
    void selectRow(TFoodLogSession& s, const QString& text) {
        // Food and nutrient row names begin with five spaces, so names are compared trimmed.
        const auto rows = s.Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Name.trimmed().startsWith(text)) {
                // The selection is a list of row indices; one row is selected here.
                s.Select({static_cast<int>(i)});
                return;
            }
        // A missing row is recorded as a failure, not thrown, so the test goes on.
        ADD_FAILURE() << "no row " << text.toStdString();
    }
    QStringList names(const TFoodLogSession& s) const {
        QStringList n;
        for (const auto& r : s.Rows())
            n << r.Name.trimmed();
        return n;
    }
    // Matches the exact name; null means the food has never been counted as used.
    const TFrequentFood* frequent(const QString& name) const {
        for (const auto& q : *FrequentFoodList())
            if (q->Name == name)
                return q.get();
        return nullptr;
    }
    // Searches, selects the first hit and logs it through fake.onLog, so the meal and quantity
    // come from whatever onLog is at that moment.
    void logHit(TFoodLogSession& s, const QString& query) {
        s.Find(query, 0);
        s.Select({0});
        s.LogFood();
    }
};

} // namespace

TEST_F(FoodLogSessionTest, LoggingAHitAndAFavouriteCountsUsesAndSavesTheDay) {
    auto s = open(today);
    ASSERT_TRUE(s);
    // The first document's title sits at index 2 of the tab titles; a second document follows at
    // 3, as MergingADayIntoANewMenu checks.
    EXPECT_EQ(s->TabTitles()[2], QStringLiteral("Food Log 15 Jun 2025"));
    EXPECT_TRUE(s->Rows().empty()); // the meal dictionary's meals, all empty
    // A new day starts with six default meals, none with food, so no rows are shown.
    EXPECT_EQ(s->DefaultMealNames().size(), 6);

    fake.onLog = [](TServingEdit& e) {
        e.ChooseMeal(2); // Lunch
        return e.TypeQuantity(QStringLiteral("2"));
    };
    const int before = changes;
    logHit(*s, QStringLiteral("banana"));
    EXPECT_GT(changes, before);
    EXPECT_TRUE(s->Modified(0));
    EXPECT_EQ(s->ShownTab(), kFirstDocumentTab);
    // Logging into Lunch makes meal 2 the default for the next log.
    EXPECT_EQ(s->DefaultMeal(), 2);
    // A filled meal shows its time and name, then its food, then a Total row.
    EXPECT_EQ(names(*s).mid(0, 3), QStringList({"12:00 Lunch", "Banana", "Total"}));
    ASSERT_TRUE(frequent(QStringLiteral("Banana")));
    EXPECT_EQ(frequent(QStringLiteral("Banana"))->UsageCount, 1);

    s->Find(QStringLiteral("banana"), 0);
    s->Select({0});
    ASSERT_TRUE(s->Enabled(TLogCommand::AddFavorite));
    s->AddFavorite();
    EXPECT_EQ(s->ShownTab(), kFavoritesTab);
    s->Select({0});
    // Already a favourite, so AddFavorite is off on the favourites tab.
    EXPECT_FALSE(s->Enabled(TLogCommand::AddFavorite));
    fake.onLog = [](TServingEdit&) {
        return true;
    };
    // Logging from the favourites tab counts a use just as logging a hit does.
    s->LogFood();
    EXPECT_EQ(frequent(QStringLiteral("Banana"))->UsageCount, 2);

    ASSERT_TRUE(s->Close(true));
    OpenFoodLogFiles(user->UDir);
    auto stored = LoadFoodLog(today);
    CloseFoodLogFiles();
    ASSERT_TRUE(stored);
    const TDietComp total = stored->GetDietComp();
    // Banana at 89 kcal per 100 g, three medium of 120 g in all: 3 × 1.2 × 89 = 320.4 kcal.
    EXPECT_DOUBLE_EQ(total.Calories, 89 * 1.2 * 3); // 2 and then 1 medium of 120 g
    // Storing the day also writes its intake into the day record of collection 112, which must
    // equal the log total.
    TDBC* record = GetCollectionRecord(112, today);
    record->Load();
    EXPECT_DOUBLE_EQ(record->Data<TCalStat>()->E, total.Calories);
}

TEST_F(FoodLogSessionTest, QuickLogUsesTheUnitWithoutDialogOrUse) {
    // Adds a 30 g unit logged at 0.25 to the first food of the first category, the apple; it
    // becomes the third quick-log entry.
    FoodTree()->Categories[0]->FList[0]->Weights.emplace_back(QStringLiteral("cup, sliced"), 30,
                                                              0.25);
    auto s = open(today);
    s->Find(QStringLiteral("apple"), 0);
    s->Select({0});
    EXPECT_EQ(s->QuickLogEntries(),
              QStringList({"Log 1 medium", "Log 1 oz", "Log 0.25 cup, sliced"}));
    s->SetDefaultMeal(4);
    // Entry 2 logs 0.25 of that unit into meal 4, the default just set, with no dialog and no
    // frequent-food use.
    s->QuickLog(2);
    const TMeal& supper = *s->Document(0).Meals[4];
    ASSERT_EQ(supper.WFL.size(), 1u);
    EXPECT_EQ(supper.WFL[0]->WModifierString, QStringLiteral("0.25"));
    EXPECT_EQ(supper.WFL[0]->GetWeightString(), QStringLiteral("0.25 cup, sliced"));
    EXPECT_EQ(fake.logDialogs, 0);
    EXPECT_FALSE(frequent(QStringLiteral("Apple, raw")));
    EXPECT_TRUE(s->Modified(0));
    s->Close(true);
}

TEST_F(FoodLogSessionTest, AMealCopiedIntoAnotherDaySurvivesReopeningButNotLogOff) {
    auto s = open(today);
    logHit(*s, QStringLiteral("bread"));
    // Copying a meal row copies the meal with its name and time.
    selectRow(*s, QStringLiteral("07:30 Breakfast"));
    s->CopyItem();
    s->Close(true);

    s = open(day(2025, 6, 10)); // the clipboard outlives the screen
    ASSERT_FALSE(FoodLogClipboard().Empty());
    // Without a breakfast that day, pasting must create one from the copy: 07:30 is 7.5 / 24 =
    // 0.3125 of a day.
    s->Document(0).Meals.erase(s->Document(0).Meals.begin()); // no breakfast that day
    ASSERT_TRUE(s->Enabled(TLogCommand::PasteItem));
    s->PasteItem();
    const TDaysMeals& d = s->Document(0);
    EXPECT_EQ(d.Meals[0]->MealName, QStringLiteral("Breakfast"));
    EXPECT_DOUBLE_EQ(d.Meals[0]->TOD, 7.5 / 24);
    ASSERT_EQ(d.Meals[0]->WFL.size(), 1u);
    EXPECT_EQ(d.Meals[0]->WFL[0]->Name, QStringLiteral("Bread - white"));
    EXPECT_TRUE(s->Modified(0));
    s->Close(true);

    // Logging off empties the clipboard, which closing the screen does not.
    LogOffAccount();
    EXPECT_TRUE(FoodLogClipboard().Empty());
}

TEST_F(FoodLogSessionTest, MergingADayIntoANewMenu) {
    auto s = open(today);
    logHit(*s, QStringLiteral("apple"));
    // A new menu opens as document 1, becomes the logging target and counts as modified while
    // still empty.
    s->NewMenu();
    ASSERT_EQ(s->DocumentCount(), 2);
    EXPECT_EQ(s->Target(), 1);
    EXPECT_TRUE(s->Modified(1));
    EXPECT_EQ(s->TabTitles()[3], QStringLiteral("New Menu"));
    s->Document(1).Meals.clear();
    // The menu's meals are cleared first, so the merge must add breakfast; afterwards the menu's
    // tab, 3, is shown and the default meal is 0.
    s->Merge(0, 1);
    const TDaysMeals& menu = s->Document(1);
    ASSERT_EQ(menu.Meals.size(), 1u);
    EXPECT_EQ(menu.Meals[0]->MealName, QStringLiteral("Breakfast"));
    EXPECT_EQ(menu.Meals[0]->WFL.size(), 1u);
    EXPECT_EQ(s->ShownTab(), 3);
    EXPECT_EQ(s->DefaultMeal(), 0);

    // Saving a new menu hands it to the saved menus and writes FM.DAT at once.
    const qint64 size = QFileInfo(dir.file(QStringLiteral("FM.DAT"))).size();
    ASSERT_TRUE(s->SaveShown());
    EXPECT_FALSE(s->Modified(1));
    EXPECT_GT(QFileInfo(dir.file(QStringLiteral("FM.DAT"))).size(), size);
    ASSERT_EQ(SavedMenus()->size(), 1u);
    // The saved list holds the very object the session shows, not a copy.
    EXPECT_EQ(SavedMenus()->front().get(), &s->Document(1));
    s->Close(true);
}

TEST_F(FoodLogSessionTest, EditingMovesTheFoodIntoAMealMovedByTheDialog) {
    auto s = open(today);
    logHit(*s, QStringLiteral("apple"));
    logHit(*s, QStringLiteral("banana"));
    logHit(*s, QStringLiteral("bread"));
    TDaysMeals& d = s->Document(0);
    // With the default dialog, all three foods land in breakfast in logging order.
    ASSERT_EQ(d.Meals[0]->WFL.size(), 3u);
    TMeal* breakfast = d.Meals[0].get();
    TMeal* supper = d.Meals[4].get();

    selectRow(*s, QStringLiteral("Apple"));
    fake.onLog = [](TServingEdit& e) {
        e.ChooseMeal(4);         // Supper ...
        // 6 / 24 is 06:00, before breakfast's 07:30, so Supper sorts to index 0; the meal pointers
        // taken above follow the meals through the re-sort.
        e.SetMealTime(6.0 / 24); // ... moved before breakfast: the meals are re-sorted
        return e.TypeQuantity(QStringLiteral("3"));
    };
    s->EditItem();
    EXPECT_EQ(d.Meals[0].get(), supper);
    ASSERT_EQ(supper->WFL.size(), 1u);
    EXPECT_EQ(supper->WFL[0]->Name, QStringLiteral("Apple, raw"));
    EXPECT_EQ(supper->WFL[0]->WModifierString, QStringLiteral("3"));
    ASSERT_EQ(breakfast->WFL.size(), 2u);
    // Removing Apple from slot 0 moves the last food, Bread, into that slot, so Banana keeps slot
    // 1.
    EXPECT_EQ(breakfast->WFL[0]->Name, QStringLiteral("Bread - white")); // the last filled the gap
    EXPECT_EQ(breakfast->WFL[1]->Name, QStringLiteral("Banana"));
    // Index 0 is now Supper, the meal the food was moved into.
    EXPECT_EQ(s->DefaultMeal(), 0);

    // A meal change kept after Cancel still marks the document modified.
    s->Close(true);
    // Reopening reads the stored day, which starts unmodified.
    s = open(today);
    EXPECT_FALSE(s->Modified(0));
    selectRow(*s, QStringLiteral("Banana"));
    fake.onLog = [](TServingEdit& e) {
        // 23 / 24 is 23:00; the new meal ends up last among the meal names.
        e.AddMeal(QStringLiteral("Late snack"), 23.0 / 24);
        return false;
    };
    s->EditItem();
    EXPECT_TRUE(s->Modified(0));
    EXPECT_EQ(s->DefaultMealNames().back(), QStringLiteral("Late snack"));
    s->Close(true);
}

TEST_F(FoodLogSessionTest, CancelAsksForEveryModifiedDocument) {
    const double other = day(2025, 6, 14);
    // Runs once answering No to both questions and once Yes; each pass opens the same two days
    // afresh.
    for (const bool yes : {false, true}) {
        auto s = open(today);
        logHit(*s, QStringLiteral("apple"));
        fake.logDay = other;
        // OpenLog adds 14 Jun as a second document, and the banana is then logged into it, so both
        // documents are modified.
        s->OpenLog();
        logHit(*s, QStringLiteral("banana"));
        dialogs.clear();
        dialogs.answer(yes);
        dialogs.answer(yes);
        ASSERT_TRUE(s->Close(false));
        // The 14 Jun question comes before the 15 Jun one.
        EXPECT_EQ(dialogs.texts(),
                  QStringList({"Food Log 14 Jun 2025 is not saved. Do you want to save it now?",
                               "Food Log 15 Jun 2025 is not saved. Do you want to save it now?"}));
        OpenFoodLogFiles(user->UDir);
        EXPECT_EQ(LoadFoodLog(today) != nullptr, yes);
        EXPECT_EQ(LoadFoodLog(other) != nullptr, yes);
        CloseFoodLogFiles();
    }
}

TEST_F(FoodLogSessionTest, CommandsAreEnabledByTabSelectionAndRoom) {
    auto s = open(today);
    logHit(*s, QStringLiteral("apple"));
    // Each case names a screen state, a command and whether that command should be enabled in it.
    struct Case {
        const char* state;
        TLogCommand command;
        bool enabled;
    } cases[] = {
        {"day, meal row", TLogCommand::CopyItem, true},
        {"day, meal row", TLogCommand::EditItem, false},
        {"day, meal row", TLogCommand::SaveLog, true},
        {"day, meal row", TLogCommand::CloseLog, false},
        {"day, meal row", TLogCommand::SaveMenu, false},
        {"day, meal row", TLogCommand::LogFood, false},
        {"day, food row", TLogCommand::EditItem, true},
        {"day, food row", TLogCommand::AddFavorite, true},
        {"day, total row", TLogCommand::CopyItem, false},
        {"day, total row", TLogCommand::RemoveItem, false},
        {"day, nothing", TLogCommand::PasteItem, false},
        {"search, hit", TLogCommand::LogFood, true},
        {"search, hit", TLogCommand::EditFood, false}, // not a user food
        {"search, hit", TLogCommand::EditFoodCopy, true},
        {"search, hit", TLogCommand::CopyItem, false},
        {"five documents", TLogCommand::OpenLog, false},
        {"five documents", TLogCommand::NewMenu, false},
        {"five documents", TLogCommand::EditMenuCopy, false},
        {"five documents", TLogCommand::MenuOptions, true},
        {"five documents", TLogCommand::CloseMenu, true},
        {"five documents", TLogCommand::NewFood, true},
    };
    // States are applied in order and never undone: once the document-filling cases start, the
    // session stays full.
    for (const Case& c : cases) {
        const QString state = QString::fromLatin1(c.state);
        if (state.startsWith(QLatin1String("day"))) {
            s->ShowTab(kFirstDocumentTab);
            // With one apple in breakfast, row 0 is the meal, 1 the food and 2 the total.
            if (state.endsWith(QLatin1String("meal row")))
                s->Select({0});
            else if (state.endsWith(QLatin1String("food row")))
                s->Select({1});
            else if (state.endsWith(QLatin1String("total row")))
                s->Select({2});
        } else if (state.startsWith(QLatin1String("search"))) {
            s->Find(QStringLiteral("apple"), 0);
            s->Select({0});
        } else {
            // Adds new menus until no room is left; each stays open.
            while (s->DocumentCount() < kMaxDocuments)
                s->NewMenu();
        }
        EXPECT_EQ(s->Enabled(c.command), c.enabled) << c.state << " " << int(c.command);
    }
    // Closing any document but the first gives room again.
    s->ShowTab(kFirstDocumentTab + 2);
    dialogs.answer(false);
    s->CloseShown();
    EXPECT_TRUE(s->Enabled(TLogCommand::OpenLog));
    // After the close the target is document 0, the day.
    EXPECT_EQ(s->Target(), 0);
    s->Close(true);
}

TEST_F(FoodLogSessionTest, ADayShowsMealFoodTotalAndNutrientRows) {
    auto s = open(today);
    fake.onLog = [](TServingEdit& e) {
        return e.TypeQuantity(QStringLiteral("1/2"));
    };
    // Rows round to whole numbers: 5.4 g protein shows as 5 and 29.4 g carbohydrate as 29.
    logHit(*s, QStringLiteral("bread")); // 60 g: 159 kcal, 5.4 P, 1.92 F, 29.4 C
    const auto rows = s->Rows();
    // One meal row, one food, the total and seven nutrient rows ending with calcium.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].Name, QStringLiteral("07:30 Breakfast"));
    EXPECT_EQ(rows[0].Role, TRowRole::Meal);
    EXPECT_EQ(rows[1].Name, QStringLiteral("     Bread - white"));
    EXPECT_EQ(rows[1].Quantity, QStringLiteral("1/2 medium"));
    EXPECT_EQ(rows[1].Energy, QStringLiteral("159"));
    EXPECT_EQ(rows[1].Protein, QStringLiteral("5"));
    EXPECT_EQ(rows[1].Role, TRowRole::Plain);
    EXPECT_EQ(rows[2].Name, QStringLiteral("Total"));
    EXPECT_EQ(rows[2].Carbs, QStringLiteral("29"));
    EXPECT_EQ(rows[3].Name, QStringLiteral("     Fiber"));
    EXPECT_EQ(rows[3].Quantity, QStringLiteral("1.6 g"));
    EXPECT_EQ(rows[9].Name, QStringLiteral("     Calcium"));
    EXPECT_EQ(rows[9].Quantity, QStringLiteral("156 mg"));
    EXPECT_EQ(rows[9].Role, TRowRole::Nutrient);
    EXPECT_EQ(RowBackground(rows[2].Role), QStringLiteral("#C0DCC0"));

    // Switching to kJ relabels the heading and the rows without reopening: 159 × 4.184 = 665.3,
    // shown as 665.
    Configurator().SetEnergySystem(eKJ);
    EXPECT_EQ(s->EnergyHeading(), QStringLiteral("Kj"));
    EXPECT_EQ(s->Rows()[1].Energy, QStringLiteral("665")); // 159 x 4.184
    s->Close(true);
}

TEST_F(FoodLogSessionTest, ADamagedLogIsNamedAndLeftAsItIs) {
    OpenFoodLogFiles(user->UDir);
    auto broken = std::make_unique<XMLNode>(QStringLiteral("FoodLog"));
    // A meal holding an empty WFood node, stored under key 12 for today, so that opening this day
    // fails.
    broken->AddNode(QStringLiteral("MealInfo"))->AddNode(QStringLiteral("WFood"));
    CurrentFoodLogFile().Save(std::move(broken), 12, today, GetDataPassword());
    CloseFoodLogFiles();
    const QString path = QDir(user->UDir).filePath(QStringLiteral("FDBC.DAT"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw file bytes are kept to show that nothing rewrites the log.
    const QByteArray bytes = f.readAll();
    f.close();

    // open() shows the damage message and returns no session.
    EXPECT_EQ(open(today), nullptr);
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("The food log of 15 Jun 2025 is damaged and cannot be opened."));

    auto s = open(day(2025, 6, 16));
    ASSERT_TRUE(s);
    fake.logDay = today;
    // OpenLog of the damaged day is refused the same way and adds no document.
    s->OpenLog();
    EXPECT_EQ(s->DocumentCount(), 1);
    s->Close(true);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST_F(FoodLogSessionTest, NoMealsMeansNothingIsLoggedUntilOneIsAdded) {
    auto s = open(today);
    s->Document(0).Meals.clear();
    s->Find(QStringLiteral("apple"), 0);
    s->Select({0});
    dialogs.clear();
    // With no meal, quick logging ends at a single message.
    s->QuickLog(0);
    EXPECT_EQ(dialogs.texts().size(), 1);
    fake.onLog = [](TServingEdit& e) {
        // Accept is tried before any meal exists and must return null; then a meal is added at
        // noon (0.5 of a day) and OK lets FakeDialogs accept into it.
        if (e.Accept()) // refused: no meal yet
            return false;
        e.AddMeal(QStringLiteral("Snack"), 0.5);
        return true;
    };
    s->LogFood();
    ASSERT_EQ(s->Document(0).Meals.size(), 1u);
    EXPECT_EQ(s->Document(0).Meals[0]->WFL.size(), 1u);
    s->Close(true);
}

TEST_F(FoodLogSessionTest, AFailedSaveKeepsTheDocumentModified) {
    auto s = open(today);
    logHit(*s, QStringLiteral("apple"));
    {
        // Inside this block the save fails; the limit ends with the block, so the next save
        // succeeds.
        FileSizeLimit limit(1);
        EXPECT_FALSE(s->SaveShown());
    }
    EXPECT_TRUE(s->Modified(0));
    EXPECT_FALSE(dialogs.last().isEmpty());
    EXPECT_TRUE(s->SaveShown());
    EXPECT_FALSE(s->Modified(0));
    s->Close(true);
}

TEST_F(FoodLogSessionTest, SavedMenusOpenAsTheListsOwnObjects) {
    auto s = open(today);
    s->NewMenu();
    logHit(*s, QStringLiteral("apple"));
    // Logged into the new menu, the current target.
    ASSERT_TRUE(s->SaveShown());
    TDaysMeals* saved = SavedMenus()->front().get();
    s->CloseShown();
    ASSERT_EQ(s->DocumentCount(), 1);
    // Closing a saved menu leaves it in the list.
    ASSERT_EQ(SavedMenus()->size(), 1u); // a saved menu stays in the list

    fake.menu = saved;
    s->OpenMenu();
    ASSERT_EQ(s->DocumentCount(), 2);
    EXPECT_EQ(&s->Document(1), saved);
    EXPECT_FALSE(s->Modified(1));
    // Opening the same object again is refused with a message.
    s->OpenMenu();
    EXPECT_EQ(dialogs.last(), QStringLiteral("You have already opened this menu!"));
    EXPECT_EQ(s->DocumentCount(), 2);

    // Unsaved changes answered No are dropped by reading the menu again.
    logHit(*s, QStringLiteral("banana"));
    // No drops the banana by reading the menu again, so only the apple remains: 52 × 1.2 = 62.4
    // kcal.
    dialogs.answer(false);
    s->CloseShown();
    ASSERT_EQ(SavedMenus()->size(), 1u);
    EXPECT_DOUBLE_EQ(SavedMenus()->front()->GetDietComp().Calories, 52 * 1.2);

    fake.menu = SavedMenus()->front().get();
    s->OpenMenu();
    dialogs.answer(true);
    // Yes confirms; the menu leaves both the list and the session, and the target returns to the
    // day.
    s->DeleteShownMenu();
    EXPECT_EQ(dialogs.last(), QStringLiteral("Do you really want to delete New Menu?"));
    EXPECT_TRUE(SavedMenus()->empty());
    EXPECT_EQ(s->DocumentCount(), 1);
    EXPECT_EQ(s->Target(), 0);
    s->Close(true);
}

TEST_F(FoodLogSessionTest, OpeningAnOpenDayOrCopyingADay) {
    auto s = open(today);
    // today + 0.5 is noon of the same day, so it matches the log already open.
    fake.logDay = today + 0.5;
    s->OpenLog();
    EXPECT_EQ(dialogs.last(), QStringLiteral("You have already opened this food log!"));
    EXPECT_EQ(s->DocumentCount(), 1);

    logHit(*s, QStringLiteral("bread"));
    fake.menuOk = false;
    // MenuOptions answers Cancel, so no copy is made.
    s->EditCopyOfShown();
    EXPECT_EQ(s->DocumentCount(), 1);
    fake.menuOk = true;
    s->EditCopyOfShown();
    ASSERT_EQ(s->DocumentCount(), 2);
    EXPECT_EQ(s->Document(1).MenuName, QStringLiteral("A Copy of Food Log 15 Jun 2025"));
    EXPECT_TRUE(s->Document(1).IsMenu());
    EXPECT_TRUE(s->Modified(1));
    EXPECT_EQ(s->Target(), 1);
    // Lists each document that can be the target: the day by its date, the copy by its name.
    EXPECT_EQ(s->LoggingToEntries(),
              QStringList({"15 Jun 2025", "A Copy of Food Log 15 Jun 2025"}));
    s->Close(true);
}

TEST_F(FoodLogSessionTest, PastingIntoAnotherDocumentKeepsTheDefaultMeal) {
    auto s = open(today);
    logHit(*s, QStringLiteral("banana"));
    selectRow(*s, QStringLiteral("Banana"));
    s->CopyItem();
    s->SetDefaultMeal(5);
    s->NewMenu();
    // Moving the target back to the day keeps default meal 5.
    s->SetTarget(0);
    EXPECT_EQ(s->DefaultMeal(), 5);
    s->ShowTab(kFirstDocumentTab + 1);
    fake.onLog = [](TServingEdit& e) {
        e.ChooseMeal(1);
        return true;
    };
    // The paste goes into the shown menu, not the target, through the log-food dialog; choosing
    // meal 1 there leaves the default meal alone, and the paste counts as Banana's second use.
    s->PasteItem();
    EXPECT_EQ(s->Document(1).Meals[1]->WFL.size(), 1u);
    EXPECT_EQ(s->DefaultMeal(), 5);
    EXPECT_EQ(frequent(QStringLiteral("Banana"))->UsageCount, 2);

    // Removing a meal row empties the meal; it stays among the meals.
    s->ShowTab(kFirstDocumentTab);
    selectRow(*s, QStringLiteral("07:30 Breakfast"));
    dialogs.clear();
    s->RemoveItem(); // answered No
    EXPECT_EQ(dialogs.texts(),
              QStringList({"Do you really want to remove all foods of Breakfast?"}));
    EXPECT_FALSE(s->Rows().empty());
    dialogs.answer(true);
    s->RemoveItem();
    // After Yes the breakfast has no food, so the day shows no rows, yet the meal name stays
    // first.
    EXPECT_TRUE(s->Rows().empty());
    EXPECT_EQ(s->DefaultMealNames()[0], QStringLiteral("Breakfast"));
    s->Close(true);
}

TEST_F(FoodLogSessionTest, ACancelledCopyOfAFoodLeavesTheUserFoods) {
    auto s = open(today);
    s->Find(QStringLiteral("banana"), 0);
    s->Select({0});
    fake.editOk = false;
    // The food editor answers Cancel, so the copy is dropped.
    s->EditFoodCopy();
    EXPECT_TRUE(UserFoodsCategory()->FList.empty());

    fake.editOk = true;
    s->EditFoodCopy();
    ASSERT_EQ(UserFoodsCategory()->FList.size(), 1u);
    EXPECT_EQ(UserFoodsCategory()->FList[0]->Name, QStringLiteral("A Copy of Banana"));
    s->Close(true);
}

TEST_F(FoodLogSessionTest, HeadingsSortFavouritesAndHits) {
    auto s = open(today);
    // Apple, banana and bread each become a favourite.
    for (const char* q : {"apple", "banana", "bread"}) {
        s->Find(QString::fromLatin1(q), 0);
        s->Select({0});
        s->AddFavorite();
    }
    // The first click on a heading sorts ascending.
    s->SortFavorites(TFoodColumn::Energy);
    EXPECT_EQ(names(*s), QStringList({"Apple, raw", "Banana", "Bread - white"}));
    s->SortFavorites(TFoodColumn::Energy); // the same heading again: descending
    EXPECT_EQ(names(*s), QStringList({"Bread - white", "Banana", "Apple, raw"}));

    // The "b" hits include Banana and Bread; sorting by protein puts the lowest first, and the
    // second click the highest.
    s->Find(QStringLiteral("b"), 0);
    s->SortHits(TFoodColumn::Protein);
    EXPECT_EQ(names(*s).first(), QStringLiteral("Banana"));
    s->SortHits(TFoodColumn::Protein);
    EXPECT_EQ(names(*s).first(), QStringLiteral("Bread - white"));
    s->Close(true);
}
