/*
 * Tests the helpers that turn a MET value, a duration and a resting metabolic rate into burned and
 * added energy texts, check what the activity editor typed, derive a MET from a burned energy, and
 * pick the RMR for a day. The expected figures follow MET × minutes × RMR / 1440 for burned, and
 * (MET − 1.2) × minutes × RMR / 1440, not below zero, for added: 8 MET for 30 minutes at RMR 1440
 * gives 240 and 204. Kilojoule texts are the calorie figures times 4.184, rounded.
 */
#include "activities/ActivityEnergy.h"
#include "TestAccount.h"
#include "activities/Activities.h"
#include "base/Configurator.h"
#include "energy/CalorieStat.h"
#include "storage/PData.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

class ActivityEnergyTest : public ::testing::Test {
protected:
    // The configurator starts with calories and a point as decimal character before each test, so
    // expected texts such as 3.33 and 7.26 match; TearDown stops it again.
    void SetUp() override {
        StartConfigurator();
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetFloatingChar(QLatin1Char('.'));
    }
    void TearDown() override { StopConfigurator(); }
};

TEST_F(ActivityEnergyTest, BurnedAndAddedFigures) {
    // NaN and infinity stand for values a stored activity may hold though the editor refuses them;
    // each must give empty texts.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Worked rows: 240 calories is 240 × 4.184 = 1004.16, shown 1004, and 204 × 4.184 = 853.5,
    // shown 854; at RMR 1322.05 a 4 MET hour burns 240 × 1322.05 / 1440 = 220.3 and adds 168 ×
    // 0.918 = 154.2; 0.9 MET for one minute rounds 0.9 up to 1.
    const struct {
        double met;
        qint64 minutes;
        double rmr;
        TEnergySystem unit;
        const char* burned; // "" for no figures
        const char* added;
    } cases[] = {
        {8, 30, 1440, eCalories, "240", "204"},
        {8, 30, 1440, eKJ, "1004", "854"},
        {5, 30, 1440, eCalories, "150", "114"},
        {1, 60, 1440, eCalories, "60", "0"}, // below the resting MET nothing is added
        {4, 60, 1322.05, eCalories, "220", "154"},
        {0.9, 1, 1440, eCalories, "1", "0"},
        {23, 1440, 1440, eCalories, "33120", "31392"},
        // A stored activity outside the editor's ranges shows nothing.
        {0.8, 30, 1440, eCalories, "", ""},
        {23.01, 30, 1440, eCalories, "", ""},
        {8, 0, 1440, eCalories, "", ""},
        {8, 1441, 1440, eCalories, "", ""},
        {8, -30, 1440, eCalories, "", ""},
        {nan, 30, 1440, eCalories, "", ""},
        {inf, 30, 1440, eCalories, "", ""},
        // No RMR known.
        {8, 30, -1, eCalories, "", ""},
        {8, 30, nan, eCalories, "", ""},
    };
    for (const auto& c : cases) {
        const TActivityEnergyTexts t = ActivityEnergyTexts(c.met, c.minutes, c.rmr, c.unit);
        EXPECT_EQ(t.Burned, QLatin1String(c.burned)) << c.met << " x " << c.minutes;
        EXPECT_EQ(t.Added, QLatin1String(c.added)) << c.met << " x " << c.minutes;
    }
    EXPECT_EQ(ActivityEnergyUnit(eCalories), QStringLiteral("cal"));
    EXPECT_EQ(ActivityEnergyUnit(eKJ), QStringLiteral("kj"));
}

// SportEditorFigures takes the typed minutes before the MET and applies the same rule as the
// stored case, so 30 and 8 give 240 and 204 again.
TEST_F(ActivityEnergyTest, EditorFiguresFollowTheTypedFields) {
    const TActivityEnergyTexts t =
        SportEditorFigures(QStringLiteral("30"), QStringLiteral("8"), 1440, eCalories);
    EXPECT_EQ(t.Burned, QStringLiteral("240"));
    EXPECT_EQ(t.Added, QStringLiteral("204"));
    // Any MET text that fails to parse or falls outside 0.9 to 23, including nan, inf and the
    // finite but huge 1e308, leaves both texts empty.
    for (const char* met : {"", "nan", "inf", "1e308", "0.8", "x"}) {
        const auto e = SportEditorFigures(QStringLiteral("30"), QLatin1String(met), 1440, eKJ);
        EXPECT_TRUE(e.Burned.isEmpty() && e.Added.isEmpty()) << met;
    }
    // Minutes must parse as a whole number from 1 to 1440; a fraction such as 3.5 or a negative
    // gives no texts.
    for (const char* minutes : {"", "0", "1441", "3.5", "-5"}) {
        const auto e = SportEditorFigures(QLatin1String(minutes), QStringLiteral("8"), 1440, eKJ);
        EXPECT_TRUE(e.Burned.isEmpty() && e.Added.isEmpty()) << minutes;
    }
}

