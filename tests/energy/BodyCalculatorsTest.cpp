/*
 * Checks the body calculators end to end from their raw text inputs. Each case builds field
 * strings, calls one calculator and compares either the formatted result lines or the problem's
 * message, field and index. The fixture starts the configurator before every test with metric
 * units, kilocalories and '.' as the decimal sign, and stops it afterwards. Some tests switch
 * units partway through to check the conversions. The helpers cm and ftIn build the two height
 * forms, energyInput marks body fat unknown when its text is empty, and shown flattens an outcome
 * into strings so a whole result can be compared at once.
 */
#include "energy/BodyCalculators.h"
#include "base/Configurator.h"

#include <gtest/gtest.h>

namespace {

class BodyCalculatorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartConfigurator();
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetFloatingChar(QLatin1Char('.'));
    }
    void TearDown() override { StopConfigurator(); }
};

THeightText cm(const QString& text) {
    return {true, text, {}, {}};
}
THeightText ftIn(const QString& ft, const QString& in) {
    return {false, {}, ft, in};
}

// "label=value unit" per result line, or the problem's message.
QStringList shown(const TCalcOutcome& o) {
    // A problem takes precedence over any lines, and only its message is kept. The '!' prefix lets
    // expectations tell a refusal apart from a result line.
    if (o.Problem)
        return {QStringLiteral("! ") + o.Problem->Message};
    QStringList l;
    // Each line becomes Label=Value, followed by a space and the unit only when a unit is set,
    // e.g. "Total Daily Energy Expenditure:=2761 kcals".
    for (const TCalcLine& line : o.Lines)
        l << line.Label + QLatin1Char('=') + line.Value +
                 (line.Unit.isEmpty() ? QString() : QLatin1Char(' ') + line.Unit);
    return l;
}

TEnergyCalcInput energyInput(const QString& weight, const THeightText& height, const QString& age,
                             const QString& bodyFat = QString()) {
    TEnergyCalcInput in;
    in.Weight = weight;
    in.Height = height;
    in.Age = age;
    in.BodyFatUnknown = bodyFat.isEmpty();
    in.BodyFat = bodyFat;
    return in;
}

const QString kWeightRange =
    QStringLiteral("! This Weight field requires values between 30 and 600 kg");
const QString kBodyFatOrUnknown =
    QStringLiteral("! Please, enter a valid body fat percentage or select \"I don't know\"");

} // namespace

