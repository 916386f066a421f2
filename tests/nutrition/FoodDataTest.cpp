/*
 * Checks the food model's arithmetic: how a logged food turns a unit index and a quantity into
 * grams and nutrients, how a recipe totals its ingredients and splits into servings, and how a day
 * sums its meals. It also covers the meal dictionary's defaults, file and sync, and checks that
 * every kind of copy made from a search hit carries its units and recipe. Two helpers build a food
 * with energy and protein, and a logged entry over that food. Each expected value is worked out by
 * hand from these inputs.
 */
#include "nutrition/FoodData.h"
#include "TestSupport.h"
#include "nutrition/FrequentFoods.h"
#include "nutrition/UserFoods.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Values are per 100 g. For example, the apple's 52 becomes 189.28 for 364 g.
TFoodItem food(const QString& name, double kcal, double p = 0) {
    TFoodItem f(name);
    f.Energy = kcal;
    f.Proteins = p;
    return f;
}

// unit is the index into Weights. text is what the entry displays; when empty it defaults to the
// number itself.
TWFoodItem logged(const TFoodItem& f, int unit, double quantity, const QString& text = {}) {
    TWFoodItem w(f);
    w.WIndex = unit;
    w.WModifier = quantity;
    w.WModifierString = text.isEmpty() ? QString::number(quantity) : text;
    return w;
}
} // namespace

TEST(FoodData, ServingArithmetic) {
    TFoodItem apple = food(QStringLiteral("Apple"), 52, 0.3);
    // Each unit gives its grams for the count in its last argument: 182 g for 1 medium, 30 g for 2
    // pieces.
    apple.Weights.emplace_back(QStringLiteral("medium"), 182, 1);
    apple.Weights.emplace_back(QStringLiteral("pieces"), 30, 2);
    apple.EN[1] = 6;

    // Two medium apples are 2 × 182 = 364 g. The nutrients scale by 3.64: 52 × 3.64 = 189.28 kcal
    // and 0.3 × 3.64 = 1.092 g protein.
    TDietComp d = logged(apple, 0, 2).GetDietComp();
    EXPECT_DOUBLE_EQ(d.G, 364);
    EXPECT_DOUBLE_EQ(d.Calories, 189.28);
    EXPECT_DOUBLE_EQ(d.P, 1.092);
    EXPECT_DOUBLE_EQ(d.EN[1], 6 * 3.64);
    // Three pieces at 30 g per 2 give 3 × 30 / 2 = 45 g.
    EXPECT_DOUBLE_EQ(logged(apple, 1, 3).GetDietComp().G, 45);

    TFoodItem rich = food(QStringLiteral("Rich"), 200);
    TWFoodItem grams = logged(rich, 0, 150); // no units: index 0 is grams
    EXPECT_DOUBLE_EQ(grams.GetDietComp().Calories, 300);
    EXPECT_DOUBLE_EQ(grams.GetDietComp().G, 150);
    EXPECT_EQ(grams.GetWeightString(), QStringLiteral("150 grams"));
    // The displayed text is used as written, followed by the unit name.
    EXPECT_EQ(logged(apple, 0, 2, QStringLiteral("1 1/2")).GetWeightString(),
              QStringLiteral("1 1/2 medium"));
}

