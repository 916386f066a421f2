/*
 * Checks the load and repetition arithmetic of training sets and workouts. RMFraction gives the
 * fraction of the one-repetition maximum reached at 1 to 20 repetitions. EvalWeight and ParseReps
 * evaluate typed load and repetition expressions, and TDrillSet combines them with an optional
 * TDrillPR into weight, percentage, volume and time-under-tension figures. Workout totals add
 * these set figures across rows, multiply them by section repeats and use the record in force on
 * the workout's day.
 */
#include "training/SetArithmetic.h"
#include "TrainingFixture.h"
#include "base/Configurator.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace TrainingIDs;

namespace {

// kOneRM is about 112.51 kg; times 2.2 it gives the 247.5 lb expected below.
constexpr double kOneRM = 100 / 0.8888; // a record of 100 kg x 5 rounded as the table shows

// A set count of -1 means the count is not given, which the volume and time checks below rely on.
TDrillSet setOf(qint32 did, const char* load, const char* reps = "", int sets = -1,
                TWeightType unit = tdtKG) {
    TDrillSet s;
    s.WDrillID = did;
    s.WWeight.Quant = QString::fromLatin1(load);
    s.WWeight.WMetric = unit;
    s.WReps = QString::fromLatin1(reps);
    s.WSets = sets;
    return s;
}

} // namespace

TEST(RMFractionTable, MatchesTheRoundedValuesAndIsZeroOutsideOneToTwenty) {
    // The table is filled before any lookup. Each of 1 to 20 repetitions must match the rounded
    // list within 0.00005, and any other count yields 0.
    FillRMFraction();
    const double rounded[] = {1.0,    0.9722, 0.9444, 0.9166, 0.8888, 0.861, 0.8332,
                              0.8029, 0.7884, 0.7747, 0.7618, 0.7496, 0.738, 0.727,
                              0.7166, 0.7068, 0.6975, 0.6887, 0.6804, 0.6725};
    for (int r = 1; r <= 20; ++r)
        EXPECT_NEAR(RMFraction(r), rounded[r - 1], 0.00005) << r;
    EXPECT_EQ(RMFraction(1), 1.0);
    for (int r : {-1, 0, 21, 1000})
        EXPECT_EQ(RMFraction(r), 0) << r;
}

class Grammars : public LoggedInTest {};

TEST_F(Grammars, LoadExpressions) {
    // rm is the 1RM whose 5RM is exactly 100, so "5RM" evaluates to 100 and "90%5RM+2.5" to 92.5.
    const double rm = 100 / RMFraction(5);
    const struct {
        const char* text;
        int n;
        double oneRM;
        double expected;
    } cases[] = {
        {"100", 0, -1, 100},
        {" 100 + 2.5 ", 0, -1, 102.5},
        {"80%1RM", 0, rm, 0.8 * rm},
        {"80%1rm", 0, rm, 0.8 * rm},
        {"5RM", 0, rm, 100},
        {"90%5RM+2.5", 0, rm, 92.5},
        {"85%5RM+5", 0, rm, 0.85 * 100 + 5},
        {"80%1RM", 0, -1, -1},  // relative without a record
        {"80%", 0, rm, -1},     // a bare percentage is no load
        {"80%21RM", 0, rm, -1}, // only 1 to 20 repetitions
        {"21RM", 0, rm, -1},
        {"2.5RM", 0, rm, -1},
        {"100-120", 0, -1, -1}, // negative total
        {"-5", 0, -1, -1},
        {"+5", 0, -1, 5},
        {"100+", 0, -1, -1},   // sign as last character
        {"100++5", 0, -1, -1}, // empty term
        {"10kg", 0, -1, -1},
        {"", 0, -1, -1},
        {"   ", 0, -1, -1},
        {"%1RM", 0, rm, 0}, // taken against the leading 0
        {"80%99999999999RM", 0, rm, -1},
        {"1e5", 0, -1, -1},
        {"100", 5, -1, -1}, // a percentage needs a record
        {"100", 5, rm, 100.0 / (RMFraction(5) * rm) * 100},
        {"80%1RM", 5, 1000, 0.8 / RMFraction(5) * 100},
        {"100", 21, rm, -1},
    };
    // With n at 0 the result is the load itself. With n set it becomes the load's percentage of
    // the nRM: "100" at n 5 against rm gives 100, and "80%1RM" gives 0.8 / 0.8888 x 100, about
    // 90.01, because the 1RM passed cancels out.
    for (const auto& c : cases)
        EXPECT_NEAR(EvalWeight(QString::fromLatin1(c.text), c.n, c.oneRM), c.expected, 1e-9)
            << c.text << " N=" << c.n;
    EXPECT_NEAR(EvalWeight(QStringLiteral("80%1RM"), 5, 1000), 90.01, 0.005);
}

