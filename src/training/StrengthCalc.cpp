/*
 * Turns typed text into the strength calculators' results. Weights are parsed and bounded in
 * kilograms by readWeight, and repetitions by readReps. OneRepMax divides a weight by its
 * repetition-maximum fraction from SetArithmetic. StrengthProfile turns a 1RM into per-repetition
 * rows, and CalculateRepMax checks its two inputs and always fills the profile.
 * CalculateStrengthGoals checks the gain, then each lift's weight and repetitions in turn, and
 * stops at the first refusal.
 */
#include "training/StrengthCalc.h"

#include "base/Formatting.h"
#include "storage/Errors.h"
#include "training/SetArithmetic.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kLbsPerKg = 2.2;

// Kilograms to the display unit: 100 kg shows as 220 lbs, and any unit other than pounds stays in
// kilograms.
double toUnit(double kg, TWeightType unit) {
    return unit == tdtLBS ? kg * kLbsPerKg : kg;
}

// A weight typed in `unit` as kilograms; none when it is not a number within min to max kg.
// The bounds get a little slack: a bound shown in pounds reads back a hair beside it.
std::optional<double> readWeight(const QString& text, TWeightType unit, double minKg,
                                 double maxKg) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    double v = 0;
    try {
        v = ParseNumber(text.trimmed());
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    // Pounds are turned back into kilograms before the bounds are tested, so every limit is a
    // kilogram limit whatever the unit.
    if (unit == tdtLBS)
        v /= kLbsPerKg;
    // Example: maxKg 1000 gives a slack of 1e-6, so 2200 lbs, which reads back as 1000 plus a
    // rounding error, still passes and is clamped to exactly 1000; NaN and infinities fail the
    // isfinite test.
    const double slack = 1e-9 * std::max(1.0, maxKg);
    if (!std::isfinite(v) || v < minKg - slack || v > maxKg + slack)
        return std::nullopt;
    return std::clamp(v, minKg, maxKg);
}

// A whole number of repetitions from 1 to 20; 0 otherwise.
int readReps(const QString& text) {
    bool ok = false;
    // toInt takes only a whole number, so "3.5" and "" give 0, as does any count outside 1 to 20.
    const int r = text.trimmed().toInt(&ok);
    return ok && r >= 1 && r <= kMaxRM ? r : 0;
}
} // namespace

double OneRepMax(double weight, int reps) {
    if (reps < 1 || reps > kMaxRM || !std::isfinite(weight) || weight < 0)
        return -1;
    // A weight lifted r times is that fraction of the 1RM, so dividing by the fraction gives the
    // 1RM back.
    return weight / RMFraction(reps);
}

double RoundHalfEven(double x) {
    if (!std::isfinite(x))
        return x;
    const double lower = std::floor(x);
    const double diff = x - lower;
    // Only an exact half needs the parity test; every other value goes to the nearer integer.
    if (diff != 0.5)
        return diff < 0.5 ? lower : lower + 1;
    // Example: 2.5 has floor 2, which is even, giving 2; 3.5 gives 4; -2.5 has floor -3, whose
    // fmod is -1, giving -2.
    return std::fmod(lower, 2) == 0 ? lower : lower + 1;
}

std::array<TProfileRow, kProfileRows> StrengthProfile(double oneRMKg, TWeightType unit) {
    std::array<TProfileRow, kProfileRows> rows;
    const QString unitText = unit == tdtLBS ? QStringLiteral(" lbs") : QStringLiteral(" kg");
    for (int r = 1; r <= kProfileRows; ++r) {
        TProfileRow& row = rows[size_t(r - 1)];
        row.Reps = QString::number(r);
        row.Percent = FormatNumber(RMFraction(r) * 100, 2) + QLatin1Char('%');
        // A refused outcome passes -1 here, so every Weight stays empty while Reps and Percent are
        // still filled.
        if (oneRMKg >= 0 && std::isfinite(oneRMKg)) {
            // Row 1 is the 1RM itself (its fraction is 1 up to rounding).
            const double kg = r == 1 ? oneRMKg : oneRMKg * RMFraction(r);
            row.Weight = FormatNumber(toUnit(kg, unit), 2) + unitText;
        }
    }
    return rows;
}