TEST(FoodData, DamagedServingsStayFinite) {
    TFoodItem f = food(QStringLiteral("F"), 100);
    // A unit whose count is 0 checks that the division by count stays finite.
    f.Weights.emplace_back(QStringLiteral("zero"), 50, 0);
    const struct {
        int unit;
        double quantity;
        double grams;
    } cases[] = {{-1, 80, 80},         {7, 80, 80},
                 {0, 2, 100},          {1, -5, 0},
                 {1, std::nan(""), 0}, {1, std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases) {
        const TDietComp d = logged(f, c.unit, c.quantity, QStringLiteral("x")).GetDietComp();
        EXPECT_DOUBLE_EQ(d.G, c.grams) << c.unit << " " << c.quantity;
        EXPECT_TRUE(std::isfinite(d.Calories));
    }
}

TEST(FoodData, RecipeTotalsAndServings) {
    TFoodItem recipe(QStringLiteral("Stew"));
    recipe.Recepta = std::make_unique<TRecepta>();
    recipe.Recepta->NumServings = 4;
    // The whole recipe weighs 100 g for its 4 servings, so one serving is 25 g.
    recipe.Weights.emplace_back(QStringLiteral("serving(s)"), 100, 4);
    recipe.Recepta->Ingredients.push_back(
        std::make_unique<TWFoodItem>(logged(food(QStringLiteral("A"), 250), 0, 100)));
    recipe.Recepta->Ingredients.push_back(
        std::make_unique<TWFoodItem>(logged(food(QStringLiteral("B"), 150), 0, 100)));
    // Energy holds the recipe total only after this recalculation: 250 + 150 kcal at 100 g each
    // gives 400.
    recipe.DietCompRecalc();
    EXPECT_DOUBLE_EQ(recipe.Energy, 400);
    // One serving is 400 / 4 = 100 kcal and 100 / 4 = 25 g.
    const TDietComp one = logged(recipe, 0, 1).GetDietComp();
    EXPECT_DOUBLE_EQ(one.Calories, 100);
    EXPECT_DOUBLE_EQ(one.G, 25);

    // Copies are deep.
    TFoodItem copy(recipe);
    copy.Recepta->Ingredients[0]->Name = QStringLiteral("changed");
    EXPECT_EQ(recipe.Recepta->Ingredients[0]->Name, QStringLiteral("A"));
}

TEST(FoodData, DaySumsAndMenuCopies) {
    TDaysMeals day;
    day.ForDate = 45000;
    day.MID = 17;
    // The second argument is the meal's time of day as a fraction of a day, so 0.5 is noon.
    auto meal = std::make_unique<TMeal>(QStringLiteral("Lunch"), 0.5);
    meal->WFL.push_back(
        std::make_unique<TWFoodItem>(logged(food(QStringLiteral("X"), 100, 10), 0, 200)));
    meal->WFL.push_back(
        std::make_unique<TWFoodItem>(logged(food(QStringLiteral("Y"), 50, 2), 0, 100)));
    day.Meals.push_back(std::move(meal));
    day.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Empty"), 0.8));
    const TDietComp sum = day.GetDietComp();
    // X at 200 g gives 200 kcal and 20 g protein. Y at 100 g gives 50 kcal and 2 g. The empty meal
    // adds nothing, so the totals are 250 kcal, 22 g protein and 300 g.
    EXPECT_DOUBLE_EQ(sum.Calories, 250);
    EXPECT_DOUBLE_EQ(sum.P, 22);
    EXPECT_DOUBLE_EQ(sum.G, 300);
    EXPECT_DOUBLE_EQ(TDaysMeals().GetDietComp().Calories, 0);

    // A menu copy drops the date (0) and the id (-1). Its foods are new objects, not shared with
    // the day.
    auto menu = TDaysMeals::CopyAsMenu(day);
    EXPECT_EQ(menu->ForDate, 0);
    EXPECT_EQ(menu->MID, -1);
    EXPECT_EQ(menu->Meals[0]->WFL.size(), 2u);
    EXPECT_NE(menu->Meals[0]->WFL[0].get(), day.Meals[0]->WFL[0].get());
}

TEST(FoodData, MealDictionaryDefaultsFileAndSync) {
    TempDataFolder dir;
    LoadMealDictionary(dir.path());
    QStringList names;
    for (const auto& m : MealDictionary())
        names << m->MealName + QLatin1Char('@') + QString::number(qRound(m->TOD * 1440));
    EXPECT_EQ(names.join(','), QStringLiteral("Breakfast@450,Snack 1@600,Lunch@720,Snack 2@900,"
                                              "Supper@1080,Snack 3@1260"));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("MI.DAT")))); // loading writes nothing
    SaveMealDictionary(dir.path());
    auto doc = LoadXMLFile(dir.file(QStringLiteral("MI.DAT")), GetDataPassword());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Name, QStringLiteral("MealInformation"));
    EXPECT_EQ(doc->Children.size(), 6u);
    EXPECT_EQ(doc->Children[0]->GetAttrS(QStringLiteral("Name")), QStringLiteral("Breakfast"));

    // A day built for a date starts with one empty meal for each of the six dictionary meals.
    TDaysMeals day(45000);
    EXPECT_EQ(day.Meals.size(), 6u);
    day.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Brunch"), 0.4)); // empty, unknown
    auto late = std::make_unique<TMeal>(QStringLiteral("Midnight"), 0.99);
    late->WFL.push_back(std::make_unique<TWFoodItem>(logged(food(QStringLiteral("Z"), 1), 0, 1)));
    day.Meals.push_back(std::move(late));
    std::erase_if(day.Meals, [](const auto& m) { return m->MealName == QLatin1String("Lunch"); });
    // Sync restores the removed Lunch in dictionary order, drops the empty unknown Brunch, and
    // keeps the unknown Midnight, which has a food, at the end.
    SyncMealsWithDictionary(day, MealDictionary());
    QStringList order;
    for (const auto& m : day.Meals)
        order << m->MealName;
    EXPECT_EQ(order.join(','),
              QStringLiteral("Breakfast,Snack 1,Lunch,Snack 2,Supper,Snack 3,Midnight"));
    FreeMealDictionary();
    // Reloading after the free reads the MI.DAT saved above.
    LoadMealDictionary(dir.path());
    EXPECT_EQ(MealDictionary().size(), 6u);
    FreeMealDictionary();
}

