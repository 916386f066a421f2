#include "energy/CalorieStat.h"
#include "TestSupport.h"
#include "energy/WeightStat.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"

#include <gtest/gtest.h>

namespace {

double day(int y, int m, int d) {
    return DateToDays(QDate(y, m, d));
}

// A woman of 30, 165 cm, moderately active, who started at 60 kg on 1 January 2025.
class EnergyModelTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    const double d0 = day(2025, 1, 1);

    void SetUp() override {
        Clock::SetFixedNow(QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
        ModuleStartup();
        TNewAccount a;
        a.Name = QStringLiteral("Eva");
        a.BirthDate = day(1994, 6, 1);
        a.HeightCm = 165;
        a.WeightKg = 60;
        a.Sex = sexFemale;
        a.ActivityLevel = 1;
        CreateAccount(a);
    }
    void TearDown() override {
        ModuleShutdown();
        Clock::SetFixedNow(std::nullopt);
    }

    void setToday(double d) { Clock::SetFixedNow(QDateTime(DaysToDate(d), QTime(9, 0))); }

    void eat(double d, double kcal) {
        TDBC* r = GetCollectionRecord(112, d);
        r->Load();
        r->Data<TCalStat>()->E = kcal;
        r->Save();
    }

    void weighIn(double d, double kg, bool restart = false, float bodyFat = -1) {
        TWeighInList list = CopyWeighIns();
        if (TWeightData* w = FindWeighIn(list, d))
            *w = {kg, bodyFat, d, restart};
        else
            list.push_back({kg, bodyFat, d, restart});
        SortWeighIns(list, true);
        ReplaceWeighIns(list);
    }

    TCalStat& rec(double d) {
        TDBC* r = FindCollectionRecord(112, d);
        EXPECT_NE(r, nullptr) << "no record on day " << d;
        r->Load();
        return *r->Data<TCalStat>();
    }
};

} // namespace

TEST(EnergyFormulas, WorkedExamples) {
    EXPECT_NEAR(EstimateRMR(30, sexFemale, -1, 165, 60), 1322.05, 1e-9);
    EXPECT_NEAR(EstimateRMR(30, sexFemale, 25, 165, 60), 1332.025, 1e-9);
    EXPECT_NEAR(EstimateRMR(30, sexMale, -1, 165, 60), 1322.05 + 166, 1e-9);
    EXPECT_EQ(EstimateCalsPerKg(40, sexMale, 25, 180, 80), 5517);
    EXPECT_EQ(EstimateCalsPerKg(30, sexFemale, -1, 165, 60), 5179);
    // A lean-mass estimate above the whole weight counts as no fat at all, not as negative fat.
    EXPECT_EQ(EstimateCalsPerKg(10, sexMale, -1, 200, 40), 1320);
    EXPECT_FLOAT_EQ(DefaultActivityCoefficient(sexMale, 0), 1.395f);
    EXPECT_FLOAT_EQ(DefaultActivityCoefficient(sexMale, 2), 1.89f);
    EXPECT_FLOAT_EQ(DefaultActivityCoefficient(sexFemale, 1), 1.476f);
    EXPECT_FLOAT_EQ(DefaultActivityCoefficient(sexFemale, 2), 1.638f);
}

TEST(EnergyFormulas, ExerciseEnergyOnlyAboveRestingMET) {
    TCalStat s; // no projected weight: the resting rate per minute counts as 1
    s.SECE.push_back({0.5, QStringLiteral("Running"), 5, 30, 0});
    s.SECE.push_back({0.6, QStringLiteral("Sitting"), 1.2f, 300, 0});
    EXPECT_NEAR(s.GetSECE(), 114, 1e-4);
    EXPECT_EQ(s.GetRMR(), -1);
    EXPECT_EQ(s.GetTDEE(), -1);
    s.E = 2000;
    EXPECT_EQ(s.GetCalBalance(), 0); // food logged but no projected weight: balance 0
}

