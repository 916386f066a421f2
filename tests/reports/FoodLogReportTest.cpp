/*
 * Checks the HTML food-log report line by line for a day log and for a named menu. food() makes a
 * logged food whose nutrients are given per 100 g, with its amount in plain grams or as one unit
 * of a named weight. The report scales each food by the amount eaten. The first test compares
 * every row of the notes and meals tables, then finds each extra nutrient row at a fixed stride
 * after them.
 */
#include "reports/FoodLogReport.h"
#include "TestAccount.h"
#include "base/Configurator.h"
#include "nutrition/FoodData.h"

#include <gtest/gtest.h>

namespace {

// With no unit, WModifier holds the grams directly, e.g. 150; with a unit, the food gets one
// weight of that many grams and eats one of it. Every food shares the same nutrients, so only
// energy and amount differ.
std::unique_ptr<TWFoodItem> food(const QString& name, double kcal, double grams,
                                 const QString& unit = QString()) {
    auto w = std::make_unique<TWFoodItem>();
    w->Name = name;
    w->Energy = kcal;
    w->Proteins = 10;
    w->Fats = 5;
    w->Carbs = 20;
    w->Fiber = 2;
    w->EN = {1, 2, 3, 4, 5, 6}; // sugars, calcium, potassium, sodium, saturated fats, cholesterol
    if (!unit.isEmpty()) {
        w->Weights.emplace_back(unit, grams, 1);
        w->WIndex = 0;
        w->WModifier = 1;
        w->WModifierString = QStringLiteral("1");
    } else {
        w->WIndex = 0;
        w->WModifier = grams;
        w->WModifierString = QString::number(grams);
    }
    return w;
}

} // namespace

using FoodLogReportTest = LoggedInTest;