TEST(FoodData, EveryCopyOfASearchHitHasTheFoodsUnitsAndRecipe) {
    TFoodItem soup = food(QStringLiteral("Lentil soup"), 120, 7);
    soup.Weights.emplace_back(QStringLiteral("bowl"), 250, 1);
    soup.Weights.emplace_back(QStringLiteral("cup"), 240, 1);
    soup.Recepta = std::make_unique<TRecepta>();
    soup.Recepta->NumServings = 4;
    soup.Recepta->Ingredients.push_back(
        std::make_unique<TWFoodItem>(logged(food(QStringLiteral("Lentils"), 116, 9), 0, 300)));
    // A search hit points at the stored food instead of copying it.
    const TSFoodItem hit(&soup);
    EXPECT_TRUE(hit.Weights.empty()); // the hit itself only shares them
    EXPECT_EQ(&StoredFood(hit), &soup);

    const struct {
        const char* kind;
        std::function<std::unique_ptr<TFoodItem>()> copy;
        bool recipe;
    } cases[] = {
        {"food", [&] { return std::make_unique<TFoodItem>(hit); }, true},
        {"assigned food",
         [&] {
             auto f = std::make_unique<TFoodItem>(QStringLiteral("old"));
             *f = hit;
             return f;
         },
         true},
        {"logged food or ingredient", [&] { return std::make_unique<TWFoodItem>(hit); }, true},
        {"another hit's copy", [&] { return std::make_unique<TWFoodItem>(TSFoodItem(hit)); }, true},
        {"frequent food", [&] { return std::make_unique<TFrequentFood>(hit); }, true},
        {"updated frequent food",
         [&] {
             auto q = std::make_unique<TFrequentFood>(food(QStringLiteral("x"), 1));
             q->CopyFoodFrom(hit);
             return q;
         },
         true},
        {"user food", [&] { return std::make_unique<TUserFood>(hit); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::unique_ptr<TFoodItem> f = c.copy();
        EXPECT_EQ(f->Name, soup.Name);
        EXPECT_EQ(f->Energy, 120);
        ASSERT_EQ(f->Weights.size(), 2u);
        EXPECT_EQ(f->Weights[0].Name, QStringLiteral("bowl"));
        EXPECT_EQ(f->Weights[1].Grams, 240);
        ASSERT_EQ(f->HasRecipe(), c.recipe);
        if (c.recipe) {
            EXPECT_NE(f->Recepta.get(), soup.Recepta.get()); // a copy of its own
            ASSERT_EQ(f->Recepta->Ingredients.size(), 1u);
            EXPECT_EQ(f->Recepta->NumServings, 4);
        }
    }
}
