/*
 * Tests the training counts and the charts drawn from them. Workouts are written day by day
 * through the fixture, and CountTraining sums them per day and per workout for the requested
 * exercises over 30 days either side of the test day. TrainGraphChart then turns that result into
 * points for one graph kind, metric system and distance unit. Other tests cover the list of
 * exercises used in a period, the skipping of unreadable days, and the axis titles and minute
 * labels.
 */
#include "training/TrainGraphs.h"
#include "TrainGraphsFixture.h"
#include "base/Formatting.h"
#include "training/SetArithmetic.h"

#include <gtest/gtest.h>

using namespace TrainingIDs;

namespace {

class TrainGraphs : public TrainGraphsFixture {
protected:
    void SetUp() override {
        TrainGraphsFixture::SetUp();
        FillRMFraction();
    }
    // The window of 30 days either side covers every day the tests write.
    TTrainCountResult count(std::vector<qint32> exercises, TDistType unit = tdtKM) {
        TTrainCountRequest r;
        r.From = day - 30;
        r.To = day + 30;
        r.Exercises = std::move(exercises);
        r.Unit = unit;
        return CountTraining(r);
    }
    std::vector<TChartPoint> points(TTrainGraphKind kind, std::vector<qint32> exercises,
                                    TMetricSystem metric = msMetric) {
        // Charts are always drawn with kilometres as the distance unit; only the metric system
        // varies.
        return TrainGraphChart(count(std::move(exercises)), kind, metric, tdtKM).Points;
    }
};

// Each graph of one stored day, as the point values it gives (per day or per workout).
TEST_F(TrainGraphs, EachGraphSumsItsRowsAsTheCasesSay) {
    // Two workouts: 3 x 10 at 100 lbs under a section repeated twice (10 minutes), then a run of
    // 5 km in 1530 s, a plank of 600 s, a throw of 50 m (30 minutes, no volume).
    TWorkout* w1 = workout(day, 10);
    // Section repetition 2 doubles the set: 3 x 10 x 2 = 60 lifts, and 60 x 100 = 6000 lbs.
    w1->AddSection()->Reps = 2;
    lift(w1, kBench, 3, "10", "100", tdtLBS);
    TWorkout* w2 = workout(day, 30);
    // Distance is 5 km + 50 m = 5.05 km. The plank gives time but no distance, and the throw gives
    // distance but no time.
    cardio(w2, kRun, 5, tdtKM, 1530);
    cardio(w2, kPlank, -1, tdtKM, 600);
    cardio(w2, kThrow, 50, tdtMeters, -1);
    save(day);
    const std::vector<qint32> all = {kBench, kRun, kPlank, kThrow};

    const struct {
        TTrainGraphKind kind;
        TMetricSystem metric;
        std::vector<double> values;
    } cases[] = {
        {TTrainGraphKind::Lifts, msMetric, {60}},
        {TTrainGraphKind::Volume, msMetric, {6000 / 2.2}},
        {TTrainGraphKind::Volume, msUS_Imperial, {6000}},
        // Only the 10 minutes of the workout that gave volume.
        {TTrainGraphKind::Density, msMetric, {6000 / 2.2 / 10}},
        {TTrainGraphKind::Distance, msMetric, {5.05}},
        // One point per workout; the first has no time.
        {TTrainGraphKind::Time, msMetric, {(1530 + 600) / 60.0}},
        // Pace and speed from the run alone: 306 s per km.
        {TTrainGraphKind::Pace, msMetric, {5.1}},
        {TTrainGraphKind::Speed, msMetric, {5 / (1530 / 3600.0)}},
        // No record: no percentages.
        {TTrainGraphKind::PctOneRM, msMetric, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TrainGraphInfo(c.kind).Name);
        const std::vector<TChartPoint> p = points(c.kind, all, c.metric);
        ASSERT_EQ(p.size(), c.values.size());
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].Day, day);
            EXPECT_NEAR(p[i].Value, c.values[i], 1e-9);
        }
    }
    // The single Time point comes from the second workout and carries Tag 2. Its value sums the
    // rows' seconds, 1530 + 600, not the workout's 30 minutes.
    EXPECT_EQ(points(TTrainGraphKind::Time, all)[0].Tag, 2);
    // 1530 s / 5 km = 306 s per km = 5.1 minutes, shown as 5:06.
    EXPECT_EQ(MinutesText(points(TTrainGraphKind::Pace, all)[0].Value), QStringLiteral("5:06"));
    // 5 km in 0.425 h is 11.7647 km/h.
    EXPECT_NEAR(points(TTrainGraphKind::Speed, all)[0].Value, 11.7647, 1e-4);

    // The day and period sums the report reads.
    const TTrainCountResult r = count(all);
    ASSERT_EQ(r.Days.size(), 1u);
    EXPECT_EQ(r.Days[0].Workouts.size(), 2u);
    // Workout minutes add both durations, 10 + 30. Volume minutes count only the workout with
    // lifts. Seconds count only the rows that gave time, 1530 + 600, skipping the throw's -1.
    EXPECT_DOUBLE_EQ(r.Period.WorkoutMinutes, 40);
    EXPECT_DOUBLE_EQ(r.Period.VolumeMinutes, 10);
    EXPECT_DOUBLE_EQ(r.Period.Seconds, 2130);
}

