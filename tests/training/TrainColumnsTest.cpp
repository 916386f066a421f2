/*
 * Tests the column map of the training grid: a fixed array of kColMapSlots slots, ColCnt of them
 * in use, each with a kind, a hidden flag and a width. Visible column numbers count only the shown
 * slots, and SlotOfColumn, ColumnOfSlot, SetColumnWidth and MoveColumn translate between them and
 * slot positions. Further tests cover storing the default map in the user's collection, reading a
 * map from XML, and appending user-defined columns by name until the slots run out.
 */
#include "training/TrainColumns.h"
#include "TestAccount.h"
#include "storage/PData.h"

#include <gtest/gtest.h>

namespace {

// Fills the slots in order with the given kinds and hidden flags. Widths run 41, 42, ... because
// ColCnt is incremented before the width is set.
TColMap mapOf(std::initializer_list<std::pair<TPredefinedCols, bool>> slots) {
    TColMap m;
    for (const auto& [id, hidden] : slots) {
        TColRec& r = m.Cols[size_t(m.ColCnt++)];
        r.ColID = id;
        r.Hidden = hidden;
        r.CurWidth = 40 + m.ColCnt;
    }
    return m;
}

// Lists the slot kinds in slot order, hidden ones included, so a move can be checked against the
// whole array.
std::vector<TPredefinedCols> kinds(const TColMap& m) {
    std::vector<TPredefinedCols> v;
    for (int i = 0; i < m.ColCnt; ++i)
        v.push_back(m.Cols[size_t(i)].ColID);
    return v;
}

class TrainColumnsTest : public LoggedInTest {};

TEST_F(TrainColumnsTest, FirstUseStoresFourteenColumnsAsTheDefault) {
    // The test account starts with no stored column map, so the first load must build the default
    // and store it.
    ASSERT_EQ(FindCollectionRecord(kColumnMapCollection, kColumnMapKey), nullptr);
    const TColMap m = LoadDefaultColumns();
    ASSERT_EQ(m.ColCnt, 14);
    // Slot i holds kind i, visible, with these widths.
    const int widths[] = {159, 32, 32, 59, 56, 56, 47, 34, 50, 47, 62, 51, 54, 133};
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(m.Cols[size_t(i)].ColID, TPredefinedCols(i));
        EXPECT_FALSE(m.Cols[size_t(i)].Hidden);
        EXPECT_EQ(m.Cols[size_t(i)].CurWidth, widths[i]);
    }
    // Stored: a changed default is what the next screen gets.
    TDBC* rec = FindCollectionRecord(kColumnMapCollection, kColumnMapKey);
    ASSERT_NE(rec, nullptr);
    TColMap changed = m;
    changed.Cols[1].Hidden = true;
    changed.Cols[0].CurWidth = 300;
    SaveDefaultColumns(changed);
    // Freeing the record's loaded data before loading again keeps the check from resting on the
    // copy held in memory.
    rec->FreeDBD();
    const TColMap again = LoadDefaultColumns();
    EXPECT_TRUE(again.Cols[1].Hidden);
    EXPECT_EQ(again.Cols[0].CurWidth, 300);
    EXPECT_EQ(again.ColCnt, 14);
}

TEST_F(TrainColumnsTest, VisibleColumnsMapToSlots) {
    // Slot 0 is visible, 1 hidden, 2 visible, 3 col_undef and 4 visible. col_undef is not counted
    // as visible, so three columns show.
    TColMap m = mapOf({{col_section_drill, false},
                       {col_sets, true},
                       {col_reps, false},
                       {col_undef, false},
                       {col_weight, false}});
    EXPECT_EQ(VisibleColumnCount(m), 3);
    // Visible column 0 is slot 0, column 1 is slot 2 and column 2 is slot 4. A column number past
    // the last gives -1, as does -1 itself.
    const int slots[] = {0, 2, 4, -1};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(SlotOfColumn(m, c), slots[c]) << c;
    EXPECT_EQ(SlotOfColumn(m, -1), -1);
    EXPECT_EQ(ColumnOfSlot(m, 4), 2);
    // Slots holding hidden or undefined kinds have no column number.
    EXPECT_EQ(ColumnOfSlot(m, 1), -1);
    EXPECT_EQ(ColumnOfSlot(m, 3), -1);
    // The width is set by column number, so column 1 changes slot 2.
    SetColumnWidth(m, 1, 77);
    EXPECT_EQ(m.Cols[2].CurWidth, 77);
    // A count out of range from a damaged record shows nothing past the 30 slots.
    m.ColCnt = 99;
    EXPECT_LE(VisibleColumnCount(m), kColMapSlots);
}

