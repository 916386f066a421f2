/*
 * Converts diet-composition goals between their stored form (kcal and grams per kg) and the form
 * shown in the user's units. It fills the goal editor's rows from a stored record, checks edited
 * rows and turns them back into constraints, and adopts them as today's record.
 * DietGoalsForDisplay and ValidateDietGoals use the two quantity conversions as inverses, so a
 * shown value that is saved again returns to its stored number, apart from rounding to one
 * decimal.
 */
#include "energy/DietGoals.h"

#include "base/Formatting.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

#include <cmath>

namespace {
constexpr double kLbsPerKg = 2.2;
constexpr double kJPerKcal = 4.184;
constexpr double kMaxAllowance = 10;
// Percentages typed with decimals do not add up exactly in binary; 33.3 + 33.3 + 33.4 is 100.
constexpr double kPercentSlack = 1e-9;

// kNames feeds the switch texts, so carbs read "No Carb Goals Set" there; the other two lists feed
// validation messages.
const char* const kNames[] = {"Protein", "Fats", "Carb"};
const char* const kLowerNames[] = {"protein", "fats", "carbs"};
const char* const kPercentNames[] = {"Protein", "Fats", "Carbs"};

bool validIndex(qint32 v, qint32 last) {
    return v >= 0 && v <= last;
}

// Unparsable text, infinities and NaN all yield no number.
std::optional<double> readNumber(const QString& text) {
    try {
        const double v = ParseNumber(text);
        if (std::isfinite(v))
            return v;
    } catch (const EConvertError&) {
    }
    return std::nullopt;
}
} // namespace

QStringList DietGoalSwitchItems(int nutrient) {
    // An unknown nutrient falls back to the protein texts.
    const QString name = QString::fromLatin1(kNames[validIndex(nutrient, 2) ? nutrient : 0]);
    return {QStringLiteral("No ") + name + QStringLiteral(" Goals Set"),
            QStringLiteral("Set ") + name + QStringLiteral(" Goals to")};
}

QStringList DietGoalQualifierItems() {
    return {QStringLiteral("at least"), QStringLiteral("exactly"), QStringLiteral("at most")};
}

QStringList DietGoalMeasurementItems(TMetricSystem metric, TEnergySystem energy) {
    const bool kj = energy == eKJ;
    return {QStringLiteral("grams"), kj ? QStringLiteral("kilojoules") : QStringLiteral("calories"),
            metric == msUS_Imperial ? QStringLiteral("grams per lbs")
                                    : QStringLiteral("grams per kg"),
            kj ? QStringLiteral("% of the kilojoules") : QStringLiteral("% of the calories")};
}

double DietQuantityForDisplay(double stored, qint32 measurement, TMetricSystem metric,
                              TEnergySystem energy) {
    // Stored per kg and shown per lb with imperial units: 2 g per kg shows as about 0.91.
    if (measurement == TDietConstraint::kGramsPerKg && metric == msUS_Imperial)
        return stored / kLbsPerKg;
    // Energy is stored in kcal: 500 shows as 2092 kJ.
    if (measurement == TDietConstraint::kCalories && energy == eKJ)
        return stored * kJPerKcal;
    return stored;
}

double DietQuantityForStorage(double shown, qint32 measurement, TMetricSystem metric,
                              TEnergySystem energy) {
    // The exact inverse of DietQuantityForDisplay, so 0.91 per lb is stored as about 2 per kg.
    if (measurement == TDietConstraint::kGramsPerKg && metric == msUS_Imperial)
        return shown * kLbsPerKg;
    if (measurement == TDietConstraint::kCalories && energy == eKJ)
        return shown / kJPerKcal;
    return shown;
}

