// The cells of the workout grid without widgets: the text and colours of each cell, which cells
// can be edited, the text an editor starts with, how a typed text is stored per column kind and
// exercise measure, and the exercise box's completion and setting or clearing a row's exercise.
#pragma once

#include "training/Workout.h"

#include <QString>
#include <optional>

class TDrill;
class TDrillPR;

// What the cells depend on besides the workout and the column.
struct TGridContext {
    // A logged workout (records apply) rather than a template.
    bool Dated = false;
    // The date in the "Date:" field: the day whose records apply.
    double Date = -1;
    bool UseShortNames = false;
    // The configured measurement system is metric ("m" alone is meters then, else miles).
    bool Metric = true;
};

// The context of the logged-in account: dated after the workout's WDate, the training options'
// UseShortNames and the configured measurement system.
TGridContext GridContextFor(const TWorkout& w);

// ---- display ----

// The exercise's name, or its shorter name when asked and not empty.
QString DrillDisplayName(const TDrill& d, bool useShortNames);
// " (Left)" / " (Right)" for those sides, empty for both sides.
QString LimbSuffix(TLimb limb);
// The record that applies to the set at row (dated workouts only), or none.
const TDrillPR* RecordForRow(const TWorkout& w, int row, const TGridContext& ctx);

// The text of a cell; rows past the workout's end are empty. A set whose exercise the dictionary
// does not know shows "Unknown exercise (#DID)" and nothing else.
QString CellText(const TWorkout& w, const TColRec& col, int row, const TGridContext& ctx);

// Colours as 0xRRGGBB; -1 leaves the grid's own colour.
struct TCellLook {
    int Background = -1;
    int Foreground = -1;
    bool LeftAligned = false; // the exercise cell of a section
};
inline constexpr int kSectionColour = 0xA6CAF0;      // 166, 202, 240
inline constexpr int kUncomputableColour = 0xFFF5FA; // 255, 245, 250
inline constexpr int kCurrentRowColour = 0xF0F0F0;   // 240, 240, 240
inline constexpr int kCurrentCellColour = 0x000000;
inline constexpr int kWhite = 0xFFFFFF;
TCellLook CellLook(const TWorkout& w, const TColRec& col, int row, const TGridContext& ctx,
                   bool currentRow, bool currentCell);

// ---- editing ----

// Whether the cell at row (up to one past the last row) can be edited.
bool CanEditCell(const TWorkout& w, const TColRec& col, int row);

// The text an editor starts with (the exercise box and the time editors have their own).
QString EditStartText(const TWorkout& w, const TColRec& col, int row, const TGridContext& ctx);
// Time and rest cells are edited as seconds: the stored seconds, -1 when unset.
bool IsTimeColumn(const TColRec& col);
qint32 EditStartSeconds(const TWorkout& w, const TColRec& col, int row);

// Stores a typed text per the column kind and the row's exercise; rows up to row are appended
// first. Invalid input leaves the stored value as it was. False when the cell cannot be edited
// (nothing changes then).
bool CommitCell(TWorkout& w, const TColRec& col, int row, const QString& text,
                const TGridContext& ctx);
// Stores seconds from a time editor into a time or rest cell (negative: unset).
bool CommitSeconds(TWorkout& w, const TColRec& col, int row, qint32 seconds);

// ---- exercise box ----

// The box's text for the row's exercise (display name + side); a unilateral exercise without a
// side gets the left side. Empty without exercise.
QString ExerciseBoxText(TDrillSet& s, const TGridContext& ctx);
// The exercise of the row cannot be changed in the box (it was deleted from the dictionary).
bool ExerciseBoxReadOnly(const TWorkout& w, int row);

struct TExerciseMatch {
    QString Text;  // the candidate, the box's new text
    int Caret = 0; // after the prefix that matched
    qint32 DID = -1;
    TLimb Limb = lBiLateral;
};
// The first candidate (active exercises in dictionary order: name or name with each side, then
// the shorter name the same way) beginning with the prefix, ignoring case; the prefix is
// shortened by its last character until one matches. None when nothing matches at all or the
// prefix is empty.
std::optional<TExerciseMatch> CompleteExercise(const QString& prefix);

// Sets the row's exercise and side (appending rows up to it); sets becomes 1 when unset.
void SetRowExercise(TWorkout& w, int row, qint32 did, TLimb limb);
// Takes the exercise off the row and resets sets, reps, load, tempo, distance, time, rest and
// side to their defaults.
void ClearRowExercise(TWorkout& w, int row);
