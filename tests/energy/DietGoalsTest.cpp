/*
 * Tests that diet goal rows typed on the screen are checked and turned into stored constraints,
 * that stored goals are shown back in the screen's units, and that adopting goals replaces the
 * day's stored record. Each DietGoalsTest starts the configurator in SetUp and stops it in
 * TearDown, so unit settings never carry over between tests. The helpers row() and input() build
 * screen input in protein, fats, carbs order with the allowance as text. DietGoalsStoreTest works
 * on a fresh account in a temporary data folder under a fixed clock.
 */
#include "energy/DietGoals.h"
#include "TestSupport.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"

#include <gtest/gtest.h>

namespace {
class DietGoalsTest : public ::testing::Test {
protected:
    void SetUp() override { StartConfigurator(); }
    void TearDown() override { StopConfigurator(); }
};

// Builds a switched-on row, so every row made here is read by validation; the qualifier defaults
// to at least.
TDietGoalRow row(const char* quantity, qint32 measurement,
                 qint32 qualifier = TDietConstraint::kAtLeast) {
    TDietGoalRow r;
    r.On = true;
    r.Qualifier = qualifier;
    r.QuantityText = QLatin1String(quantity);
    r.Measurement = measurement;
    return r;
}

TDietGoalInput input(TDietGoalRow protein, TDietGoalRow fats, TDietGoalRow carbs,
                     const char* allowance) {
    TDietGoalInput in;
    // The position in Rows is the row index that problems report: 0 protein, 1 fats, 2 carbs.
    in.Rows = {protein, fats, carbs};
    in.AllowanceText = QLatin1String(allowance);
    return in;
}

constexpr qint32 kG = TDietConstraint::kGrams;
constexpr qint32 kPct = TDietConstraint::kPercent;
// A default-built row, used as a switched-off row throughout the cases.
const TDietGoalRow kOff{};
} // namespace

// The sum check reports the row where the total first passes 100: 30 + 40 + 40 = 110 is blamed on
// carbs (row 2). Exactly 100 (30 + 30 + 40, or 33.3 + 33.3 + 33.4) is accepted. The allowance is
// checked only after every row, which is why "x" goes unreported behind a bad protein row.
// Allowances of 0 and 10 pass; 10.5, empty and -1 fail.
TEST_F(DietGoalsTest, ValidationStopsAtTheFirstProblemInRowOrder) {
    const struct {
        TDietGoalInput in;
        const char* message; // empty: accepted
        // -1 marks a problem with the allowance rather than with a row.
        int row;
    } cases[] = {
        {input(row("30", kPct), row("40", kPct), row("40", kPct), "5"),
         "The total sum of the percentages must be less than 100", 2},
        {input(row("30", kPct), row("30", kPct), row("40", kPct), "5"), "", 0},
        {input(row("33.3", kPct), row("33.3", kPct), row("33.4", kPct), "5"), "", 0},
        {input(row("100.5", kPct), kOff, kOff, "5"), "Protein percentage must be less than 100", 0},
        {input(kOff, row("101", kPct), kOff, "5"), "Fats percentage must be less than 100", 1},
        {input(kOff, kOff, row("150", kPct), "5"), "Carbs percentage must be less than 100", 2},
        {input(row("", kG), kOff, kOff, "x"), "Please enter a valid protein quantity", 0},
        {input(row("100", kG), row("-1", kG), kOff, "5"), "Please enter a valid fats quantity", 1},
        {input(kOff, kOff, row("lots", kG), "5"), "Please enter a valid carbs quantity", 2},
        {input(row("0", kG), kOff, kOff, "10"), "", 0},
        {input(row("0", kG), kOff, kOff, "0"), "", 0},
        {input(row("0", kG), kOff, kOff, "10.5"),
         "Please provide a goal deviation allowance between 0% and 10%", -1},
        {input(row("0", kG), kOff, kOff, ""),
         "Please provide a goal deviation allowance between 0% and 10%", -1},
        {input(row("0", kG), kOff, kOff, "-1"),
         "Please provide a goal deviation allowance between 0% and 10%", -1},
        // A row that is off is not read at all.
        {input(kOff, kOff, kOff, "5"), "", 0},
    };
    for (const auto& c : cases) {
        std::vector<TDietConstraint> out;
        const auto problem = ValidateDietGoals(c.in, msMetric, eCalories, out);
        if (*c.message == 0) {
            EXPECT_FALSE(problem) << problem->Message.toStdString();
        } else {
            ASSERT_TRUE(problem) << c.message;
            EXPECT_EQ(problem->Message, QLatin1String(c.message));
            EXPECT_EQ(problem->Row, c.row) << c.message;
            // A rejected input leaves the output vector empty.
            EXPECT_TRUE(out.empty());
        }
    }
}

