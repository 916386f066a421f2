/*
 * Tests TBodyweightLog, the in-memory list of weigh-ins, mostly without an account: each log is
 * built from literal entries while the clock is pinned to 15 June 2025. Log takes the day, a
 * function that reads the weight, the body fat text and a restart flag. The date is checked before
 * the weight function is ever called, and the weight is checked before the body fat text. Edits
 * change only the list and the Changed flag. The account-based test at the end shows that Save
 * replaces the stored weigh-ins and restarts the calorie records from the earliest one.
 */
#include "energy/BodyweightLog.h"
#include "TestAccount.h"
#include "TestSupport.h"
#include "energy/CalorieStat.h"
#include "base/Configurator.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"

#include <gtest/gtest.h>

namespace {
double day(int y, int m, int d) {
    return DateToDays(QDate(y, m, d));
}

class BodyweightLogTest : public ::testing::Test {
protected:
    FixedClock clock{2025, 6, 15};
    const double today = day(2025, 6, 15);
    void SetUp() override {
        StartConfigurator();
        Configurator().SetMetricSystem(msMetric);
    }
    void TearDown() override { StopConfigurator(); }

    // Two weigh-ins: 80 kg with 25 % body fat on 1 June, 81.25 kg without on 10 June.
    static TBodyweightLog twoWeighIns() {
        return TBodyweightLog(
            {{80, 25, day(2025, 6, 1), false}, {81.25, -1, day(2025, 6, 10), true}});
    }
    // Weight reader for Log: returns kg on every call and, when calls is given, counts how often
    // the log asked for it.
    static std::function<double()> weight(double kg, int* calls = nullptr) {
        return [kg, calls] {
            if (calls)
                ++*calls;
            return kg;
        };
    }
};
} // namespace

TEST_F(BodyweightLogTest, RowsAreNewestFirstInTheChosenUnit) {
    const struct {
        TMetricSystem system;
        const char *weight, *lean, *fat, *other;
    } cases[] = {
        {msMetric, "80 kg", "60kg", "20kg", "81.3 kg"},
        {msUS_Imperial, "176 lbs", "132lbs", "44lbs", "178.8 lbs"},
    };
    for (const auto& c : cases) {
        Configurator().SetMetricSystem(c.system);
        // Rows put the newer weigh-in first. A missing body fat fills all three body-fat columns
        // with "not reported".
        const std::vector<TWeighInRow> rows = twoWeighIns().Rows();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].Date, QStringLiteral("10 June 2025"));
        EXPECT_EQ(rows[0].Bodyweight, QLatin1String(c.other));
        EXPECT_EQ(rows[0].BodyFat, QStringLiteral("not reported"));
        EXPECT_EQ(rows[0].LeanMass, QStringLiteral("not reported"));
        EXPECT_EQ(rows[0].FatMass, QStringLiteral("not reported"));
        EXPECT_EQ(rows[1].Date, QStringLiteral("1 June 2025"));
        EXPECT_EQ(rows[1].Bodyweight, QLatin1String(c.weight));
        EXPECT_EQ(rows[1].BodyFat, QStringLiteral("25"));
        EXPECT_EQ(rows[1].LeanMass, QLatin1String(c.lean));
        EXPECT_EQ(rows[1].FatMass, QLatin1String(c.fat));
    }
}

TEST_F(BodyweightLogTest, FieldsFollowTheWorkingList) {
    // The body fat text follows the configured decimal character.
    Configurator().SetFloatingChar(QLatin1Char(','));
    TBodyweightLog log({{80, 22.5f, day(2025, 6, 1), false}, {81, -1, day(2025, 6, 10), true}});
    // The time of day is ignored: 1 June plus 0.75 still finds the 1 June entry.
    TWeighInFields f = log.FieldsFor(day(2025, 6, 1) + 0.75);
    EXPECT_TRUE(f.Found);
    EXPECT_DOUBLE_EQ(f.Weight, 80);
    EXPECT_EQ(f.BodyFatText, QStringLiteral("22,5"));
    EXPECT_FALSE(f.Restart);
    EXPECT_TRUE(f.CanDelete);

    f = log.FieldsFor(day(2025, 6, 10));
    EXPECT_TRUE(f.BodyFatText.isEmpty());
    EXPECT_TRUE(f.Restart);

    // A day without a weigh-in gives Found false, Weight -1 and no deleting.
    f = log.FieldsFor(day(2025, 6, 2));
    EXPECT_FALSE(f.Found);
    EXPECT_EQ(f.Weight, -1);
    EXPECT_FALSE(f.CanDelete);
}

