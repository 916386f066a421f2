/*
 * Keeps the grid's columns as slots of a TColMap; grid columns count only the shown slots, and
 * SlotOfColumn and ColumnOfSlot translate between the two numberings. Moves and width changes are
 * asked for by grid column and act on slots. The default layout lives in one collection record,
 * and the first-use layout replaces it whenever it cannot be read.
 */
#include "training/TrainColumns.h"

#include "storage/Errors.h"
#include "storage/PData.h"

#include <algorithm>

const int kFirstUseWidths[kFirstUseColumns] = {159, 32, 32, 59, 56, 56, 47,
                                               34,  50, 47, 62, 51, 54, 133};

namespace {

int usedSlots(const TColMap& m) {
    // A negative ColCnt counts as 0 and one above the array counts as kColMapSlots, so no loop
    // indexes past Cols.
    return std::clamp(m.ColCnt, 0, kColMapSlots);
}

} // namespace

bool IsVisibleSlot(const TColMap& m, int slot) {
    if (slot < 0 || slot >= usedSlots(m))
        return false;
    const TColRec& r = m.Cols[size_t(slot)];
    // A kind this program does not know (a newer file or a damaged one) is not shown.
    return !r.Hidden && r.ColID < col_undef;
}

int VisibleColumnCount(const TColMap& m) {
    int n = 0;
    for (int i = 0; i < usedSlots(m); ++i)
        n += IsVisibleSlot(m, i) ? 1 : 0;
    return n;
}

int SlotOfColumn(const TColMap& m, int column) {
    if (column < 0)
        return -1;
    // Example: with slots shown, hidden, shown and column 1, slot 0 counts column down to 0, slot
    // 1 is skipped without counting, and slot 2 matches.
    for (int i = 0; i < usedSlots(m); ++i)
        if (IsVisibleSlot(m, i) && column-- == 0)
            return i;
    return -1;
}

int ColumnOfSlot(const TColMap& m, int slot) {
    if (!IsVisibleSlot(m, slot))
        return -1;
    int column = 0;
    for (int i = 0; i < slot; ++i)
        column += IsVisibleSlot(m, i) ? 1 : 0;
    return column;
}

const TColRec* ColumnAt(const TColMap& m, int column) {
    const int slot = SlotOfColumn(m, column);
    return slot < 0 ? nullptr : &m.Cols[size_t(slot)];
}

void SetFirstUseColumns(TColMap& m) {
    m.Cols = {};
    for (int i = 0; i < kFirstUseColumns; ++i) {
        TColRec& r = m.Cols[size_t(i)];
        r.Hidden = false;
        // The first-use kinds are 14 consecutive enumerators from col_section_drill, so this
        // relies on their declared order.
        r.ColID = TPredefinedCols(col_section_drill + i);
        r.UDCName.clear();
        r.CurWidth = kFirstUseWidths[i];
    }
    m.ColCnt = kFirstUseColumns;
}

TColMap LoadDefaultColumns() {
    TDBC* rec = FindCollectionRecord(kColumnMapCollection, kColumnMapKey);
    if (rec) {
        try {
            rec->Load();
            // A stored map with no columns is treated as missing.
            if (const auto* m = rec->Data<TColMap>(); m && m->ColCnt > 0)
                return *m;
        } catch (const EHalvoraError&) {
            // An unreadable default is replaced by the first-use layout below.
        }
    }
    TColMap m;
    SetFirstUseColumns(m);
    // A first load therefore writes and commits the first-use layout as the default.
    SaveDefaultColumns(m);
    return m;
}

void SaveDefaultColumns(const TColMap& m) {
    TDBC* rec = GetCollectionRecord(kColumnMapCollection, kColumnMapKey);
    try {
        rec->Load();
    } catch (const EHalvoraError&) {
        // A record that cannot be loaded gets a fresh payload, which the map then overwrites in
        // full.
        rec->SetData(CreateCollectionPayload(kColumnMapCollection));
    }
    if (!rec->DBData)
        rec->SetData(CreateCollectionPayload(kColumnMapCollection));
    *rec->Data<TColMap>() = m;
    rec->Save();
    UserDBFManager().CommitAll();
}

bool MoveColumn(TColMap& m, int fromColumn, int toColumn) {
    const int from = SlotOfColumn(m, fromColumn);
    const int to = SlotOfColumn(m, toColumn);
    if (from < 0 || to < 0 || from == to)
        return false;
    // The slots between keep their order; hidden ones travel with their neighbours.
    auto first = m.Cols.begin();
    // Example with slots 0 to 4: moving slot 1 to slot 3 gives 0, 2, 3, 1, 4, and moving slot 3 to
    // slot 1 gives 0, 3, 1, 2, 4.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    return true;
}

void SetColumnWidth(TColMap& m, int column, int width) {
    const int slot = SlotOfColumn(m, column);
    // Negative widths are stored as 0, and a column out of range changes nothing.
    if (slot >= 0)
        m.Cols[size_t(slot)].CurWidth = std::max(0, width);
}

int SynchUDCs(TColMap& m, const std::vector<TUDC*>& defs) {
    int added = 0;
    for (const TUDC* d : defs) {
        if (!d)
            continue;
        const QString name = d->UDC_name.trimmed();
        bool present = false;
        // The search runs over the map as it grows, so a name repeated in defs is appended only
        // once.
        for (int i = 0; i < usedSlots(m) && !present; ++i) {
            const TColRec& r = m.Cols[size_t(i)];
            present = r.ColID == col_user_def &&
                      r.UDCName.trimmed().compare(name, Qt::CaseInsensitive) == 0;
        }
        if (present)
            continue;
        // Once the slots are full, the remaining definitions are not looked at and are not
        // counted.
        if (usedSlots(m) >= kColMapSlots)
            break;
        TColRec& r = m.Cols[size_t(usedSlots(m))];
        r.Hidden = false;
        r.ColID = col_user_def;
        // The stored name keeps its surrounding spaces; only the comparison trims them.
        r.UDCName = d->UDC_name;
        r.CurWidth = d->UDC_width;
        m.ColCnt = usedSlots(m) + 1;
        ++added;
    }
    return added;
}
