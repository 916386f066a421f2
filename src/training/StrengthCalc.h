// The strength calculators without widgets: the one-repetition maximum from a set to failure, the
// strength profile over 1 to 20 repetitions, the strength goals for a muscle gain (with the order
// of their checks and messages) and the rows of Prilepin's table. Nothing is stored.
#pragma once

#include "training/Workout.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

inline constexpr int kProfileRows = 20;

// The 1RM of a weight lifted r times to failure (1 to 20); -1 for any other r or a weight that is
// not a finite number of at least 0.
double OneRepMax(double weight, int reps);

// One row of the strength profile: the weight text (empty when there is none), the repetitions
// and the percentage of the 1RM ("97.22%").
struct TProfileRow {
    QString Weight;
    QString Reps;
    QString Percent;
};
// The 20 rows; with a 1RM (not -1) each row's weight is 1RM x RMFraction[r] in `unit` with at most
// 2 decimals and " kg" / " lbs", else the weights are empty.
std::array<TProfileRow, kProfileRows> StrengthProfile(double oneRMKg, TWeightType unit);

// The maximal strength calculator's "Calculate": weight as typed in `unit` (0 to 1000 kg) and the
// chosen repetitions (0: none chosen).
struct TRepMaxOutcome {
    enum Field { None, Weight, Reps };
    // The warning to show and the field to focus (empty message: none).
    QString Message;
    Field Focus = None;
    double OneRMKg = -1; // -1 when refused: every weight row is then emptied
    std::array<TProfileRow, kProfileRows> Rows;
};
TRepMaxOutcome CalculateRepMax(const QString& weight, int reps, TWeightType unit);
inline constexpr double kRepMaxMaxWeightKg = 1000;

// The strength goal calculator. Weights are typed in `unit`.
enum class TGoalField {
    Gain,
    SquatWeight,
    SquatReps,
    BenchWeight,
    BenchReps,
    DeadliftWeight,
    DeadliftReps,
};
enum TLift { liftSquat = 0, liftBench = 1, liftDeadlift = 2 };
inline constexpr int kLiftCount = 3;
inline constexpr double kMaxGainKg = 200;
inline constexpr double kMinLiftKg = 1;
inline constexpr double kMaxLiftKg = 1200;

struct TGoalsInput {
    QString Gain;
    std::array<QString, kLiftCount> Weight;
    std::array<QString, kLiftCount> Reps;
};
struct TGoalsOutcome {
    // The first refusal in check order, with the field to focus.
    std::optional<std::pair<QString, TGoalField>> Problem;
    // Goal weights in whole kilograms and the repetitions, per lift.
    std::array<double, kLiftCount> GoalKg{};
    std::array<int, kLiftCount> Reps{};
};
TGoalsOutcome CalculateStrengthGoals(const TGoalsInput& in, TWeightType unit);
// The lifts' names: "Barbell Squat", "Bench Press", "Deadlift".
QString LiftName(TLift lift);
// The factor of the gain that each lift's 1RM grows by: 4, 3, 5.
double LiftGainFactor(TLift lift);
// Rounds to a whole number, halves to the even neighbour.
double RoundHalfEven(double x);

// Prilepin's table: the header and the four rows.
QStringList PrilepinHeader();
std::vector<QStringList> PrilepinRows();
