/*
 * Builds the plan texts for a day: the unit choice from the live settings, the wording and pass
 * check of diet-composition constraints, and the target calorie balance from a weight goal.
 * Numbers pass through PlanNumber, which shows "N/A" for non-finite values or those of magnitude
 * 1e9 and above. Energy is computed in kcal throughout and converted to kJ only when formatted.
 */
#include "energy/NutritionPlan.h"

#include "base/Configurator.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "energy/DietGoalStat.h"
#include "energy/WeightGoalPlan.h"
#include "storage/DateTime.h"

#include <cmath>

namespace {

constexpr double kKJPerKcal = 4.184;
constexpr double kLbsPerKg = 2.2;
constexpr double kLargestShown = 1e9;

}  // namespace

// Reads the settings at each call, so a TPlanUnits reflects the settings at the time it was built.
TPlanUnits TPlanUnits::Current() {
    TPlanUnits u;
    u.kj = Configurator().EnergySystem() == eKJ;
    u.lbs = Configurator().MetricSystem() == msUS_Imperial;
    return u;
}

QString TPlanUnits::Energy(double kcal) const {
    return PlanNumber(kj ? kcal * kKJPerKcal : kcal, 0);
}

bool PlanNumberShown(double x) {
    return std::isfinite(x) && std::fabs(x) < kLargestShown;
}

QString PlanNumber(double x, int decimals) {
    return PlanNumberShown(x) ? FormatNumber(x, decimals) : QStringLiteral("N/A");
}

bool DietGoalShown(const TDietConstraint& c) {
    // The range checks guard the direct array indexing in DietGoalText.
    return c.Nutrient >= 0 && c.Nutrient <= 2 && c.Qualifier >= 0 && c.Qualifier <= 2 &&
           c.Measurement >= 0 && c.Measurement <= 3;
}

QString DietGoalText(const TDietConstraint& c, const TPlanUnits& units) {
    static const char* const nutrients[3] = {"protein", "fats", "carbs"};
    static const char* const qualifiers[3] = {"more than ", "", "less than "};
    if (!DietGoalShown(c))
        return QString();
    QString t = QStringLiteral("Eat ") + QLatin1String(qualifiers[c.Qualifier]);
    switch (c.Measurement) {
    case TDietConstraint::kGrams:
        t += PlanNumber(c.Quantity, 1) + QStringLiteral(" grams of ");
        break;
    case TDietConstraint::kCalories:
        t += units.kj ? PlanNumber(c.Quantity * kKJPerKcal, 1) + QStringLiteral(" kj of ")
                      : PlanNumber(c.Quantity, 1) + QStringLiteral(" calories of ");
        break;
    case TDietConstraint::kGramsPerKg:
        // Grams per kg are shown per pound by dividing by 2.2, so 2.2 g/kg reads as 1.0 grams per
        // lbs.
        t += units.lbs ? PlanNumber(c.Quantity / kLbsPerKg, 1) + QStringLiteral(" grams per lbs of ")
                       : PlanNumber(c.Quantity, 1) + QStringLiteral(" grams per kg of ");
        break;
    // Any other measurement is a percentage of energy, and its quantity is shown unchanged in both
    // units.
    default:
        t += PlanNumber(c.Quantity, 1) +
             (units.kj ? QStringLiteral("% kj as ") : QStringLiteral("% calories as "));
        break;
    }
    return t + QLatin1String(nutrients[c.Nutrient]);
}

bool DietGoalMet(const TDietConstraint& c, double p, double f, double carbs, double e,
                 double pw) {
    const double g = c.Nutrient == TDietConstraint::kProtein ? p
                     : c.Nutrient == TDietConstraint::kFats  ? f
                                                             : carbs;
    // Fats count 9 kcal per gram and protein and carbs 4, so 50 g of fat is 450 kcal.
    const double k = (c.Nutrient == TDietConstraint::kFats ? 9 : 4) * g;
    double actual = 0;
    switch (c.Measurement) {
    case TDietConstraint::kGrams:
        actual = g;
        break;
    case TDietConstraint::kCalories:
        actual = k;
        break;
    case TDietConstraint::kGramsPerKg:
        // An unknown or non-positive bodyweight makes the grams-per-kg intake 0.
        actual = !(pw > 0) || g == 0 ? 0 : g / pw;
        break;
    default:
        // The share of total energy in percent, for example 450 kcal of 2000 is 22.5. No intake
        // gives 0 instead of dividing by zero.
        actual = k == 0 || e == 0 ? 0 : k / e * 100;
        break;
    }
    // The allowance widens the bound by a percentage of the quantity: "at least 120" with 10
    // passes from 108, and "exactly" accepts the band on both sides.
    const double a = c.ErrorAllowance / 100;
    switch (c.Qualifier) {
    case TDietConstraint::kAtLeast:
        return actual >= c.Quantity * (1 - a);
    case TDietConstraint::kExactly:
        return c.Quantity * (1 - a) <= actual && actual <= c.Quantity * (1 + a);
    default:
        return actual <= c.Quantity * (1 + a);
    }
}

TTargetBalance TargetBalance(const TWeightGoalStat* goal, TCalStat* r, double d,
                             const TPlanUnits& units) {
    TTargetBalance t;
    if (!goal || !r || !(r->PW > 0) || !std::isfinite(r->PW) || !goal->GoalActiveDate(d) ||
        !IsInEstimationSpan(d))
        return t;
    // A maintenance goal spreads the difference over 7 days. Otherwise it is spread over the days
    // to the target date, counting d itself.
    const int n =
        goal->WeightGoal == TWeightGoalStat::kMaintain ? 7 : DaysBetween(goal->TargetDate, d) + 1;
    // Per-day kcal change needed. For example, at 80 kg goal, 82 kg projected, 10 days and 7700
    // kcal per kg, this is -1540.
    const double tgt = (goal->TargetWeight - r->PW) / n * r->CalsPerKg;
    const double diff = r->GetCalBalance() - tgt;
    t.Visible = true;
    t.Caption = (units.kj ? QStringLiteral("Target kj balance for ")
                          : QStringLiteral("Target calorie balance for ")) +
                DateToShortText(d) + QStringLiteral(" is");
    t.Text = SignedText(units.Energy(tgt));
    // The colour follows the text: a target that rounds to "0" is not shown as a deficit.
    t.Colour = t.Text.startsWith(QLatin1Char('-')) ? QStringLiteral("#FF0000")
                                                   : QStringLiteral("#0000FF");
    const QString unit = units.kj ? QStringLiteral("kj") : QStringLiteral("calories");
    // With no food reported for the day the advice asks for intake and the mark is negative
    // whatever the balance.
    if (r->E == 0) {
        t.Advice = unit + QStringLiteral(". Please report food intake!");
        t.Mark = TGoalMark::Negative;
        return t;
    }
    const double a = std::fabs(diff);
    if (!std::isfinite(diff))
        t.Advice = unit + QLatin1Char('.');
    else if (a < 0.5)
        t.Advice = unit + QStringLiteral(". You are right on target!");
    else if (diff <= -0.5)
        t.Advice = unit + QStringLiteral(". Eat ") + units.Energy(a) + QStringLiteral(" more ") +
                   unit + QLatin1Char('.');
    else
        t.Advice = unit + QStringLiteral(". Burn ") + units.Energy(a) + QStringLiteral(" more ") +
                   unit + QLatin1Char('.');
    // Within 80 kcal of the target, in either direction, counts as met.
    t.Mark = a < 80 ? TGoalMark::Positive : TGoalMark::Negative;
    return t;
}
