/*
 * Tests the XML form of foods, recipes, weighed foods and days. They check which attributes get
 * written, what survives a save-to-text and re-parse round trip, and which malformed nodes are
 * refused with EInvalidXMLFile. The helpers turn literal text into an XMLNode and build a
 * four-serving soup whose only ingredient is three medium carrots.
 */
#include "nutrition/FoodXML.h"
#include "storage/Errors.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
std::unique_ptr<XMLNode> parse(const char* text) {
    return XMLNode::CreateFromBytes(QByteArray(text));
}

// WIndex 0 selects the carrot's "medium" unit of 61 g, so the ingredient weighs 3 × 61 = 183 g. At
// 41 per 100 g, the round-trip test expects the recipe's Energy to be 41 × 1.83 = 75.03.
TFoodItem recipe() {
    TFoodItem r(QStringLiteral("Soup"));
    r.Weights.emplace_back(QStringLiteral("serving(s)"), 100, 4);
    r.Recepta = std::make_unique<TRecepta>();
    r.Recepta->NumServings = 4;
    r.Recepta->ServingsStr = QStringLiteral("4");
    // Markup and an ampersand in the description must come back unchanged after the text is
    // written and parsed again.
    r.Recepta->Description = QStringLiteral("<b>Boil</b> & serve");
    TFoodItem carrot(QStringLiteral("Carrot"));
    carrot.Energy = 41;
    carrot.Weights.emplace_back(QStringLiteral("medium"), 61, 1);
    auto ing = std::make_unique<TWFoodItem>(carrot);
    ing->WIndex = 0;
    ing->WModifier = 3;
    ing->WModifierString = QStringLiteral("3");
    r.Recepta->Ingredients.push_back(std::move(ing));
    // Recalculates the recipe's own values from the ingredient list, so the written Energy already
    // carries the carrot total.
    r.DietCompRecalc();
    return r;
}
} // namespace

// Only energy and protein are set, yet F, C and A are still written, so those three always appear.
// FI and the six-value colon-joined O list appear only once set, and R appears only for recipes.
TEST(FoodXML, FoodFormWritesOnlyWhatItCarries) {
    TFoodItem f(QStringLiteral("Oats"));
    f.Energy = 389;
    f.Proteins = 16.9;
    auto x = FoodToXML(f);
    QStringList keys;
    for (const auto& a : x->Attrs)
        keys << a.Key;
    EXPECT_EQ(keys.join(','), QStringLiteral("Name,E,P,F,C,A"));
    f.Fiber = 10.6;
    f.EN[0] = 0.5;
    x = FoodToXML(f);
    EXPECT_EQ(x->GetAttrS(QStringLiteral("O")), QStringLiteral("0.5:0:0:0:0:0"));
    EXPECT_NE(x->FindAttr(QStringLiteral("FI")), nullptr);
    EXPECT_EQ(x->FindAttr(QStringLiteral("R")), nullptr);
}

TEST(FoodXML, RecipeRoundTripKeepsUnitsApartFromTheRecipe) {
    const TFoodItem r = recipe();
    auto x = FoodToXML(r);
    EXPECT_EQ(x->GetAttrS(QStringLiteral("R")), QStringLiteral("1"));
    // One child for the recipe's single unit, followed by the R recipe node; the recipe node must
    // come last.
    ASSERT_EQ(x->Children.size(), 2u);
    EXPECT_EQ(x->Children.back()->Name, QStringLiteral("R"));
    auto back = FoodFromXML(*XMLNode::CreateFromBytes(x->SaveToText()));
    ASSERT_EQ(back->Weights.size(), 1u);
    EXPECT_EQ(back->Weights[0].Name, QStringLiteral("serving(s)"));
    ASSERT_TRUE(back->Recepta);
    EXPECT_EQ(back->Recepta->Description, QStringLiteral("<b>Boil</b> & serve"));
    ASSERT_EQ(back->Recepta->Ingredients.size(), 1u);
    EXPECT_EQ(back->Recepta->Ingredients[0]->GetWeightString(), QStringLiteral("3 medium"));
    EXPECT_NEAR(back->Energy, 41 * 1.83, 1e-9);

    // A logged serving of the recipe, inside a day.
    TDaysMeals day;
    // The meal is logged at 45000.5, but after reading back only the time-of-day fraction 0.5 is
    // kept.
    day.ForDate = 45000;
    auto meal = std::make_unique<TMeal>(QStringLiteral("Lunch"), 45000.5);
    auto w = std::make_unique<TWFoodItem>(r);
    w->WIndex = 0;
    w->WModifier = 1;
    w->WModifierString = QStringLiteral("1");
    meal->WFL.push_back(std::move(w));
    day.Meals.push_back(std::move(meal));
    auto dayBack = DayFromXML(*XMLNode::CreateFromBytes(DayToXML(day)->SaveToText()));
    EXPECT_EQ(dayBack->ForDate, 45000);
    EXPECT_DOUBLE_EQ(dayBack->Meals[0]->TOD, 0.5);
    // One serving of a four-serving recipe is 75.03 / 4 = 18.7575.
    EXPECT_NEAR(dayBack->GetDietComp().Calories, 41 * 1.83 / 4, 1e-9);
}

// With no E attribute, energy is derived from the macronutrients: 10×4 + 5×9 + 20×4 = 165. A short
// O list "1:2" is padded with zeros to six values.
TEST(FoodXML, ReadingRules) {
    auto w =
        WFoodFromXML(*parse("<WFood Name=\"X\" WI=\"0\" WM=\"100\" WMStr=\"100\" P=\"10\" F=\"5\" "
                            "C=\"20\" A=\"0\" O=\"1:2\"></WFood>"));
    EXPECT_DOUBLE_EQ(w->Energy, 165);
    EXPECT_EQ(w->EN, (TNutrients{1, 2, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(w->GetDietComp().Calories, 165);

    // ForDate 0 together with a MenuName makes the day a menu rather than a dated log; the date is
    // written back in a fixed exponent format.
    auto menu = DayFromXML(*parse("<FoodLog ForDate=\"0\" MenuName=\"Light day\"></FoodLog>"));
    EXPECT_TRUE(menu->IsMenu());
    EXPECT_EQ(menu->MenuName, QStringLiteral("Light day"));
    EXPECT_EQ(DayToXML(*menu)->GetAttrS(QStringLiteral("ForDate")).trimmed(),
              QStringLiteral("0.00000000000000E+0000"));

    const char* unreadable[] = {
        "<Food P=\"1\" F=\"1\" C=\"1\" A=\"0\"></Food>",                    // no name
        "<WFood Name=\"X\" P=\"1\" F=\"1\" C=\"1\" A=\"0\"></WFood>",       // no serving
        "<Food Name=\"X\" P=\"1\" F=\"1\" C=\"1\" A=\"0\" R=\"1\"></Food>", // recipe without R
        "<Food Name=\"X\" P=\"1\" F=\"1\" C=\"1\" A=\"0\"><w mod=\"1\"></w></Food>",
        "<MealInfo TOD=\"0.5\"></MealInfo>",
    };
    for (const char* text : unreadable) {
        auto n = parse(text);
        // Each node is routed to the reader that matches its element name, and every one of these
        // nodes must throw.
        EXPECT_THROW(
            {
                if (n->Name == QLatin1String("MealInfo"))
                    MealFromXML(*n);
                else if (n->Name == QLatin1String("WFood"))
                    WFoodFromXML(*n);
                else
                    FoodFromXML(*n);
            },
            EInvalidXMLFile)
            << text;
    }
}
