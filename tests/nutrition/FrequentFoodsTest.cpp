/*
 * Tests the frequent-foods list: the FFood XML form (the food form followed by UsageCount and
 * Showed), counting uses, favourites, deletion, editing, sorting, the count ceiling, failed loads,
 * upgrading from the food database, and search ranking. The fixture opens FF.DAT and loads the
 * list before each test, then frees and closes afterwards. reopen repeats that cycle, so every
 * check made after it tests what was actually written to the file. The calls must come in pairs
 * and in order: open then load, free then close.
 */
#include "nutrition/FrequentFoods.h"
#include "SmallFoodTree.h"
#include "TestSupport.h"
#include "nutrition/FoodXML.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// Every test food has one 30 g "slice" unit, so index 1 is one past its units.
TFoodItem food(const QString& name, double kcal, double protein = 0) {
    TFoodItem f(name);
    f.Energy = kcal;
    f.Proteins = protein;
    f.Weights.emplace_back(QStringLiteral("slice"), 30, 1);
    return f;
}

// The ingredient's WIndex points one past the food's own units, which the update test shows to
// mean grams. For example, 60 g of 250-kcal bread gives the recipe an Energy of 250 × 0.6 = 150.
TFoodItem recipe(const QString& name, const TFoodItem& ingredient, double grams) {
    TFoodItem r(name);
    r.Weights.emplace_back(QStringLiteral("serving(s)"), 100, 2);
    r.Recepta = std::make_unique<TRecepta>();
    r.Recepta->NumServings = 2;
    r.Recepta->ServingsStr = QStringLiteral("2");
    auto ing = std::make_unique<TWFoodItem>(ingredient);
    ing->WIndex = static_cast<int>(ingredient.Weights.size());
    ing->WModifier = grams;
    ing->WModifierString = QString::number(grams);
    r.Recepta->Ingredients.push_back(std::move(ing));
    r.DietCompRecalc();
    return r;
}

class FrequentFoodsTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void TearDown() override {
        FreeFrequentFoods();
        CloseFrequentFoodsFile();
        FreeFoodDatabase();
    }
    void open() {
        OpenFrequentFoodsFile(data.path());
        LoadFrequentFoods();
    }
    // Log-off and login again: everything comes back from FF.DAT.
    void reopen() {
        FreeFrequentFoods();
        CloseFrequentFoodsFile();
        open();
    }
    TFrequentFoodList& list() { return *FrequentFoodList(); }
    // Lookup uses a name-only food and matches names regardless of case, so "toast" finds "Toast".
    // It throws instead of returning a -1 index, so a missing entry fails the test cleanly.
    TFrequentFood& entry(const QString& name) {
        const int i = FindFrequentFood(TFoodItem(name));
        if (i < 0)
            throw std::runtime_error("no entry");
        return *list()[i];
    }
    // One search hit pointing at the food is counted the requested number of times.
    void use(const TFoodItem& f, int times = 1) {
        const TSFoodItem hit(&f);
        for (int i = 0; i < times; ++i)
            CountFoodUse(hit);
    }

    TempDataFolder data;
};

} // namespace

// Showed true is written as "-1". A record read straight from XML has no file record yet, so its
// FID stays -1.
TEST_F(FrequentFoodsTest, FormCarriesCountAndFlagAfterTheFoodForm) {
    TFrequentFood q(recipe(QStringLiteral("Toast"), food(QStringLiteral("Bread"), 250), 60));
    q.UsageCount = 7;
    q.Showed = true;
    q.EN[3] = 12.5;
    const auto x = FrequentFoodToXML(q);
    EXPECT_EQ(x->Name, QStringLiteral("FFood"));
    ASSERT_GE(x->Attrs.size(), 2u);
    EXPECT_EQ(x->Attrs[x->Attrs.size() - 2].Key, QStringLiteral("UsageCount"));
    EXPECT_EQ(x->Attrs.back().Key, QStringLiteral("Showed"));
    EXPECT_EQ(x->GetAttrS(QStringLiteral("UsageCount")), QStringLiteral("7"));
    EXPECT_EQ(x->GetAttrS(QStringLiteral("Showed")), QStringLiteral("-1"));

    const auto back = FrequentFoodFromXML(*x);
    EXPECT_EQ(back->Name, QStringLiteral("Toast"));
    EXPECT_EQ(back->UsageCount, 7);
    EXPECT_TRUE(back->Showed);
    EXPECT_EQ(back->FID, -1);
    EXPECT_DOUBLE_EQ(back->EN[3], 12.5);
    ASSERT_EQ(back->Weights.size(), 1u);
    ASSERT_TRUE(back->Recepta);
    ASSERT_EQ(back->Recepta->Ingredients.size(), 1u);
    EXPECT_DOUBLE_EQ(back->Energy, 150);
}

