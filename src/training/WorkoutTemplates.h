// The shared workout templates (PWTD.DAT in the data folder): one Workout element per record, the
// record number being the template's WID. The list lives from start-up to shutdown.
#pragma once

#include "training/Workout.h"

#include <memory>
#include <vector>

inline constexpr qint32 kTemplateSignature = 482319762;
inline constexpr qint32 kFirstTemplateID = 11;

using TWorkoutList = std::vector<std::unique_ptr<TWorkout>>;

void OpenTemplateFile();
// Commits the pending writes and releases the file.
void CloseTemplateFile();
// Releases the file without writing what is pending.
void DiscardTemplateFile();
bool TemplateFileOpen();

// Opens PWTD.DAT, reads every record from 11 on into the list (WID = record number) and closes it.
// A record that cannot be read is left out and left in the file; one storage warning names them.
void LoadWorkoutTemplates();
void FreeWorkoutTemplates();
// The templates (empty before loading or after freeing).
TWorkoutList& WorkoutTemplates();

// Writes the template (the file must be open); a WID of -1 first gets a free random number from
// 11 up to below hexadecimal 7FFFFFFA.
void SaveWorkoutTemplate(TWorkout& w);
// Deletes the template's record when it has one and sets its WID to -1.
void DeleteWorkoutTemplate(TWorkout& w);
// The listed template of a WID, or none.
TWorkout* FindWorkoutTemplate(qint32 wid);
