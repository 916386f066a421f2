/*
 * Tests weight-goal planning. ChangePlan and MaintainPlan turn a basis (name, today, weight W, k
 * kcal per kg, break-even intake B) and display units into a plan with a day count N, a daily
 * balance d, a description and a chart arrow. Further tests cover which goal a target weight
 * implies, how goal days are counted, the values the goal screen opens with, and how goals are
 * stored in an account. Expected descriptions come from filling placeholders in the text templates
 * below.
 */
#include "energy/WeightGoalPlan.h"
#include "TestAccount.h"
#include "TestSupport.h"
#include "energy/CalorieStat.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"

#include <gtest/gtest.h>

namespace {
// Day count of a calendar date, in the same units as TGoalBasis::Today and the goal target days.
double day(int y, int m, int d) {
    return DateToDays(QDate(y, m, d));
}

// Fills {name} placeholders.
QString fill(QString text, const std::vector<std::pair<const char*, QString>>& values) {
    // Replaces every occurrence of each {key}; no value contains a brace, so the order of
    // replacements does not matter.
    for (const auto& [key, value] : values)
        text.replace(QLatin1Char('{') + QLatin1String(key) + QLatin1Char('}'), value);
    return text;
}

// Template with {name} placeholders for the change-goal description; E1 and E2 carry their own
// surrounding spaces, so both supply the spaces around the energy unit words.
const char* const kChangeText =
    "Ada,\r\nto reach your goal weight of {target} {u} on {date} you need to {V1} {amount} {u}"
    "({weekly} {u} per week). You need to aim for an average {V5} daily{E1}balance of {d}{E2}"
    "(eat {d}{E2}{V3} than you burn each day). At your current physical profile you need to start "
    "eating {eat}{E2}a day. As you {V1} weight your {E1} expenditure goes {V4} and Halvora will "
    "make daily adjustments to your {E1} budget (this means you will need to eat {V3} and {V3}{E2}"
    " as you {V1} weight to keep the same rate of weight {V2}). If you under or overeat, or engage "
    "in more physical activities Halvora will adjust your target{E1}balance and{E1}budget daily."
    "\r\nPlease, examine the \"Nutrition Plan\" panel on the Main screen and Nutrition screen "
    "every "
    "day to see how your{E1}budget changes over time. Halvora will predict your bodyweight changes "
    "every day(thus making the necessary changes to your budget daily) and ask you periodically to "
    "report your bodyweight to further make corrections and safeguard the achievement of your "
    "goals.";

// Template for the maintenance description, using the same E1 and E2 spacing convention.
const char* const kMaintainText =
    "Ada,\r\nto maintain your current weight of {w} {u}, your goal is an average daily{E1}balance "
    "of 0{E2}(eat as much as you burn). At your current physical profile you need to eat {eat}{E2}"
    "a day. If you under or overeat, or engage in more physical activities Halvora will correct "
    "your target{E1}balance and{E1}budget daily.\r\nPlease, examine the \"Nutrition Plan\" panel "
    "of the Main screen and Nutrition screen every day to see how your{E1}budget changes over "
    "time.";

class WeightGoalPlanTest : public ::testing::Test {
protected:
    void SetUp() override { StartConfigurator(); }
    void TearDown() override { StopConfigurator(); }
    // 80.2 kg today, 7000 kcal per kg, 2400 kcal to stay even.
    static TGoalBasis basis() {
        TGoalBasis b;
        b.UserName = QStringLiteral("Ada");
        b.Today = day(2025, 6, 15);
        b.W = 80.2;
        b.k = 7000;
        b.B = 2400;
        return b;
    }
};
} // namespace

