/*
 * Tests the food database loader and search against a small database that SetUp writes into a
 * temporary data folder: two categories, followed by the user-food and recipe categories, the same
 * order start-up uses. The tests cover units at load time, search ranking, the filter and the hit
 * limit, frequent foods ranked first, filling nutrients by name, serving-unit defaults and
 * storage, and a user-food file that cannot be read. TearDown frees the global database, so no
 * test sees another's foods.
 */
#include "nutrition/FoodDatabase.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "nutrition/FrequentFoods.h"
#include "nutrition/UserFoods.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <gtest/gtest.h>

namespace {

// Writes one food node with short attribute names. O is a colon-separated list read into EN,
// missing entries becoming 0: "1:2" gives {1, 2, 0, 0, 0, 0}. Each unit gets count 1 and 240 g.
XMLNode* addFood(XMLNode& category, const QString& name, double kcal, const QString& o,
                 const QStringList& units = {}) {
    XMLNode* f = category.AddNode(QStringLiteral("f"));
    f->AddAttr(QStringLiteral("name"), name);
    f->AddAttr(QStringLiteral("E"), QString::number(kcal));
    f->AddAttr(QStringLiteral("P"), QStringLiteral("1"));
    f->AddAttr(QStringLiteral("F"), QStringLiteral("2"));
    f->AddAttr(QStringLiteral("C"), QStringLiteral("3"));
    f->AddAttr(QStringLiteral("O"), o);
    for (const QString& u : units) {
        XMLNode* w = f->AddNode(QStringLiteral("u"));
        w->AddAttr(QStringLiteral("mod"), QStringLiteral("1"));
        w->AddAttr(QStringLiteral("desc"), u);
        w->AddAttr(QStringLiteral("gr"), QStringLiteral("240"));
    }
    return f;
}

// Two categories of a small database, as the start-up loader reads them, plus the user-food
// and recipe categories.
class FoodDatabaseTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    ScriptedDialogs dialogs;

    void SetUp() override {
        XMLNode root(QStringLiteral("FoodDatabase"));
        XMLNode* fruit = root.AddNode(QStringLiteral("c"));
        fruit->AddAttr(QStringLiteral("name"), QStringLiteral("Fruits"));
        addFood(*fruit, QStringLiteral("Apples, raw"), 52, QStringLiteral("10:6:107:1:0.03:0"),
                {QStringLiteral("cup"), QStringLiteral("oz")});
        addFood(*fruit, QStringLiteral("Pineapple, raw"), 50, QStringLiteral("1:2"),
                {QStringLiteral("Oz")});
        addFood(*fruit, QStringLiteral("Butter, salted"), 717,
                QStringLiteral("0:24:24:643:51:215"));
        XMLNode* fish = root.AddNode(QStringLiteral("c"));
        fish->AddAttr(QStringLiteral("name"), QStringLiteral("Fish"));
        addFood(*fish, QStringLiteral("Crab, apple-glazed"), 120, QStringLiteral("0:0:0:0:0:0"));
        addFood(*fish, QStringLiteral("Salmon - Atlantic, wild"), 142,
                QStringLiteral("0:12:490:44:1:55"));
        // The file must be written before LoadFoodFile. After it come the user foods (category 2)
        // and then Recipes (category 3).
        SaveXMLFile(root, dir.file(QStringLiteral("foods.dat")), GetDataPassword());
        LoadFoodFile();
        LoadUserFoods();
        AddCategory(QStringLiteral("Recipes"));
    }
    void TearDown() override { FreeFoodDatabase(); }

    // Formats each hit as "SearchIndex:Name". A category of -1 searches every category, and
    // messages false keeps the search from showing dialogs.
    QStringList search(const QString& q, int category = -1, bool messages = true) {
        TSearchResults hits;
        SearchFoods(hits, q, category, messages);
        QStringList names;
        for (const auto& h : hits)
            names << QStringLiteral("%1:%2").arg(h.SearchIndex).arg(h.Name);
        return names;
    }

    // Saves the food to the user-food file and adds it to memory. The returned pointer stays valid
    // only while FList is not changed.
    TUserFood* addUserFood(const QString& name, int category) {
        auto u = std::make_unique<TUserFood>(name);
        u->CategoryID = category;
        SaveUserFood(*u);
        UserFoodsCategory()->FList.push_back(std::move(u));
        return static_cast<TUserFood*>(UserFoodsCategory()->FList.back().get());
    }
};

} // namespace