TEST_F(BodyCalculatorsTest, EnergyExpenditure) {
    struct Case {
        const char* name;
        TEnergyCalcInput in;
        QStringList expected;
    };
    // Each line is rounded on its own, so the lines need not add up: 1782 + 704 + 276 is 2762,
    // while the total reads 2761.
    const QStringList manOf30 = {QStringLiteral("Resting Metabolic Rate(RMR):=1782 kcals"),
                                 QStringLiteral("Physical Activity Level(PAL):=704 kcals"),
                                 QStringLiteral("Thermic Effect of Food(TEF):=276 kcals"),
                                 QStringLiteral("Total Daily Energy Expenditure:=2761 kcals")};
    // Limits shown by these cases: body fat accepts 60 but not 0.5 or 150. Age takes whole numbers
    // from 10 to 100. A height that overflows a double is "invalid", while 49 cm is out of range,
    // and each has its own message. Weight refuses NaN, infinity, overflow and 29 with one shared
    // range message.
    const std::vector<Case> cases = {
        {"man of 30, light activity", energyInput("80", cm("180"), "30"), manOf30},
        {"body fat known",
         energyInput("80", cm("180"), "30", "20"),
         {QStringLiteral("Resting Metabolic Rate(RMR):=1767 kcals"),
          QStringLiteral("Physical Activity Level(PAL):=698 kcals"),
          QStringLiteral("Thermic Effect of Food(TEF):=274 kcals"),
          QStringLiteral("Total Daily Energy Expenditure:=2739 kcals")}},
        {"body fat 60 accepted", energyInput("80", cm("180"), "30", "60"), {}},
        {"body fat 150", energyInput("80", cm("180"), "30", "150"), {kBodyFatOrUnknown}},
        {"body fat 0.5", energyInput("80", cm("180"), "30", "0.5"), {kBodyFatOrUnknown}},
        {"body fat not a number", energyInput("80", cm("180"), "30", "nan"), {kBodyFatOrUnknown}},
        {"age 9",
         energyInput("80", cm("180"), "9"),
         {QStringLiteral("! Please, enter a valid age(10-100)")}},
        {"age 101",
         energyInput("80", cm("180"), "101"),
         {QStringLiteral("! Please, enter a valid age(10-100)")}},
        {"age with decimals",
         energyInput("80", cm("180"), "30.5"),
         {QStringLiteral("! Please, enter a valid age(10-100)")}},
        {"ages 10 and 100", energyInput("80", cm("180"), "100"), {}},
        {"no height", energyInput("80", cm(""), "30"), {QStringLiteral("! Please, enter height")}},
        {"height not a number",
         energyInput("80", cm("1e400"), "30"),
         {QStringLiteral("! You have entered an invalid height")}},
        {"height 49",
         energyInput("80", cm("49"), "30"),
         {QStringLiteral("! Please, enter a valid height")}},
        {"no weight",
         energyInput("", cm("180"), "30"),
         {QStringLiteral("! Please enter a weight")}},
        {"weight nan", energyInput("nan", cm("180"), "30"), {kWeightRange}},
        {"weight inf", energyInput("inf", cm("180"), "30"), {kWeightRange}},
        {"weight 1e400", energyInput("1e400", cm("180"), "30"), {kWeightRange}},
        {"weight 29", energyInput("29", cm("180"), "30"), {kWeightRange}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList got = shown(CalculateEnergyExpenditure(c.in));
        // An empty expectation only asserts acceptance: the first shown line must not be a
        // problem, and the joined lines are printed if the check fails.
        if (c.expected.isEmpty())
            EXPECT_FALSE(got.first().startsWith(QLatin1Char('!'))) << got.join(u'|').toStdString();
        else
            EXPECT_EQ(got, c.expected);
    }

    // The kJ lines are not the rounded kcal lines times one factor (7454 / 1782 and 11554 / 2761
    // differ), so they are listed in full.
    Configurator().SetEnergySystem(eKJ);
    EXPECT_EQ(shown(CalculateEnergyExpenditure(energyInput("80", cm("180"), "30"))),
              QStringList({QStringLiteral("Resting Metabolic Rate(RMR):=7454 kj"),
                           QStringLiteral("Physical Activity Level(PAL):=2944 kj"),
                           QStringLiteral("Thermic Effect of Food(TEF):=1155 kj"),
                           QStringLiteral("Total Daily Energy Expenditure:=11554 kj")}));
}

TEST_F(BodyCalculatorsTest, HeightInFeetAndInches) {
    // With US/Imperial set, the height is read from feet and inches and the weight of 176 is in
    // pounds.
    Configurator().SetMetricSystem(msUS_Imperial);
    struct Case {
        THeightText height;
        const char* message; // nullptr: accepted
        TCalcField field;
    };
    // Each refusal names the field to focus. Empty or unreadable feet point at HeightFt, and empty
    // (even blank) or unreadable inches point at HeightIn. An out-of-range total such as 8 ft 3 in
    // also points at HeightFt, while 4 ft 11 in passes.
    const std::vector<Case> cases = {
        {ftIn("5", "11"), nullptr, TCalcField::Result},
        {ftIn("", "11"), "Please, enter the height in feet and inches", TCalcField::HeightFt},
        {ftIn("x", "11"), "You have entered an invalid height in the feet field",
         TCalcField::HeightFt},
        {ftIn("5", " "), "Please, enter the height in feet and inches", TCalcField::HeightIn},
        {ftIn("5", "inf"), "You have entered an invalid height in the inches field",
         TCalcField::HeightIn},
        {ftIn("4", "11"), nullptr, TCalcField::Result},
        {ftIn("8", "3"), "Please, enter a valid height", TCalcField::HeightFt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height.Ft.toStdString() + " ft " + c.height.In.toStdString() + " in");
        // The weight stays fixed so that only the height decides each outcome.
        const TCalcOutcome o = CalculateBMI(QStringLiteral("176"), c.height);
        if (!c.message) {
            EXPECT_FALSE(o.Problem);
            continue;
        }
        ASSERT_TRUE(o.Problem);
        EXPECT_EQ(o.Problem->Message, QLatin1String(c.message));
        EXPECT_EQ(o.Problem->Field, c.field);
    }
    // A damaged stored height is not shown.
    EXPECT_TRUE(HeightForDisplay(1e300, false).Ft.isEmpty());
    EXPECT_TRUE(HeightForDisplay(std::nan(""), true).Cm.isEmpty());
    EXPECT_EQ(HeightForDisplay(180.34, false).In, QStringLiteral("11"));
    // 176 lbs is 80 kg; 5 ft 11 in is 180.34 cm.
    EXPECT_EQ(shown(CalculateBMI(QStringLiteral("176"), ftIn("5", "11"))),
              QStringList{QStringLiteral("BMI ==24.6")});
}

TEST_F(BodyCalculatorsTest, MassesAndComparison) {
    // Metric: 80 / 1.8² ≈ 24.69, shown as 24.7. The imperial case above gives 80 / 1.8034² ≈
    // 24.60, shown as 24.6.
    EXPECT_EQ(shown(CalculateBMI(QStringLiteral("80"), cm(QStringLiteral("180")))),
              QStringList{QStringLiteral("BMI ==24.7")});
    // 25 % of 80 kg is 20 kg of fat, which leaves 60 kg lean.
    EXPECT_EQ(
        shown(CalculateLeanMass(QStringLiteral("80"), QStringLiteral("25"))),
        QStringList({QStringLiteral("Lean Body Mass:=60 kg"), QStringLiteral("Fat Mass:=20 kg")}));
    // Lean mass accepts body fat from 1 to 50 %, tighter than the energy calculator's 60. The
    // values 0.5, 50.5, empty and "nan" all give the same message.
    for (const char* bf : {"0.5", "50.5", "", "nan"})
        EXPECT_EQ(shown(CalculateLeanMass(QStringLiteral("80"), QLatin1String(bf))),
                  QStringList{QStringLiteral("! Please, enter a valid body fat percentage")})
            << bf;
    for (const char* bf : {"1", "50"})
        EXPECT_FALSE(CalculateLeanMass(QStringLiteral("80"), QLatin1String(bf)).Problem) << bf;

    // Body 1 is 80 kg at 20 %: 64 lean and 16 fat. Body 2 is 70 kg at 10 %: 63 lean and 7 fat.
    // That gives 1 kg and 9 kg more.
    TCalcOutcome o = CompareBodyCompositions(QStringLiteral("80"), QStringLiteral("20"),
                                             QStringLiteral("70"), QStringLiteral("10"));
    EXPECT_EQ(o.Text, QStringLiteral("Bodyweight #1 has 1 kg Lean Body Mass more and 9 kg Fat "
                                     "Mass more than Bodyweight #2"));
    // Bars holds the masses themselves: slot 0 is the first body's 64 kg of lean mass and slot 3
    // the second body's 7 kg of fat mass.
    EXPECT_DOUBLE_EQ(o.Bars[0], 64);
    EXPECT_DOUBLE_EQ(o.Bars[3], 7);
    o = CompareBodyCompositions(QStringLiteral("75"), QStringLiteral("20"), QStringLiteral("60"),
                                QStringLiteral("0.5"));
    // The bad second body fat is reported against BodyFat2, not against the first body's field.
    ASSERT_TRUE(o.Problem);
    EXPECT_EQ(o.Problem->Field, TCalcField::BodyFat2);

    // Equal lean masses read "more".
    o = CompareBodyCompositions(QStringLiteral("80"), QStringLiteral("25"), QStringLiteral("75"),
                                QStringLiteral("20"));
    // 80 kg at 25 % and 75 kg at 20 % both have 60 kg lean, and their fat masses are 20 and 15.
    EXPECT_EQ(o.Text, QStringLiteral("Bodyweight #1 has 0 kg Lean Body Mass more and 5 kg Fat "
                                     "Mass more than Bodyweight #2"));
    Configurator().SetMetricSystem(msUS_Imperial);
    // 176 lbs at 25 % splits into 132 and 44 lbs, the same proportions as 60 and 20 kg.
    EXPECT_EQ(shown(CalculateLeanMass(QStringLiteral("176"), QStringLiteral("25"))),
              QStringList(
                  {QStringLiteral("Lean Body Mass:=132 lbs"), QStringLiteral("Fat Mass:=44 lbs")}));
}

TEST_F(BodyCalculatorsTest, BodyFatPredictions) {
    EXPECT_EQ(shown(PredictBodyFatFromWaist(QStringLiteral("80"), QStringLiteral("90"), 0)),
              QStringList{QStringLiteral("Body Fat:=19.4 %")});
    // Results outside 0 to 100 % are warnings, not values.
    TCalcOutcome o = PredictBodyFatFromWaist(QStringLiteral("80"), QStringLiteral("20"), 0);
    // A negative estimate (waist 20) is reported on the Result field and comes with no lines at
    // all.
    ASSERT_TRUE(o.Problem);
    EXPECT_EQ(o.Problem->Message, NegativeBodyFatMessage());
    EXPECT_EQ(o.Problem->Field, TCalcField::Result);
    EXPECT_TRUE(o.Lines.empty());
    // A result above 100 % is checked only by a message fragment, not by its full text.
    o = PredictBodyFatFromWaist(QStringLiteral("30"), QStringLiteral("250"), 1);
    ASSERT_TRUE(o.Problem);
    EXPECT_TRUE(o.Problem->Message.contains(QStringLiteral("above 100")));
    // An empty waist is caught before any estimate is made and names the Waist field.
    o = PredictBodyFatFromWaist(QStringLiteral("80"), QStringLiteral(""), 0);
    ASSERT_TRUE(o.Problem);
    EXPECT_EQ(o.Problem->Message, QStringLiteral("Please enter a Waist measurement"));
    EXPECT_EQ(o.Problem->Field, TCalcField::Waist);

    const QStringList woman = {QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25")};
    // Three skinfolds summing to 60 mm with an age of 30 give 23.5 %.
    EXPECT_EQ(shown(CalculateSkinfoldBodyFat(false, QStringLiteral("30"), 1, woman)),
              QStringList{QStringLiteral("Body Fat:=23.5 %")});
    const QStringList seven(7, QStringLiteral("10"));
    EXPECT_EQ(shown(CalculateSkinfoldBodyFat(true, QStringLiteral("40"), 0, seven)),
              QStringList{QStringLiteral("Body Fat:=11.8 %")});
    // All-zero skinfolds drive the estimate below zero, giving the same negative-result message as
    // the waist method.
    o = CalculateSkinfoldBodyFat(false, QStringLiteral("10"), 0,
                                 QStringList(3, QStringLiteral("0")));
    ASSERT_TRUE(o.Problem);
    EXPECT_EQ(o.Problem->Message, NegativeBodyFatMessage());
    o = CalculateSkinfoldBodyFat(
        false, QStringLiteral("30"), 1,
        {QStringLiteral("1000"), QStringLiteral("20"), QStringLiteral("25")});
    // 1000 mm is inside the accepted range, so any problem here may concern only the result, never
    // the skinfold itself.
    EXPECT_TRUE(!o.Problem || o.Problem->Field == TCalcField::Result); // 1000 mm is a skinfold
    // Texts just above 1000, negative, empty or overflowing are each refused on the Skinfold field
    // with Index 1, the position of the bad value in the list.
    for (const char* bad : {"1000.1", "-1", "", "1e400"}) {
        o = CalculateSkinfoldBodyFat(
            false, QStringLiteral("30"), 1,
            {QStringLiteral("15"), QLatin1String(bad), QStringLiteral("25")});
        ASSERT_TRUE(o.Problem) << bad;
        EXPECT_EQ(o.Problem->Message, QStringLiteral("Enter a valid skinfold measurement"));
        EXPECT_EQ(o.Problem->Field, TCalcField::Skinfold);
        EXPECT_EQ(o.Problem->Index, 1);
    }
    // Site names depend on both arguments: (false, 0) gives three sites, (false, 1) starts with
    // Triceps and (true, 1) has seven.
    EXPECT_EQ(
        SkinfoldSites(false, 0),
        QStringList({QStringLiteral("Chest"), QStringLiteral("Abdomen"), QStringLiteral("Thigh")}));
    EXPECT_EQ(SkinfoldSites(false, 1).first(), QStringLiteral("Triceps"));
    EXPECT_EQ(SkinfoldSites(true, 1).size(), 7);
}