TEST_F(TrainGraphs, TwoWorkoutsOfADayGiveTwoTimePointsAndOneDayPoint) {
    // Neither workout has a duration, so time comes from the plank rows alone.
    TWorkout* a = workout(day);
    cardio(a, kPlank, -1, tdtKM, 20 * 60);
    lift(a, kBench, 1, "10", "50");
    TWorkout* b = workout(day);
    cardio(b, kPlank, -1, tdtKM, 30 * 60);
    lift(b, kBench, 2, "5", "50");
    save(day);
    const std::vector<TChartPoint> time = points(TTrainGraphKind::Time, {kBench, kPlank});
    ASSERT_EQ(time.size(), 2u);
    EXPECT_DOUBLE_EQ(time[0].Value, 20);
    EXPECT_DOUBLE_EQ(time[1].Value, 30);
    EXPECT_EQ(time[0].Day, time[1].Day);
    // Lifts are summed per day: 1 x 10 + 2 x 5 = 20.
    const std::vector<TChartPoint> lifts = points(TTrainGraphKind::Lifts, {kBench, kPlank});
    ASSERT_EQ(lifts.size(), 1u);
    EXPECT_DOUBLE_EQ(lifts[0].Value, 20);
    // Only the exercises asked for count.
    EXPECT_TRUE(points(TTrainGraphKind::Time, {kBench}).empty());
}

TEST_F(TrainGraphs, SetsRepetitionsAndRecordsDecideWhatCounts) {
    // A 100 kg single the day before is the record that the percentage graphs compare against.
    StorePR(weightPR(kBench, "100", 1, day - 1));
    const double d0 = day, d1 = day + 1, d2 = day + 2;
    lift(workout(d0), kBench, 0, "10", "50");  // no sets: nothing
    lift(workout(d1), kBench, -1, "10", "50"); // sets not given: once
    lift(workout(d2), kBench, 1, "25", "50");  // 25 repetitions: %1RM only
    for (double d : {d0, d1, d2})
        save(d);
    const std::vector<TChartPoint> lifts = points(TTrainGraphKind::Lifts, {kBench});
    // d0 gives no point, and d1 counts its unset sets as one set of 10. The second point is d2.
    ASSERT_EQ(lifts.size(), 2u);
    EXPECT_EQ(lifts[0].Day, d1);
    EXPECT_DOUBLE_EQ(lifts[0].Value, 10);
    const std::vector<TChartPoint> one = points(TTrainGraphKind::PctOneRM, {kBench});
    ASSERT_EQ(one.size(), 2u);
    // d2's 50 kg against the 100 kg record is 50%.
    EXPECT_DOUBLE_EQ(one[1].Value, 50);
    const std::vector<TChartPoint> n = points(TTrainGraphKind::PctNRM, {kBench});
    // The 25 repetitions on d2 give no n-rep percentage, so only d1 shows here.
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].Day, d1);
}