// Any non-zero Showed value, or "True", reads as shown. A UsageCount of 0 or INT_MIN reads as 1. A
// node missing either attribute is refused.
TEST_F(FrequentFoodsTest, ReadingCountAndFlag) {
    const struct {
        const char* count;
        const char* showed;
        int usage;
        bool shown;
    } cases[] = {{"3", "0", 3, false}, {"3", "-1", 3, true},          {"3", "1", 3, true},
                 {"3", "25", 3, true}, {"3", "True", 3, true},        {"3", "False", 3, false},
                 {"0", "0", 1, false}, {"-2147483648", "0", 1, false}};
    for (const auto& c : cases) {
        XMLNode n(QStringLiteral("FFood"));
        WriteFoodForm(food(QStringLiteral("Egg"), 150), n);
        n.AddAttr(QStringLiteral("UsageCount"), QString::fromLatin1(c.count));
        n.AddAttr(QStringLiteral("Showed"), QString::fromLatin1(c.showed));
        const auto q = FrequentFoodFromXML(n);
        EXPECT_EQ(q->UsageCount, c.usage) << c.count;
        EXPECT_EQ(q->Showed, c.shown) << c.showed;
    }
    for (const char* missing : {"UsageCount", "Showed"}) {
        XMLNode n(QStringLiteral("FFood"));
        WriteFoodForm(food(QStringLiteral("Egg"), 150), n);
        if (QLatin1String(missing) != QLatin1String("UsageCount"))
            n.AddAttr(QStringLiteral("UsageCount"), QStringLiteral("2"));
        if (QLatin1String(missing) != QLatin1String("Showed"))
            n.AddAttr(QStringLiteral("Showed"), QStringLiteral("0"));
        EXPECT_THROW(FrequentFoodFromXML(n), EInvalidXMLFile) << missing;
    }
}

// Toast is used once and bread three times. Once stored, each entry gets a record number of at
// least 10. After reopening, the list comes back sorted by use count, so bread is first.
TEST_F(FrequentFoodsTest, CountedUsesPersistWithTheFoodsUnitsAndRecipe) {
    const TFoodItem bread = food(QStringLiteral("Bread"), 250, 9);
    const TFoodItem toast = recipe(QStringLiteral("Toast"), bread, 60);
    use(toast);
    use(bread, 3);
    ASSERT_EQ(list().size(), 2u);
    EXPECT_EQ(entry(QStringLiteral("Bread")).UsageCount, 3);
    EXPECT_GE(entry(QStringLiteral("Bread")).FID, 10);

    reopen();
    ASSERT_EQ(list().size(), 2u);
    EXPECT_EQ(list()[0]->Name, QStringLiteral("Bread")); // most used first
    const TFrequentFood& b = entry(QStringLiteral("Bread"));
    EXPECT_EQ(b.UsageCount, 3);
    EXPECT_FALSE(b.Showed);
    EXPECT_GE(b.FID, 10);
    EXPECT_DOUBLE_EQ(b.Proteins, 9);
    // The entry copies the food the hit stands for, not the hit's own (unit-less) values.
    ASSERT_EQ(b.Weights.size(), 1u);
    EXPECT_EQ(b.Weights[0].Name, QStringLiteral("slice"));
    const TFrequentFood& t = entry(QStringLiteral("toast"));
    ASSERT_TRUE(t.Recepta);
    EXPECT_EQ(t.Recepta->Ingredients.size(), 1u);
    EXPECT_EQ(t.UsageCount, 1);
}

// Ten uses of tea leave it unshown but lift it above milk's two uses. The eleventh use sets
// Showed, and the flag survives a reopen.
TEST_F(FrequentFoodsTest, TheEleventhUseMakesAFavourite) {
    const TFoodItem tea = food(QStringLiteral("Tea"), 1);
    const TFoodItem milk = food(QStringLiteral("Milk"), 64);
    use(milk, 2);
    use(tea, 10);
    EXPECT_EQ(entry(QStringLiteral("Tea")).UsageCount, 10);
    EXPECT_FALSE(entry(QStringLiteral("Tea")).Showed);
    EXPECT_EQ(list()[0]->Name, QStringLiteral("Tea")); // re-sorted by usage
    use(tea);
    EXPECT_TRUE(entry(QStringLiteral("Tea")).Showed);
    reopen();
    EXPECT_TRUE(entry(QStringLiteral("Tea")).Showed);
    EXPECT_EQ(entry(QStringLiteral("Tea")).UsageCount, 11);
}

// The second spelling counts against the existing entry, which keeps the name from its first use.
TEST_F(FrequentFoodsTest, NamesDifferingInCaseShareOneEntry) {
    use(food(QStringLiteral("apple pie"), 240));
    use(food(QStringLiteral("APPLE PIE"), 240));
    ASSERT_EQ(list().size(), 1u);
    EXPECT_EQ(list()[0]->UsageCount, 2);
    EXPECT_EQ(list()[0]->Name, QStringLiteral("apple pie"));
}

