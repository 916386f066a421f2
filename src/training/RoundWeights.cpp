/*
 * Rounds the numeric loads of a workout's weight sets to what the plates allow. RoundToStep picks
 * the nearest point on the grid minimum + k × increment. RoundWorkoutWeights walks the chosen rows
 * and skips sets that are not weight exercises or whose load is not a plain positive number. It
 * converts the step into the set's own unit and rewrites the load text only when the formatted
 * result differs. ReadRoundParams checks the dialog's typed values and writes params only when
 * both pass.
 */
#include "training/RoundWeights.h"

#include "base/Configurator.h"
#include "base/Formatting.h"
#include "storage/Errors.h"
#include "training/ExerciseDictionary.h"
#include "training/SetArithmetic.h"

#include <algorithm>
#include <cmath>

namespace {
// Conversion factor between pounds and kilograms, used in both directions when the dialog's unit
// differs from a set's unit.
constexpr double kLbsPerKg = 2.2;
} // namespace

double RoundToStep(double increment, double minimum, double value) {
    // A NaN or infinite value or minimum comes back unchanged, so the grid arithmetic below never
    // sees it.
    if (!std::isfinite(value) || !std::isfinite(minimum))
        return value;
    // This is checked before the increment, so a value at or below the minimum gives the minimum
    // even when the increment is zero or NaN.
    if (minimum >= value)
        return minimum;
    if (!(increment > 0) || !std::isfinite(increment))
        return value;
    // The first step above the value is minimum + (k + 1) x increment; the quotient can land a
    // hair beside a whole number, which the two corrections take back.
    double k = std::floor((value - minimum) / increment);
    // An increment tiny next to the distance can make the quotient infinite; the value is then
    // returned as it is.
    if (!std::isfinite(k))
        return value;
    while (minimum + (k + 1) * increment <= value)
        ++k;
    while (k > 0 && minimum + k * increment > value)
        --k;
    const double below = minimum + k * increment;
    const double above = minimum + (k + 1) * increment;
    // With increment 2.5 and minimum 20, a value of 23.7 gives k = 1, below 22.5 and above 25; 1.2
    // < 1.3 picks 22.5. A value of 23.75 is a tie and takes 25.
    return value - below < above - value ? below : above;
}

TRoundParams DefaultRoundParams() {
    TRoundParams p;
    // A non-metric configuration switches to 45 and 5 in pounds; metric keeps the struct's
    // defaults.
    if (Configurator().MetricSystem() != msMetric) {
        p.MinWeight = 45;
        p.Increment = 5;
        p.Unit = tdtLBS;
    }
    return p;
}

int RoundWorkoutWeights(TWorkout& workout, const TRoundParams& params, int selectedRow) {
    int changed = 0;
    const int first = params.OnlySelectedRow ? selectedRow : 0;
    const int last = params.OnlySelectedRow ? selectedRow : workout.RowCount() - 1;
    // A negative selectedRow in single-row mode makes last -1, so nothing is rounded; a row past
    // the end is skipped by the count check.
    for (int row = std::max(first, 0); row <= last && row < workout.RowCount(); ++row) {
        TDrillSet* set = workout.SetAt(row);
        if (!set)
            continue;
        const TDrill* drill = FindExercise(set->WDrillID);
        if (!drill || drill->DrillTDM != tdmWeight)
            continue;
        // Without a 1RM only absolute loads evaluate, so percentage loads (-1), blank loads and
        // zero loads are left alone.
        const double load = EvalWeight(set->WWeight.Quant, 0, -1);
        if (!(load > 0))
            continue;
        double minimum = params.MinWeight;
        double increment = params.Increment;
        if (set->WWeight.WMetric != params.Unit) {
            // A set in pounds scales the dialog values by 2.2, any other unit divides by it.
            // Dialog values of 45 and 5 lbs become about 20.45 and 2.27 for a set in kilograms.
            const double f = set->WWeight.WMetric == tdtLBS ? kLbsPerKg : 1 / kLbsPerKg;
            minimum *= f;
            increment *= f;
        }
        const QString text = FormatNumber(RoundToStep(increment, minimum, load), 3);
        // The comparison is on text, so a load whose value stays the same but whose text differs
        // from the formatted form is still rewritten and counted.
        if (text != set->WWeight.Quant) {
            set->WWeight.Quant = text;
            ++changed;
        }
    }
    return changed;
}

std::optional<TRoundProblem> ReadRoundParams(const QString& minWeight, const QString& increment,
                                             TRoundParams& params) {
    // Both a parse failure and a non-finite number count as unreadable.
    auto read = [](const QString& text) -> std::optional<double> {
        try {
            const double v = ParseNumber(text.trimmed());
            if (std::isfinite(v))
                return v;
        } catch (const EConvertError&) {
        }
        return std::nullopt;
    };
    const std::optional<double> minimum = read(minWeight);
    // The minimum is checked first, so only its warning shows when both fields are bad. A minimum
    // of 0 is allowed, but the increment must be above 0.
    if (!minimum || *minimum < 0)
        return TRoundProblem{QStringLiteral("Please, enter a valid minimal Weight"),
                             TRoundField::MinWeight};
    const std::optional<double> step = read(increment);
    if (!step || *step <= 0)
        return TRoundProblem{QStringLiteral("Please, enter a valid minimal Increment"),
                             TRoundField::Increment};
    params.MinWeight = *minimum;
    params.Increment = *step;
    return std::nullopt;
}