TEST_F(Grammars, DecimalCommaFollowsTheSetting) {
    // With the default separator a comma is not a decimal point. Once a comma is configured both
    // separators are read, so 82,5% of 200 gives 165.
    EXPECT_EQ(EvalWeight(QStringLiteral("2,5"), 0, -1), -1);
    EXPECT_EQ(EvalWeight(QStringLiteral("2.5"), 0, -1), 2.5);
    Configurator().SetFloatingChar(QLatin1Char(','));
    EXPECT_EQ(EvalWeight(QStringLiteral("2,5+1"), 0, -1), 3.5);
    EXPECT_EQ(EvalWeight(QStringLiteral("2.5"), 0, -1), 2.5);
    EXPECT_NEAR(EvalWeight(QStringLiteral("82,5%1RM"), 0, 200), 165, 1e-9);
}

TEST_F(Grammars, AbsoluteAndRelativeLoads) {
    const struct {
        const char* text;
        bool absolute, relative;
    } cases[] = {
        {"100", true, false},      {"80%1RM", false, true}, {"85%5RM+5", false, false},
        {"5RM", false, true},      {"", false, false},      {"abc", false, false},
        {"100-120", false, false},
    };
    // Only a plain number is absolute, and only a pure percentage or nRM term is relative; a mix
    // such as 85%5RM+5, text and a negative total are neither.
    for (const auto& c : cases) {
        EXPECT_EQ(IsAbsoluteLoad(QString::fromLatin1(c.text)), c.absolute) << c.text;
        EXPECT_EQ(IsRelativeLoad(QString::fromLatin1(c.text)), c.relative) << c.text;
    }
}

TEST_F(Grammars, RepetitionExpressions) {
    const struct {
        const char* text;
        int base;
        int expected;
    } cases[] = {
        {"10", -1, 10},      {"8+2", -1, 10},         {"5 + 5", -1, 10},
        {"8-10", -1, -2},    {"80%", 10, 8},          {"80%MR", 10, 8},
        {"80%mr", 10, 8},    {"50%MR", 21, 10},       {"50%MR", 23, 12}, // half to even
        {"80%", -1, -1},     {"80%M", 10, -1},        {"80%MX", 10, -1},
        {"%80", 10, -1},     {"10+", -1, -1},         {"x", -1, -1},
        {"", -1, -1},        {"99999999999", -1, -1}, {"2000000000+2000000000", -1, -1},
        {"50%MR+2", 21, 12},
    };
    // Terms add and subtract, so 8-10 is -2 rather than a range. A percentage applies to the base
    // and rounds half to even: 50% of 21 is 10.5, giving 10, and 50% of 23 is 11.5, giving 12.
    // Overflow, text or a missing base give -1.
    for (const auto& c : cases)
        EXPECT_EQ(ParseReps(QString::fromLatin1(c.text), c.base), c.expected)
            << c.text << " base " << c.base;
}

class SetFigures : public TrainingTest {};

