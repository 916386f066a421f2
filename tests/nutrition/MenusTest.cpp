/*
 * Tests the saved-menu store in FM.DAT: a menu saved under its number (MID) and read back after a
 * restart, a reload that discards unsaved edits in place, deletion, a load that fails on an
 * unreadable record, and the upgrade that fills in missing nutrients. The fixture opens the file
 * and loads the list in SetUp; TearDown frees the list, closes the file and frees the food
 * database in that order, and reopen repeats the first two steps so later reads come from disk.
 * The add helper pairs SaveMenu with pushing onto SavedMenus, so the in-memory list mirrors the
 * file.
 */
#include "nutrition/Menus.h"
#include "SmallFoodTree.h"
#include "TestSupport.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"

#include <gtest/gtest.h>

namespace {

// Energy is per 100 g and the modifier is a gram count, so 130 kcal at 200 g comes to 260 kcal.
std::unique_ptr<TWFoodItem> logged(const QString& name, double kcal, double grams) {
    TFoodItem f(name);
    f.Energy = kcal;
    auto w = std::make_unique<TWFoodItem>(f);
    w->WIndex = 0; // no units: grams
    w->WModifier = grams;
    w->WModifierString = QString::number(grams);
    return w;
}

// Each menu has a Lunch holding one 200 g food and an empty Supper, and notes of the form "Notes
// of <name>".
std::unique_ptr<TDaysMeals> menu(const QString& name, const QString& food = QStringLiteral("Rice"),
                                 double kcal = 130) {
    auto m = std::make_unique<TDaysMeals>();
    m->MenuName = name;
    m->MenuNotes = QStringLiteral("Notes of ") + name;
    m->Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Lunch"), 0.5));
    m->Meals.back()->WFL.push_back(logged(food, kcal, 200));
    m->Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Supper"), 0.75));
    return m;
}

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void TearDown() override {
        FreeSavedMenus();
        CloseMenusFile();
        FreeFoodDatabase();
    }
    void open() {
        OpenMenusFile();
        LoadSavedMenus();
    }
    // A new start of the program: the list comes back from FM.DAT.
    void reopen() {
        FreeSavedMenus();
        CloseMenusFile();
        open();
    }
    TMenuList& menus() { return *SavedMenus(); }
    // Saving before the push gives the menu its MID; the list then owns the menu and the returned
    // reference points into it.
    TDaysMeals& add(std::unique_ptr<TDaysMeals> m) {
        SaveMenu(*m);
        menus().push_back(std::move(m));
        return *menus().back();
    }

    // Holds FM.DAT for the test; file() gives the path that is opened directly with XMLDB and
    // compared byte for byte.
    TempDataFolder data;
};

} // namespace

// A first save gives a number of 10 or more; saving again keeps that number, and after a restart
// name, notes, meals and totals all come back.
TEST_F(MenusTest, ASavedMenuComesBackUnderItsNumber) {
    EXPECT_TRUE(menus().empty());
    TDaysMeals& m = add(menu(QStringLiteral("Light day")));
    const int mid = m.MID;
    EXPECT_GE(mid, 10);
    m.MenuNotes = QStringLiteral("changed");
    SaveMenu(m);
    EXPECT_EQ(m.MID, mid);

    reopen();
    ASSERT_EQ(menus().size(), 1u);
    const TDaysMeals& back = *menus()[0];
    EXPECT_EQ(back.MID, mid);
    EXPECT_EQ(back.MenuName, QStringLiteral("Light day"));
    EXPECT_EQ(back.MenuNotes, QStringLiteral("changed"));
    EXPECT_TRUE(back.IsMenu());
    ASSERT_EQ(back.Meals.size(), 2u);
    EXPECT_EQ(back.Meals[0]->MealName, QStringLiteral("Lunch"));
    // 130 kcal per 100 g of rice at 200 g is 260 kcal; the empty Supper adds nothing.
    EXPECT_DOUBLE_EQ(back.GetDietComp().Calories, 260);

    // The menus file is closed before FM.DAT is opened directly; it then holds a single record,
    // keyed by the MID with date 0.
    CloseMenusFile();
    XMLDB db(data.file(QStringLiteral("FM.DAT")), 834763);
    EXPECT_EQ(db.Count(), 1);
    EXPECT_GE(db.FindXMLHandle(mid, 0), 0); // record date 0
}

// ReloadMenu swaps in a copy read from the file at the same index of the list, with the name and
// meals as they were last saved.
TEST_F(MenusTest, ReloadDropsUnsavedChangesInPlace) {
    add(menu(QStringLiteral("First")));
    TDaysMeals& second = add(menu(QStringLiteral("Second")));
    add(menu(QStringLiteral("Third")));
    const int mid = second.MID;
    second.MenuName = QStringLiteral("Edited");
    second.Meals.clear();

    TDaysMeals* fresh = ReloadMenu(second);
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(menus().size(), 3u);
    EXPECT_EQ(menus()[1].get(), fresh);
    EXPECT_EQ(fresh->MID, mid);
    EXPECT_EQ(fresh->MenuName, QStringLiteral("Second"));
    EXPECT_EQ(fresh->Meals.size(), 2u);

    // A menu never saved, or one whose MID has no record, gives null and leaves the list at three
    // entries.
    TDaysMeals unsaved;
    EXPECT_EQ(ReloadMenu(unsaved), nullptr);
    unsaved.MID = 99;
    EXPECT_EQ(ReloadMenu(unsaved), nullptr);
    EXPECT_EQ(menus().size(), 3u);
}