TEST_F(EnergyModelTest, NewAccountStartsFromTheEnteredFacts) {
    TCalStat& today = rec(d0);
    EXPECT_DOUBLE_EQ(today.PW, 60);
    EXPECT_FLOAT_EQ(today.AC, 1.476f);
    EXPECT_EQ(today.CalsPerKg, 5179);
    EXPECT_NEAR(today.GetRMR(), 1322.05, 1e-9);
    EXPECT_NEAR(today.GetPAL(), 1322.05 * (1.476f - 1), 1e-6);
    EXPECT_NEAR(today.GetTDEE(), 1322.05 * 1.476f, 1e-6);
    EXPECT_DOUBLE_EQ(LoginWeight(), 60);
    EXPECT_TRUE(IsInEstimationSpan(d0));
    EXPECT_FALSE(IsInEstimationSpan(d0 - 1));
    EXPECT_FALSE(IsInEstimationSpan(d0 + 1)); // after today
}

TEST_F(EnergyModelTest, ProjectedWeightFollowsTheDailyBalance) {
    setToday(d0 + 3);
    eat(d0 + 1, 3000);
    UpdateCalorieEstimations();
    const double balance = 3000 - (1322.05 * 1.476f + 300);
    EXPECT_NEAR(rec(d0 + 1).PW, 60, 1e-12);
    EXPECT_NEAR(rec(d0 + 2).PW, 60 + balance / 5179, 1e-9);
    EXPECT_NEAR(rec(d0 + 3).PW, rec(d0 + 2).PW, 1e-12); // nothing logged on day 2
    EXPECT_NEAR(GetTodayWeight(), rec(d0 + 3).PW, 1e-12);
    EXPECT_DOUBLE_EQ(GetCurrentWeight(), 60);
}

TEST_F(EnergyModelTest, WeighInAfterSixLoggedDaysAdaptsTheCoefficient) {
    // Ten days of 2500 kcal and a gain to 61 kg; the expected values come from working the
    // replay through by hand.
    for (int i = 1; i <= 10; ++i)
        eat(d0 + i, 2500);
    weighIn(d0 + 10, 61);
    setToday(d0 + 40);
    UpdateCalorieEstimations();
    const TCalStat& adapted = rec(d0 + 10);
    EXPECT_DOUBLE_EQ(adapted.PW, 61);
    EXPECT_EQ(adapted.CalsPerKg, 4146);
    EXPECT_NEAR(adapted.AC, 1.42685246f, 1e-6);
    // The tenth day's surplus shows the next day, at the learned energy per kilogram.
    const double next =
        61 + (2500 - (EstimateRMR(30, sexFemale, -1, 165, 61) * adapted.AC + 250)) / 4146;
    for (int i = 11; i <= 40; ++i) {
        EXPECT_NEAR(rec(d0 + i).AC, adapted.AC, 1e-6);
        EXPECT_EQ(rec(d0 + i).CalsPerKg, 4146);
        EXPECT_NEAR(rec(d0 + i).PW, next, 1e-9);
    }
    EXPECT_FLOAT_EQ(GetCurrentAC(), adapted.AC);

    // The adapted weigh-in is now the anchor; replaying again changes nothing.
    const float ac = adapted.AC;
    UpdateCalorieEstimations();
    EXPECT_FLOAT_EQ(rec(d0 + 40).AC, ac);
    EXPECT_TRUE(IsInEstimationSpan(d0 + 10));
}

TEST_F(EnergyModelTest, AdaptationIsClamped) {
    // Eating very much yet losing weight: the coefficient may rise by 0.2 at most.
    for (int i = 1; i <= 8; ++i)
        eat(d0 + i, 6000);
    weighIn(d0 + 8, 58);
    setToday(d0 + 9);
    UpdateCalorieEstimations();
    EXPECT_FLOAT_EQ(rec(d0 + 8).AC, static_cast<float>(1.476f + 0.2));
    EXPECT_GE(rec(d0 + 8).CalsPerKg, 4000);
    EXPECT_LE(rec(d0 + 8).CalsPerKg, 7700);
}