TEST_F(SetFigures, WeightSetAgainstARecordOf100KgTimesFive) {
    const TDrillPR pr = weightPR(kBench, "100", 5, 45800);
    EXPECT_NEAR(pr.Get1RM(tdtKG), kOneRM, 0.01);
    EXPECT_NEAR(pr.Get1RM(tdtLBS), 247.5, 0.05);

    // 80% of 112.51 is 90.009 kg, and 5 reps x 3 sets is 15 lifts of it. Without a record the
    // weight is -1 and its text is the load as written. Its percentages still follow from the
    // load: 0.8 / 0.8888, about 90%, of 5RM.
    const TDrillSet rel = setOf(kBench, "80%1RM", "5", 3);
    EXPECT_NEAR(rel.CalculateWeight(&pr), 90.01, 0.005);
    EXPECT_EQ(rel.CalculateWeight(nullptr), -1);
    EXPECT_EQ(rel.CalculateWeightStr(&pr), QStringLiteral("90.009 kg"));
    EXPECT_EQ(rel.CalculateWeightStr(nullptr), QStringLiteral("80%1RM"));
    EXPECT_NEAR(rel.CalculatePNRM(1, nullptr), 80, 1e-9);
    EXPECT_EQ(rel.CalculatePNRMStr(5, nullptr), QStringLiteral("90%5RM"));
    EXPECT_EQ(rel.CalculatePNRMStr(1, nullptr), QStringLiteral("80%"));
    EXPECT_NEAR(rel.CalculateVolume(&pr), 90.0090 * 15, 0.1);
    EXPECT_EQ(rel.CalculateVolume(nullptr), -1);

    EXPECT_NEAR(setOf(kBench, "5RM").CalculateWeight(&pr), 100, 1e-9);
    EXPECT_NEAR(setOf(kBench, "90%5RM+2.5").CalculateWeight(&pr), 92.5, 1e-9);

    // An absolute load needs the record for its percentages.
    const TDrillSet abs = setOf(kBench, "100", "5", 1);
    EXPECT_EQ(abs.CalculatePNRM(1, nullptr), -1);
    // 100 kg against the 112.51 kg 1RM is 88.88%.
    EXPECT_NEAR(abs.CalculatePNRM(1, &pr), 88.88, 0.001);
    EXPECT_EQ(abs.CalculateWeightStr(nullptr), QStringLiteral("100 kg"));
    // 100 kg x 5 reps x 1 set needs no record.
    EXPECT_EQ(abs.CalculateVolumeStr(nullptr), QStringLiteral("500 kg"));

    // The same record in pounds used by a kilogram set.
    const TDrillPR lbs = weightPR(kBench, "100", 5, 45800, tdtLBS);
    // The 100 lb 5RM of the pound record becomes 100 / 2.2 kg for this kilogram set.
    EXPECT_NEAR(setOf(kBench, "5RM").CalculateWeight(&lbs), 100 / 2.2, 1e-9);

    // A record that gives no estimate.
    const TDrillPR many = weightPR(kBench, "100", 25, 45800);
    // 25 reps lies outside the 1 to 20 table and "heavy" is no number, so neither record gives a
    // 1RM.
    EXPECT_EQ(many.Get1RM(tdtKG), -1);
    EXPECT_EQ(rel.CalculateWeight(&many), -1);
    EXPECT_EQ(weightPR(kBench, "heavy", 5, 45800).Get1RM(tdtKG), -1);
}

TEST_F(SetFigures, TextsOfLoadsWithoutRecord) {
    const struct {
        const char* load;
        const char* text;
    } cases[] = {{"100", "100 kg"}, {"80%1RM", "80%1RM"}, {"85%5RM+5", "85%5RM+5 kg"}, {"0", "0"},
                 {"", ""},          {"80%", "80%"}};
    // Without a record any load with an absolute part, even 85%5RM+5, gets the unit appended,
    // while a pure relative load, 0, empty text and a bare percentage are shown as written.
    for (const auto& c : cases)
        EXPECT_EQ(setOf(kBench, c.load).ReturnWeight(), QString::fromLatin1(c.text)) << c.load;
    EXPECT_EQ(setOf(kUnknown, "100", "5", 3).CalculateWeightStr(nullptr), QString());
    EXPECT_EQ(setOf(kUnknown, "100", "5", 3).CalculateVolume(nullptr), -1);
}

TEST_F(SetFigures, RepetitionsVolumeAndTimeUnderTension) {
    TDrillSet s = setOf(kBench, "100", "10", 3);
    s.WTempo = QStringLiteral("3-1-2-0");
    // Tempo 3-1-2-0 is 6 s per repetition, so 6 x 10 reps x 3 sets gives 180; with the count set
    // to -1, one set is counted and the result is 60.
    EXPECT_EQ(s.CalculateTUT(nullptr), 180);
    EXPECT_EQ(s.CalculateTUTStr(nullptr), QStringLiteral("180"));
    s.WSets = -1;
    EXPECT_EQ(s.CalculateTUT(nullptr), 60);
    EXPECT_EQ(s.CalculateVolume(nullptr), -1); // sets not given
    s.WReps = QStringLiteral("8-10");
    // 8-10 evaluates to -2, which is not a repetition count.
    EXPECT_EQ(s.CalculateReps(nullptr), -1);
    s.WReps = QStringLiteral("999999999");
    s.WSets = 999999999;
    s.WTempo = QStringLiteral("9999");
    EXPECT_EQ(s.CalculateTUT(nullptr), -1); // too large to count

    TDrillPR best;
    best.DrillID = kPullUp;
    best.PRReps = 21;
    TDrillSet pull = setOf(kPullUp, "", "50%MR", 2);
    // 50% of the 21-rep record, rounded half to even, is 10, and 2 sets make 20 reps.
    EXPECT_EQ(pull.CalculateReps(&best), 10);
    EXPECT_EQ(pull.CalculateReps(nullptr), -1);
    EXPECT_EQ(pull.CalculateVolumeStr(&best), QStringLiteral("20 reps"));
    // Only exercises measured by repetitions take the record's repetitions.
    EXPECT_EQ(setOf(kBench, "100", "50%MR", 2).CalculateReps(&best), -1);
}

