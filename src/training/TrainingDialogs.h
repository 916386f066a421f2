// What the training log's small dialogs decide without widgets: the lists of the open dialog,
// the hide/show columns split and the storing of the user-defined column definitions.
#pragma once

#include "training/Workout.h"

#include <QString>
#include <QStringList>
#include <vector>

// One line of the open dialog's lists.
struct TWorkoutLine {
    QString Name;
    QString Duration; // Duration + " mins", or "N/A" when not above 0
};
// The workouts stored under the day (collection 120), in list order; none when the day has no
// record or it cannot be read.
std::vector<TWorkoutLine> DayWorkoutLines(double day);
// The workout templates in list order.
std::vector<TWorkoutLine> TemplateLines();
QString WorkoutDurationText(const TWorkout& w);
// "Logged Workouts " + the day's date text.
QString LoggedWorkoutsTabText(double day);

// The slots of a column state, split into the visible and the hidden ones (slot numbers in slot
// order).
struct TColumnSplit {
    std::vector<int> Visible;
    std::vector<int> Hidden;
};
TColumnSplit SplitColumns(const TColMap& columns);
// Sets the Hidden flag of each listed slot (slots outside the state are ignored).
void SetColumnsHidden(TColMap& columns, const std::vector<int>& slotNumbers, bool hidden);

inline constexpr int kMaxUserColumns = 10;
inline constexpr int kUserColumnWidthPerChar = 10;
// The default name of a new definition.
QString NewUserColumnName();
// The stored definitions' names, in id order.
QStringList UserColumnNames();
// Replaces every stored definition by the names given (each width 10 x its length) and commits.
void StoreUserColumns(const QStringList& names);