// Adding an already counted food only sets Showed and leaves its count at 4. Adding a food that
// was never used creates an entry with count 1.
TEST_F(FrequentFoodsTest, AddingToFavouritesShowsWithoutCounting) {
    const TFoodItem oats = food(QStringLiteral("Oats"), 389);
    const TFoodItem kiwi = food(QStringLiteral("Kiwi"), 61);
    use(oats, 4);
    AddToFavorites(TSFoodItem(&oats));
    AddToFavorites(TSFoodItem(&kiwi));
    EXPECT_EQ(entry(QStringLiteral("Oats")).UsageCount, 4);
    EXPECT_TRUE(entry(QStringLiteral("Oats")).Showed);
    EXPECT_EQ(entry(QStringLiteral("Kiwi")).UsageCount, 1);
    EXPECT_TRUE(entry(QStringLiteral("Kiwi")).Showed);
    reopen();
    EXPECT_TRUE(entry(QStringLiteral("Oats")).Showed);
    EXPECT_TRUE(entry(QStringLiteral("Kiwi")).Showed);
}

// Deleting the record resets FID to -1 but leaves the entry in memory, so the test removes it from
// the list itself. After reopening, the next use starts a fresh, unshown entry.
TEST_F(FrequentFoodsTest, ADeletedFavouriteStartsAgainFromOne) {
    const TFoodItem rice = food(QStringLiteral("Rice"), 130);
    use(rice, 12);
    TFrequentFood& q = entry(QStringLiteral("Rice"));
    DeleteFrequentFood(q);
    EXPECT_EQ(q.FID, -1);
    list().erase(list().begin() + FindFrequentFood(rice));
    reopen();
    EXPECT_EQ(FindFrequentFood(rice), -1);
    use(rice);
    EXPECT_EQ(entry(QStringLiteral("Rice")).UsageCount, 1);
    EXPECT_FALSE(entry(QStringLiteral("Rice")).Showed);
}

// Update replaces the nutrients and units but keeps the count of 12, and with it Showed.
TEST_F(FrequentFoodsTest, UpdateTakesTheEditedFoodAndKeepsTheCount) {
    TFoodItem mine = food(QStringLiteral("My bar"), 100);
    use(mine, 12);
    mine.Energy = 120;
    mine.Weights = {TWeightItem(QStringLiteral("bar"), 45, 1)};
    entry(QStringLiteral("My bar")).Update(mine);
    reopen();
    const TFrequentFood& q = entry(QStringLiteral("My bar"));
    EXPECT_DOUBLE_EQ(q.Energy, 120);
    EXPECT_EQ(q.UsageCount, 12);
    EXPECT_TRUE(q.Showed);
    ASSERT_EQ(q.Weights.size(), 1u);
    EXPECT_EQ(q.Weights[0].Name, QStringLiteral("bar"));
    TWFoodItem logged(q);
    // Index 1 is one past the single "bar" unit, which means grams, so 100 g at 120 per 100 g
    // gives 120.
    logged.WIndex = 1; // grams
    logged.WModifier = 100;
    EXPECT_DOUBLE_EQ(logged.GetDietComp().Calories, 120);
}

// The key's absolute value picks the column: 0 is name, 1 is energy (300, 200, 100) and 4 is
// protein (5, 20, 10). A positive numeric key sorts descending and a negative one ascending;
// sorting by name ignores case.
TEST_F(FrequentFoodsTest, SortingByAColumn) {
    use(food(QStringLiteral("b"), 300, 5));
    use(food(QStringLiteral("C"), 100, 20));
    use(food(QStringLiteral("a"), 200, 10));
    const struct {
        int key;
        const char* order;
    } cases[] = {{0, "abC"}, {1, "baC"}, {-1, "Cab"}, {4, "Cab"}, {-4, "baC"}};
    for (const auto& c : cases) {
        SortFrequentFoods(c.key);
        QString order;
        for (const auto& q : list())
            order += q->Name;
        EXPECT_EQ(order, QLatin1String(c.order)) << c.key;
    }
}

// IncreaseUsage stops at INT_MAX instead of overflowing.
TEST_F(FrequentFoodsTest, CountStopsAtTheLargestNumber) {
    use(food(QStringLiteral("Salt"), 0));
    TFrequentFood& q = entry(QStringLiteral("Salt"));
    q.UsageCount = INT_MAX;
    IncreaseUsage(q);
    EXPECT_EQ(q.UsageCount, INT_MAX);
}