TEST_F(WeightGoalPlanTest, ChangeDescriptionInEveryUnitCombination) {
    // Losing 5.2 kg by 22 September: N = 100, d = -5.2 / 100 x 7000 = -364 kcal a day, 0.364 kg
    // a week, and an intake of 2400 - 364 = 2036 kcal.
    const struct {
        TMetricSystem metric;
        TEnergySystem energy;
        const char *target, *amount, *weekly, *d, *eat, *u, *E1, *E2;
    } cases[] = {
        {msMetric, eCalories, "75", "5.2", "0.36", "364", "2036", "kg", " calorie ", " calories "},
        {msMetric, eKJ, "75", "5.2", "0.36", "1523", "8519", "kg", " kilojoule ", " kilojoules "},
        {msUS_Imperial, eCalories, "165", "11.44", "0.8", "364", "2036", "lbs", " calorie ",
         " calories "},
        {msUS_Imperial, eKJ, "165", "11.44", "0.8", "1523", "8519", "lbs", " kilojoule ",
         " kilojoules "},
    };
    for (const auto& c : cases) {
        const TGoalUnits units = TGoalUnits::Of(c.metric, c.energy);
        const TGoalPlan plan =
            ChangePlan(TWeightGoalStat::kLose, basis(), 75, day(2025, 9, 22), units);
        // 15 June to 22 September is 99 days apart, and N counts both ends, giving 100.
        EXPECT_EQ(plan.N, 100);
        EXPECT_NEAR(plan.d, -364, 1e-9);
        const QString expected =
            fill(QString::fromLatin1(kChangeText), {{"target", QLatin1String(c.target)},
                                                    {"amount", QLatin1String(c.amount)},
                                                    {"weekly", QLatin1String(c.weekly)},
                                                    {"d", QLatin1String(c.d)},
                                                    {"eat", QLatin1String(c.eat)},
                                                    {"date", QStringLiteral("22 Sep 2025")},
                                                    {"V1", QStringLiteral("lose")},
                                                    {"V2", QStringLiteral("loss")},
                                                    {"V3", QStringLiteral("fewer")},
                                                    {"V4", QStringLiteral("down")},
                                                    {"V5", QStringLiteral("negative")},
                                                    {"u", QLatin1String(c.u)},
                                                    {"E1", QLatin1String(c.E1)},
                                                    {"E2", QLatin1String(c.E2)}});
        EXPECT_EQ(plan.Description, expected) << c.u << c.E1;
        // The arrow runs from today's weight to the target on the target day, both scaled by
        // units.u.
        EXPECT_EQ(plan.Arrow.Title, QStringLiteral("Average loss ") + QLatin1String(c.weekly) +
                                        QLatin1Char(' ') + QLatin1String(c.u) +
                                        QStringLiteral(" per week."));
        EXPECT_EQ(plan.Arrow.StartDay, day(2025, 6, 15));
        EXPECT_DOUBLE_EQ(plan.Arrow.StartWeight, 80.2 * units.u);
        EXPECT_EQ(plan.Arrow.EndDay, day(2025, 9, 22));
        EXPECT_DOUBLE_EQ(plan.Arrow.EndWeight, 75 * units.u);
    }
}

TEST_F(WeightGoalPlanTest, GainDescriptionUsesTheGainWords) {
    // Gaining 1.8 kg by tomorrow: N = 2, d = 6300 kcal a day.
    const TGoalPlan plan = ChangePlan(TWeightGoalStat::kGain, basis(), 82, day(2025, 6, 16),
                                      TGoalUnits::Of(msMetric, eCalories));
    EXPECT_EQ(plan.N, 2);
    EXPECT_NEAR(plan.d, 6300, 1e-9);
    const QString expected =
        fill(QString::fromLatin1(kChangeText), {{"target", QStringLiteral("82")},
                                                {"amount", QStringLiteral("1.8")},
                                                {"weekly", QStringLiteral("6.3")},
                                                {"d", QStringLiteral("6300")},
                                                {"eat", QStringLiteral("8700")},
                                                {"date", QStringLiteral("16 Jun 2025")},
                                                {"V1", QStringLiteral("gain")},
                                                {"V2", QStringLiteral("gain")},
                                                {"V3", QStringLiteral("more")},
                                                {"V4", QStringLiteral("up")},
                                                {"V5", QStringLiteral("positive")},
                                                {"u", QStringLiteral("kg")},
                                                {"E1", QStringLiteral(" calorie ")},
                                                {"E2", QStringLiteral(" calories ")}});
    EXPECT_EQ(plan.Description, expected);
    EXPECT_EQ(plan.Arrow.Title, QStringLiteral("Average gain 6.3 kg per week."));
}