TEST_F(FoodDatabaseTest, LoadsFoodsWithTheirUnits) {
    TFoodTree* t = FoodTree();
    ASSERT_EQ(t->Categories.size(), 4u);
    EXPECT_EQ(t->Categories[2]->Category, QStringLiteral("User-Added Foods"));
    EXPECT_EQ(RecipesCategory()->Category, QStringLiteral("Recipes"));
    const TFoodItem& apples = *t->Categories[0]->FList[0];
    EXPECT_DOUBLE_EQ(apples.Energy, 52);
    EXPECT_DOUBLE_EQ(apples.EN[4], 0.03);
    // Apples brings its own "oz", so none is added.
    ASSERT_EQ(apples.Weights.size(), 2u); // has its own "oz"
    const TFoodItem& pineapple = *t->Categories[0]->FList[1];
    ASSERT_EQ(pineapple.Weights.size(), 2u); // "Oz" is not "oz": one is appended
    EXPECT_EQ(pineapple.Weights[1].Name, QStringLiteral("oz"));
    // The added "oz" unit is 28.35 g.
    EXPECT_DOUBLE_EQ(pineapple.Weights[1].Grams, 28.35);
    EXPECT_EQ(pineapple.EN, (TNutrients{1, 2, 0, 0, 0, 0}));
    // The category is found by where the food object sits in the tree. A food outside the tree
    // gives -1.
    EXPECT_EQ(CategoryOfFood(&pineapple), 0);
    EXPECT_EQ(CategoryOfFood(t->Categories[1]->FList[0].get()), 1);
    TFoodItem stranger(QStringLiteral("x"));
    EXPECT_EQ(CategoryOfFood(&stranger), -1);
}

TEST_F(FoodDatabaseTest, WordStartsRankTheHits) {
    EXPECT_EQ(
        search(QStringLiteral("apple")),
        QStringList({QStringLiteral("1:Apples, raw"), QStringLiteral("7:Crab, apple-glazed")}));
    // Every word must match the start of a word in the name, in any order, and extra spaces are
    // ignored.
    EXPECT_EQ(search(QStringLiteral("  raw   apple ")),
              QStringList({QStringLiteral("1:Apples, raw")}));
    // Category 1 holds only the fish, so the apple hit is filtered out.
    EXPECT_EQ(search(QStringLiteral("apple"), 1),
              QStringList({QStringLiteral("7:Crab, apple-glazed")}));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(search(QStringLiteral("kiwi")).isEmpty());
    EXPECT_EQ(dialogs.last(), QStringLiteral("Your search found no foods"));
    dialogs.clear();
    // With messages off, an empty result shows nothing.
    EXPECT_TRUE(search(QStringLiteral("kiwi"), -1, false).isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(search(QStringLiteral("   ")).isEmpty());
}

TEST_F(FoodDatabaseTest, UserFoodsFollowTheirCategory) {
    addUserFood(QStringLiteral("Apple pie, grandma's"), 0);
    addUserFood(QStringLiteral("Apple fritters"), 1);
    // User foods appear in searches of the category they name, after that category's database
    // foods.
    EXPECT_EQ(
        search(QStringLiteral("apple"), 0),
        QStringList({QStringLiteral("1:Apples, raw"), QStringLiteral("1:Apple pie, grandma's")}));
    // Two database hits plus two user foods.
    EXPECT_EQ(search(QStringLiteral("apple")).size(), 4);

    // They are stored in UA.DAT with numbers from 10 and read back at the next start.
    FreeFoodDatabase();
    LoadFoodFile();
    LoadUserFoods();
    AddCategory(QStringLiteral("Recipes"));
    ASSERT_EQ(UserFoodsCategory()->FList.size(), 2u);
    const auto* u = static_cast<const TUserFood*>(UserFoodsCategory()->FList[0].get());
    EXPECT_GE(u->FID, 10);
    EXPECT_EQ(u->CategoryID, 0);
}

TEST_F(FoodDatabaseTest, FrequentFoodsComeFirst) {
    OpenFrequentFoodsFile(dir.path());
    LoadFrequentFoods();
    TFoodItem crab(QStringLiteral("CRAB, APPLE-GLAZED"));
    auto q = std::make_unique<TFrequentFood>(crab);
    q->UsageCount = 7;
    FrequentFoodList()->push_back(std::move(q));
    // The frequent food matches the stored name regardless of case. It comes first, with its usage
    // count negated as its index.
    EXPECT_EQ(search(QStringLiteral("apple")), QStringList({QStringLiteral("-7:Crab, apple-glazed"),
                                                            QStringLiteral("1:Apples, raw")}));
    CloseFrequentFoodsFile();
    FreeFrequentFoods();
}

TEST_F(FoodDatabaseTest, TooManyHitsClearTheList) {
    // 2997 user foods plus the two database apples make 2999 hits, which are kept. One more makes
    // 3000, and the list is cleared.
    for (int i = 0; i < 2997; ++i)
        UserFoodsCategory()->FList.push_back(
            std::make_unique<TUserFood>(QStringLiteral("Apple %1").arg(i)));
    EXPECT_EQ(search(QStringLiteral("apple")).size(), 2999);
    UserFoodsCategory()->FList.push_back(std::make_unique<TUserFood>(QStringLiteral("Apple last")));
    EXPECT_TRUE(search(QStringLiteral("apple")).isEmpty());
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("Too many search results. Please be more specific in your search."));
}

