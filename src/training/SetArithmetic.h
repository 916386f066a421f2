// The arithmetic of sets: the repetition-maximum table, the load and repetitions grammars, the
// figures of a set row and of a workout, pace and speed, and the purge of unknown exercises.
#pragma once

#include "training/Workout.h"

#include <QString>

inline constexpr int kMaxRM = 20;

// Fills the table of fractions of the one-repetition maximum (module start-up).
void FillRMFraction();
// The fraction of the 1RM that can be lifted r times; 0 outside 1 to 20.
double RMFraction(int r);

// A load expression (sum of terms: number, P%KRM, KRM); n > 0 gives the sum as a percentage of
// the n-RM of oneRM. -1: not computable (negative totals included).
double EvalWeight(const QString& text, int n, double oneRM);
double EvalWeightTerm(const QString& term, double oneRM);
// Absolute: computable without a record. Relative: the percentage of the 2RM does not depend on
// the record.
bool IsAbsoluteLoad(const QString& text);
bool IsRelativeLoad(const QString& text);

// A repetitions expression (sums of integers, P% or P%MR of base). -1: not computable.
int ParseReps(const QString& text, int base);

// The seconds of a tempo: the sum of its digits 1 to 9.
int TempoSeconds(const QString& tempo);

// Pace ("mm:ss per mile", hours shown when there are any) and speed ("12.5 kph") of a distance
// over seconds; empty unless both are above 0 and, for the pace, below 24 hours per unit.
QString PaceText(const TDistWrap& distance, int seconds);
QString SpeedText(const TDistWrap& distance, int seconds);

// Sets every exercise that the dictionary does not know to no exercise. Only for copies that are
// read and never stored (reports, graphs, the data tool).
void PurgeUnknownExercises(TWorkout& workout);