// The maintenance intake is B itself, so 2400 kcal (10042 kJ), and the arrow is flat at today's
// weight, ending 30 days later on 15 July.
TEST_F(WeightGoalPlanTest, MaintainDescriptionInEveryUnitCombination) {
    const struct {
        TMetricSystem metric;
        TEnergySystem energy;
        const char *w, *eat, *u, *E1, *E2;
    } cases[] = {
        {msMetric, eCalories, "80.2", "2400", "kg", " calorie ", " calories "},
        {msMetric, eKJ, "80.2", "10042", "kg", " kilojoule ", " kilojoules "},
        {msUS_Imperial, eCalories, "176.44", "2400", "lbs", " calorie ", " calories "},
        {msUS_Imperial, eKJ, "176.44", "10042", "lbs", " kilojoule ", " kilojoules "},
    };
    for (const auto& c : cases) {
        const TGoalUnits units = TGoalUnits::Of(c.metric, c.energy);
        const TGoalPlan plan = MaintainPlan(basis(), units);
        EXPECT_EQ(plan.Description,
                  fill(QString::fromLatin1(kMaintainText), {{"w", QLatin1String(c.w)},
                                                            {"eat", QLatin1String(c.eat)},
                                                            {"u", QLatin1String(c.u)},
                                                            {"E1", QLatin1String(c.E1)},
                                                            {"E2", QLatin1String(c.E2)}}));
        EXPECT_EQ(plan.Arrow.Title, QStringLiteral("Bodyweight"));
        EXPECT_EQ(plan.Arrow.EndDay, day(2025, 7, 15));
        EXPECT_DOUBLE_EQ(plan.Arrow.EndWeight, 80.2 * units.u);
    }
}

// A target above the current weight means gain; below it, or equal, means lose.
TEST_F(WeightGoalPlanTest, TheTargetWeightChoosesTheGoal) {
    EXPECT_EQ(GoalForTarget(80.5, 80), TWeightGoalStat::kGain);
    EXPECT_EQ(GoalForTarget(79.5, 80), TWeightGoalStat::kLose);
    // The same weight counts as a loss of nothing.
    EXPECT_EQ(GoalForTarget(80, 80), TWeightGoalStat::kLose);
    TGoalBasis b = basis();
    b.W = 75;
    const TGoalPlan plan =
        ChangePlan(GoalForTarget(75, 75), b, 75, day(2025, 7, 1), TGoalUnits::Of(msMetric, eKJ));
    // Losing 0 kg gives a daily balance of exactly 0.
    EXPECT_EQ(plan.d, 0);
    EXPECT_TRUE(plan.Description.contains(QStringLiteral("balance of 0 kilojoules (eat 0 kilo")));
    // A fractional target day counts as its whole day, so 16 June + 0.9 still gives the same count
    // as 16 June: 2.
    EXPECT_EQ(GoalDays(day(2025, 6, 16) + 0.9, day(2025, 6, 15)), 2);
    // A target day must be at least the next whole day; 0.99 of a day ahead is refused.
    EXPECT_FALSE(TargetDayAcceptable(day(2025, 6, 15) + 0.99, day(2025, 6, 15)));
    EXPECT_TRUE(TargetDayAcceptable(day(2025, 6, 16), day(2025, 6, 15)));
}

