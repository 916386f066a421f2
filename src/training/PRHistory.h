// What the records screen and the record editor decide without widgets: the rows of the list, the
// filter, the editor's checks and texts.
#pragma once

#include "training/PersonalRecords.h"

#include <QString>
#include <vector>

class TDrill;

// Every valid record of every day, days oldest first, records in list order, whose exercise name
// (GetDrillName) matches the filter word by word.
std::vector<TPRIndex> PRHistoryRows(const QString& filter = QString());

// The editor's limits (those of the training log).
inline constexpr double kMaxRecordLoad = 2000;
inline constexpr int kMaxRecordReps = 1000;
inline constexpr double kMaxRecordDistance = 100000;

// What the step-3 fields hold.
struct TPREditorInput {
    QString Weight;
    TWeightType WeightUnit = tdtKG;
    QString Reps;
    int TimeSeconds = 0; // hours, minutes and seconds together
    QString Distance;
    TDistType DistUnit = tdtMeters;
    bool LeftLimb = true; // the Limb list shows Left
    QString Notes;
};

enum class TPREditorField { None, Weight, Reps, Time, Distance };

struct TPREditorCheck {
    TPREditorField Field = TPREditorField::None;
    QString Message; // empty when the record was taken
};

// Applies the editor's OK to the record for the exercise: resets side and values, takes the
// fields of its measure and the notes, or names the first field that is refused.
TPREditorCheck CheckPREditor(const TDrill& drill, const TPREditorInput& in, TDrillPR& pr);

// Reads a typed date into the record; text that is no date leaves the last valid date.
bool ReadRecordDate(const QString& text, TDrillPR& pr);

// "Do you really want to delete the <name> Record?"
QString DeleteRecordQuestion(const TDrillPR& pr);
// Asked before a record replaces another record of its exercise and side on its day.
QString ReplaceRecordQuestion(const TDrillPR& replaced);

// Record times in the editor: seconds of a day fraction and back (hours kept).
int RecordTimeSeconds(double t);
double RecordTimeFromSeconds(int seconds);
