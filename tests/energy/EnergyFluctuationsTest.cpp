/*
 * Tests the minute-by-minute daily energy balance model, the reading of digestion-time cells, and
 * TEnergyFluctuations, which turns a logged day into a balance curve with labelled extremes.
 * ComputeBalanceSeries is driven directly through series() with resting energy R, activity
 * coefficient AC, wake-up minute W and starting balance S. The fixture logs in, then fixes
 * calories and a 24-hour clock so that captions and labels are predictable; logDay writes a food
 * log on its own. TEnergyFluctuations is used as OpenFiles, LoadDay, then SetWakeUp and Calculate
 * as needed, then Close. The starting-balance choice reads the previous day's calorie record from
 * collection 112, and the wake-up is stored in collection 117.
 */
#include "energy/EnergyFluctuations.h"
#include "TestAccount.h"
#include "base/Configurator.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "energy/RecoveryStat.h"
#include "nutrition/FoodLogs.h"
#include "storage/DateTime.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// A food of 100 kcal per 100 g logged as `grams`.
std::unique_ptr<TWFoodItem> food(double grams) {
    // With Energy 100 and the first weight index, a 200 g portion counts as 200 cal in the tests
    // below.
    TFoodItem f(QStringLiteral("Rice"));
    f.Energy = 100;
    f.Carbs = 25;
    auto w = std::make_unique<TWFoodItem>(f);
    w->WIndex = 0;
    w->WModifier = grams;
    w->WModifierString = QString::number(grams);
    return w;
}

// Wraps the output-parameter call so that cases can compare whole series by value.
TBalanceSeries series(double R, double AC, qint64 W, double S,
                      const std::vector<TBalanceMeal>& meals = {},
                      const std::vector<TBalanceActivity>& acts = {}) {
    // Zero-initialised so that every minute starts defined before ComputeBalanceSeries fills it.
    TBalanceSeries B{};
    ComputeBalanceSeries(R, AC, W, S, meals, acts, B);
    return B;
}

class EnergyFluctuationsTest : public LoggedInTest {
protected:
    const double today = DateToDays(QDate(2025, 6, 15));

    void SetUp() override {
        LoggedInTest::SetUp();
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetTimeFormat(hr24);
    }

    // A log of the day with meals at the given times (hours) holding `grams` each (0: empty).
    void logDay(double d, const std::vector<std::pair<double, double>>& meals) {
        OpenFoodLogFiles(user->UDir);
        TDaysMeals log;
        log.ForDate = d;
        for (const auto& [hour, grams] : meals) {
            auto m = std::make_unique<TMeal>(QStringLiteral("Meal %1").arg(hour), hour / 24);
            if (grams > 0)
                m->WFL.push_back(food(grams));
            log.Meals.push_back(std::move(m));
        }
        SaveFoodLog(log);
        // The log files are opened and closed around each save, separately from the files that
        // TEnergyFluctuations opens for itself.
        CloseFoodLogFiles();
    }
};
} // namespace

TEST(BalanceSeries, TheModelsCases) {
    // With R = 1440, resting costs exactly 1 per minute, which keeps the expected figures whole.
    const double R = 1440;
    // Awake all day from midnight: B[0] = S - a.
    TBalanceSeries B = series(R, 1.5, 0, 100);
    // With S = 100 and AC = 1.5, the first minute costs 1 resting plus 0.5 for being awake,
    // leaving 98.5.
    EXPECT_DOUBLE_EQ(B[0], 100 - (1 + 0.5));
    // Resting alone spends exactly R whatever the wake-up time.
    for (qint64 W : {0, 390, 960}) {
        B = series(R, 1, W, 0);
        EXPECT_NEAR(B[1439], -R, 1e-9) << W;
    }
    // A meal's 0.9 x calories arrive in equal steps; what falls after midnight is dropped.
    B = series(R, 1, 390, 0, {{600, 90, 60}, {1410, 120, 60}});
    EXPECT_NEAR(B[1439], -R + 90 + 60, 1e-9);
    EXPECT_NEAR(B[600] - series(R, 1, 390, 0)[600], 1.5, 1e-9);
    // Digestion of 0 counts as 1 minute: the whole energy at the meal's own minute.
    B = series(R, 1, 390, 0, {{600, 90, 0}});
    EXPECT_NEAR(B[600] - series(R, 1, 390, 0)[600], 90, 1e-9);
    // Activities of MET 1.2 or less change nothing; above, R / 1440 x (MET - 1.2) a minute.
    EXPECT_EQ(series(R, 1, 390, 0, {}, {{600, 1.2, 60}}), series(R, 1, 390, 0));
    // An activity at MET 6.2 costs 1440 / 1440 × (6.2 − 1.2) = 5 per minute, so 30 minutes cost
    // 150.
    B = series(R, 1, 390, 0, {}, {{600, 6.2, 30}});
    EXPECT_NEAR(series(R, 1, 390, 0)[1439] - B[1439], 5 * 30, 1e-9);
    // Minutes beyond the day and non-finite inputs are kept in bounds.
    B = series(R, std::nan(""), 5000, std::numeric_limits<double>::infinity(),
               {{-50, 1e308, 1LL << 40}}, {{1LL << 50, 23, 1LL << 40}});
    for (double v : B)
        EXPECT_TRUE(std::isfinite(v));
}

