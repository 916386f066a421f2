/*
 * Checks CalculateCalorieBurn, which reads the calorie-burn form's typed MET and minutes and, for
 * a specified person, weight, height, age, sex and body fat, and returns rounded burned and extra
 * texts, or empty ones when a field it uses is out of range. An average person burns MET × minutes
 * calories, so 8 MET for 60 minutes gives 480 burned and (8 − 1.2) × 60 = 408 extra.
 * CalBurnHeightProblem reports the message and the field to focus for a bad height in centimetres
 * or in feet and inches.
 */
#include "activities/CalorieBurn.h"
#include "base/Configurator.h"

#include <gtest/gtest.h>

namespace {

class CalorieBurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartConfigurator();
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetFloatingChar(QLatin1Char('.'));
    }
    void TearDown() override { StopConfigurator(); }

    // The 30-year-old woman of 165 cm and 60 kg.
    static TCalBurnInput woman(const char* met, const char* minutes) {
        TCalBurnInput in;
        in.AveragePerson = false;
        in.MET = QLatin1String(met);
        in.Minutes = QLatin1String(minutes);
        in.Weight = QStringLiteral("60");
        in.Height.Cm = QStringLiteral("165");
        in.Age = QStringLiteral("30");
        in.Sex = 1;
        // Body fat starts as the unknown value; typing 25 instead moves the figures from 220 and
        // 154 to 222 and 155.
        in.BodyFat = CalBurnUnknownBodyFat();
        return in;
    }
};

} // namespace

TEST_F(CalorieBurnTest, ResultsForAnAverageAndAGivenPerson) {
    TCalBurnInput average;
    average.MET = QStringLiteral("8");
    average.Minutes = QStringLiteral("60");
    // with takes the input by value, so each row changes its own copy and average and the woman's
    // input stay unchanged for the rows after it.
    const auto with = [](TCalBurnInput in, const std::function<void(TCalBurnInput&)>& change) {
        change(in);
        return in;
    };
    const struct {
        const char* what;
        TCalBurnInput in;
        const char* burned; // "" for nothing shown
        const char* extra;
    } cases[] = {
        {"average", average, "480", "408"},
        {"woman", woman("4", "60"), "220", "154"},
        {"body fat 25", with(woman("4", "60"), [](auto& i) { i.BodyFat = "25"; }), "222", "155"},
        // MET up to 23, as the editor and the log take it.
        {"MET 21", with(average, [](auto& i) { i.MET = "21"; }), "1260", "1188"},
        {"MET 23", with(average, [](auto& i) { i.MET = "23"; }), "1380", "1308"},
        {"MET 23.5", with(average, [](auto& i) { i.MET = "23.5"; }), "", ""},
        {"MET 0.8", with(average, [](auto& i) { i.MET = "0.8"; }), "", ""},
        {"MET nan", with(average, [](auto& i) { i.MET = "nan"; }), "", ""},
        {"1441 min", with(average, [](auto& i) { i.Minutes = "1441"; }), "", ""},
        {"no minutes", with(average, [](auto& i) { i.Minutes = ""; }), "", ""},
        // The attributes count only for a specified person.
        {"average ignores", with(average, [](auto& i) { i.Age = "5"; }), "480", "408"},
        {"body fat 61", with(woman("4", "60"), [](auto& i) { i.BodyFat = "61"; }), "", ""},
        {"body fat 0.5", with(woman("4", "60"), [](auto& i) { i.BodyFat = "0.5"; }), "", ""},
        {"body fat text", with(woman("4", "60"), [](auto& i) { i.BodyFat = "lots"; }), "", ""},
        {"body fat inf", with(woman("4", "60"), [](auto& i) { i.BodyFat = "inf"; }), "", ""},
        {"age 9", with(woman("4", "60"), [](auto& i) { i.Age = "9"; }), "", ""},
        {"age 101", with(woman("4", "60"), [](auto& i) { i.Age = "101"; }), "", ""},
        {"weight 29", with(woman("4", "60"), [](auto& i) { i.Weight = "29"; }), "", ""},
        {"weight 601", with(woman("4", "60"), [](auto& i) { i.Weight = "601"; }), "", ""},
        {"weight 1e308", with(woman("4", "60"), [](auto& i) { i.Weight = "1e308"; }), "", ""},
        {"height 49", with(woman("4", "60"), [](auto& i) { i.Height.Cm = "49"; }), "", ""},
        {"no height", with(woman("4", "60"), [](auto& i) { i.Height.Cm = ""; }), "", ""},
        {"feet and inches",
         with(woman("4", "60"),
              [](auto& i) {
                  // 5 ft 5 in is 165.1 cm, so the imperial height gives the same 220 and 154 as
                  // 165 cm.
                  i.Height.Metric = false;
                  i.Height.Ft = "5";
                  i.Height.In = "5";
              }),
         "220", "154"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty pair means a field the calculation uses was out of range: age 9 and 101, weight
        // 29, 601 and 1e308, height 49 cm or empty, and body fat 0.5, 61, text or inf are refused,
        // while age 5 is ignored for the average person.
        const TCalBurnResult r = CalculateCalorieBurn(c.in);
        EXPECT_EQ(r.Burned, QLatin1String(c.burned));
        EXPECT_EQ(r.Extra, QLatin1String(c.extra));
    }
    // Switching to kilojoules after the table converts the average figures: 480 × 4.184 = 2008.3
    // shows 2008 and 408 × 4.184 = 1707.1 shows 1707; the caption names kilojoules too.
    Configurator().SetEnergySystem(eKJ);
    const TCalBurnResult kj = CalculateCalorieBurn(average);
    EXPECT_EQ(kj.Burned, QStringLiteral("2008"));
    EXPECT_EQ(kj.Extra, QStringLiteral("1707"));
    EXPECT_EQ(CalBurnBurnedCaption(),
              QStringLiteral("Total kilojoules burned *while doing* the activity"));
}

TEST_F(CalorieBurnTest, HeightMessages) {
    // Metric problems point at the Cm field and imperial ones at Ft or In; 9 ft 0 in is refused
    // with the same message as 251 cm.
    const struct {
        bool metric;
        const char* cm;
        const char* ft;
        const char* in;
        const char* message; // "" for none
        THeightField field;
    } cases[] = {
        {true, "", "", "", "Please, enter height", THeightField::Cm},
        {true, "tall", "", "", "You have entered an invalid height", THeightField::Cm},
        {true, "251", "", "", "Please, enter a valid height", THeightField::Cm},
        {true, "165", "", "", "", THeightField::Cm},
        {false, "", "", "3", "Please, enter the height in feet and inches", THeightField::Ft},
        {false, "", "x", "3", "You have entered an invalid height in the feet field",
         THeightField::Ft},
        {false, "", "5", "y", "You have entered an invalid height in the inches field",
         THeightField::In},
        {false, "", "9", "0", "Please, enter a valid height", THeightField::Ft},
        {false, "", "5", "5", "", THeightField::Ft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        THeightText h;
        h.Metric = c.metric;
        h.Cm = QLatin1String(c.cm);
        h.Ft = QLatin1String(c.ft);
        h.In = QLatin1String(c.in);
        const auto p = CalBurnHeightProblem(h);
        // An empty expected message means no problem, and then the row's field is not checked.
        if (*c.message == 0) {
            EXPECT_FALSE(p.has_value());
            continue;
        }
        // ASSERT stops the row before p-> is used on an empty optional.
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->Message, QLatin1String(c.message));
        EXPECT_EQ(p->Field, c.field);
    }
}
