/*
 * Checks TServingEdit, which holds the state of choosing how much of a food to log or to use as an
 * ingredient, with ScriptedDialogs capturing each message it shows. A test builds a TWFoodItem and
 * wraps it in a TServingEdit in Log or Ingredient mode, optionally with a day's meals and a
 * default meal index. It then drives the edit through unit choice, typed or committed quantities,
 * nutrient targets and meal changes. The edit writes into the food item, the meal list and the
 * default index it was given, so assertions read those objects as well as the edit. The
 * configurator is started and stopped around each test.
 */
#include "nutrition/ServingEdit.h"
#include "ScriptedDialogs.h"
#include "base/Configurator.h"
#include "nutrition/FoodLogSession.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class ServingEditTest : public ::testing::Test {
protected:
    void SetUp() override { StartConfigurator(); }
    void TearDown() override { StopConfigurator(); }
    ScriptedDialogs dialogs;
};

// 20 g protein, 0 g fat, 5 g carbohydrate, 100 kcal per 100 g.
TWFoodItem food(std::vector<TWeightItem> units = {}) {
    TFoodItem f(QStringLiteral("Quark"));
    f.Energy = 100;
    f.Proteins = 20;
    f.Carbs = 5;
    f.Weights = std::move(units);
    TWFoodItem w(f);
    w.WIndex = 0;
    w.WModifier = w.Weights.empty() ? 100 : w.Weights[0].Quant;
    w.WModifierString = QString::number(w.WModifier);
    return w;
}

// A recipe form of the food: one 250 g serving and an empty Recepta, which is enough for the edit
// to treat it as a recipe.
TWFoodItem recipe() {
    TWFoodItem w = food({TWeightItem(QStringLiteral("serving"), 250, 1)});
    w.Recepta = std::make_unique<TRecepta>();
    return w;
}

// The second argument is the meal time, by which the edit keeps the meals in order, as the
// reordering test shows.
TDaysMeals twoMeals() {
    TDaysMeals d;
    d.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Breakfast"), 0.3));
    d.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Lunch"), 0.5));
    return d;
}

} // namespace

TEST_F(ServingEditTest, UnitChoiceDependsOnTheDialogAndTheFood) {
    const TWeightItem cup(QStringLiteral("cup"), 240, 1);
    const TWeightItem grams(QStringLiteral("grams"), 1, 1);
    // In Log mode, "grams" is appended after the food's own units unless a unit already has that
    // name, while Ingredient mode keeps both. Recipes offer only their own units.
    struct Case {
        TServingMode mode;
        std::vector<TWeightItem> units;
        bool isRecipe;
        QStringList expected;
    } cases[] = {
        {TServingMode::Log, {cup}, false, {"cup", "grams"}},
        {TServingMode::Log, {grams}, false, {"grams"}},
        {TServingMode::Ingredient, {grams}, false, {"grams", "grams"}},
        {TServingMode::Log, {}, false, {"grams"}},
        {TServingMode::Log, {cup}, true, {"cup"}},
        {TServingMode::Ingredient, {cup}, true, {"cup"}},
    };
    for (const Case& c : cases) {
        TWFoodItem w = c.isRecipe ? recipe() : food();
        w.Weights = c.units;
        TServingEdit e(w, c.mode);
        EXPECT_EQ(e.UnitChoices(), c.expected) << c.expected.join(',').toStdString();
    }
}

TEST_F(ServingEditTest, LoggingByTargetWeighsTheFoodThatGivesIt) {
    // Traced through the food's 20 g protein, 5 g carbohydrate and 100 kcal per 100 g: 30 g
    // protein needs 150 g, 250 kcal needs 250 g, and 2.5 g carbohydrate needs 50 g. With a "grams"
    // unit of 2 g, the 150 g becomes 75 of that unit. A fat target, zero, text, an overflowing
    // number or a 150 kg result is refused with a message and leaves the 100 g start.
    struct Case {
        std::vector<TWeightItem> units;
        TServingTarget field;
        const char* text;
        bool taken;
        const char* quantity; // after the target
        const char* unit;
        const char* message;
    } cases[] = {
        {{TWeightItem(QStringLiteral("cup"), 240, 1)},
         TServingTarget::Protein,
         "30",
         true,
         "150",
         "grams",
         ""},
        {{}, TServingTarget::Calories, "250", true, "250", "grams", ""},
        {{}, TServingTarget::Carbs, "2.5", true, "50", "grams", ""},
        // A unit named "grams" closes the choice: the serving is stated in it.
        {{TWeightItem(QStringLiteral("grams"), 2, 1)},
         TServingTarget::Protein,
         "30",
         true,
         "75",
         "grams",
         ""},
        {{}, TServingTarget::Fat, "10", false, "100", "grams", "Invalid fats number"},
        {{}, TServingTarget::Protein, "0", false, "100", "grams", "Invalid protein number"},
        {{}, TServingTarget::Protein, "abc", false, "100", "grams", "Invalid protein number"},
        {{}, TServingTarget::Calories, "1e400", false, "100", "grams", "Invalid calories number"},
        // 150 kg of food
        {{}, TServingTarget::Protein, "30000", false, "100", "grams", "Invalid protein number"},
    };
    for (const Case& c : cases) {
        // Messages are cleared for each case so dialogs.last() reads only this case's message,
        // which is empty when none was shown.
        dialogs.clear();
        TWFoodItem w = food(c.units);
        TServingEdit e(w, TServingMode::Log);
        EXPECT_EQ(e.LogByTarget(c.field, QString::fromLatin1(c.text)), c.taken) << c.text;
        EXPECT_EQ(w.WModifierString, QString::fromLatin1(c.quantity)) << c.text;
        EXPECT_EQ(e.UnitChoices()[e.SelectedUnit()], QString::fromLatin1(c.unit)) << c.text;
        EXPECT_EQ(dialogs.last(), QString::fromLatin1(c.message)) << c.text;
        // After an accepted protein target, the field shows the text as typed.
        if (c.taken && c.field == TServingTarget::Protein) {
            EXPECT_EQ(e.FigureText(TServingTarget::Protein), QString::fromLatin1(c.text));
        }
    }
}