TDietGoalInput DietGoalsForDisplay(const TDietCompStat* goals, TMetricSystem metric,
                                   TEnergySystem energy) {
    TDietGoalInput in;
    // Defaults for rows without a stored constraint: protein per bodyweight, fats and carbs as
    // percentages, and an allowance of 5.
    in.Rows[TDietConstraint::kProtein].Measurement = TDietConstraint::kGramsPerKg;
    in.Rows[TDietConstraint::kFats].Measurement = TDietConstraint::kPercent;
    in.Rows[TDietConstraint::kCarbs].Measurement = TDietConstraint::kPercent;
    in.AllowanceText = QStringLiteral("5");
    if (!goals)
        return in;
    for (const TDietConstraint& c : goals->DietCompList) {
        // A constraint this screen cannot show (written by something else) is left out.
        if (!validIndex(c.Nutrient, 2) || !validIndex(c.Qualifier, 2) ||
            !validIndex(c.Measurement, 3))
            continue;
        // A second constraint for the same nutrient overwrites the first.
        TDietGoalRow& row = in.Rows[c.Nutrient];
        row.On = true;
        row.Qualifier = c.Qualifier;
        row.Measurement = c.Measurement;
        row.QuantityText =
            FormatNumber(DietQuantityForDisplay(c.Quantity, c.Measurement, metric, energy), 1);
        // Every constraint carries its own allowance, but the editor shows only the last valid
        // one's.
        in.AllowanceText = FormatNumber(c.ErrorAllowance, 2);
    }
    return in;
}

std::optional<TDietGoalProblem> ValidateDietGoals(const TDietGoalInput& in, TMetricSystem metric,
                                                  TEnergySystem energy,
                                                  std::vector<TDietConstraint>& out) {
    // Cleared first, so out is empty whenever a problem is returned.
    out.clear();
    std::vector<TDietConstraint> rows;
    double percentSum = 0;
    for (int n = 0; n < 3; ++n) {
        const TDietGoalRow& row = in.Rows[n];
        if (!row.On)
            continue;
        const std::optional<double> shown = readNumber(row.QuantityText);
        // An empty, unparsable or negative quantity stops validation at the first such row, in
        // nutrient order; the problem carries that row's index.
        if (!shown || *shown < 0)
            return TDietGoalProblem{QStringLiteral("Please enter a valid ") +
                                        QString::fromLatin1(kLowerNames[n]) +
                                        QStringLiteral(" quantity"),
                                    n};
        TDietConstraint c;
        c.Nutrient = n;
        // Out-of-range choices fall back to at least and grams instead of failing.
        c.Qualifier = validIndex(row.Qualifier, 2) ? row.Qualifier : TDietConstraint::kAtLeast;
        c.Measurement = validIndex(row.Measurement, 3) ? row.Measurement : TDietConstraint::kGrams;
        c.Quantity = DietQuantityForStorage(*shown, c.Measurement, metric, energy);
        if (c.Measurement == TDietConstraint::kPercent) {
            // Percentages are not converted, so this check applies to the typed value.
            if (c.Quantity > 100)
                return TDietGoalProblem{QString::fromLatin1(kPercentNames[n]) +
                                            QStringLiteral(" percentage must be less than 100"),
                                        n};
            percentSum += c.Quantity;
            // The sum is checked as rows are added, so 60 for fats followed by 50 for carbs fails
            // on the carbs row; the slack lets 33.3 + 33.3 + 33.4 pass.
            if (percentSum > 100 + kPercentSlack)
                return TDietGoalProblem{
                    QStringLiteral("The total sum of the percentages must be less than 100"), n};
        }
        rows.push_back(c);
    }
    const std::optional<double> allowance = readNumber(in.AllowanceText);
    // Checked after all rows, so a row problem is reported first; 0 and 10 are both accepted, and
    // the index -1 names no row.
    if (!allowance || *allowance < 0 || *allowance > kMaxAllowance)
        return TDietGoalProblem{
            QStringLiteral("Please provide a goal deviation allowance between 0% and 10%"), -1};
    for (TDietConstraint& c : rows)
        c.ErrorAllowance = *allowance;
    // Written only on success.
    out = std::move(rows);
    return std::nullopt;
}

void AdoptDietGoals(const std::vector<TDietConstraint>& constraints) {
    // Always writes today's record, so goals adopted on earlier days stay in their own records;
    // the list replaces the stored one as a whole before Save and Commit.
    TDBC* r = GetCollectionRecord(113, Clock::Today());
    r->Load();
    r->Data<TDietCompStat>()->DietCompList = constraints;
    r->Save();
    r->Commit();
}