// CheckSportEditor names the field to refuse and its message; every refused row starts from a
// sport whose Activity reads before, and that value must survive, so a refusal writes nothing into
// the sport.
TEST_F(ActivityEnergyTest, EditorChecks) {
    const QString name = QStringLiteral("Please, provide a Name for the acitivity!");
    const QString duration = QStringLiteral("Invalid duration!");
    const QString met = QStringLiteral("Invalid MET value!");
    const struct {
        const char* name;
        const char* minutes;
        const char* met;
        TSportField field;
        const QString* message;
    } refused[] = {
        {"", "30", "5", TSportField::Name, &name},
        {"   ", "30", "5", TSportField::Name, &name},
        {"Jogging", "0", "5", TSportField::Duration, &duration},
        {"Jogging", "1441", "5", TSportField::Duration, &duration},
        {"Jogging", "", "5", TSportField::Duration, &duration},
        {"Jogging", "-5", "5", TSportField::Duration, &duration},
        {"Jogging", "30.5", "5", TSportField::Duration, &duration},
        {"Jogging", "1e3", "5", TSportField::Duration, &duration},
        {"Jogging", "99999999999999999999", "5", TSportField::Duration, &duration},
        {"Jogging", "30", "0.8", TSportField::MET, &met},
        {"Jogging", "30", "23.5", TSportField::MET, &met},
        {"Jogging", "30", "", TSportField::MET, &met},
        {"Jogging", "30", "nan", TSportField::MET, &met},
        {"Jogging", "30", "inf", TSportField::MET, &met},
        {"Jogging", "30", "-inf", TSportField::MET, &met},
        {"Jogging", "30", "1e308", TSportField::MET, &met},
        {"Jogging", "30", "1e999", TSportField::MET, &met},
        {"Jogging", "30", "five", TSportField::MET, &met},
    };
    for (const auto& c : refused) {
        TSport s;
        s.Activity = QStringLiteral("before");
        // Durations take only plain integers: 30.5 and 1e3 are refused though 1e3 means 1000, and
        // a 20-digit number too large for an integer is refused too.
        const TSportCheck r = CheckSportEditor(QLatin1String(c.name), QLatin1String(c.minutes),
                                               QLatin1String(c.met), s);
        EXPECT_EQ(r.Field, c.field) << c.name << "|" << c.minutes << "|" << c.met;
        EXPECT_EQ(r.Message, *c.message) << c.name << "|" << c.minutes << "|" << c.met;
        EXPECT_EQ(s.Activity, QStringLiteral("before"));
    }

    const struct {
        const char* minutes;
        const char* met;
        int takenMinutes;
        double takenMET;
    } accepted[] = {{"1", "0.9", 1, 0.9}, {"1440", "23", 1440, 23}, {" 45 ", "7.25", 45, 7.25}};
    // Accepted texts are trimmed before they are stored, so the name loses its outer spaces and "
    // 45 " becomes 45 minutes; both ends, 1 minute at 0.9 MET and 1440 minutes at 23 MET, pass.
    for (const auto& c : accepted) {
        TSport s;
        const TSportCheck r = CheckSportEditor(QStringLiteral("  Jogging, general "),
                                               QLatin1String(c.minutes), QLatin1String(c.met), s);
        EXPECT_TRUE(r.Passed()) << r.Message.toStdString();
        EXPECT_EQ(s.Activity, QStringLiteral("Jogging, general"));
        EXPECT_EQ(s.DefaultPeriod, c.takenMinutes);
        EXPECT_DOUBLE_EQ(s.METValue, c.takenMET);
        EXPECT_EQ(s.SID, -1);
    }
    // METText rounds to two decimals and drops an empty fraction: 7.256 shows as 7.26, 8 as 8.
    EXPECT_EQ(METText(7.256), QStringLiteral("7.26"));
    EXPECT_EQ(METText(8), QStringLiteral("8"));
}