// Only plain decimal integers from 0 to 1440 are read; anything else, including exponents, spaces,
// empty text and overflow, gives -1. DigestionText multiplies its argument by 60, and with true a
// 0 becomes "1".
TEST(BalanceSeries, DigestionCells) {
    const struct {
        const char* text;
        qint64 minutes;
    } cases[] = {{"0", 0},    {"240", 240}, {"1440", 1440}, {"1441", -1}, {"-1", -1},
                 {"1e3", -1}, {" 5", -1},   {"", -1},       {"abc", -1},  {"99999999999", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadDigestionMinutes(QLatin1String(c.text)), c.minutes) << c.text;
    EXPECT_EQ(TEnergyFluctuations::DigestionText(4, false), QStringLiteral("240"));
    EXPECT_EQ(TEnergyFluctuations::DigestionText(0, false), QStringLiteral("0"));
    EXPECT_EQ(TEnergyFluctuations::DigestionText(0, true), QStringLiteral("1"));
}

TEST_F(EnergyFluctuationsTest, LoadsTheDayChecksAndLabelsTheExtremes) {
    TEnergyFluctuations f;
    f.OpenFiles();
    // A day with no log returns the message naming the date, and HasLog stays false.
    EXPECT_EQ(f.LoadDay(today - 1),
              QStringLiteral("You have logged no food for 14 June 2025! Please select another "
                             "date"));
    EXPECT_FALSE(f.HasLog());
    f.Close();

    logDay(today, {{8, 200}, {10, 0}, {13, 300}});
    f.OpenFiles();
    ASSERT_EQ(f.LoadDay(today), QString());
    // The meal without food at 10:00 is dropped, but MealIndex keeps the log position, so the
    // 13:00 meal is still index 2. The loaded wake-up is 06:30.
    ASSERT_EQ(f.MealRows().size(), 2u); // the empty meal is left out
    EXPECT_EQ(f.MealRows()[0].Caption, QStringLiteral("08:00 Meal 8"));
    EXPECT_EQ(f.MealRows()[1].MealIndex, 2);
    EXPECT_DOUBLE_EQ(f.WakeUp(), 6.5 / 24);

    // Calculate takes one digestion cell per listed meal; the bad second cell is reported as
    // BadRow 1 and nothing is drawn.
    TFluctuationResult r = f.Calculate({QStringLiteral("240"), QStringLiteral("x")}, sbZero);
    EXPECT_FALSE(r.Drawn);
    EXPECT_EQ(r.Message, QStringLiteral("Invalid Digestion Time!"));
    EXPECT_EQ(r.BadRow, 1);

    // 16:00 is the latest accepted wake-up: one minute later is refused, and exactly 16:00 is
    // drawn.
    f.SetWakeUp(16.0 / 24 + 1.0 / 1440);
    r = f.Calculate({QStringLiteral("240"), QStringLiteral("240")}, sbZero);
    EXPECT_EQ(r.Message, QStringLiteral("Wake up time is too late during the day to calculate "
                                        "properly daily energy balance fluctuations."));
    f.SetWakeUp(16.0 / 24);
    r = f.Calculate({QStringLiteral("240"), QStringLiteral("240")}, sbZero);
    ASSERT_TRUE(r.Drawn) << r.Message.toStdString();
    EXPECT_GT(r.R, 0);
    EXPECT_GE(r.AC, 1);
    EXPECT_EQ(r.Title, QStringLiteral("Daily Energy Balance Fluctuations 15 Jun 2025"));
    // Both meals digest fully: B[1439] = -(spent) + 0.9 x (200 + 300).
    TBalanceSeries alone = series(r.R, r.AC, 960, 0);
    EXPECT_NEAR(r.B[1439], alone[1439] + 450, 1e-6);
    EXPECT_EQ(r.MaxIndex, int(std::max_element(r.B.begin(), r.B.end()) - r.B.begin()));
    const int lowest = int(std::min_element(r.B.begin(), r.B.end()) - r.B.begin());
    EXPECT_EQ(r.MinIndex, lowest);
    // The label's time is the end of the extreme minute, (MaxIndex + 1) / 1440 of a day after
    // midnight, with the balance signed and given to 0 decimals.
    EXPECT_EQ(r.Highest, QStringLiteral("Highest Energy Balance = ") +
                             SignedText(FormatNumber(r.B[r.MaxIndex], 0)) +
                             QStringLiteral(" cal  at ") +
                             TimeToText(today + (r.MaxIndex + 1) / 1440.0));
    EXPECT_TRUE(r.Lowest.startsWith(QStringLiteral("Lowest Energy Balance = -")));

    // Kilojoules scale the figures and name the unit.
    Configurator().SetEnergySystem(eKJ);
    TFluctuationResult kj = f.Calculate({QStringLiteral("240"), QStringLiteral("240")}, sbZero);
    EXPECT_DOUBLE_EQ(kj.Factor, 4.184);
    EXPECT_TRUE(kj.Highest.contains(QStringLiteral(" kj  at "))) << kj.Highest.toStdString();
    f.Close();
}

TEST_F(EnergyFluctuationsTest, StartingBalanceAndActivityCoefficient) {
    logDay(today, {{12, 100}});
    TEnergyFluctuations f;
    f.OpenFiles();
    ASSERT_EQ(f.LoadDay(today), QString());
    const QStringList dt = {QStringLiteral("60")};
    // Without a record for the previous day every choice starts from 0.
    if (TDBC* prev = FindCollectionRecord(112, today - 1))
        DeleteCollectionRecord(112, prev->IDDate);
    const TFluctuationResult zero = f.Calculate(dt, sbZero);
    EXPECT_EQ(f.Calculate(dt, sbPrevious).B, zero.B);

    // A previous day with food: half or all of its balance.
    logDay(today - 1, {{12, 3000}});
    TDBC* prev = FindCollectionRecord(112, today - 1);
    ASSERT_NE(prev, nullptr);
    prev->Load();
    const double balance = prev->Data<TCalStat>()->GetCalBalance();
    EXPECT_NEAR(f.Calculate(dt, sbPrevious).B[0] - zero.B[0], balance, 1e-6);
    EXPECT_NEAR(f.Calculate(dt, sbHalfPrevious).B[0] - zero.B[0], balance / 2, 1e-6);

    // An activity coefficient below 1 on the day is taken as the current one.
    TDBC* rec = FindCollectionRecord(112, today);
    ASSERT_NE(rec, nullptr);
    rec->Load();
    // An AC below 1 on the day is not used. The result takes the current AC if it is at least 1,
    // otherwise the default for the user's sex and activity level.
    rec->Data<TCalStat>()->AC = 0.5f;
    const double ac = f.Calculate(dt, sbZero).AC;
    const float current = GetCurrentAC();
    EXPECT_FLOAT_EQ(float(ac), current >= 1
                                   ? current
                                   : DefaultActivityCoefficient(user->USex, user->UActivityLevel));
    // A workout entry counts like an activity.
    rec->Data<TCalStat>()->SECE.push_back({today + 0.75, QStringLiteral("Squats"), 6.2f, 30, 1});
    const TFluctuationResult moved = f.Calculate(dt, sbZero);
    EXPECT_LT(moved.B[1439], zero.B[1439] - 100);
    f.Close();
}

TEST_F(EnergyFluctuationsTest, UnknownRestingEnergyDrawsNothing) {
    logDay(today, {{12, 100}});
    // Removing every calorie record (112) and weight record (111) leaves no resting energy, so
    // Calculate draws nothing and gives a message.
    while (!Collection(112).empty())
        DeleteCollectionRecord(112, Collection(112).back()->IDDate);
    while (!Collection(111).empty())
        DeleteCollectionRecord(111, Collection(111).back()->IDDate);
    TEnergyFluctuations f;
    f.OpenFiles();
    ASSERT_EQ(f.LoadDay(today), QString());
    const TFluctuationResult r = f.Calculate({QStringLiteral("60")}, sbZero);
    EXPECT_FALSE(r.Drawn);
    EXPECT_FALSE(r.Message.isEmpty());
    f.Close();
}

TEST_F(EnergyFluctuationsTest, EveryMealWithFoodsIsListedAndTheWakeUpIsSaved) {
    std::vector<std::pair<double, double>> meals;
    // 120 meals, 0.19 h (about 11 minutes) apart, all with food, so every one must appear in
    // MealRows.
    for (int i = 0; i < 120; ++i)
        meals.push_back({i * 0.19, 10});
    logDay(today, meals);
    TEnergyFluctuations f;
    f.OpenFiles();
    ASSERT_EQ(f.LoadDay(today), QString());
    EXPECT_EQ(f.MealRows().size(), 120u);

    // Not changed: nothing is stored.
    f.SaveWakeUpIfChanged();
    EXPECT_EQ(FindCollectionRecord(117, today), nullptr);
    // The date part is dropped, so collection 117 stores only 7.5/24, with HoursSlept and RSleep
    // set to -1. Reloading the day reads that value back and clears the changed flag.
    f.SetWakeUp(today + 7.5 / 24); // only the time of day counts
    f.SaveWakeUpIfChanged();
    TDBC* r = FindCollectionRecord(117, today);
    ASSERT_NE(r, nullptr);
    const TRecoveryStat* s = r->Data<TRecoveryStat>();
    EXPECT_DOUBLE_EQ(s->RWakeUpTime, 7.5 / 24);
    EXPECT_EQ(s->HoursSlept, -1);
    EXPECT_EQ(s->RSleep, -1);
    f.Close();
    f.OpenFiles();
    ASSERT_EQ(f.LoadDay(today), QString());
    EXPECT_DOUBLE_EQ(f.WakeUp(), 7.5 / 24);
    EXPECT_FALSE(f.WakeUpChanged());
    f.Close();
}
