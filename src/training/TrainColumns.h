// The column state of the workout grid on a TColMap: visible columns and their slots, the default
// layout (collection 119, key 79) with its first-use columns, moving a column, widths, and
// appending the user-defined columns.
#pragma once

#include "training/Workout.h"

#include <vector>

class TUDC;

inline constexpr int kFirstUseColumns = 14;
// The widths of the first-use columns col_section_drill .. col_notes.
extern const int kFirstUseWidths[kFirstUseColumns];

// A slot the grid shows: in use, not hidden and of a known kind.
bool IsVisibleSlot(const TColMap& m, int slot);
int VisibleColumnCount(const TColMap& m);
// The slot of a visible column (hidden slots skipped), -1 when out of range.
int SlotOfColumn(const TColMap& m, int column);
// The visible column of a slot, -1 when the slot is not shown.
int ColumnOfSlot(const TColMap& m, int slot);
// The slot record of a visible column; none when out of range.
const TColRec* ColumnAt(const TColMap& m, int column);

// The 14 first-use columns, all visible, with their widths.
void SetFirstUseColumns(TColMap& m);
// The default layout; on first use the first-use columns are stored as the default.
TColMap LoadDefaultColumns();
// "Make Current Column State DEFAULT": replaces the stored default and commits.
void SaveDefaultColumns(const TColMap& m);

// Moves the slot of a visible column to the place of another visible column (a header drag).
// False when either is out of range or they are the same.
bool MoveColumn(TColMap& m, int fromColumn, int toColumn);
void SetColumnWidth(TColMap& m, int column, int width);

// Appends every definition whose name (trimmed, ignoring case) is not yet a user-defined column
// as a visible column with its width, while slots are free. Returns how many were appended.
int SynchUDCs(TColMap& m, const std::vector<TUDC*>& defs);
