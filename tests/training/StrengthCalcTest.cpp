/*
 * Tests the strength calculator: the one-rep-max estimate, the twenty-row strength profile built
 * from it, the rep-max and goals calculations with their input checks and messages, half-to-even
 * rounding and the fixed Prilepin table. Each test starts the configurator with '.' as the decimal
 * character and stops it afterwards, so expected texts such as "112.51 kg" use a dot. Kilograms
 * are the working unit. Pound inputs and outputs are checked against the same figures multiplied
 * or divided by 2.2.
 */
#include "training/StrengthCalc.h"
#include "base/Configurator.h"
#include "training/SetArithmetic.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class StrengthCalc : public ::testing::Test {
protected:
    void SetUp() override {
        StartConfigurator();
        // The formatted weights and percentages below are compared as text, so the decimal
        // character must be fixed before any calculation runs.
        Configurator().SetFloatingChar(QLatin1Char('.'));
    }
    void TearDown() override { StopConfigurator(); }

    // Squat 100 kg x 5, bench 80 kg x 10 and deadlift 140 kg x 3 with a gain of 5, indexed by
    // liftSquat, liftBench and liftDeadlift. Every field passes the checks, so each test spoils
    // one field at a time.
    static TGoalsInput goodInput() {
        TGoalsInput in;
        in.Gain = QStringLiteral("5");
        in.Weight = {QStringLiteral("100"), QStringLiteral("80"), QStringLiteral("140")};
        in.Reps = {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("3")};
        return in;
    }
};

} // namespace

TEST_F(StrengthCalc, OneRepMaxUsesTheLinearRuleUpToSevenAndTheCurveFromEight) {
    // Five reps use the linear fraction 0.8888, so 100 / 0.8888 = 112.51.
    EXPECT_NEAR(OneRepMax(100, 5), 100 / 0.8888, 1e-9);
    EXPECT_NEAR(OneRepMax(100, 5), 112.51, 0.005);
    // Ten reps fall on the curve: 8000 / (41.9 x e^-0.55 + 53.3) = 103.26.
    EXPECT_NEAR(OneRepMax(80, 10), 8000 / (41.9 * std::exp(-0.55) + 53.3), 1e-9);
    EXPECT_NEAR(OneRepMax(80, 10), 103.26, 0.005);
    EXPECT_EQ(OneRepMax(100, 1), 100);
    // Repetitions outside 1 to 20 give -1, the value StrengthProfile below treats as having no
    // one-rep max.
    for (int reps : {0, 21, -3})
        EXPECT_EQ(OneRepMax(100, reps), -1) << reps;
    // A negative or NaN weight is refused in the same way.
    EXPECT_EQ(OneRepMax(-1, 5), -1);
    EXPECT_EQ(OneRepMax(std::nan(""), 5), -1);
}

TEST_F(StrengthCalc, ProfileShowsEveryRowsWeightAndPercentage) {
    // Row r holds the weight for r+1 repetitions. Row 0 is the 1RM itself, 112.51, and row 4 comes
    // back to 100 kg because 112.51 x 0.8888 = 100.
    const auto rows = StrengthProfile(OneRepMax(100, 5), tdtKG);
    EXPECT_EQ(rows[0].Weight, QStringLiteral("112.51 kg"));
    EXPECT_EQ(rows[4].Weight, QStringLiteral("100 kg"));
    EXPECT_EQ(rows[9].Weight, QStringLiteral("87.17 kg"));
    // The first rows step down by 2.78 points per repetition. Row 19, twenty reps, is 67.25%.
    const QString percents[] = {QStringLiteral("100%"), QStringLiteral("97.22%"),
                                QStringLiteral("94.44%")};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(rows[size_t(r)].Percent, percents[r]);
    EXPECT_EQ(rows[19].Percent, QStringLiteral("67.25%"));
    EXPECT_EQ(rows[19].Reps, QStringLiteral("20"));

    // Pounds: the kilogram figures x 2.2.
    const auto lbs = StrengthProfile(OneRepMax(100, 5), tdtLBS);
    // 112.51 x 2.2 = 247.52, with the unit name after the value.
    EXPECT_EQ(lbs[0].Weight, QStringLiteral("247.52 lbs"));
    // Without a 1RM the percentages stay and the weights are empty.
    for (const TProfileRow& row : StrengthProfile(-1, tdtKG)) {
        EXPECT_TRUE(row.Weight.isEmpty());
        EXPECT_FALSE(row.Percent.isEmpty());
    }
}