TEST_F(TrainGraphs, PeriodExercisesComeInFirstUseOrderAndUnknownOnesComputeNothing) {
    TWorkout* a = workout(day);
    cardio(a, kRun, 1, tdtKM, 300);
    lift(a, kUnknown, 1, "10", "50");
    lift(a, kBench, 1, "10", "50");
    // Each workout() call adds a new workout, so day + 3 holds two.
    lift(workout(day + 3), kCurl, 1, "8", "10");
    lift(workout(day + 3), kBench, 1, "8", "10");
    save(day);
    save(day + 3);
    // Each exercise appears once, in the order first met, day by day. The unknown id is left out.
    EXPECT_EQ(PeriodExercises(day, day + 3), (std::vector<qint32>{kRun, kBench, kCurl}));
    // Starting at day + 1 leaves out the first day, so curl comes before bench.
    EXPECT_EQ(PeriodExercises(day + 1, day + 3), (std::vector<qint32>{kCurl, kBench}));
    // A reversed range gives nothing.
    EXPECT_TRUE(PeriodExercises(day + 3, day).empty());
    // Bounds far outside 1900 to 2100 are clamped, not walked.
    EXPECT_EQ(PeriodExercises(-1e12, 1e12).size(), 3u);
    // An unknown exercise gives no points even when it is asked for.
    EXPECT_TRUE(points(TTrainGraphKind::Lifts, {kUnknown}).empty());
    // The stored workouts are left as they were.
    EXPECT_EQ(FindCollectionRecord(kWorkoutsCollection, day)
                  ->Data<TWWrapper>()
                  ->WList[0]
                  ->SetAt(1)
                  ->WDrillID,
              kUnknown);
}

TEST_F(TrainGraphs, AnUnreadableDayIsSkippedAndNamed) {
    lift(workout(day), kBench, 1, "10", "50");
    save(day);
    // damage leaves a stored record for day + 1 that cannot be read.
    damage(day + 1);
    QStringList unreadable;
    // The unreadable day is reported through the optional list, while the readable day's exercises
    // still come back.
    EXPECT_EQ(PeriodExercises(day, day + 1, &unreadable), (std::vector<qint32>{kBench}));
    EXPECT_EQ(unreadable.size(), 1);
    const TTrainCountResult r = count({kBench});
    EXPECT_EQ(r.Days.size(), 1u);
    ASSERT_EQ(r.Unreadable.size(), 1);
    // Each unreadable entry starts with that day's short date.
    EXPECT_TRUE(r.Unreadable[0].startsWith(DateToShortText(day + 1)))
        << r.Unreadable[0].toStdString();
}

TEST(TrainGraphTexts, AxisTitlesAndMinuteLabels) {
    // Titles depend on kind, metric system and distance unit. Density under US imperial is in
    // pounds per minute.
    EXPECT_EQ(TrainGraphAxisTitle(TTrainGraphKind::Pace, msMetric, tdtKM),
              QStringLiteral("Minutes per km"));
    EXPECT_EQ(TrainGraphAxisTitle(TTrainGraphKind::Speed, msMetric, tdtKM),
              QStringLiteral(" km per hour"));
    EXPECT_EQ(TrainGraphAxisTitle(TTrainGraphKind::Distance, msMetric, tdtYards),
              QStringLiteral("Distance in yards"));
    EXPECT_EQ(TrainGraphAxisTitle(TTrainGraphKind::Density, msUS_Imperial, tdtKM),
              QStringLiteral("lbs per min"));
    const struct {
        double minutes;
        const char* text;
    } labels[] = {
        {1.5, "1:30"}, {5.1, "5:06"}, {0, "0:00"}, {59.9999, "60:00"}, {125.25, "125:15"}};
    for (const auto& l : labels)
        EXPECT_EQ(MinutesText(l.minutes), QLatin1String(l.text)) << l.minutes;
}

} // namespace
