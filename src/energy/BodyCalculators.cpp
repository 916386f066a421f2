/*
 * Turns the texts typed into the body calculators into result lines, or into the first problem
 * found. Each calculator reads its fields in screen order through the readers below and stops at
 * the first refusal. The weight and waist readers reuse the entry-field check with explicit
 * checking, so blank text is refused as well. Values are worked out in kg and cm and turned into
 * the units of the live settings only when the lines are formatted. The body fat formulas pass
 * their result through one range check that swaps an impossible value for a warning.
 */
#include "energy/BodyCalculators.h"

#include "base/Configurator.h"
#include "base/Formatting.h"
#include "base/UnitFields.h"
#include "energy/CalorieStat.h"
#include "storage/Errors.h"

#include <cmath>

namespace {
// The calculators accept 30 to 600 kg, which is narrower than the weight field's default lower
// bound of 0.
constexpr double kMinWeightKg = 30;
constexpr double kMaxWeightKg = 600;
constexpr double kKJPerKcal = 4.184;
constexpr double kLbsPerKg = 2.2;

bool kj() {
    return Configurator().EnergySystem() == eKJ;
}
bool lbs() {
    return Configurator().MetricSystem() == msUS_Imperial;
}
QString weightUnit() {
    return lbs() ? QStringLiteral("lbs") : QStringLiteral("kg");
}

std::optional<double> number(const QString& text) {
    try {
        return ParseNumber(text.trimmed());
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// The weight field's own check (30 to 600 kg in the shown unit) and its messages.
std::optional<TCalcProblem> readWeight(const QString& text, TCalcField field, double& kg) {
    TUnitFieldLogic logic(TUnitFieldLogic::Weight);
    logic.SetMin(kMinWeightKg);
    logic.SetMax(kMaxWeightKg);
    const TUnitFieldLogic::CheckResult r = logic.Check(text, true, true);
    // The value test and the EmptyMessage fallback make sure a refusal always carries a message,
    // whichever way Check ended.
    if (!r.Valid || logic.Value() == -1)
        return TCalcProblem{r.Message.isEmpty() ? logic.EmptyMessage() : r.Message, field};
    kg = logic.Value();
    return std::nullopt;
}

std::optional<TCalcProblem> readHeight(const THeightText& text, double& cm) {
    // ReadHeight names the cm, feet or inches box that is at fault; this maps it onto the
    // calculator's own field values.
    if (auto p = ReadHeight(text, THeightMessages::Calculator, cm)) {
        const TCalcField field = p->Field == THeightField::Cm   ? TCalcField::HeightCm
                                 : p->Field == THeightField::Ft ? TCalcField::HeightFt
                                                                : TCalcField::HeightIn;
        return TCalcProblem{p->Message, field};
    }
    return std::nullopt;
}

std::optional<TCalcProblem> readAge(const QString& text, int& age) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Age must be a whole number from 10 to 100 inclusive: "25.5" fails toInt and is refused.
    if (!ok || v < 10 || v > 100)
        return TCalcProblem{QStringLiteral("Please, enter a valid age(10-100)"), TCalcField::Age};
    age = v;
    return std::nullopt;
}

// A body fat percentage of the lean mass calculators: 1 to 50.
std::optional<TCalcProblem> readLeanBodyFat(const QString& text, TCalcField field, double& bf) {
    const auto v = number(text);
    // The bounds are inclusive: 1 and 50 pass, while 0.5 and 50.1 are refused, as is unreadable
    // text.
    if (!v || *v < 1 || *v > 50)
        return TCalcProblem{QStringLiteral("Please, enter a valid body fat percentage"), field};
    bf = *v;
    return std::nullopt;
}

// A non-finite result, such as one from a division by zero, is shown as N/A instead of a number.
QString fmt(double x, int decimals) {
    return std::isfinite(x) ? FormatNumber(x, decimals) : QStringLiteral("N/A");
}

TCalcOutcome refused(TCalcProblem p) {
    TCalcOutcome o;
    o.Problem = std::move(p);
    return o;
}

// Body fat from a formula that can leave the possible range: a warning instead of the value.
TCalcOutcome bodyFatResult(double bf) {
    TCalcOutcome o;
    // Zero, negative and NaN values all get the negative-body-fat warning; only a finite value in
    // (0, 100] is shown, with one decimal.
    if (!std::isfinite(bf) || bf <= 0) {
        o.Problem = TCalcProblem{NegativeBodyFatMessage(), TCalcField::Result};
    } else if (bf > 100) {
        o.Problem = TCalcProblem{
            QStringLiteral("The formula calculated a body fat % above 100. There is something "
                           "wrong with your measurements. Please, measure again and check the "
                           "numbers!"),
            TCalcField::Result};
    } else {
        o.Lines.push_back({QStringLiteral("Body Fat:"), FormatNumber(bf, 1), QStringLiteral("%")});
    }
    return o;
}
} // namespace

QString NegativeBodyFatMessage() {
    return QStringLiteral("The formula calculated a negative body fat %. There is something wrong "
                          "with your measurements. Please, measure again and check the numbers!");
}

// Any level below 0 or above 2 is clamped, and any sex other than 1 uses the male table: a woman
// at level 5 gets 1.82.
double ExpenditureFactor(int sex, int activityLevel) {
    static const double man[3] = {1.55, 1.78, 2.1};
    static const double woman[3] = {1.56, 1.64, 1.82};
    const int level = std::clamp(activityLevel, 0, 2);
    return sex == 1 ? woman[level] : man[level];
}

TCalcOutcome CalculateEnergyExpenditure(const TEnergyCalcInput& in) {
    // bf stays -1 when the body fat is marked unknown, and EstimateRMR receives that value.
    double w = 0, h = 0, bf = -1;
    int age = 0;
    if (auto p = readWeight(in.Weight, TCalcField::Weight, w))
        return refused(*p);
    if (auto p = readHeight(in.Height, h))
        return refused(*p);
    if (auto p = readAge(in.Age, age))
        return refused(*p);
    if (!in.BodyFatUnknown) {
        // Outside 1 to 60 % the lean-mass part of the estimate turns meaningless (150 % gives a
        // negative resting rate), so such a value is refused like an unreadable one.
        const auto v = number(in.BodyFat);
        if (!v || *v < 1 || *v > 60)
            return refused({QStringLiteral("Please, enter a valid body fat percentage or select "
                                           "\"I don't know\""),
                            TCalcField::BodyFat});
        bf = *v;
    }
    // Converting only the resting rate is enough, because every other line is a multiple of it.
    const double f = kj() ? kKJPerKcal : 1;
    const double r = EstimateRMR(age, in.Sex == 1 ? sexFemale : sexMale, bf, h, w) * f;
    const double tdee = r * ExpenditureFactor(in.Sex, in.ActivityLevel);
    const QString unit = kj() ? QStringLiteral("kj") : QStringLiteral("kcals");
    TCalcOutcome o;
    // TEF is 10 % of the total and PAL is the rest after RMR. With an RMR of 1600 kcal and a light
    // male factor of 1.55, TDEE is 2480, TEF is 248 and PAL is 2480 * 0.9 - 1600 = 632.
    o.Lines = {{QStringLiteral("Resting Metabolic Rate(RMR):"), fmt(r, 0), unit},
               {QStringLiteral("Physical Activity Level(PAL):"), fmt(tdee * 0.9 - r, 0), unit},
               {QStringLiteral("Thermic Effect of Food(TEF):"), fmt(tdee * 0.1, 0), unit},
               {QStringLiteral("Total Daily Energy Expenditure:"), fmt(tdee, 0), unit}};
    return o;
}

TCalcOutcome CalculateBMI(const QString& weight, const THeightText& height) {
    double w = 0, h = 0;
    if (auto p = readWeight(weight, TCalcField::Weight, w))
        return refused(*p);
    if (auto p = readHeight(height, h))
        return refused(*p);
    TCalcOutcome o;
    // Height is turned from cm into metres: 80 kg at 180 cm gives 80 / 3.24, about 24.7.
    o.Lines = {{QStringLiteral("BMI ="), fmt(w / ((h / 100) * (h / 100)), 1), QString()}};
    return o;
}

TCalcOutcome CalculateLeanMass(const QString& weight, const QString& bodyFat) {
    double w = 0, bf = 0;
    if (auto p = readWeight(weight, TCalcField::Weight, w))
        return refused(*p);
    if (auto p = readLeanBodyFat(bodyFat, TCalcField::BodyFat, bf))
        return refused(*p);
    // The masses are worked out in kg and scaled by 2.2 for lbs. At 80 kg and 20 % body fat that
    // gives 64 and 16 kg, or 140.8 and 35.2 lbs.
    const double u = lbs() ? kLbsPerKg : 1;
    TCalcOutcome o;
    o.Lines = {{QStringLiteral("Lean Body Mass:"), fmt((100 - bf) * w / 100 * u, 2), weightUnit()},
               {QStringLiteral("Fat Mass:"), fmt(bf * w / 100 * u, 2), weightUnit()}};
    return o;
}

TCalcOutcome CompareBodyCompositions(const QString& weight1, const QString& bodyFat1,
                                     const QString& weight2, const QString& bodyFat2) {
    double w1 = 0, w2 = 0, bf1 = 0, bf2 = 0;
    if (auto p = readWeight(weight1, TCalcField::Weight, w1))
        return refused(*p);
    if (auto p = readLeanBodyFat(bodyFat1, TCalcField::BodyFat, bf1))
        return refused(*p);
    // Both sets are checked before anything is computed; problems in the second set point at
    // Weight2 and BodyFat2.
    if (auto p = readWeight(weight2, TCalcField::Weight2, w2))
        return refused(*p);
    if (auto p = readLeanBodyFat(bodyFat2, TCalcField::BodyFat2, bf2))
        return refused(*p);
    const double u = lbs() ? kLbsPerKg : 1;
    const double lbm1 = w1 * u * (100 - bf1) / 100, fm1 = bf1 * w1 * u / 100;
    const double lbm2 = w2 * u * (100 - bf2) / 100, fm2 = bf2 * w2 * u / 100;
    const QString unit = weightUnit();
    TCalcOutcome o;
    // The bars hold the four masses unrounded, in the unit on screen, in the same order as the
    // lines.
    o.Bars = {lbm1, fm1, lbm2, fm2};
    o.Lines = {{QStringLiteral("LBM #1 ="), fmt(lbm1, 2), unit},
               {QStringLiteral("Fat Mass #1 ="), fmt(fm1, 2), unit},
               {QStringLiteral("LBM #2 ="), fmt(lbm2, 2), unit},
               {QStringLiteral("Fat Mass #2 ="), fmt(fm2, 2), unit}};
    // The differences are absolute, so "less" or "more" carries the sign; equal masses read as
    // "more".
    o.Text = QStringLiteral("Bodyweight #1 has ") + fmt(std::fabs(lbm1 - lbm2), 2) +
             QLatin1Char(' ') + unit +
             (lbm1 < lbm2 ? QStringLiteral(" Lean Body Mass less ")
                          : QStringLiteral(" Lean Body Mass more ")) +
             QStringLiteral("and ") + fmt(std::fabs(fm1 - fm2), 2) + QLatin1Char(' ') + unit +
             (fm1 < fm2 ? QStringLiteral(" Fat Mass less ") : QStringLiteral(" Fat Mass more ")) +
             QStringLiteral("than Bodyweight #2");
    // The sentence is also appended as a last line with an empty unit, after the four mass lines.
    o.Lines.push_back({QStringLiteral("Comparison"), o.Text, QString()});
    return o;
}

TCalcOutcome PredictBodyFatFromWaist(const QString& weight, const QString& waist, int sex) {
    double w = 0;
    if (auto p = readWeight(weight, TCalcField::Weight, w))
        return refused(*p);
    // The waist keeps the distance field's default range of 0 to 250 cm and is read in cm or
    // inches, after the setting.
    TUnitFieldLogic waistField(TUnitFieldLogic::Distance);
    waistField.SetFieldName(QStringLiteral("Waist measurement"));
    const TUnitFieldLogic::CheckResult r = waistField.Check(waist, true, true);
    if (!r.Valid || waistField.Value() == -1)
        return refused(
            {r.Message.isEmpty() ? waistField.EmptyMessage() : r.Message, TCalcField::Waist});
    const double cm = waistField.Value();
    const double constant = sex == 1 ? 76.76 : 98.42;
    // The formula works in inches and pounds. A man with a 90 cm waist at 80 kg gives 147.05 -
    // 98.42 - 14.43 = 34.20, which over 176 lbs is about 19.4 %.
    const double bf = (cm * 4.15 / 2.54 - constant - w * 0.082 * 2.2) / (w * 2.2) * 100;
    return bodyFatResult(bf);
}

// Only the three-site lists depend on sex; the seven-site list is the same for both.
QStringList SkinfoldSites(bool sevenSites, int sex) {
    if (sevenSites)
        return {QStringLiteral("Chest"),   QStringLiteral("Midaxillary"),
                QStringLiteral("Triceps"), QStringLiteral("Subscapula"),
                QStringLiteral("Abdomen"), QStringLiteral("Suprailiac"),
                QStringLiteral("Thigh")};
    if (sex == 1)
        return {QStringLiteral("Triceps"), QStringLiteral("Suprailiac"), QStringLiteral("Thigh")};
    return {QStringLiteral("Chest"), QStringLiteral("Abdomen"), QStringLiteral("Thigh")};
}

TCalcOutcome CalculateSkinfoldBodyFat(bool sevenSites, const QString& age, int sex,
                                      const QStringList& skinfolds) {
    int y = 0;
    if (auto p = readAge(age, y))
        return refused(*p);
    double s = 0;
    // Each skinfold must read as a number from 0 to 1000; the first bad one is reported with its
    // index so that box can be singled out.
    for (int i = 0; i < skinfolds.size(); ++i) {
        const auto v = number(skinfolds[i]);
        if (!v || *v < 0 || *v > 1000)
            return refused(
                {QStringLiteral("Enter a valid skinfold measurement"), TCalcField::Skinfold, i});
        s += *v;
    }
    double d = 0;
    // The equation is chosen by site count and sex; any sex other than 1 takes the male
    // coefficients.
    if (!sevenSites && sex != 1)
        d = 1.10938 - 0.0008267 * s + 0.0000016 * s * s - 0.000257 * y;
    else if (!sevenSites)
        d = 1.0994921 - 0.0009929 * s + 0.0000023 * s * s - 0.0001392 * y;
    else if (sex != 1)
        d = 1.112 - 0.00043499 * s + 0.00000055 * s * s - 0.00028826 * y;
    else
        d = 1.097 - 0.00046971 * s + 0.00000056 * s * s - 0.00012828 * y;
    // A zero density would divide by zero below, so it gets the negative-body-fat warning instead.
    if (d == 0)
        return bodyFatResult(0);
    // Density becomes body fat through 4.57 / d - 4.142: d = 1.05 gives (4.3524 - 4.142) * 100,
    // about 21.0 %.
    TCalcOutcome o = bodyFatResult((4.57 / d - 4.142) * 100);
    // Above 100 % the skinfold formula has no warning of its own: the value is shown.
    if (o.Problem && (4.57 / d - 4.142) * 100 > 100) {
        // Only the above-100 warning is undone; negative and non-finite results keep their
        // warning.
        o.Problem.reset();
        o.Lines.push_back({QStringLiteral("Body Fat:"), FormatNumber((4.57 / d - 4.142) * 100, 1),
                           QStringLiteral("%")});
    }
    return o;
}