TEST_F(BodyweightLogTest, BodyFatMustBeAPercentageFromOneToSixty) {
    const struct {
        const char* text;
        bool accepted;
        float value;
    } cases[] = {
        {"1", true, 1},     {"60", true, 60},    {"22.5", true, 22.5f},
        {"0.9", false, 0},  {"60.1", false, 0},  {"", false, 0},
        {"lots", false, 0}, {"-5", false, 0},    {"I don't know", true, -1},
        {"nan", false, 0},  {"1e400", false, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh two-entry log, so a refusal can be shown to leave the log
        // unchanged.
        TBodyweightLog log = twoWeighIns();
        const TWeighInOutcome out = log.Log(today, weight(70), QLatin1String(c.text), false);
        EXPECT_EQ(out.Logged, c.accepted) << c.text;
        if (c.accepted) {
            TWeighInList list = log.List();
            ASSERT_NE(FindWeighIn(list, today), nullptr);
            EXPECT_FLOAT_EQ(FindWeighIn(list, today)->BodyFatPerc, c.value);
        } else {
            EXPECT_EQ(out.Message, QStringLiteral("Please, enter a valid body fat percentage or "
                                                  "select \"I don't know\""));
            EXPECT_EQ(out.Focus, TWeighInField::BodyFat);
            EXPECT_FALSE(log.Changed());
            EXPECT_EQ(log.List().size(), 2u);
        }
    }
}

TEST_F(BodyweightLogTest, FutureDatesAndInvalidWeightsAreRefusedInThatOrder) {
    TBodyweightLog log = twoWeighIns();
    int checks = 0;
    // A future day is refused before the weight is read: checks stays 0 even though the body fat
    // text is also bad.
    TWeighInOutcome out = log.Log(today + 1, weight(70, &checks), QStringLiteral("lots"), false);
    EXPECT_EQ(out.Message, QStringLiteral("You cannot log bodyweight for a future date!"));
    EXPECT_EQ(checks, 0);

    // The weight field shows its own message; nothing else is said.
    out = log.Log(today, weight(-1, &checks), QStringLiteral("lots"), false);
    EXPECT_FALSE(out.Logged);
    EXPECT_TRUE(out.Message.isEmpty());
    EXPECT_EQ(out.Focus, TWeighInField::Weight);
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(log.Changed());

    // Today plus 0.9 still counts as today. The entry is stored on the whole day and appended last
    // as the newest.
    out = log.Log(today + 0.9, weight(70), TBodyweightLog::UnknownBodyFatText(), true);
    EXPECT_TRUE(out.Logged);
    EXPECT_TRUE(log.Changed());
    ASSERT_EQ(log.List().size(), 3u);
    EXPECT_EQ(log.List().back().WeighInDate, today);
    EXPECT_TRUE(log.List().back().RestartCalorieEstimations);
}

TEST_F(BodyweightLogTest, LoggingADayTwiceOverwritesItsEntryAndKeepsTheListSorted) {
    TBodyweightLog log = twoWeighIns();
    // 5 June lands between the two existing days. The second call on 1 June overwrites that
    // entry's weight, body fat and restart flag instead of adding a new one.
    ASSERT_TRUE(log.Log(day(2025, 6, 5), weight(79), QStringLiteral("20"), false).Logged);
    ASSERT_TRUE(
        log.Log(day(2025, 6, 1), weight(78), TBodyweightLog::UnknownBodyFatText(), true).Logged);
    const TWeighInList& list = log.List();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].WeighInDate, day(2025, 6, 1));
    EXPECT_EQ(list[0].Weight, 78);
    EXPECT_EQ(list[0].BodyFatPerc, -1);
    EXPECT_TRUE(list[0].RestartCalorieEstimations);
    EXPECT_EQ(list[1].WeighInDate, day(2025, 6, 5));
    EXPECT_EQ(list[2].WeighInDate, day(2025, 6, 10));
}

TEST_F(BodyweightLogTest, TheLastWeighInCannotBeDeleted) {
    TBodyweightLog log = twoWeighIns();
    EXPECT_TRUE(log.DeleteRefusal().isEmpty());
    EXPECT_EQ(TBodyweightLog::DeleteQuestion(QStringLiteral("10 June 2025")),
              QStringLiteral("Do you really want to delete the bodyweight log record for 10 June "
                             "2025?"));
    // Deleting a day without a weigh-in returns false and leaves Changed false.
    EXPECT_FALSE(log.Delete(day(2025, 6, 2)));
    EXPECT_FALSE(log.Changed());
    EXPECT_TRUE(log.Delete(day(2025, 6, 10)));
    EXPECT_TRUE(log.Changed());

    // With one weigh-in left, DeleteRefusal gives its message and Delete refuses.
    EXPECT_EQ(log.DeleteRefusal(),
              QStringLiteral("You cannot delete all bodyweight data, because the program cannot "
                             "function without knowing your bodyweight."));
    EXPECT_FALSE(log.Delete(day(2025, 6, 1)));
    EXPECT_EQ(log.List().size(), 1u);
}

// ---- with an account ----

using BodyweightLogStoreTest = LoggedInTest;

TEST_F(BodyweightLogStoreTest, SavingReplacesTheStoredLogAndReplays) {
    // This test uses the account's clock instead of a fixed date.
    const double today = Clock::Today();
    TBodyweightLog log;
    log.Open();
    // The new account starts with a single weigh-in.
    ASSERT_EQ(log.List().size(), 1u);
    EXPECT_FALSE(log.Changed());
    auto kg = [](double v) {
        return [v] {
            return v;
        };
    };
    ASSERT_TRUE(log.Log(today - 30, kg(62), QStringLiteral("30"), false).Logged);
    ASSERT_TRUE(log.Log(today, kg(59.5), TBodyweightLog::UnknownBodyFatText(), false).Logged);
    // Nothing is stored before Save.
    EXPECT_EQ(Collection(111).size(), 1u);

    // Save writes the working list: afterwards the stored list holds exactly the two logged days,
    // oldest first, and Changed is cleared.
    log.Save();
    EXPECT_FALSE(log.Changed());
    const TWeighInList stored = CopyWeighIns();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].WeighInDate, today - 30);
    EXPECT_FLOAT_EQ(stored[0].BodyFatPerc, 30);
    EXPECT_EQ(stored[1].Weight, 59.5);
    // The replay now starts at the earlier weigh-in and ends on today's scale weight.
    TDBC* start = FindCollectionRecord(112, today - 30);
    ASSERT_NE(start, nullptr);
    start->Load();
    // The calorie record on the earliest weigh-in's day holds its 62 kg in PW.
    EXPECT_DOUBLE_EQ(start->Data<TCalStat>()->PW, 62);
    EXPECT_DOUBLE_EQ(GetTodayWeight(), 59.5);
}