TEST_F(FoodDatabaseTest, FillsMissingNutrientsByName) {
    const struct {
        const char* name;
        bool found;
        double calcium;
    } cases[] = {{"butter, SALTED", true, 24},
                 {"Salmon", true, 12},
                 {"Apples, raw - peeled", true, 6},
                 {"Salmon - Atlantic", false, 0},
                 {"Apples", false, 0},
                 // The look-up remembers names regardless of case.
                 {"apples, raw - PEELED", true, 6}};
    for (const auto& c : cases) {
        TFoodItem f(QString::fromLatin1(c.name));
        f.Energy = 1;
        // With false, only the missing nutrients are filled, and Energy keeps its 1. With true,
        // the main values also come from the database.
        EXPECT_EQ(FillNutrientsFromDatabase(f, false), c.found) << c.name;
        EXPECT_DOUBLE_EQ(f.EN[1], c.calcium) << c.name;
        EXPECT_DOUBLE_EQ(f.Energy, 1) << c.name;
    }
    TFoodItem main(QStringLiteral("Butter, salted"));
    EXPECT_TRUE(FillNutrientsFromDatabase(main, true));
    EXPECT_DOUBLE_EQ(main.Energy, 717);
    EXPECT_DOUBLE_EQ(main.Carbs, 3);
}

TEST_F(FoodDatabaseTest, ServingUnitsDefaultAndStored) {
    LoadServingUnits();
    // The defaults hold 23 units. The last, "meal", has no known weight.
    ASSERT_EQ(ServingUnits().size(), 23u);
    EXPECT_EQ(ServingUnits()[0].Name, QStringLiteral("oz"));
    EXPECT_EQ(ServingUnits()[2].Name, QStringLiteral("pound(s)"));
    EXPECT_DOUBLE_EQ(ServingUnits()[2].Grams, 453);
    EXPECT_EQ(ServingUnits()[22].Name, QStringLiteral("meal"));
    EXPECT_EQ(ServingUnits()[22].Grams, TWeightItem::kUnknownGrams);
    ServingUnits().emplace_back(QStringLiteral("handful"), 30, 1);
    // A saved unit comes back at the end of the list after reload.
    SaveServingUnits();
    FreeServingUnits();
    LoadServingUnits();
    ASSERT_EQ(ServingUnits().size(), 24u);
    EXPECT_EQ(ServingUnits()[23].Name, QStringLiteral("handful"));
    FreeServingUnits();
}

TEST_F(FoodDatabaseTest, UnreadableUserFoodStopsLoadingAndChangesNothing) {
    addUserFood(QStringLiteral("Mine"), 0);
    {
        // Writes over UA.DAT a record database made with other header values, whose root is UFood.
        XMLDB ua(dir.file(QStringLiteral("UA.DAT")), 10293948);
        ua.Save(std::make_unique<XMLNode>(QStringLiteral("UFood")), 77, 0, GetDataPassword());
        ua.Close();
    }
    const QByteArray before = ReadFileBytes(dir.file(QStringLiteral("UA.DAT")));
    FreeFoodDatabase();
    LoadFoodFile();
    // Loading throws EInvalidXMLFile and leaves the file exactly as it was.
    EXPECT_THROW(LoadUserFoods(), EInvalidXMLFile);
    EXPECT_EQ(ReadFileBytes(dir.file(QStringLiteral("UA.DAT"))), before);
}