TEST_F(EnergyModelTest, FewLoggedDaysRestartInsteadOfAdapting) {
    eat(d0 + 1, 2000);
    eat(d0 + 2, 2000);
    weighIn(d0 + 9, 59, false, 20);
    setToday(d0 + 12);
    UpdateCalorieEstimations();
    const TCalStat& s = rec(d0 + 9);
    EXPECT_DOUBLE_EQ(s.PW, 59);
    EXPECT_FLOAT_EQ(s.AC, 1.476f);
    EXPECT_EQ(s.CalsPerKg, EstimateCalsPerKg(30, sexFemale, 20, 165, 59)); // not clamped
    EXPECT_EQ(rec(d0 + 12).CalsPerKg, s.CalsPerKg);
}

TEST_F(EnergyModelTest, RestartFlagWinsOverAFullWindow) {
    for (int i = 1; i <= 10; ++i)
        eat(d0 + i, 2500);
    weighIn(d0 + 10, 62, true);
    setToday(d0 + 11);
    UpdateCalorieEstimations();
    EXPECT_FLOAT_EQ(rec(d0 + 10).AC, 1.476f);
    EXPECT_EQ(rec(d0 + 10).CalsPerKg, 5278);
    EXPECT_DOUBLE_EQ(rec(d0 + 10).PW, 62);
}

TEST_F(EnergyModelTest, UnchangedWeightKeepsTheEnergyDensity) {
    // Eating exactly what is burned and weighing the same: the measured change is nil, so the
    // energy per kilogram cannot be learned and stays; every figure stays finite.
    const double balanced = 1322.05 * 1.476f / 0.9;
    for (int i = 1; i <= 7; ++i)
        eat(d0 + i, balanced);
    weighIn(d0 + 7, 60);
    setToday(d0 + 8);
    UpdateCalorieEstimations();
    const TCalStat& s = rec(d0 + 7);
    EXPECT_EQ(s.CalsPerKg, 5179);
    EXPECT_TRUE(std::isfinite(s.AC));
    EXPECT_NEAR(s.AC, 1.476f, 1e-3);
}

TEST_F(EnergyModelTest, WeightChangeDetection) {
    setToday(d0 + 2);
    InitCalorieEstimations();
    EXPECT_DOUBLE_EQ(LoginWeight(), 60);
    TCalStat& today = rec(d0 + 2);
    today.PW = 62.9;
    CheckWeightChange();
    EXPECT_FALSE(WeightChangeDetected());
    today.PW = 63;
    CheckWeightChange();
    EXPECT_TRUE(WeightChangeDetected());
    ClearWeightChangeFlags();
    EXPECT_FALSE(WeightChangeDetected());
}

TEST_F(EnergyModelTest, MissingCoefficientIsFilledInWhenStored) {
    setToday(d0 + 5);
    UpdateCalorieEstimations();
    TDBC* r = FindCollectionRecord(112, d0 + 3);
    r->Load();
    r->Data<TCalStat>()->AC = 0;
    EXPECT_GT(r->Data<TCalStat>()->GetTDEE(), 0);
    EXPECT_FLOAT_EQ(r->Data<TCalStat>()->AC, 1.476f);
    EXPECT_EQ(GetACOnDate(d0 - 5), -1);
    EXPECT_NEAR(GetRMROnDate(d0 + 3), 1322.05, 1e-9);
}

