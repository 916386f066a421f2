/*
 * Checks the helpers behind the menu dialogs: the refusal of blank meal and menu names, the energy
 * slices of the composition pie, the heading and row strings of the composition table in kcal or
 * kJ, the option texts for a food log versus a saved menu, and the saved-menu list and quick log
 * days. The comp helper builds compositions whose calories follow fixed factors, so every expected
 * figure can be worked out by hand. Tests that set the configurator or read saved menus run under
 * the LoggedInTest fixture.
 */
#include "nutrition/MenuDialogs.h"
#include "TestAccount.h"
#include "base/Configurator.h"
#include "nutrition/Menus.h"

#include <cmath>
#include <limits>

namespace {
// Calories are derived as 4 per gram of protein, 9 of fat, 4 of carbs and 7 of alcohol, e.g.
// comp(10, 0, 20, 1) gives 40 + 0 + 80 + 7 = 127.
TDietComp comp(double p, double f, double c, double a) {
    TDietComp d;
    d.P = p;
    d.F = f;
    d.C = c;
    d.A = a;
    d.Calories = p * 4 + f * 9 + c * 4 + a * 7;
    return d;
}
} // namespace

// Both checks trim first, so blank or tab-only names are refused with their message, while " Snack
// " is accepted; an accepted name yields an empty string, not a message.
TEST(MenuDialogsTest, NamesAreCheckedAfterTrimming) {
    const struct {
        const char* name;
        bool refused;
    } cases[] = {
        {"", true}, {"   ", true}, {"\t", true}, {" Snack ", false}, {"A new meal", false}};
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(CheckNewMealName(name),
                  c.refused ? QStringLiteral("Please, specify a meal name") : QString())
            << c.name;
        EXPECT_EQ(CheckMenuName(name),
                  c.refused ? QStringLiteral("Please, enter a menu name!") : QString())
            << c.name;
    }
}

TEST(MenuDialogsTest, EnergySlicesKeepOnlyNutrientsAboveZeroInTheirColours) {
    // With fat at 0 only three slices remain, in the order protein, carbs, alcohol; protein energy
    // is 10 x 4 = 40 and alcohol 1 x 7 = 7.
    const auto slices = EnergySlices(comp(10, 0, 20, 1));
    ASSERT_EQ(slices.size(), 3u);
    EXPECT_EQ(slices[0].Label, QStringLiteral("Protein"));
    EXPECT_DOUBLE_EQ(slices[0].Energy, 40);
    EXPECT_EQ(slices[0].Color, QStringLiteral("#C0DCC0"));
    EXPECT_EQ(slices[1].Label, QStringLiteral("Carbs"));
    EXPECT_EQ(slices[1].Color, QStringLiteral("#FF0000"));
    EXPECT_EQ(slices[2].Label, QStringLiteral("Alcohol"));
    EXPECT_DOUBLE_EQ(slices[2].Energy, 7);
    // A NaN protein and a negative fat give no slice at all, so neither can reach the chart.
    TDietComp bad;
    bad.P = std::numeric_limits<double>::quiet_NaN();
    bad.F = -3;
    EXPECT_TRUE(EnergySlices(bad).empty());
}

class MenuDialogsAccountTest : public LoggedInTest {};

TEST_F(MenuDialogsAccountTest, CompositionRowInCaloriesAndKilojoules) {
    // The measurement system is set explicitly so the headings below are checked against a known
    // setting.
    Configurator().SetMetricSystem(msMetric);
    const TDietComp c = comp(25, 10, 50, 0); // 100 + 90 + 200 = 390 kcal
    EXPECT_EQ(CompositionHeadings(false),
              QStringList({"Protein (g)", "Fats (g)", "Carbs (g)", "Calories (kcal)",
                           "Protein (%cal)", "Fats (%cal)", "Carbs (%cal)"}));
    // The first three gram headings do not depend on the energy unit, so only the entries from
    // index 3 on are compared.
    EXPECT_EQ(CompositionHeadings(true).mid(3),
              QStringList({"Energy (kj)", "Protein (%kj)", "Fats (%kj)", "Carbs (%kj)"}));
    // The shares are rounded percentages of 390 kcal: 100/390 = 25.6 gives 26%, 90/390 = 23.1
    // gives 23% and 200/390 = 51.3 gives 51%.
    EXPECT_EQ(CompositionRow(c, false),
              QStringList({"25", "10", "50", "390", "26%", "23%", "51%"}));
    // In kJ the energy cell is 390 x 4.184 = 1631.76, shown rounded as 1632.
    EXPECT_EQ(CompositionRow(c, true)[3], QStringLiteral("1632"));
    // Nothing eaten: every share is 0%, no division by zero.
    EXPECT_EQ(CompositionRow(TDietComp{}, false),
              QStringList({"0", "0", "0", "0", "0%", "0%", "0%"}));
}

TEST_F(MenuDialogsAccountTest, OptionsTextsOfALogAndOfAMenu) {
    // A log is built from its day number, so its name is made from the date and cannot be edited.
    TDaysMeals log(DateToDays(QDate(2025, 6, 15)));
    log.MenuNotes = QStringLiteral("busy day");
    const TMenuOptionsTexts l = MenuOptionsTexts(log);
    EXPECT_EQ(l.Title, QStringLiteral("Food Log Notes and Dietary Composition"));
    EXPECT_EQ(l.NameLabel, QStringLiteral("Log Date"));
    EXPECT_EQ(l.NotesLabel, QStringLiteral("Log Notes"));
    EXPECT_EQ(l.CompositionLabel, QStringLiteral("Log Composition"));
    EXPECT_EQ(l.Name, QStringLiteral("Food Log 15 June 2025"));
    EXPECT_FALSE(l.NameEditable);
    // A log's notes also store its "Food Log " name.
    ApplyMenuOptions(log, l.Name, QStringLiteral("rest day"));
    EXPECT_EQ(log.MenuName, QStringLiteral("Food Log 15 June 2025"));
    EXPECT_EQ(log.MenuNotes, QStringLiteral("rest day"));

    // Built with 0.0, the object is treated as a menu: menu labels, and a name the user may edit.
    TDaysMeals menu(0.0);
    menu.MenuName = QStringLiteral("New Menu");
    const TMenuOptionsTexts m = MenuOptionsTexts(menu);
    EXPECT_EQ(m.Title, QStringLiteral("Menu Options and its current Dietary Composition"));
    EXPECT_EQ(m.NameLabel, QStringLiteral("Menu Name"));
    EXPECT_EQ(m.Name, QStringLiteral("New Menu"));
    EXPECT_TRUE(m.NameEditable);
}

// With no saved menus both lists are empty; QuickLogDays(1000) returns four entries, days 998 to
// 1001, from the day before yesterday to tomorrow.
TEST_F(MenuDialogsAccountTest, SavedMenuListAndQuickDays) {
    EXPECT_TRUE(SavedMenuNames().isEmpty());
    EXPECT_TRUE(SavedMenuNotes(0).isEmpty());
    const auto days = QuickLogDays(1000);
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(days[0].Caption, QStringLiteral("The day before yesterday"));
    EXPECT_EQ(days[0].Day, 998);
    EXPECT_EQ(days[1].Day, 999);
    EXPECT_EQ(days[2].Caption, QStringLiteral("Today"));
    EXPECT_EQ(days[3].Caption, QStringLiteral("Tomorrow"));
    EXPECT_EQ(days[3].Day, 1001);
}