TEST_F(ServingEditTest, QuantityTypedAndCommitted) {
    TWFoodItem w = food({TWeightItem(QStringLiteral("medium"), 120, 1)});
    TServingEdit e(w, TServingMode::Log);
    // Spaces are ignored and the mixed fraction is normalized to "1 1/2"; 1.5 of the 120 g unit
    // gives 180 g.
    EXPECT_TRUE(e.TypeQuantity(QStringLiteral(" 1  1 / 2 ")));
    EXPECT_DOUBLE_EQ(w.WModifier, 1.5);
    EXPECT_EQ(w.WModifierString, QStringLiteral("1 1/2"));
    EXPECT_EQ(e.GramsText(), QStringLiteral("180"));
    EXPECT_EQ(e.OkLabel(), QStringLiteral("Log 1 1/2 medium"));

    // TypeQuantity quietly rejects unfinished text and keeps the last good value; only
    // CommitQuantity reports a bad value.
    EXPECT_FALSE(e.TypeQuantity(QStringLiteral("1 1/")));
    EXPECT_DOUBLE_EQ(w.WModifier, 1.5); // ignored while typing
    EXPECT_TRUE(dialogs.shown.empty());

    for (const char* bad : {"0", "-1", "abc", "1/0", "1e400", "1000"}) { // 1000 x 120 g > 100 kg
        // Each rejected commit shows the same message and empties the grams text, and Accept then
        // logs nothing until a valid commit.
        dialogs.clear();
        EXPECT_FALSE(e.CommitQuantity(QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(dialogs.last(), QStringLiteral("Invalid serving size"));
        EXPECT_EQ(e.GramsText(), QString());
    }
    EXPECT_EQ(e.Accept(), nullptr); // an invalid quantity is not logged
    EXPECT_TRUE(e.CommitQuantity(QStringLiteral("2")));
    EXPECT_EQ(e.GramsText(), QStringLiteral("240"));
}

TEST_F(ServingEditTest, FieldsAndLabelFollowTheFood) {
    // The 40-letter unit name is cut to its first 33 letters plus "..." in the OK label.
    TWFoodItem w = food({TWeightItem(QString(40, QLatin1Char('x')), 10, 1)});
    TServingEdit e(w, TServingMode::Log);
    // food() never sets fat, and the fat field is off while protein and carbohydrate are on.
    EXPECT_TRUE(e.FieldEnabled(TServingTarget::Protein));
    EXPECT_FALSE(e.FieldEnabled(TServingTarget::Fat));
    EXPECT_TRUE(e.FieldEnabled(TServingTarget::Carbs));
    EXPECT_TRUE(e.GramsShown());
    EXPECT_EQ(e.OkLabel(), QStringLiteral("Log 1 ") + QString(33, QLatin1Char('x')) + "...");
    EXPECT_EQ(e.Title(), QStringLiteral("Log Quark"));

    TWFoodItem r = recipe();
    // For a recipe used as an ingredient, no grams are shown and no nutrient target is offered.
    // The label is a plain "OK", the title drops "Log", and Accept hands back the item it was
    // given.
    TServingEdit re(r, TServingMode::Ingredient);
    EXPECT_FALSE(re.GramsShown());
    for (auto f : {TServingTarget::Protein, TServingTarget::Fat, TServingTarget::Carbs,
                   TServingTarget::Calories})
        EXPECT_FALSE(re.FieldEnabled(f));
    EXPECT_EQ(re.OkLabel(), QStringLiteral("OK"));
    EXPECT_EQ(re.Title(), QStringLiteral("Quark"));
    EXPECT_EQ(re.Accept(), &r);
}

TEST_F(ServingEditTest, DamagedStoredValuesGiveFiniteFigures) {
    // NaN grams, NaN protein and infinite energy must all show as "0".
    TWFoodItem w = food({TWeightItem(QStringLiteral("cup"), std::nan(""), 0)});
    w.Proteins = std::nan("");
    w.Energy = std::numeric_limits<double>::infinity();
    w.WModifier = 1;
    TServingEdit e(w, TServingMode::Log);
    for (auto f : {TServingTarget::Protein, TServingTarget::Calories})
        EXPECT_EQ(e.FigureText(f), QStringLiteral("0"));
    EXPECT_EQ(e.GramsText(), QStringLiteral("0"));
    // The edit reads the item as it stands, so changing WIndex and WModifier after construction
    // changes what it reports. Index 1 is grams, after the cup, and 50 g at 5 g per 100 g gives
    // 2.5.
    w.WIndex = 7; // outside the units: grams
    w.WModifier = 50;
    EXPECT_EQ(e.SelectedUnit(), 1);
    EXPECT_EQ(e.FigureText(TServingTarget::Carbs), QStringLiteral("2.5"));
}

TEST_F(ServingEditTest, MealChangesStayInTheDocumentAndKeepTheChosenMeal) {
    TDaysMeals d = twoMeals();
    // A second "Lunch": the chosen meal is kept by identity, not by name.
    d.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Lunch"), 0.7));
    // Index 2 selects the second Lunch, at 0.7.
    int defaultMeal = 2;
    TWFoodItem w = food();
    TServingEdit e(w, TServingMode::Log, &d, &defaultMeal);
    EXPECT_EQ(e.SelectedMeal(), 2);
    TMeal* late = d.Meals[2].get();
    e.ChooseMeal(1);
    TMeal* early = d.Meals[1].get();
    // The earlier time sorts the chosen lunch to the front, and both the selection and the shared
    // default index follow it to 0.
    e.SetMealTime(0.2); // early lunch moves first
    EXPECT_EQ(d.Meals[0].get(), early);
    EXPECT_EQ(e.SelectedMeal(), 0);
    EXPECT_EQ(defaultMeal, 0);
    EXPECT_TRUE(e.MealsChanged());

    // Brunch at 0.4 sorts in between Breakfast and the late Lunch and becomes the selection, so
    // Accept logs into it and the late Lunch stays empty.
    e.AddMeal(QStringLiteral("Brunch"), 0.4);
    EXPECT_EQ(e.MealNames(), QStringList({"Lunch", "Breakfast", "Brunch", "Lunch"}));
    EXPECT_EQ(e.SelectedMeal(), 2);
    TWFoodItem* logged = e.Accept();
    ASSERT_NE(logged, nullptr);
    EXPECT_EQ(d.Meals[2]->WFL.back().get(), logged);
    EXPECT_TRUE(late->WFL.empty());
}

TEST_F(ServingEditTest, ADocumentWithoutMealsWaitsForOne) {
    TDaysMeals d;
    int defaultMeal = 3;
    TWFoodItem w = food();
    // Index 3 points past the empty list, so nothing is selected and Accept refuses with a
    // message. The meal added next takes index 0, which is also written back to defaultMeal.
    TServingEdit e(w, TServingMode::Log, &d, &defaultMeal);
    EXPECT_EQ(e.SelectedMeal(), -1);
    EXPECT_EQ(e.Accept(), nullptr);
    EXPECT_FALSE(dialogs.last().isEmpty());
    e.AddMeal(QStringLiteral("Snack"), 0.6);
    ASSERT_NE(e.Accept(), nullptr);
    EXPECT_EQ(d.Meals[0]->WFL.size(), 1u);
    EXPECT_EQ(defaultMeal, 0);
}

TEST_F(ServingEditTest, ALoggedFoodStartsWithItsFirstUnit) {
    // MakeLoggedFood starts at the first unit's own quantity, at 1 when that quantity is NaN, and
    // at 100 grams when the food has no units.
    struct Case {
        std::vector<TWeightItem> units;
        const char* text;
        const char* label;
    } cases[] = {
        {{TWeightItem(QStringLiteral("oz"), 28.35, 1)}, "1", "Log 1 oz"},
        {{TWeightItem(QStringLiteral("cup"), 120, 0.5)}, "0.5", "Log 0.5 cup"},
        {{TWeightItem(QStringLiteral("cup"), 120, std::nan(""))}, "1", "Log 1 cup"},
        {{}, "100", "Log 100 grams"},
    };
    for (const Case& c : cases) {
        TFoodItem f(QStringLiteral("Rice"));
        f.Weights = c.units;
        auto w = MakeLoggedFood(f);
        EXPECT_EQ(w->WModifierString, QString::fromLatin1(c.text));
        TServingEdit e(*w, TServingMode::Log);
        EXPECT_EQ(e.OkLabel(), QString::fromLatin1(c.label));
    }
}