TEST_F(EnergyModelTest, ProjectedBodyFatFollowsTheWeighInBefore) {
    weighIn(d0, 60, false, 25);
    weighIn(d0 + 10, 62, false, 30);
    weighIn(d0 + 20, 63);
    setToday(d0 + 25);
    UpdateCalorieEstimations();
    // 25 % of 60 kg is 15 kg of fat; one kilogram more adds 0.67777777 kg of fat and 0.333333 kg
    // of lean mass.
    const double fromFirst = 100 * (15 + 0.67777777) / (15 + 0.67777777 + 45 + 0.333333);
    const double fromSecond = 100 * (18.6 - 0.67777777) / (18.6 - 0.67777777 + 43.4 - 0.333333);
    const struct {
        double day;
        double pw; // -2: as the replay left it
        double expected;
    } cases[] = {
        {d0, -2, 25},              // the weigh-in itself
        {d0 + 5, 61, fromFirst},   // a day after it, before the next one
        {d0 + 10, -2, 30},         // the next weigh-in takes over on its own day
        {d0 + 12, 61, fromSecond}, //
        {d0 + 22, -2, -1},         // the latest weigh-in has no body fat
        {d0 - 1, 60, -1},          // before the first weigh-in
        {d0 + 5, -1, -1},          // no projected weight
        {d0 + 26, 60, -1},         // after today
    };
    for (const auto& c : cases) {
        TDBC* r = GetCollectionRecord(112, c.day);
        r->Load();
        TCalStat& target = *r->Data<TCalStat>();
        const double kept = target.PW;
        if (c.pw != -2)
            target.PW = c.pw;
        EXPECT_NEAR(GetProjectedBodyFat(c.day), c.expected, 1e-9) << c.day - d0;
        target.PW = kept;
    }
}

TEST_F(EnergyModelTest, EstimationSpanStartsAtAWeighInMoreThanTwentyDaysBack) {
    for (int i = 1; i <= 10; ++i)
        eat(d0 + i, 2200);
    weighIn(d0 + 10, 60.4);
    const struct {
        int today;
        bool spoilWeighInDay; // its projected weight no longer matches the scale
        int firstInSpan;
    } cases[] = {
        {30, false, 0},  // the weigh-in lies 20 days back: not yet the reference
        {31, false, 10}, // 21 days back: the reference
        {31, true, 0},   // a weigh-in day whose projected weight differs is skipped
    };
    for (const auto& c : cases) {
        setToday(d0 + c.today);
        UpdateCalorieEstimations();
        const double kept = rec(d0 + 10).PW;
        if (c.spoilWeighInDay)
            rec(d0 + 10).PW = 60.402;
        EXPECT_FALSE(IsInEstimationSpan(d0 + c.firstInSpan - 1)) << c.today;
        EXPECT_TRUE(IsInEstimationSpan(d0 + c.firstInSpan)) << c.today;
        EXPECT_TRUE(IsInEstimationSpan(d0 + c.today)) << c.today;
        EXPECT_FALSE(IsInEstimationSpan(d0 + c.today + 1)) << c.today;
        rec(d0 + 10).PW = kept;
    }
}

TEST_F(EnergyModelTest, ReplayStartsAtTheLatestOldWeighInThatAdapted) {
    for (int i = 1; i <= 10; ++i)
        eat(d0 + i, 2500);
    weighIn(d0 + 10, 61);
    // A weigh-in that did not adapt (too few logged days since) is never the anchor.
    weighIn(d0 + 12, 61.1);
    const struct {
        int today;
        bool replayedFromFirst;
    } cases[] = {
        {30, true},  // the adapted weigh-in is only 20 days back: the first weigh-in anchors
        {31, false}, // 21 days back: it anchors, and earlier days are not replayed
        {33, false}, // the later weigh-in, now old enough, did not adapt: still the same anchor
    };
    for (const auto& c : cases) {
        setToday(d0 + c.today);
        eat(d0 + 3, 2500);
        UpdateCalorieEstimations();
        const double before = rec(d0 + 4).PW;
        const float adapted = rec(d0 + 11).AC;
        // More food on a day before the adapted weigh-in.
        eat(d0 + 3, 4000);
        UpdateCalorieEstimations();
        EXPECT_EQ(rec(d0 + 4).PW != before, c.replayedFromFirst) << c.today;
        EXPECT_EQ(rec(d0 + 11).AC != adapted, c.replayedFromFirst) << c.today;
        EXPECT_DOUBLE_EQ(rec(d0 + 12).PW, 61.1);
    }
}