// Under US imperial and kilojoules, 1.5 grams per lb is stored as 1.5 × 2.2 = 3.3 grams per kg,
// and 418.4 kJ as 418.4 / 4.184 = 100 calories. The switched-off fats row carries unreadable text
// but is skipped, so only two constraints come out. Each one keeps its nutrient by row position
// and takes the shared allowance of 7.5.
TEST_F(DietGoalsTest, AcceptedRowsBecomeConstraintsInStoredUnits) {
    TDietGoalRow offWithJunk;
    offWithJunk.QuantityText = QStringLiteral("junk");
    const TDietGoalInput in =
        input(row("1.5", TDietConstraint::kGramsPerKg, TDietConstraint::kExactly), offWithJunk,
              row("418.4", TDietConstraint::kCalories, TDietConstraint::kAtMost), "7.5");
    std::vector<TDietConstraint> out;
    ASSERT_FALSE(ValidateDietGoals(in, msUS_Imperial, eKJ, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].Nutrient, TDietConstraint::kProtein);
    EXPECT_EQ(out[0].Qualifier, TDietConstraint::kExactly);
    EXPECT_NEAR(out[0].Quantity, 3.3, 1e-12); // 1.5 g per lb
    EXPECT_EQ(out[0].ErrorAllowance, 7.5);
    EXPECT_EQ(out[1].Nutrient, TDietConstraint::kCarbs);
    EXPECT_EQ(out[1].Measurement, TDietConstraint::kCalories);
    EXPECT_NEAR(out[1].Quantity, 100, 1e-12); // 418.4 kJ
    EXPECT_EQ(out[1].ErrorAllowance, 7.5);

    // The other way round, for display; metric and calories leave the values as stored.
    EXPECT_NEAR(DietQuantityForDisplay(3.3, TDietConstraint::kGramsPerKg, msUS_Imperial, eKJ), 1.5,
                1e-12);
    EXPECT_NEAR(DietQuantityForDisplay(100, TDietConstraint::kCalories, msUS_Imperial, eKJ), 418.4,
                1e-12);
    // With metric and calories, storage conversion returns its input unchanged.
    EXPECT_EQ(DietQuantityForStorage(1.5, TDietConstraint::kGramsPerKg, msMetric, eCalories), 1.5);
    EXPECT_EQ(DietQuantityForStorage(418.4, TDietConstraint::kCalories, msMetric, eCalories),
              418.4);
}

TEST_F(DietGoalsTest, TheScreenShowsStoredGoalsInItsUnits) {
    // Without stored goals every row is off, protein offers grams per kg, fats and carbs offer
    // percent, and the allowance text is "5".
    TDietGoalInput shown = DietGoalsForDisplay(nullptr, msMetric, eCalories);
    for (const TDietGoalRow& r : shown.Rows)
        EXPECT_FALSE(r.On);
    EXPECT_EQ(shown.Rows[0].Measurement, TDietConstraint::kGramsPerKg);
    EXPECT_EQ(shown.Rows[1].Measurement, TDietConstraint::kPercent);
    EXPECT_EQ(shown.Rows[2].Measurement, TDietConstraint::kPercent);
    EXPECT_EQ(shown.AllowanceText, QStringLiteral("5"));

    TDietCompStat goals;
    goals.DietCompList = {{TDietConstraint::kProtein, TDietConstraint::kAtMost, 3.3,
                           TDietConstraint::kGramsPerKg, 2.126},
                          {TDietConstraint::kCarbs, TDietConstraint::kExactly, 250.04,
                           TDietConstraint::kCalories, 2.126},
                          {9, 0, 1, 0, 2.126}}; // unknown nutrient: left out
    // Stored values are converted to the screen's units. 3.3 g/kg is shown as "1.5" per lb, and
    // 250.04 cal × 4.184 = 1046.167… is shown as "1046.2". The allowance 2.126 is shown as "2.13".
    // Fats has no constraint and stays off, and nutrient 9 matches no row.
    shown = DietGoalsForDisplay(&goals, msUS_Imperial, eKJ);
    EXPECT_TRUE(shown.Rows[0].On);
    EXPECT_EQ(shown.Rows[0].Qualifier, TDietConstraint::kAtMost);
    EXPECT_EQ(shown.Rows[0].QuantityText, QStringLiteral("1.5"));
    EXPECT_FALSE(shown.Rows[1].On);
    EXPECT_EQ(shown.Rows[2].QuantityText, QStringLiteral("1046.2"));
    EXPECT_EQ(shown.Rows[2].Measurement, TDietConstraint::kCalories);
    EXPECT_EQ(shown.AllowanceText, QStringLiteral("2.13"));

    // Items follow a fixed order: grams, the energy unit, grams per the weight unit, then percent
    // of the energy unit.
    EXPECT_EQ(DietGoalMeasurementItems(msUS_Imperial, eKJ),
              QStringList({"grams", "kilojoules", "grams per lbs", "% of the kilojoules"}));
    EXPECT_EQ(DietGoalMeasurementItems(msMetric, eCalories),
              QStringList({"grams", "calories", "grams per kg", "% of the calories"}));
    EXPECT_EQ(DietGoalSwitchItems(2), QStringList({"No Carb Goals Set", "Set Carb Goals to"}));
}

namespace {
// Creates an account in SetUp so that goals have a user to be stored for; the clock is fixed to 15
// June 2025 and sets which day counts as today.
class DietGoalsStoreTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    FixedClock clock{2025, 6, 15};
    void SetUp() override {
        ModuleStartup();
        TNewAccount a;
        a.Name = QStringLiteral("Ada");
        a.BirthDate = DateToDays(QDate(1990, 3, 1));
        a.HeightCm = 165;
        a.WeightKg = 60;
        CreateAccount(a);
    }
    void TearDown() override { ModuleShutdown(); }
};
} // namespace

TEST_F(DietGoalsStoreTest, AdoptingReplacesTodaysGoals) {
    // Each brace holds Nutrient, Qualifier, Quantity, Measurement, ErrorAllowance, in the order
    // used by DietCompList above. Both calls fall on the same day, so the second list replaces the
    // first in one record of collection 113.
    AdoptDietGoals({{0, 0, 2, 2, 5}, {1, 2, 30, 3, 5}});
    AdoptDietGoals({{2, 1, 50, 3, 4}});
    ASSERT_EQ(Collection(113).size(), 1u);
    Collection(113).front()->FreeDBD();
    const TDietCompStat* g = GetLatestDietGoals();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->DietCompList.size(), 1u);
    EXPECT_EQ(g->DietCompList[0].Nutrient, 2);
    EXPECT_EQ(g->DietCompList[0].Quantity, 50);
    EXPECT_EQ(g->DietCompList[0].ErrorAllowance, 4);
}