TEST_F(SetFigures, ClearFieldsKeepsWhatTheMeasureUses) {
    const struct {
        qint32 did;
        bool load, distance, duration, tempo;
    } cases[] = {
        {kBench, true, false, false, true},  {kPullUp, false, false, false, true},
        {kPlank, false, false, true, false}, {kRun, false, true, true, false},
        {kThrow, false, true, false, false}, {kStretch, true, true, true, true},
        {-1, true, true, true, true},
    };
    // A weight drill keeps its load and tempo, and time or distance drills keep their own
    // measures. The stretch and id -1 keep everything, and every case keeps its sets, reps, rest
    // and notes.
    for (const auto& c : cases) {
        TDrillSet s = setOf(c.did, "100", "5", 3);
        s.WTempo = QStringLiteral("3-1-2-0");
        s.WDist.Quant = 5;
        s.WDuration = 60;
        s.WRest = 90;
        s.WNotes = QStringLiteral("n");
        s.ClearFields();
        EXPECT_EQ(!s.WWeight.Quant.isEmpty(), c.load) << c.did;
        EXPECT_EQ(s.WDist.Quant != -1, c.distance) << c.did;
        EXPECT_EQ(s.WDuration != -1, c.duration) << c.did;
        EXPECT_EQ(!s.WTempo.isEmpty(), c.tempo) << c.did;
        EXPECT_EQ(s.WSets, 3);
        EXPECT_EQ(s.WReps, QStringLiteral("5"));
        EXPECT_EQ(s.WRest, 90);
        EXPECT_EQ(s.WNotes, QStringLiteral("n"));
    }
}

TEST_F(SetFigures, FixMetricsAndUserValuesAndPurge) {
    Configurator().SetMetricSystem(msUS_Imperial);
    TDrillSet rel = setOf(kBench, "80%1RM", "", -1, tdtKG);
    // Under imperial settings a relative load switches to pounds, while an absolute load keeps the
    // unit it was entered in.
    rel.FixMetrics();
    EXPECT_EQ(rel.WWeight.WMetric, tdtLBS);
    TDrillSet abs = setOf(kBench, "100", "", -1, tdtKG);
    abs.FixMetrics();
    EXPECT_EQ(abs.WWeight.WMetric, tdtKG);

    abs.SetUDCVal(QStringLiteral("RPE"), QStringLiteral("8"));
    // Value names ignore case, so the second call overwrites the first entry.
    abs.SetUDCVal(QStringLiteral("rpe"), QStringLiteral("9"));
    EXPECT_EQ(abs.UDCValues.size(), 1u);
    EXPECT_EQ(abs.GetUDCVal(QStringLiteral("Rpe")), QStringLiteral("9"));
    EXPECT_EQ(abs.GetUDCVal(QStringLiteral("Mood")), QString());

    TWorkout w;
    w.AddSet()->WDrillID = kBench;
    w.AddSet()->WDrillID = kUnknown;
    w.AddSection();
    PurgeUnknownExercises(w);
    EXPECT_EQ(w.SetAt(0)->WDrillID, kBench);
    EXPECT_EQ(w.SetAt(1)->WDrillID, -1);
}

