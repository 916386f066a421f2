// Rounding the loads of a workout to what the plates allow: the step rounding itself and its
// application to all weight sets of a workout or to the selected row only.
#pragma once

#include "training/Workout.h"

#include <optional>

// minimum when minimum >= value; otherwise the member of minimum + k x increment (k >= 0) nearest
// to value, the larger one on a tie. value itself when the increment is not a positive number.
double RoundToStep(double increment, double minimum, double value);

// What the round weights dialog returns.
struct TRoundParams {
    double MinWeight = 20;
    double Increment = 2.5;
    TWeightType Unit = tdtKG;
    bool OnlySelectedRow = false;
};
// The dialog's defaults after the configured measurement system: 20, 2.5, kilograms (metric) or
// 45, 5, pounds.
TRoundParams DefaultRoundParams();

// Rounds every set of a weight exercise (all rows, or only `selectedRow` when the parameters say
// so) whose load is absolute and above 0; minimum and increment are converted into the set's own
// unit. Returns the number of sets whose load text changed.
int RoundWorkoutWeights(TWorkout& workout, const TRoundParams& params, int selectedRow);

// The dialog's check of the typed minimal weight (a number >= 0) and increment (a number > 0):
// the warning of the first refusal and its field, or nothing with both stored in params.
enum class TRoundField { MinWeight, Increment };
struct TRoundProblem {
    QString Message;
    TRoundField Field;
};
std::optional<TRoundProblem> ReadRoundParams(const QString& minWeight, const QString& increment,
                                             TRoundParams& params);
