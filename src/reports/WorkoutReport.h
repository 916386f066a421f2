// The printout of a workout of the training log: its rows as the grid shows them, the totals and,
// when the training options ask for it, what the dictionary says about each exercise.
#pragma once

#include "reports/MyReports.h"
#include "training/TrainingLog.h"

#include <functional>
#include <vector>

class TDrill;

// The text of one grid cell (row index, column slot) as the grid shows it.
using TWorkoutCellText = std::function<QString(const TWorkout&, int, const TColRec&)>;

// Builds the page of a workout; trailing empty sets are removed from it first. totals are the
// summary panel's texts; every text of the workout and the dictionary is escaped.
TMyReport WorkoutReport(TWorkout& w, const TColMap& cols, const TWorkoutPanel& totals,
                        bool printDrills, bool useShortNames, const TWorkoutCellText& cellText);

// The table "Exercise", "Information", "Image" with a row per exercise: the display name, what
// the dictionary says of it (escaped; a non-breaking space when nothing) and its image or "N/A".
void AddExerciseInformation(TMyReport& r, const std::vector<const TDrill*>& drills,
                            bool useShortNames);
// The exercise editor's preview: that table for one exercise.
TMyReport ExercisePreviewReport(const TDrill& d, bool useShortNames);