// The test builds FF.DAT by hand: a good record 11, an ignored record 5, and a record 12 written
// under a different password. Record 12 makes the whole load throw. Afterwards the list stays null
// and the file bytes are untouched. Once record 12 is deleted, only record 11 loads.
TEST_F(FrequentFoodsTest, AnUnreadableRecordFailsTheLoadAndChangesNothing) {
    FreeFrequentFoods();
    CloseFrequentFoodsFile();
    const QString path = data.file(QStringLiteral("FF.DAT"));
    {
        XMLDB db(path, 643332);
        db.Save(FrequentFoodToXML(TFrequentFood(food(QStringLiteral("Good"), 1))), 11, 0,
                GetDataPassword());
        // Records below 10 are never read.
        db.Save(std::make_unique<XMLNode>(QStringLiteral("x")), 5, 0,
                QByteArray("another password"));
        db.Save(std::make_unique<XMLNode>(QStringLiteral("x")), 12, 0,
                QByteArray("another password"));
        db.Close();
    }
    const QByteArray before = ReadFileBytes(path);
    OpenFrequentFoodsFile(data.path());
    EXPECT_THROW(LoadFrequentFoods(), EInvalidXMLFile);
    EXPECT_EQ(FrequentFoodList(), nullptr);
    CloseFrequentFoodsFile();
    EXPECT_EQ(ReadFileBytes(path), before);

    {
        XMLDB db(path, 643332);
        db.Delete(12, 0);
        db.Close();
    }
    open();
    ASSERT_EQ(list().size(), 1u);
    EXPECT_EQ(list()[0]->FID, 11);
}

// Apple was stored with 40 kcal and no nutrients; the upgrade takes 52 kcal, fiber and EN[2] from
// the database but keeps the stored lower-case name. The pie's 200 g of banana goes from 80 to 89
// per 100 g, giving 178. A food that already had nutrients, or is not in the database, keeps its
// values.
TEST_F(FrequentFoodsTest, UpgradeFillsMissingNutrientsFromTheDatabase) {
    LoadSmallFoodTree(data.path());
    TFoodItem apple = food(QStringLiteral("apple, raw"), 40); // stored before the nutrients
    TFoodItem pie = recipe(QStringLiteral("Pie"), food(QStringLiteral("Banana"), 80), 200);
    TFoodItem known = food(QStringLiteral("Banana"), 70);
    known.EN[0] = 1;
    TFoodItem unknown = food(QStringLiteral("Kumquat"), 71);
    use(apple);
    use(pie);
    use(known);
    use(unknown);
    // Writes the list first, so the byte snapshot shows that the upgrade itself rewrites FF.DAT.
    CommitFrequentFoods();
    const QByteArray before = ReadFileBytes(data.file(QStringLiteral("FF.DAT")));

    UpgradeFrequentFoods();
    const TFrequentFood& a = entry(QStringLiteral("Apple, raw"));
    EXPECT_DOUBLE_EQ(a.Energy, 52);
    EXPECT_DOUBLE_EQ(a.Fiber, 2.4);
    EXPECT_DOUBLE_EQ(a.EN[2], 107);
    EXPECT_EQ(a.Name, QStringLiteral("apple, raw"));
    const TFrequentFood& p = entry(QStringLiteral("Pie"));
    EXPECT_DOUBLE_EQ(p.Recepta->Ingredients[0]->Energy, 89);
    EXPECT_DOUBLE_EQ(p.Energy, 178); // the totals follow the ingredient
    EXPECT_DOUBLE_EQ(p.EN[2], 716);
    EXPECT_DOUBLE_EQ(entry(QStringLiteral("Banana")).Energy, 70); // had its nutrients
    EXPECT_DOUBLE_EQ(entry(QStringLiteral("Kumquat")).Energy, 71);

    reopen();
    EXPECT_DOUBLE_EQ(entry(QStringLiteral("Apple, raw")).EN[2], 107);
    EXPECT_DOUBLE_EQ(entry(QStringLiteral("Pie")).Energy, 178);
    EXPECT_NE(ReadFileBytes(data.file(QStringLiteral("FF.DAT"))), before);
}

// After 12 uses, the apple ranks ahead of the user food. Its SearchIndex is the negated use count,
// -12.
TEST_F(FrequentFoodsTest, FrequentFoodsRankFirstInSearches) {
    LoadSmallFoodTree(data.path());
    UserFoodsCategory()->FList.push_back(std::make_unique<TFoodItem>(QStringLiteral("Raw honey")));
    const TFoodItem& apple = *FoodTree()->Categories[0]->FList[0];
    ASSERT_EQ(apple.Name, QStringLiteral("Apple, raw"));
    use(apple, 12);
    TSearchResults hits;
    SearchFoods(hits, QStringLiteral("raw"), -1, false);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Original, &apple);
    EXPECT_EQ(hits[0].SearchIndex, -12);
    EXPECT_EQ(hits[1].Name, QStringLiteral("Raw honey"));
}