// Without a goal, or with one that has expired, the screen opens on maintenance, target today +
// 100 and a flat arrow at 80 x 2.2 = 176 lbs. A goal whose target is today reopens as calculated,
// with the next day offered. A goal value this program does not write is not calculated.
TEST_F(WeightGoalPlanTest, TheScreenOpensOnTheActiveGoal) {
    FixedClock clock{2025, 6, 15};
    const double today = day(2025, 6, 15);
    const TGoalUnits lbs = TGoalUnits::Of(msUS_Imperial, eCalories);

    TGoalScreenStart s = GoalScreenStart(nullptr, 80, today, lbs);
    EXPECT_EQ(s.Goal, TWeightGoalStat::kMaintain);
    EXPECT_FALSE(s.Calculate);
    EXPECT_EQ(s.TargetDay, today + 100);
    EXPECT_EQ(s.Arrow.EndDay, day(2025, 7, 15));
    EXPECT_DOUBLE_EQ(s.Arrow.EndWeight, 176);

    TWeightGoalStat goal;
    goal.WeightGoal = TWeightGoalStat::kLose;
    goal.TargetWeight = 75;
    goal.TargetDate = today - 1; // over
    EXPECT_EQ(GoalScreenStart(&goal, 80, today, lbs).Goal, TWeightGoalStat::kMaintain);

    goal.TargetDate = today; // last day: the field offers the next one
    s = GoalScreenStart(&goal, 80, today, lbs);
    EXPECT_EQ(s.Goal, TWeightGoalStat::kLose);
    EXPECT_TRUE(s.Calculate);
    EXPECT_EQ(s.TargetDay, today + 1);
    EXPECT_EQ(s.TargetWeight, 75);
    EXPECT_DOUBLE_EQ(s.Arrow.EndWeight, 165);

    goal.WeightGoal = TWeightGoalStat::kMaintain;
    goal.TargetDate = 0;
    s = GoalScreenStart(&goal, 80, today, lbs);
    EXPECT_EQ(s.Goal, TWeightGoalStat::kMaintain);
    EXPECT_TRUE(s.Calculate);
    EXPECT_EQ(s.TargetDay, today + 100);

    goal.WeightGoal = 7; // not a goal this program writes
    EXPECT_FALSE(GoalScreenStart(&goal, 80, today, lbs).Calculate);
}

// ---- with an account ----

namespace {
using WeightGoalStoreTest = LoggedInTest;
} // namespace

// The basis comes from the stored profile (age 35, female, 165 cm) and today's 60 kg, and the
// break-even intake is expenditure / 0.9, the same 0.9 factor the food-log balance uses.
TEST_F(WeightGoalStoreTest, TheBasisComesFromTodaysRecordAndTheProfile) {
    const TGoalBasis b = GoalBasisToday(GetTodayWeight());
    EXPECT_EQ(b.UserName, QStringLiteral("Ada"));
    EXPECT_DOUBLE_EQ(b.W, 60);
    EXPECT_EQ(b.k, EstimateCalsPerKg(35, sexFemale, -1, 165, 60));
    // RMR 9.99 x 60 + 6.25 x 165 - 4.92 x 35 - 161 = 1297.45 at the light-activity coefficient.
    EXPECT_NEAR(b.B, double(1.404f) * 1297.45 / 0.9, 1e-6);
}

// A second adoption on the same day replaces that day's record instead of adding one. Maintenance
// stores the current weight as the target and 0 as the date. FreeDBD forces GetCurrentWeightGoal
// to read back what was committed, and a target of today + 60.5 is stored as the whole day today +
// 60.
TEST_F(WeightGoalStoreTest, AdoptingTwiceOnOneDayOverwritesThatDaysGoal) {
    const double today = Clock::Today();
    AdoptWeightGoal(TWeightGoalStat::kLose, 60, 55, today + 60.5);
    AdoptWeightGoal(TWeightGoalStat::kMaintain, 60, 55, today + 60);
    ASSERT_EQ(Collection(114).size(), 1u);
    CommitAccountData();
    Collection(114).front()->FreeDBD();
    const TWeightGoalStat* g = GetCurrentWeightGoal();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->WeightGoal, TWeightGoalStat::kMaintain);
    EXPECT_EQ(g->TargetWeight, 60);
    EXPECT_EQ(g->TargetDate, 0);

    AdoptWeightGoal(TWeightGoalStat::kGain, 60, 65, today + 60.5);
    g = GetCurrentWeightGoal();
    EXPECT_EQ(g->TargetWeight, 65);
    EXPECT_EQ(g->TargetDate, today + 60);
}