TEST_F(ActivityEnergyTest, CalculateMET) {
    const QString calories = QStringLiteral("Invalid Calories Burned Number!");
    const QString kilojoules = QStringLiteral("Invalid Kilojoules Burned Number!");
    const QString duration = QStringLiteral("Invalid Duration!");
    const QString impossible =
        QStringLiteral("The resulting MET value is impossible. Please, provide correct data!");
    // CalculateMET takes no RMR: the expected MET is calories per minute, so 300 / 30 gives 10,
    // 100 / 30 gives 3.33, and 1255.2 kJ is 300 calories and gives 10 too. 690 / 30 = 23 is the
    // highest result taken; 1000 / 30 = 33.3 is refused as impossible, and a bad energy gets the
    // message of the chosen unit.
    const struct {
        const char* energy;
        const char* minutes;
        TEnergySystem unit;
        const char* result; // nullptr when refused
        const QString* message;
    } cases[] = {
        {"300", "30", eCalories, "10", nullptr},
        {"1255.2", "30", eKJ, "10", nullptr},
        {"100", "30", eCalories, "3.33", nullptr},
        {"690", "30", eCalories, "23", nullptr},
        {"0", "30", eCalories, nullptr, &calories},
        {"-5", "30", eCalories, nullptr, &calories},
        {"", "30", eCalories, nullptr, &calories},
        {"nan", "30", eCalories, nullptr, &calories},
        {"inf", "30", eKJ, nullptr, &kilojoules},
        {"1e999", "30", eKJ, nullptr, &kilojoules},
        {"300", "0", eCalories, nullptr, &duration},
        {"300", "", eCalories, nullptr, &duration},
        {"300", "abc", eCalories, nullptr, &duration},
        {"300", "99999999999999999999", eCalories, nullptr, &duration},
        {"1000", "30", eCalories, nullptr, &impossible},
        {"1e308", "30", eCalories, nullptr, &impossible},
    };
    for (const auto& c : cases) {
        const TMETCalculation r =
            CalculateMET(QLatin1String(c.energy), QLatin1String(c.minutes), c.unit);
        // A refused calculation must carry the message naming the bad input and an empty Text.
        if (c.result) {
            EXPECT_TRUE(r.Check.Passed()) << c.energy << " " << r.Check.Message.toStdString();
            EXPECT_EQ(r.Text, QLatin1String(c.result)) << c.energy;
        } else {
            EXPECT_FALSE(r.Check.Passed()) << c.energy;
            EXPECT_EQ(r.Check.Message, *c.message) << c.energy << " in " << c.minutes;
            EXPECT_TRUE(r.Text.isEmpty());
        }
    }
}

// With no user logged in, no RMR is known and -1 comes back, the same no-RMR value fed to
// ActivityEnergyTexts above.
TEST_F(ActivityEnergyTest, NoRMRWithoutALoggedInUser) {
    EXPECT_EQ(TodayActivityRMR(), -1);
}

// Runs with the test account logged in, so the RMR lookups have a user's height, weight and age.
class ActivityRMRTest : public LoggedInTest {};

TEST_F(ActivityRMRTest, TodaysRMRIsThatOfTheUserOnTheDay) {
    // Ada (165 cm, 60 kg, no body fat known) is 30 on this day.
    const FixedClock earlier(2020, 6, 15);
    // The same 1322.05 appears as a stored-case row above, and with it a 4 MET hour again gives
    // 220 and 154.
    const double rmr = TodayActivityRMR();
    EXPECT_NEAR(rmr, 1322.05, 0.01);
    const TActivityEnergyTexts t = ActivityEnergyTexts(4, 60, rmr, eCalories);
    EXPECT_EQ(t.Burned, QStringLiteral("220"));
    EXPECT_EQ(t.Added, QStringLiteral("154"));
    // A day without its own record, or whose record holds no weight, uses today's RMR.
    const double day = Clock::Today() - 3;
    EXPECT_NEAR(DayActivityRMR(day), rmr, 0.01);
    // GetCollectionRecord yields the day's energy record so its stored weight can be set; PW -1
    // counts as no weight, and the RMR still falls back to today's.
    TDBC* r = GetCollectionRecord(112, day);
    r->Load();
    r->Data<TCalStat>()->PW = -1;
    r->Save();
    EXPECT_NEAR(DayActivityRMR(day), rmr, 0.01);
    // A day whose record holds a weight uses that day's own RMR.
    r->Data<TCalStat>()->PW = 90;
    r->Save();
    // With 90 kg stored, the day's own RMR is used, more than 100 above the 60 kg one, and
    // DayActivityRMR returns exactly GetRMROnDate for that day.
    const double heavier = DayActivityRMR(day);
    EXPECT_GT(heavier, rmr + 100);
    EXPECT_EQ(heavier, GetRMROnDate(day));
}

} // namespace
