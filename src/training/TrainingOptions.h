// The user's training options (collection 122) and user-defined workout columns (collection 118).
#pragma once

#include "training/Workout.h"

#include <vector>

inline constexpr qint32 kFirstUserColumnID = 20;
inline constexpr qint32 kLastUserColumnID = 119;

// The options record of the logged-in account, created with the defaults when missing.
TTrainOpt& LoadTrainingOptions();
// Saves the options record and commits all collections.
void SaveTrainingOptions();

// Stores a user-defined column under id, drawing a free id from 20 to 119 when id is -1, and
// saves it. Returns the id, or -1 when all 100 ids are taken (nothing is stored then).
qint32 SaveUserColumn(qint32 id, const QString& name, qint32 width);
// The user-defined columns in id order (unreadable ones are left out).
std::vector<TUDC*> UserColumns();