TEST_F(SetFigures, SectionRepeatsMultiplyUntilAnEmptyRow) {
    TWorkout w;
    w.WDate = 45800;
    w.AddSection()->Reps = 3;
    *w.AddSet() = setOf(kBench, "100", "5", 2);
    *w.AddSet() = setOf(kBench, "50", "10", -1);
    w.AddSet(); // ends the tripling
    *w.AddSet() = setOf(kBench, "100", "5", 2);
    *w.AddSet() = setOf(kPullUp, "", "10", 2);
    // Volume: 3 x 1000, the second set has no sets; lifts 3 x (10 + 10) + 10.
    EXPECT_DOUBLE_EQ(w.GetVolume(tdtKG), 3 * 1000 + 1000);
    EXPECT_NEAR(w.GetVolume(tdtLBS), 4000 * 2.2, 1e-9);
    EXPECT_EQ(w.GetLifts(), 3 * (10 + 10) + 10);
    EXPECT_DOUBLE_EQ(w.GetSecVolume(tdtKG, 0), 3000);
    EXPECT_EQ(w.GetSecLifts(0), 60);
    EXPECT_EQ(w.GetSecLifts(1), 0); // not a section
    EXPECT_EQ(w.GetIntensity(), 0); // absolute loads without records

    // Lift-weighted %1RM of relative loads; a section repeated 0 times counts nothing.
    TWorkout r;
    *r.AddSet() = setOf(kBench, "80%1RM", "5", 2);
    *r.AddSet() = setOf(kBench, "60%1RM", "10", 1);
    // Each set has 10 lifts, so the weighting gives (800 + 600) / 20 = 70.
    EXPECT_NEAR(r.GetIntensity(), (80.0 * 10 + 60.0 * 10) / 20, 1e-9);
    // A section inserted at the front with 0 repeats covers both sets, so nothing counts.
    r.WSets.insert(r.WSets.begin(), std::make_unique<TWSection>());
    r.SectionAt(0)->Reps = 0;
    EXPECT_EQ(r.GetIntensity(), 0);
    EXPECT_EQ(r.GetSecIntensity(0), 0);

    TDrillSet* t = w.SetAt(1);
    t->WTempo = QStringLiteral("2-0-2-0");
    *w.AddSet() = setOf(kPlank, "", "", -1);
    // Only the tempo set counts: 5 reps x 4 s x 2 sets, tripled by the section. The plank row has
    // no tempo.
    EXPECT_EQ(w.GetTTut(), 3 * (5 * 4 * 2));
}

TEST_F(SetFigures, WorkoutFiguresUseTheRecordOfItsDay) {
    StorePR(weightPR(kBench, "100", 5, 45800));
    StorePR(weightPR(kBench, "120", 5, 45900));
    TWorkout w;
    *w.AddSet() = setOf(kBench, "5RM", "5", 1);
    EXPECT_EQ(w.GetVolume(tdtKG), 0); // a template uses no record
    w.WDate = 45800.75;
    // The fractional date still selects day 45800's record, whose 5RM of 100 kg makes 5 x 100 =
    // 500.
    EXPECT_NEAR(w.GetVolume(tdtKG), 500, 1e-9); // the workout's own day
    w.WDate = 45899;
    EXPECT_NEAR(w.GetVolume(tdtKG), 500, 1e-9);
    w.WDate = 45950;
    // From day 45900 the 120 kg record applies, giving 600; before the first record none applies.
    EXPECT_NEAR(w.GetVolume(tdtKG), 600, 1e-9);
    w.WDate = 45799;
    EXPECT_EQ(w.GetVolume(tdtKG), 0);
}

class PaceAndSpeed : public LoggedInTest {};

TEST_F(PaceAndSpeed, TextsOfADistanceOverATime) {
    TDistWrap five;
    five.Quant = 5;
    five.DMetric = tdtKM;
    // 1500 s over 5 km is 300 s per km, written 05:00, and 5 km in 1500 / 3600 h is 12 kph.
    EXPECT_EQ(PaceText(five, 1500), QStringLiteral("05:00 per km"));
    EXPECT_EQ(SpeedText(five, 1500), QStringLiteral("12 kph"));
    TDistWrap mile;
    mile.Quant = 1;
    mile.DMetric = tdtMiles;
    EXPECT_EQ(PaceText(mile, 3 * 3600 + 61), QStringLiteral("03:01:01 per mile"));
    // A time of 86400 s or 0, or an unset distance, yields empty texts.
    EXPECT_EQ(PaceText(mile, 86400), QString());
    EXPECT_EQ(PaceText(mile, 0), QString());
    EXPECT_EQ(SpeedText(mile, 1800), QStringLiteral("2 mph"));
    TDistWrap unset;
    EXPECT_EQ(PaceText(unset, 100), QString());
    EXPECT_EQ(SpeedText(unset, 100), QString());
}
