#include "training/RoundWeights.h"
#include "TrainingFixture.h"
#include "base/Configurator.h"

#include <gtest/gtest.h>

using namespace TrainingIDs;

TEST(RoundToStep, NearestStepFromTheMinimumWithTiesToTheLarger) {
    const struct {
        double increment, minimum, value, expected;
    } cases[] = {
        {2.5, 20, 101, 100},         {2.5, 20, 101.25, 102.5}, // a tie goes to the larger
        {2.5, 20, 100, 100},                                   // on a step
        {2.5, 20, 10, 20},                                     // below the minimum
        {2.5, 20, 20, 20},                                     // at the minimum
        {2.5, 20, 21, 20},                               // between the minimum and its first step
        {5, 45, 47.5, 50},           {0.1, 0, 0.3, 0.3}, // a step that binary fractions miss
        {1, 0, 2000000.4, 2000000},                      // far beyond a million steps
        {0.001, 0, 5000.0004, 5000}, {0, 20, 101, 101},  // no usable increment: the value stays
        {-2.5, 20, 101, 101},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(RoundToStep(c.increment, c.minimum, c.value), c.expected, 1e-9)
            << c.increment << " " << c.minimum << " " << c.value;
}

TEST(RoundParams, MinimalWeightAndIncrementAreChecked) {
    const struct {
        const char* minimum;
        const char* increment;
        const char* message;
    } cases[] = {
        {"", "2.5", "Please, enter a valid minimal Weight"},
        {"-1", "2.5", "Please, enter a valid minimal Weight"},
        {"x", "x", "Please, enter a valid minimal Weight"},
        {"20", "0", "Please, enter a valid minimal Increment"},
        {"20", "", "Please, enter a valid minimal Increment"},
        {"20", "-5", "Please, enter a valid minimal Increment"},
        {"0", "1.25", ""},
    };
    StartConfigurator();
    Configurator().SetFloatingChar(QLatin1Char('.'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minimum);
        TRoundParams p;
        p.Unit = tdtLBS;
        const auto problem =
            ReadRoundParams(QLatin1String(c.minimum), QLatin1String(c.increment), p);
        EXPECT_EQ(problem ? problem->Message : QString(), QLatin1String(c.message));
        if (!problem) {
            EXPECT_EQ(p.MinWeight, 0);
            EXPECT_EQ(p.Increment, 1.25);
            EXPECT_EQ(p.Unit, tdtLBS);
        }
    }
    StopConfigurator();
}

class RoundWorkout : public TrainingTest {
protected:
    TWorkout workout;
    TDrillSet* add(qint32 did, const char* load, TWeightType unit = tdtKG) {
        TDrillSet* s = workout.AddSet();
        s->WDrillID = did;
        s->WWeight.Quant = QString::fromLatin1(load);
        s->WWeight.WMetric = unit;
        return s;
    }
    QStringList loads() const {
        QStringList out;
        for (int r = 0; r < workout.RowCount(); ++r)
            out << (workout.SetAt(r) ? workout.SetAt(r)->WWeight.Quant : QStringLiteral("-"));
        return out;
    }
};

TEST_F(RoundWorkout, RoundsAbsoluteLoadsOfWeightSetsInTheirOwnUnit) {
    Configurator().SetFloatingChar(QLatin1Char('.'));
    add(kBench, "101");
    workout.AddSection()->Name = QStringLiteral("Main");
    add(kBench, "100", tdtLBS); // 20 kg + k x 2.5 kg in pounds: 44 + k x 5.5 -> 99
    add(kCurl, "50+1.25");      // 51.25 -> 52.5
    add(kBench, "80%1RM");      // relative: stays
    add(kPullUp, "101");        // not a weight exercise
    add(kBench, "0");           // not above 0
    add(kUnknown, "101");       // not in the dictionary
    TRoundParams p;             // 20, 2.5, kilograms, all rows
    EXPECT_EQ(RoundWorkoutWeights(workout, p, 0), 3);
    EXPECT_EQ(loads(), QStringList({"100", "-", "99", "52.5", "80%1RM", "101", "0", "101"}));

    // Only the selected row; a pound dialog converts into kilograms for a kilogram set.
    workout = TWorkout();
    add(kBench, "101");
    add(kBench, "101");
    p = TRoundParams{45, 5, tdtLBS, true}; // 20.4545 kg + k x 2.2727 kg
    EXPECT_EQ(RoundWorkoutWeights(workout, p, 1), 1);
    EXPECT_EQ(loads(), QStringList({"101", "100"}));
    // A selected row outside the rows changes nothing.
    EXPECT_EQ(RoundWorkoutWeights(workout, p, 5), 0);
    EXPECT_EQ(RoundWorkoutWeights(workout, p, -1), 0);
}

TEST_F(RoundWorkout, DefaultsFollowTheMeasurementSystem) {
    Configurator().SetMetricSystem(msMetric);
    const TRoundParams metric = DefaultRoundParams();
    EXPECT_EQ(metric.MinWeight, 20);
    EXPECT_EQ(metric.Increment, 2.5);
    EXPECT_EQ(metric.Unit, tdtKG);
    EXPECT_FALSE(metric.OnlySelectedRow);
    Configurator().SetMetricSystem(msUS_Imperial);
    const TRoundParams imperial = DefaultRoundParams();
    EXPECT_EQ(imperial.MinWeight, 45);
    EXPECT_EQ(imperial.Increment, 5);
    EXPECT_EQ(imperial.Unit, tdtLBS);
}