TEST_F(TrainColumnsTest, UnknownKindReadsAsHiddenColumn) {
    // Kinds read from XML outside the known set (99 and -4) still take slots but are not shown. Of
    // the four slots only ids 1 and 2 are visible, and column 1 is col_reps.
    XMLNode x(QStringLiteral("SCOLMAP"));
    for (int id : {1, 99, -4, 2}) {
        XMLNode* c = x.AddNode(QStringLiteral("COL"));
        c->AddAttrI(QStringLiteral("HIDDEN"), 0);
        c->AddAttrI(QStringLiteral("COLID"), id);
        c->AddAttr(QStringLiteral("UDCNAME"), QString());
        c->AddAttrI(QStringLiteral("WIDTH"), 30);
    }
    TColMap m;
    m.CopyFromXML(x);
    EXPECT_EQ(m.ColCnt, 4);
    EXPECT_EQ(VisibleColumnCount(m), 2);
    EXPECT_EQ(ColumnAt(m, 1)->ColID, col_reps);
}

TEST_F(TrainColumnsTest, DragMovesTheSlot) {
    // Moves are given in column numbers and shift whole slots, hidden ones along with them. Moving
    // column 0 to column 2 takes the section slot out and puts it at weight's slot, so weight
    // moves ahead of it and the hidden sets slot ends up first.
    const struct {
        int from, to;
        std::vector<TPredefinedCols> order;
    } cases[] = {
        // Visible: section(0) reps(2) weight(3) notes(4); sets(1) is hidden.
        {0, 2, {col_sets, col_reps, col_weight, col_section_drill, col_notes}},
        {3, 0, {col_notes, col_section_drill, col_sets, col_reps, col_weight}},
        {1, 2, {col_section_drill, col_sets, col_weight, col_reps, col_notes}},
    };
    for (const auto& c : cases) {
        TColMap m = mapOf({{col_section_drill, false},
                           {col_sets, true},
                           {col_reps, false},
                           {col_weight, false},
                           {col_notes, false}});
        EXPECT_TRUE(MoveColumn(m, c.from, c.to));
        EXPECT_EQ(kinds(m), c.order) << c.from << "->" << c.to;
    }
    TColMap m = mapOf({{col_section_drill, false}, {col_sets, false}});
    // A move to the same column, or past the last visible column, returns false.
    EXPECT_FALSE(MoveColumn(m, 0, 0));
    EXPECT_FALSE(MoveColumn(m, 0, 5));
}

TEST_F(TrainColumnsTest, SynchUDCsAppendsNewNamesUntilThirtySlots) {
    // The 14 first-use slots plus a hidden user-defined "RPE" make 15 slots in use.
    TColMap m;
    SetFirstUseColumns(m);
    m.Cols[size_t(m.ColCnt)].ColID = col_user_def;
    m.Cols[size_t(m.ColCnt)].UDCName = QStringLiteral("RPE");
    m.Cols[size_t(m.ColCnt)].Hidden = true;
    ++m.ColCnt;
    std::vector<std::unique_ptr<TUDC>> defs;
    std::vector<TUDC*> list;
    for (int i = 0; i < 20; ++i) {
        defs.push_back(std::make_unique<TUDC>());
        // " rpe " matches the existing "RPE" despite case and spaces, so it is not added again.
        // Each new width is 10 per character, so "Col 15" gets 60.
        defs.back()->UDC_name = i == 0 ? QStringLiteral(" rpe ") : QStringLiteral("Col %1").arg(i);
        defs.back()->UDC_width = 10 * int(defs.back()->UDC_name.size());
        list.push_back(defs.back().get());
    }
    // 15 slots used, "rpe" is there: 15 of the 19 new names fit.
    EXPECT_EQ(SynchUDCs(m, list), 15);
    EXPECT_EQ(m.ColCnt, kColMapSlots);
    EXPECT_TRUE(m.Cols[14].Hidden); // the existing column stays as it was
    const TColRec& last = m.Cols[kColMapSlots - 1];
    EXPECT_EQ(last.ColID, col_user_def);
    EXPECT_EQ(last.UDCName, QStringLiteral("Col 15"));
    EXPECT_EQ(last.CurWidth, 60);
    EXPECT_FALSE(last.Hidden);
    // With every slot taken and all fitting names present, a second run adds nothing.
    EXPECT_EQ(SynchUDCs(m, list), 0);
}

} // namespace
