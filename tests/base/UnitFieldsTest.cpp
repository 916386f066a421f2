/*
 * Tests the field logic that holds a weight or distance in kg or cm and shows, labels and
 * range-checks it in pounds or inches once the configurator is switched to US imperial. Each test
 * gets a fresh configurator and then feeds text to Check, which stores the parsed value and
 * returns validity, a message and whether to redisplay.
 */
#include "base/UnitFields.h"

#include <gtest/gtest.h>

namespace {

class UnitFieldsTest : public ::testing::Test {
protected:
    // Started before and stopped after every test, so a measurement system or decimal character
    // set by one test does not reach the next.
    void SetUp() override { StartConfigurator(); }
    void TearDown() override { StopConfigurator(); }
    static void imperial(bool on) { Configurator().SetMetricSystem(on ? msUS_Imperial : msMetric); }
};

TEST_F(UnitFieldsTest, LabelsAndDisplayFollowTheMeasurementSystem) {
    TUnitFieldLogic weight(TUnitFieldLogic::Weight);
    TUnitFieldLogic dist(TUnitFieldLogic::Distance);
    // Values are set in kg and cm, so switching the system only changes what is shown: 70 kg × 2.2
    // = 154 lbs, and 180 cm / 2.54 ≈ 70.87 inches.
    weight.SetValue(70);
    dist.SetValue(180);
    imperial(true);
    EXPECT_EQ(weight.UnitLabel(), QStringLiteral("lbs"));
    EXPECT_EQ(weight.DisplayText(), QStringLiteral("154"));
    EXPECT_EQ(dist.UnitLabel(), QStringLiteral("inches"));
    EXPECT_EQ(dist.DisplayText(), QStringLiteral("70.87"));
    imperial(false);
    EXPECT_EQ(weight.UnitLabel(), QStringLiteral("kg"));
    EXPECT_EQ(weight.DisplayText(), QStringLiteral("70"));
    EXPECT_EQ(dist.UnitLabel(), QStringLiteral("cm"));
    EXPECT_EQ(dist.DisplayText(), QStringLiteral("180"));
    weight.SetValue(-1);
    EXPECT_EQ(weight.DisplayText(), QString());
}

TEST_F(UnitFieldsTest, WeightChecks) {
    const QString range = QStringLiteral("This Weight field requires values between 0 and 600 kg");
    const QString rangeLbs =
        QStringLiteral("This Weight field requires values between 0 and 1320 lbs");
    struct Case {
        bool lbs;
        const char* text;
        bool edited;
        bool explicitCheck;
        bool valid;
        QString message;
        double value; // -2: unchanged from the starting 50 kg
    };
    // Each case starts at 50 kg. Blank or rejected text leaves the value at -1. Pounds are divided
    // by 2.2, so 154 lbs gives 70 kg and 1320 lbs gives the 600 kg limit. Unparsable and
    // overflowing text get the range message.
    const Case cases[] = {
        {false, "", true, false, true, {}, -1},
        {false, "  ", true, true, false, QStringLiteral("Please enter a weight"), -1},
        {false, "72.5", true, false, true, {}, 72.5},
        {false, "72.5", false, true, true, {}, -2}, // not edited: kept as it is
        {true, "154", true, false, true, {}, 70},
        {true, "1320", true, false, true, {}, 600}, // the maximum the message offers
        {false, "600", true, false, true, {}, 600},
        {false, "0", true, false, true, {}, 0},
        {false, "600.01", true, false, false, range, -1},
        {false, "-1", true, true, false, range, -1},
        {true, "1321", true, false, false, rangeLbs, -1},
        {false, "seventy", true, false, false, range, -1},
        {false, "1e999", true, false, false, range, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        imperial(c.lbs);
        TUnitFieldLogic field(TUnitFieldLogic::Weight);
        field.SetValue(50);
        const auto r = field.Check(QString::fromUtf8(c.text), c.edited, c.explicitCheck);
        EXPECT_EQ(r.Valid, c.valid);
        EXPECT_EQ(r.Message, c.message);
        EXPECT_NEAR(field.Value(), c.value == -2 ? 50 : c.value, 1e-9);
        // Redisplay is expected only for accepted, edited text that yields a value.
        EXPECT_EQ(r.Redisplay, c.valid && c.edited && c.value >= 0);
    }
}

TEST_F(UnitFieldsTest, DistanceMessagesUseTheFieldName) {
    TUnitFieldLogic field(TUnitFieldLogic::Distance);
    EXPECT_EQ(field.Check(QString(), false, true).Message, QStringLiteral("Please enter a Height"));
    field.SetFieldName(QStringLiteral("Waist"));
    // Limits are set in cm and shown converted, 40 / 2.54 ≈ 15.75 and 200 / 2.54 ≈ 78.74, so 10
    // inches is refused.
    field.SetMin(40);
    field.SetMax(200);
    imperial(true);
    EXPECT_EQ(field.Check(QStringLiteral("10"), true, false).Message,
              QStringLiteral("Waist field requires values between 15.75 and 78.74 inches"));
    const auto ok = field.Check(QStringLiteral("30"), true, false);
    EXPECT_TRUE(ok.Valid);
    // 30 inches is stored as 30 × 2.54 = 76.2 cm.
    EXPECT_DOUBLE_EQ(field.Value(), 76.2);
}

TEST_F(UnitFieldsTest, ADecimalCommaIsReadAndShown) {
    Configurator().SetFloatingChar(QLatin1Char(','));
    TUnitFieldLogic field(TUnitFieldLogic::Weight);
    EXPECT_TRUE(field.Check(QStringLiteral("70,25"), true, false).Valid);
    EXPECT_EQ(field.DisplayText(), QStringLiteral("70,25"));
    // Once ',' is the decimal character, text mixing ',' and '.' is refused.
    EXPECT_FALSE(field.Check(QStringLiteral("1,070.5"), true, false).Valid);
}

TEST_F(UnitFieldsTest, TimeOfDayFormats) {
    EXPECT_EQ(TimeOfDayDisplayFormat(hr24), QStringLiteral("HH:mm"));
    EXPECT_EQ(TimeOfDayDisplayFormat(hr12), QStringLiteral("hh:mm AP"));
}

} // namespace