TRepMaxOutcome CalculateRepMax(const QString& weight, int reps, TWeightType unit) {
    TRepMaxOutcome o;
    // Zero is accepted here, unlike in the goals calculator, whose lift weights start at
    // kMinLiftKg.
    const std::optional<double> kg = readWeight(weight, unit, 0, kRepMaxMaxWeightKg);
    // The weight is checked before the repetitions, so when both are wrong only the weight is
    // reported and focused.
    if (!kg) {
        o.Focus = TRepMaxOutcome::Weight;
        // The bound in the message is converted to the unit: in pounds it reads "between 0 and
        // 2200 lbs".
        o.Message = weight.trimmed().isEmpty()
                        ? QStringLiteral("Please enter a weight")
                        : QStringLiteral("This Weight field requires values between 0 and ") +
                              FormatNumber(toUnit(kRepMaxMaxWeightKg, unit), 2) +
                              (unit == tdtLBS ? QStringLiteral(" lbs") : QStringLiteral(" kg"));
    } else if (reps < 1 || reps > kProfileRows) {
        o.Focus = TRepMaxOutcome::Reps;
        o.Message = QStringLiteral("Please, provide the number of repetitions");
    } else {
        o.OneRMKg = OneRepMax(*kg, reps);
    }
    // The rows are built on every path; OneRMKg is still -1 after a refusal.
    o.Rows = StrengthProfile(o.OneRMKg, unit);
    return o;
}

QString LiftName(TLift lift) {
    switch (lift) {
    case liftSquat:
        return QStringLiteral("Barbell Squat");
    case liftBench:
        return QStringLiteral("Bench Press");
    case liftDeadlift:
        return QStringLiteral("Deadlift");
    }
    // A value outside the three lifts gives an empty name, and LiftGainFactor gives 0 for it.
    return QString();
}

double LiftGainFactor(TLift lift) {
    switch (lift) {
    case liftSquat:
        return 4;
    case liftBench:
        return 3;
    case liftDeadlift:
        return 5;
    }
    return 0;
}

TGoalsOutcome CalculateStrengthGoals(const TGoalsInput& in, TWeightType unit) {
    TGoalsOutcome o;
    const std::optional<double> gain = readWeight(in.Gain, unit, 0, kMaxGainKg);
    if (!gain) {
        o.Problem = {QStringLiteral("Please, enter the amount of muscle you would like to gain"),
                     TGoalField::Gain};
        return o;
    }
    // These four tables are indexed by lift in TLift order, squat, bench, deadlift, matching
    // in.Weight, in.Reps and the TLift(i) cast below.
    static const char* const weightMessages[kLiftCount] = {"Please, enter squat weight",
                                                           "Please, enter bench weight",
                                                           "Please, enter deadlift weight"};
    static const char* const repsMessages[kLiftCount] = {
        "Please, provide a valid number of Squat repetitions (1 to 20)",
        "Please, provide a valid number of Bench repetitions (1 to 20)",
        "Please, provide a valid number of Deadlift repetitions (1 to 20)"};
    static const TGoalField weightFields[kLiftCount] = {
        TGoalField::SquatWeight, TGoalField::BenchWeight, TGoalField::DeadliftWeight};
    static const TGoalField repsFields[kLiftCount] = {TGoalField::SquatReps, TGoalField::BenchReps,
                                                      TGoalField::DeadliftReps};
    // Each lift is checked and computed before the next one, so after a refusal the later lifts
    // keep GoalKg 0 and Reps 0.
    for (int i = 0; i < kLiftCount; ++i) {
        const std::optional<double> w =
            readWeight(in.Weight[size_t(i)], unit, kMinLiftKg, kMaxLiftKg);
        if (!w) {
            o.Problem = {QLatin1String(weightMessages[i]), weightFields[i]};
            return o;
        }
        const int r = readReps(in.Reps[size_t(i)]);
        if (r == 0) {
            o.Problem = {QLatin1String(repsMessages[i]), repsFields[i]};
            return o;
        }
        // Example: a gain of 2 kg adds 4 x 2 = 8 kg to the squat's current 1RM.
        const double goal1RM = OneRepMax(*w, r) + LiftGainFactor(TLift(i)) * *gain;
        // The goal is the load for the same r repetitions at the new 1RM, rounded to whole
        // kilograms with halves going to the even neighbour.
        o.GoalKg[size_t(i)] = RoundHalfEven(goal1RM * RMFraction(r));
        o.Reps[size_t(i)] = r;
    }
    return o;
}

QStringList PrilepinHeader() {
    return {QStringLiteral("% 1RM Range"), QStringLiteral("Reps per Set"),
            QStringLiteral("Optimal Total"), QStringLiteral("Total Range")};
}

std::vector<QStringList> PrilepinRows() {
    return {
        {QStringLiteral("70% and below"), QStringLiteral("3 - 6"), QStringLiteral("24"),
         QStringLiteral("18 - 30")},
        {QStringLiteral("70% - 80%"), QStringLiteral("3 - 6"), QStringLiteral("18"),
         QStringLiteral("12 - 24")},
        {QStringLiteral("80% - 89%"), QStringLiteral("2 - 4"), QStringLiteral("15"),
         QStringLiteral("10 - 20")},
        {QStringLiteral("90% and above"), QStringLiteral("1 - 2"), QStringLiteral("7"),
         QStringLiteral(" 4 - 10")},
    };
}