// Each refusal names the field to focus and gives its message, leaves OneRMKg at -1, and still
// returns rows, all with empty weights. The "-1" weight with 0 reps is reported against the
// weight, so the weight is checked before the repetitions. "1000.5" shows that any fraction over
// 1000 kg is refused.
TEST_F(StrengthCalc, RepMaxRefusalsWarnAndEmptyAllTwentyWeights) {
    const struct {
        const char* weight;
        int reps;
        TRepMaxOutcome::Field focus;
        const char* message;
    } cases[] = {
        {"", 5, TRepMaxOutcome::Weight, "Please enter a weight"},
        {"abc", 5, TRepMaxOutcome::Weight,
         "This Weight field requires values between 0 and 1000 kg"},
        {"1000.5", 5, TRepMaxOutcome::Weight,
         "This Weight field requires values between 0 and 1000 kg"},
        {"-1", 0, TRepMaxOutcome::Weight,
         "This Weight field requires values between 0 and 1000 kg"},
        {"100", 0, TRepMaxOutcome::Reps, "Please, provide the number of repetitions"},
        {"100", 21, TRepMaxOutcome::Reps, "Please, provide the number of repetitions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        const TRepMaxOutcome o = CalculateRepMax(QLatin1String(c.weight), c.reps, tdtKG);
        EXPECT_EQ(o.Focus, c.focus);
        EXPECT_EQ(o.Message, QLatin1String(c.message));
        EXPECT_EQ(o.OneRMKg, -1);
        for (const TProfileRow& row : o.Rows)
            EXPECT_TRUE(row.Weight.isEmpty()) << row.Reps.toStdString();
    }
    const TRepMaxOutcome ok = CalculateRepMax(QStringLiteral("100"), 5, tdtKG);
    EXPECT_TRUE(ok.Message.isEmpty());
    // This is the same 87.17 kg as in the profile test, so CalculateRepMax yields the rows
    // StrengthProfile gives for the same 1RM.
    EXPECT_EQ(ok.Rows[9].Weight, QStringLiteral("87.17 kg"));
    // Typed in pounds: 220 lbs is 100 kg.
    const TRepMaxOutcome lbs = CalculateRepMax(QStringLiteral("220"), 5, tdtLBS);
    // 220 / 2.2 = 100 kg, which at five reps gives the same 112.51 kg 1RM. Row 4 is shown back in
    // pounds, as typed.
    EXPECT_NEAR(lbs.OneRMKg, 112.51, 0.005);
    EXPECT_EQ(lbs.Rows[4].Weight, QStringLiteral("220 lbs"));
}

// On top of each lift's 1RM, the squat gains 4 x 5 = 20, the bench 3 x 5 = 15 and the deadlift 5 x
// 5 = 25. The goal is that weight at the original reps, rounded.
TEST_F(StrengthCalc, GoalsAddFourThreeAndFiveTimesTheGain) {
    const TGoalsOutcome o = CalculateStrengthGoals(goodInput(), tdtKG);
    ASSERT_FALSE(o.Problem);
    // Squat: Round((112.51 + 20) x 0.8888) = 118.
    EXPECT_EQ(o.GoalKg[liftSquat], 118);
    EXPECT_EQ(o.Reps[liftSquat], 5);
    // Bench: (103.26 + 15) x RMFraction[10] = 91.6; deadlift: (148.24 + 25) x 0.9444 = 163.6.
    EXPECT_EQ(o.GoalKg[liftBench], std::nearbyint((OneRepMax(80, 10) + 15) * RMFraction(10)));
    EXPECT_EQ(o.GoalKg[liftBench], 92);
    EXPECT_EQ(o.GoalKg[liftDeadlift], 164);
    EXPECT_EQ(o.Reps[liftDeadlift], 3);
    // Pounds in, kilograms out: the same lifts typed in pounds give the same goals.
    TGoalsInput lbs = goodInput();
    // 11 lbs and the weights x 2.2 convert back to exactly the kilograms above, so the goals
    // match. GoalKg is in kilograms whatever the input unit.
    lbs.Gain = QStringLiteral("11");
    lbs.Weight = {QStringLiteral("220"), QStringLiteral("176"), QStringLiteral("308")};
    const TGoalsOutcome p = CalculateStrengthGoals(lbs, tdtLBS);
    ASSERT_FALSE(p.Problem);
    EXPECT_EQ(p.GoalKg, o.GoalKg);
}

// The checks run in table order: gain, then squat weight and reps, bench weight and reps, deadlift
// weight and reps. "201" shows the gain has an upper bound, and "2.5" shows that repetitions must
// be whole.
TEST_F(StrengthCalc, GoalChecksStopAtTheFirstFailureInOrder) {
    using F = TGoalField;
    const struct {
        F field;
        const char* text;
        const char* message;
    } cases[] = {
        {F::Gain, "", "Please, enter the amount of muscle you would like to gain"},
        {F::Gain, "201", "Please, enter the amount of muscle you would like to gain"},
        {F::SquatWeight, "0.5", "Please, enter squat weight"},
        {F::SquatReps, "21", "Please, provide a valid number of Squat repetitions (1 to 20)"},
        {F::BenchWeight, "1201", "Please, enter bench weight"},
        {F::BenchReps, "2.5", "Please, provide a valid number of Bench repetitions (1 to 20)"},
        {F::DeadliftWeight, "x", "Please, enter deadlift weight"},
        {F::DeadliftReps, "0", "Please, provide a valid number of Deadlift repetitions (1 to 20)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TGoalsInput in = goodInput();
        const QString text = QLatin1String(c.text);
        switch (c.field) {
        case F::Gain:
            in.Gain = text;
            break;
        case F::SquatWeight:
            in.Weight[liftSquat] = text;
            break;
        case F::SquatReps:
            in.Reps[liftSquat] = text;
            break;
        case F::BenchWeight:
            in.Weight[liftBench] = text;
            break;
        case F::BenchReps:
            in.Reps[liftBench] = text;
            break;
        case F::DeadliftWeight:
            in.Weight[liftDeadlift] = text;
            break;
        case F::DeadliftReps:
            in.Reps[liftDeadlift] = text;
            break;
        }
        // Every later field is bad too: only the first failure is reported.
        in.Reps[liftDeadlift] = c.field == F::DeadliftReps ? text : QStringLiteral("99");
        const TGoalsOutcome o = CalculateStrengthGoals(in, tdtKG);
        ASSERT_TRUE(o.Problem);
        // Problem pairs the message with the field to focus.
        EXPECT_EQ(o.Problem->first, QLatin1String(c.message));
        EXPECT_EQ(o.Problem->second, c.field);
    }
}

// Exact halves go to the even integer, negatives included (-2.5 gives -2). Values off the half
// round normally, as 117.49 and 117.51 show.
TEST_F(StrengthCalc, RoundsHalvesToTheEvenNeighbour) {
    const double cases[][2] = {{0.5, 0},     {1.5, 2},      {2.5, 2},      {117.5, 118},
                               {118.5, 118}, {117.49, 117}, {117.51, 118}, {-2.5, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c[0]), c[1]) << c[0];
}

// The header has four columns and the table exactly four rows, with the lowest intensity first and
// the highest last.
TEST_F(StrengthCalc, PrilepinTableHasItsFourRows) {
    EXPECT_EQ(PrilepinHeader(),
              QStringList({QStringLiteral("% 1RM Range"), QStringLiteral("Reps per Set"),
                           QStringLiteral("Optimal Total"), QStringLiteral("Total Range")}));
    const auto rows = PrilepinRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], QStringList({QStringLiteral("70% and below"), QStringLiteral("3 - 6"),
                                    QStringLiteral("24"), QStringLiteral("18 - 30")}));
    EXPECT_EQ(rows[3], QStringList({QStringLiteral("90% and above"), QStringLiteral("1 - 2"),
                                    QStringLiteral("7"), QStringLiteral(" 4 - 10")}));
}