TEST_F(FoodLogReportTest, ATwoMealDayWithMarkupInItsNames) {
    Configurator().SetEnergySystem(eKJ); // the printout stays in kilocalories
    TDaysMeals day;
    day.ForDate = DateToDays(QDate(2025, 6, 14));
    // The apostrophe, angle brackets and ampersand must all come out as entities.
    day.MenuNotes = QStringLiteral("Tom's <notes> & more");
    // Meal times are fractions of a day: 0.3125 × 24 = 7.5 h gives 07:30, and 0.75 gives 18:00.
    day.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Breakfast"), 0.3125));
    // A meal with no foods gets no rows in the table below.
    day.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Empty"), 0.4));
    day.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Dinner <&'>"), 0.75));
    // 200 kcal per 100 g eaten as 150 g: × 1.5 gives 300 kcal, 15 protein, 7.5 fat, 30 carbs and 3
    // fiber.
    day.Meals[0]->WFL.push_back(food(QStringLiteral("Oats & milk"), 200, 150));
    // One 90 g slice: × 0.9 gives 270 kcal, 9, 4.5, 18 and 1.8.
    day.Meals[2]->WFL.push_back(food(QStringLiteral("Pie <large>"), 300, 90, "slice"));
    const TMyReport r = FoodLogReport(day);
    // The first three lines are the page head and are skipped.
    const QStringList body = r.ReportHTML.mid(3);
    // Each meal's subheader sums its foods, and Totals add both meals: 300 + 270 = 570 kcal and 15
    // + 9 = 24 g protein.
    const QStringList expected = {
        "<h2>Food Log for 14 June 2025</h2>",
        "<table width=\"100%\" class=\"report_table\" cellspacing=\"0\">",
        "  <tr class=\"table_header\">",
        "      <td class=\"trl\">Log Notes</td>",
        "  </tr>",
        "  <tr>",
        "      <td class=\"trl\">Tom&apos;s &lt;notes&gt; &amp; more</td>",
        "  </tr>",
        "</table>",
        "<table width=\"100%\" class=\"report_table\" cellspacing=\"0\">",
        "  <tr class=\"table_header\">",
        "      <td class=\"trl\">Meal/Foods</td>",
        "      <td class=\"trc\">Quantity</td>",
        "      <td class=\"trc\">Calories</td>",
        "      <td class=\"trc\">Protein(g)</td>",
        "      <td class=\"trc\">Fat(g)</td>",
        "      <td class=\"trc\">Carbs(g)</td>",
        "      <td class=\"trc\">Fiber(g)</td>",
        "  </tr>",
        "  <tr class=\"table_subheader\">",
        "      <td class=\"trl\">07:30 Breakfast</td>",
        "      <td>&nbsp;</td>",
        "      <td>300</td>",
        "      <td>15</td>",
        "      <td>7.5</td>",
        "      <td>30</td>",
        "      <td>3</td>",
        "  </tr>",
        "  <tr>",
        "      <td class=\"trl\">Oats &amp; milk</td>",
        "      <td>150 grams</td>",
        "      <td>300</td>",
        "      <td>15</td>",
        "      <td>7.5</td>",
        "      <td>30</td>",
        "      <td>3</td>",
        "  </tr>",
        "  <tr class=\"table_subheader\">",
        "      <td class=\"trl\">18:00 Dinner &lt;&amp;&apos;&gt;</td>",
        "      <td>&nbsp;</td>",
        "      <td>270</td>",
        "      <td>9</td>",
        "      <td>4.5</td>",
        "      <td>18</td>",
        "      <td>1.8</td>",
        "  </tr>",
        "  <tr>",
        "      <td class=\"trl\">Pie &lt;large&gt;</td>",
        "      <td>1 slice</td>",
        "      <td>270</td>",
        "      <td>9</td>",
        "      <td>4.5</td>",
        "      <td>18</td>",
        "      <td>1.8</td>",
        "  </tr>",
        "  <tr class=\"table_total\">",
        "      <td class=\"trr\">Totals</td>",
        "      <td>&nbsp;</td>",
        "      <td>570</td>",
        "      <td>24</td>",
        "      <td>12</td>",
        "      <td>48</td>",
        "      <td>4.8</td>",
        "  </tr>",
    };
    ASSERT_GE(body.size(), expected.size());
    EXPECT_EQ(body.mid(0, expected.size()).join("\n").toStdString(), expected.join("\n").toStdString());
    // The additional nutrients by their own index: 240 g of food with 1..6 per 100 g.
    const QStringList nutrients = body.mid(expected.size());
    // 240 g is 150 + 90, so each value is 2.4 × its per-100 g amount, rounded to a whole number: 5
    // → 12, 6 → 14.4 → 14, 1 → 2.4 → 2, 4 → 9.6 → 10, 3 → 7.2 → 7, 2 → 4.8 → 5.
    const QStringList expectedNutrients = {"Saturated Fats", "12 g", "Cholesterol", "14 mg",
                                           "Total Sugars",   "2 g",  "Sodium",      "10 mg",
                                           "Potassium",      "7 mg", "Calcium",     "5 mg"};
    for (int i = 0; i < 6; ++i) {
        const int at = i * 9; // row, name, value, five empty cells, end
        ASSERT_GT(nutrients.size(), at + 2);
        EXPECT_EQ(nutrients[at + 1], "      <td>" + expectedNutrients[2 * i] + "</td>");
        EXPECT_EQ(nutrients[at + 2], "      <td>" + expectedNutrients[2 * i + 1] + "</td>");
    }
    // The report's last entry closes the body and the html, with CRLF between them.
    EXPECT_EQ(r.ReportHTML.back(), "</body>\r\n</html>");
}

TEST_F(FoodLogReportTest, AMenuIsHeadedByItsName) {
    // A named menu with no notes and no meals.
    TDaysMeals menu;
    menu.MenuName = QStringLiteral("Rest day");
    const TMyReport r = FoodLogReport(menu);
    // Index 3 is the first line after the page head, the same slot that holds a log's date
    // heading.
    EXPECT_EQ(r.ReportHTML[3], "<h2>Menu Rest day</h2>");
    EXPECT_FALSE(r.ReportHTML.join("\n").contains("Menu Notes")); // no notes, no notes table
}