TEST_F(MenusTest, DeletingAMenuRemovesItsRecord) {
    add(menu(QStringLiteral("Keep")));
    TDaysMeals& gone = add(menu(QStringLiteral("Gone")));
    // DeleteMenu removes the record and marks the menu with MID -1 but leaves it in the list, so
    // the test pops it itself.
    DeleteMenu(gone);
    EXPECT_EQ(gone.MID, -1);
    menus().pop_back();
    reopen();
    ASSERT_EQ(menus().size(), 1u);
    EXPECT_EQ(menus()[0]->MenuName, QStringLiteral("Keep"));
}

TEST_F(MenusTest, AnUnreadableRecordFailsTheLoadAndChangesNothing) {
    add(menu(QStringLiteral("Good")));
    FreeSavedMenus();
    CloseMenusFile();
    const QString path = data.file(QStringLiteral("FM.DAT"));
    {
        XMLDB db(path, 834763);
        // A record numbered 40 with date 0 is written with a password byte string of its own, so
        // the menu loader cannot read it.
        db.Save(std::make_unique<XMLNode>(QStringLiteral("FoodLog")), 40, 0,
                QByteArray("another password"));
        db.Close();
    }
    const QByteArray before = ReadFileBytes(path);
    OpenMenusFile();
    // The load throws EInvalidXMLFile, SavedMenus stays null and FM.DAT is left byte for byte as
    // it was.
    EXPECT_THROW(LoadSavedMenus(), EInvalidXMLFile);
    EXPECT_EQ(SavedMenus(), nullptr);
    CloseMenusFile();
    EXPECT_EQ(ReadFileBytes(path), before);
}

// UpgradeMenus fills a menu food's missing nutrients from the food tree, here BANANA's energy 80
// -> 89 with EN[2] = 358, while keeping the logged name; it also refreshes recipe ingredients and
// recomputes the recipe's totals.
TEST_F(MenusTest, UpgradeFillsMissingNutrientsOfMenuFoods) {
    LoadSmallFoodTree(data.path());
    TDaysMeals& plain = add(menu(QStringLiteral("Plain"), QStringLiteral("Kumquat"), 71));
    TDaysMeals& old = add(menu(QStringLiteral("Old"), QStringLiteral("BANANA"), 80));
    // A logged recipe whose ingredient lacks its nutrients.
    auto pie = std::make_unique<TWFoodItem>(TFoodItem(QStringLiteral("Pie")));
    pie->Recepta = std::make_unique<TRecepta>();
    pie->Recepta->Ingredients.push_back(logged(QStringLiteral("Bread"), 200, 50));
    pie->Weights.emplace_back(QStringLiteral("serving(s)"), 100, 1);
    pie->WIndex = 0;
    pie->WModifier = 1;
    // One serving is 100 g and holds 50 g of bread, so at 200 kcal per 100 g the pie has 100 kcal
    // per 100 g; after the upgrade, 265 x 0.5 gives 132.5.
    pie->DietCompRecalc();
    old.Meals[1]->WFL.push_back(std::move(pie));
    // The pie was added after add() had saved the menu, so it has to be saved again to reach the
    // file.
    SaveMenu(old);
    const int plainMid = plain.MID, oldMid = old.MID;

    reopen();
    // Reopening both before and after the upgrade makes the checks read what the upgrade wrote to
    // FM.DAT.
    UpgradeMenus();
    reopen();
    auto find = [this](int mid) -> TDaysMeals& {
        for (auto& m : menus())
            if (m->MID == mid)
                return *m;
        throw std::runtime_error("menu not found");
    };
    const TWFoodItem& banana = *find(oldMid).Meals[0]->WFL[0];
    EXPECT_DOUBLE_EQ(banana.Energy, 89);
    EXPECT_DOUBLE_EQ(banana.EN[2], 358);
    EXPECT_EQ(banana.Name, QStringLiteral("BANANA"));
    const TWFoodItem& p = *find(oldMid).Meals[1]->WFL[0];
    EXPECT_DOUBLE_EQ(p.Recepta->Ingredients[0]->Energy, 265); // "Bread - white"
    EXPECT_DOUBLE_EQ(p.Energy, 132.5);
    // The Kumquat menu keeps the 71 kcal it was saved with.
    EXPECT_DOUBLE_EQ(find(plainMid).Meals[0]->WFL[0]->Energy, 71);

    // A second pass finds nothing to change and writes nothing.
    const QByteArray before = ReadFileBytes(data.file(QStringLiteral("FM.DAT")));
    // Once every food is complete, a second upgrade leaves FM.DAT byte for byte the same.
    UpgradeMenus();
    CloseMenusFile();
    EXPECT_EQ(ReadFileBytes(data.file(QStringLiteral("FM.DAT"))), before);
}
