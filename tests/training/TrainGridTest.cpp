/*
 * Checks the grid-cell functions of a workout against the fixture's small exercise dictionary.
 * CommitCell and CommitSeconds parse typed text into a row's set or section. CellText and CellLook
 * render a cell, and CanEditCell decides by the exercise's measure which cells take input.
 * CompleteExercise, SetRowExercise, ClearRowExercise and ExerciseBoxReadOnly drive the exercise
 * box. Each table-driven test reassigns the fixture's workout w for every case, so one case cannot
 * leak into the next. Records stored with StorePR are what turn relative loads and reps into
 * numbers on a dated workout, while a template context keeps them as text.
 */
#include "training/TrainGrid.h"
#include "TrainingFixture.h"
#include "base/Configurator.h"
#include "training/SetArithmetic.h"

#include <gtest/gtest.h>

using namespace TrainingIDs;

namespace {

// Fixed day number for every dated workout; records are stored a few days before it, so they count
// as earlier than the workout.
constexpr double kDay = 45800;

// Builds a column descriptor; only user-defined columns need the name, predefined ones leave it
// empty.
TColRec col(TPredefinedCols id, const char* udc = "") {
    TColRec c;
    c.ColID = id;
    c.UDCName = QString::fromLatin1(udc);
    return c;
}

// Context of a workout on kDay; the metric flag decides whether a bare "m" reads as meters or
// miles, as DistanceCommits shows.
TGridContext dated(bool metric = true) {
    return {true, kDay, false, metric};
}

// Context of a template: no day (-1), so relative loads and reps are kept as typed.
TGridContext templ(bool metric = true) {
    return {false, -1, false, metric};
}

class TrainGridTest : public TrainingTest {
protected:
    // Workout under test; each table-driven case reassigns it before use.
    TWorkout w;

    // A workout with one set of the exercise (unit of loads given) on row 0.
    TDrillSet& oneSet(qint32 did, TWeightType unit = tdtKG, const char* load = "") {
        SetRowExercise(w, 0, did, lBiLateral);
        TDrillSet& s = *w.SetAt(0);
        s.WWeight.WMetric = unit;
        s.WWeight.Quant = QString::fromLatin1(load);
        return s;
    }
};

// ---- commits ----

TEST_F(TrainGridTest, WeightCommits) {
    // A 100 kg single on Bench before kDay, the record that relative loads are computed from.
    StorePR(weightPR(kBench, "100", 1, kDay - 10));
    // A trailing kg, K or lbs sets the unit, and sums are evaluated. Loads over 2000 (3000, or
    // 2100% of the 100 kg record) and text that cannot be parsed keep 50 and the unit. 50%1RM of
    // the record is 50 kg, stored as 110 on a pound set.
    const struct {
        const char* name;
        bool dated;
        bool record; // the exercise with the record, else Curl without one
        TWeightType unit;
        const char* typed;
        const char* quant;
        TWeightType wantUnit;
    } cases[] = {
        {"kg on a pound set", false, true, tdtLBS, "102.5kg", "102.5", tdtKG},
        {"K alone", false, true, tdtLBS, "60 K", "60", tdtKG},
        {"pounds", false, true, tdtKG, "225 lbs", "225", tdtLBS},
        {"sum evaluated", false, true, tdtKG, "100+2.5", "102.5", tdtKG},
        {"too heavy: unchanged", false, true, tdtLBS, "3000", "50", tdtLBS},
        {"too heavy with unit: unit unchanged", false, true, tdtLBS, "3000kg", "50", tdtLBS},
        {"garbage", false, true, tdtKG, "heavy", "50", tdtKG},
        {"empty", true, true, tdtKG, "  ", "50", tdtKG},
        {"relative in a template: text", false, true, tdtKG, "80%1RM", "80%1RM", tdtKG},
        {"relative with a record: computed", true, true, tdtKG, "80%1RM", "80", tdtKG},
        {"relative with record, other unit", true, true, tdtLBS, "50%1RM", "110", tdtLBS},
        {"relative without a record: text", true, false, tdtKG, "80%1RM", "80%1RM", tdtKG},
        {"relative over 2000 with record", true, true, tdtKG, "2100%1RM", "50", tdtKG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a load of 50 in the case's unit, which is what a refused entry
        // leaves.
        w = TWorkout();
        w.WDate = c.dated ? kDay : -1;
        oneSet(c.record ? kBench : kCurl, c.unit, "50");
        // CommitCell returns true here even when the typed text is refused and the old load stays,
        // as the too-heavy and garbage cases show.
        EXPECT_TRUE(CommitCell(w, col(col_weight), 0, QString::fromLatin1(c.typed),
                               c.dated ? dated() : templ()));
        EXPECT_EQ(w.SetAt(0)->WWeight.Quant, QString::fromLatin1(c.quant));
        EXPECT_EQ(w.SetAt(0)->WWeight.WMetric, c.wantUnit);
    }
}

TEST_F(TrainGridTest, DistanceCommits) {
    // "5 m" is meters in a metric context and miles otherwise, while "meters" is meters in both. A
    // bare number or an unknown unit keeps yards. 0 km, 200000 m and text are refused and leave 3
    // yards.
    const struct {
        const char* typed;
        bool metric;
        double quant;
        TDistType unit;
    } cases[] = {
        {"5 mi", true, 5, tdtMiles},         {"5 m", true, 5, tdtMeters},
        {"5 m", false, 5, tdtMiles},         {"5 meters", false, 5, tdtMeters},
        {"2.5km", true, 2.5, tdtKM},         {"10 ft", true, 10, tdtFeet},
        {"30 in", true, 30, tdtInches},      {"100 yd", true, 100, tdtYards},
        {"40 cm", true, 40, tdtCentimeters}, {"7", true, 7, tdtYards},
        {"7 xyz", true, 7, tdtYards},        {"0 km", true, 3, tdtYards},
        {"200000 m", true, 3, tdtYards},     {"far", true, 3, tdtYards},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w = TWorkout();
        TDrillSet& s = oneSet(kThrow);
        // Every case starts from 3 yards, the value a refused entry leaves.
        s.WDist.Quant = 3;
        s.WDist.DMetric = tdtYards;
        CommitCell(w, col(col_distance), 0, QString::fromLatin1(c.typed), templ(c.metric));
        EXPECT_DOUBLE_EQ(w.SetAt(0)->WDist.Quant, c.quant);
        EXPECT_EQ(w.SetAt(0)->WDist.DMetric, c.unit);
    }
}

TEST_F(TrainGridTest, SetsAndRepsCommits) {
    // A 10-rep Pull Up record with no load, the basis for relative reps.
    StorePR(weightPR(kPullUp, "", 10, kDay - 1));
    // Sets take 1 to 100 and section repeats take 1 to 1000, with blank meaning -1; a refused
    // entry keeps 3 or "old". Percent reps are kept trimmed as typed, but only with a record on a
    // dated workout or in a template, and a weight exercise refuses them.
    const struct {
        const char* name;
        TPredefinedCols column;
        qint32 did; // -1: a section row
        bool dated;
        const char* typed;
        const char* want; // sets / section reps as number, set reps as text
    } cases[] = {
        {"sets 1", col_sets, kBench, false, "1", "1"},
        {"sets 100", col_sets, kBench, false, "100", "100"},
        {"sets 101", col_sets, kBench, false, "101", "3"},
        {"sets 0", col_sets, kBench, false, "0", "3"},
        {"sets sum", col_sets, kBench, false, "2+3", "5"},
        {"sets text", col_sets, kBench, false, "x", "3"},
        {"section 1000", col_reps, -1, false, "1000", "1000"},
        {"section 1001", col_reps, -1, false, "1001", "3"},
        {"section empty", col_reps, -1, false, "", "-1"},
        {"weight reps sum", col_reps, kBench, true, "5+5", "10"},
        {"weight reps percent", col_reps, kBench, false, "80%", "old"},
        {"reps with record: as typed", col_reps, kPullUp, true, " 80% ", "80%"},
        {"reps with record: plain", col_reps, kPullUp, true, "12", "12"},
        {"reps with record: over 1000", col_reps, kPullUp, true, "20000%", "old"},
        {"reps dated no record: percent", col_reps, kCurl, true, "80%", "old"},
        {"reps template: count", col_reps, kPullUp, false, "4+4", "8"},
        {"reps template: percent", col_reps, kPullUp, false, "80%MR", "80%MR"},
        {"reps template: garbage", col_reps, kPullUp, false, "many", "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w = TWorkout();
        w.WDate = c.dated ? kDay : -1;
        // -1 marks a section row, whose repeat count starts at 3.
        if (c.did == -1) {
            w.AddSection()->Reps = 3;
        } else {
            // Curl stands for a repetition exercise without a record here.
            TDrillSet& s = oneSet(c.did == kCurl ? kPullUp : c.did);
            if (c.did == kCurl)
                s.WLimb = lRight; // the record is for both sides: none applies
            s.WSets = 3;
            s.WReps = QStringLiteral("old");
        }
        CommitCell(w, col(c.column), 0, QString::fromLatin1(c.typed), c.dated ? dated() : templ());
        QString got;
        // Row 0 holds either the section or the set, so the result is read from whichever exists.
        if (const TWSection* sec = w.SectionAt(0))
            got = QString::number(sec->Reps);
        else
            got = c.column == col_sets ? QString::number(w.SetAt(0)->WSets) : w.SetAt(0)->WReps;
        EXPECT_EQ(got, QString::fromLatin1(c.want));
    }
}

// Row 0 is the section; notes typed on row 3 append empty sets for rows 1 to 3.
TEST_F(TrainGridTest, CommitOnRowAfterTheLastAppendsEmptySets) {
    w.AddSection()->Name = QStringLiteral("Main");
    EXPECT_TRUE(CommitCell(w, col(col_notes), 3, QStringLiteral("felt good"), templ()));
    ASSERT_EQ(w.RowCount(), 4);
    EXPECT_TRUE(w.SetAt(1)->IsEmpty());
    EXPECT_EQ(w.SetAt(3)->WNotes, QStringLiteral("felt good"));
    // A cell that needs an existing row changes nothing past the end.
    EXPECT_FALSE(CommitCell(w, col(col_sets), 6, QStringLiteral("3"), templ()));
    EXPECT_EQ(w.RowCount(), 4);
    // The exercise cell completes what was typed.
    EXPECT_TRUE(CommitCell(w, col(col_section_drill), 5, QStringLiteral("pull"), templ()));
    // "pull" completes to Pull Up, and rows 4 and 5 are appended to reach row 5.
    EXPECT_EQ(w.SetAt(5)->WDrillID, kPullUp);
    // A section's name stays when the text is blank.
    CommitCell(w, col(col_section_drill), 0, QStringLiteral("  "), templ());
    EXPECT_EQ(w.SectionAt(0)->Name, QStringLiteral("Main"));
}

// Duration and rest are whole seconds: 3725 s shows as 01:02:05, and a typed 1:30 is stored as 90.
TEST_F(TrainGridTest, TimeCellsStoreSeconds) {
    w.AddSection();
    SetRowExercise(w, 1, kRun, lBiLateral);
    // Row 1 is Run, a timed exercise, so its duration cell takes seconds.
    EXPECT_TRUE(CommitSeconds(w, col(col_duration), 1, 3725));
    EXPECT_EQ(w.SetAt(1)->WDuration, 3725);
    EXPECT_EQ(CellText(w, col(col_duration), 1, templ()), QStringLiteral("01:02:05"));
    EXPECT_TRUE(CommitCell(w, col(col_rest), 0, QStringLiteral("1:30"), templ()));
    EXPECT_EQ(w.SectionAt(0)->Rest, 90);
    EXPECT_EQ(EditStartSeconds(w, col(col_rest), 0), 90);
    // Rest of a weight set, not its time.
    SetRowExercise(w, 2, kBench, lBiLateral);
    EXPECT_FALSE(CommitSeconds(w, col(col_duration), 2, 60));
    EXPECT_EQ(w.SetAt(2)->WDuration, -1);
    // A stored count beyond a day (a foreign file) is written out, not wrapped or thrown.
    w.SetAt(1)->WDuration = 90000;
    // 90000 s is 25 hours, so the hours field runs past 24.
    EXPECT_EQ(CellText(w, col(col_duration), 1, templ()), QStringLiteral("25:00:00"));
}

// ---- editable cells ----

TEST_F(TrainGridTest, CanEditCellByMeasure) {
    // Column order matching the letters of each editable string below.
    const TPredefinedCols cols[] = {col_sets,     col_reps,     col_weight, col_tempo,
                                    col_distance, col_duration, col_rest};
    // S R W T D Time Rest
    const struct {
        qint32 did;
        const char* editable;
    } cases[] = {
        {kBench, "SRWT--R"}, {kPullUp, "SR-T--R"},  {kPlank, "S----TR"}, {kRun, "S---DTR"},
        {kThrow, "S---D-R"}, {kStretch, "SRWTDTR"}, {-1, "-------"},     {kUnknown, "-------"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.did);
        w = TWorkout();
        w.AddSet()->WDrillID = c.did;
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(CanEditCell(w, col(cols[i]), 0), c.editable[i] != '-') << i;
        // These three columns are editable on every case's row, even one without an exercise.
        EXPECT_TRUE(CanEditCell(w, col(col_section_drill), 0));
        EXPECT_TRUE(CanEditCell(w, col(col_notes), 0));
        EXPECT_TRUE(CanEditCell(w, col(col_user_def, "RPE"), 0));
        // Computed columns never accept input.
        for (TPredefinedCols never : {col_1RM, col_NRM, col_tut, col_volume, col_pace})
            EXPECT_FALSE(CanEditCell(w, col(never), 0));
    }
    w = TWorkout();
    w.AddSection();
    // A section row takes only its repeats (the reps column), duration and rest.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(CanEditCell(w, col(cols[i]), 0), i == 1 || i == 5 || i == 6) << i;
    // Past the rows: only what appends.
    EXPECT_TRUE(CanEditCell(w, col(col_notes), 5));
    EXPECT_FALSE(CanEditCell(w, col(col_reps), 5));
}

// ---- texts and colours ----

TEST_F(TrainGridTest, CellTexts) {
    // Records dated before the workout's day: Bench 100 kg x 1 and Pull Up 10 reps.
    StorePR(weightPR(kBench, "100", 1, kDay - 10));
    StorePR(weightPR(kPullUp, "", 10, kDay - 10));
    w.WDate = kDay;
    TWSection* sec = w.AddSection();
    sec->Name = QStringLiteral("Circuit");
    sec->Reps = 3;
    sec->Duration = 600;
    SetRowExercise(w, 1, kBench, lBiLateral);
    w.SetAt(1)->WWeight.Quant = QStringLiteral("80%1RM");
    w.SetAt(1)->WReps = QStringLiteral("5");
    w.SetAt(1)->WTempo = QStringLiteral("3-0-1-0");
    SetRowExercise(w, 2, kPullUp, lBiLateral);
    w.SetAt(2)->WReps = QStringLiteral("50%");
    SetRowExercise(w, 3, kCurl, lRight);
    // An exercise id outside the dictionary shows with its number, and its set count is hidden.
    w.AddSet()->WDrillID = kUnknown;
    w.SetAt(4)->WSets = 3;
    w.SetAt(4)->WNotes = QStringLiteral("old row");
    SetRowExercise(w, 5, kRun, lBiLateral);
    w.SetAt(5)->WDist.Quant = 5;
    w.SetAt(5)->WDist.DMetric = tdtKM;
    w.SetAt(5)->WDuration = 1500;

    const struct {
        int row;
        TPredefinedCols column;
        bool dated;
        const char* text;
    } cases[] = {
        {0, col_section_drill, true, "Circuit"},
        {0, col_reps, true, "3"},
        {0, col_duration, true, "00:10:00"},
        {0, col_rest, true, ""},
        {0, col_sets, true, ""},
        {1, col_section_drill, true, "Bench Press"},
        {1, col_sets, true, "1"},
        {1, col_weight, true, "80 kg"},
        {1, col_weight, false, "80%1RM"},
        {1, col_1RM, true, "80%"},
        {1, col_NRM, true, "90%5RM"},
        {1, col_tut, true, "20"},
        {1, col_volume, true, "400 kg"},
        {1, col_distance, true, ""},
        {2, col_reps, true, "5"},
        {2, col_reps, false, "50%"},
        {2, col_weight, true, ""},
        {3, col_section_drill, true, "Curl (Right)"},
        {4, col_section_drill, true, "Unknown exercise (#99)"},
        {4, col_sets, true, ""},
        {4, col_notes, true, "old row"},
        {5, col_tempo, true, "12 kph"},
        {5, col_pace, true, "05:00 per km"},
        {5, col_distance, true, "5 km"},
        {5, col_duration, true, "00:25:00"},
        {9, col_notes, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        SCOPED_TRACE(ColumnHeader(col(c.column)).toStdString());
        EXPECT_EQ(CellText(w, col(c.column), c.row, c.dated ? dated() : templ()),
                  QString::fromLatin1(c.text));
    }
    // A short name replaces the name only where one is set; Curl has none, so it keeps its side
    // suffix.
    FindExercise(kBench)->ShorterName = QStringLiteral("BP");
    TGridContext shortNames = dated();
    shortNames.UseShortNames = true;
    EXPECT_EQ(CellText(w, col(col_section_drill), 1, shortNames), QStringLiteral("BP"));
    EXPECT_EQ(CellText(w, col(col_section_drill), 3, shortNames), QStringLiteral("Curl (Right)"));
}

// -1 means no colour. The first flag of CellLook gives the current-row colour, and both flags
// together give the current-cell colour.
TEST_F(TrainGridTest, CellColours) {
    w.WDate = kDay;
    w.AddSection()->Name = QStringLiteral("A");
    SetRowExercise(w, 1, kBench, lBiLateral);
    w.SetAt(1)->WWeight.Quant = QStringLiteral("80%1RM"); // no record: not computable
    SetRowExercise(w, 2, kBench, lBiLateral);
    w.SetAt(2)->WWeight.Quant = QStringLiteral("60");

    const TCellLook sec = CellLook(w, col(col_section_drill), 0, dated(), false, false);
    EXPECT_EQ(sec.Background, kSectionColour);
    EXPECT_EQ(sec.Foreground, kWhite);
    EXPECT_TRUE(sec.LeftAligned);
    // On the current row the section loses its white foreground.
    EXPECT_EQ(CellLook(w, col(col_section_drill), 0, dated(), true, false).Foreground, -1);
    // Only a dated workout flags a load it cannot compute; the template view leaves the same row
    // uncoloured.
    EXPECT_EQ(CellLook(w, col(col_sets), 1, dated(), false, false).Background, kUncomputableColour);
    EXPECT_EQ(CellLook(w, col(col_sets), 1, templ(), false, false).Background, -1);
    EXPECT_EQ(CellLook(w, col(col_sets), 2, dated(), false, false).Background, -1);
    EXPECT_EQ(CellLook(w, col(col_sets), 2, dated(), true, false).Background, kCurrentRowColour);
    const TCellLook cur = CellLook(w, col(col_sets), 2, dated(), true, true);
    EXPECT_EQ(cur.Background, kCurrentCellColour);
    EXPECT_EQ(cur.Foreground, kWhite);
}

// ---- exercise box ----

TEST_F(TrainGridTest, ExerciseCompletion) {
    // Gives Plank the short name BX, so the short-name match can be checked.
    FindExercise(kPlank)->ShorterName = QStringLiteral("BX");
    // Matching ignores case and drops typed characters that fit no name, leaving Caret at the end
    // of the matched part. A one-sided exercise completes to its Left form unless a side is typed.
    // A short name completes to itself.
    const struct {
        const char* prefix;
        const char* text; // empty: no match
        int caret;
        qint32 did;
        TLimb limb;
    } cases[] = {
        {"bench", "Bench Press", 5, kBench, lBiLateral},
        {"BENCHX", "Bench Press", 5, kBench, lBiLateral},
        {"benchxyz", "Bench Press", 5, kBench, lBiLateral},
        {"curl", "Curl (Left)", 4, kCurl, lLeft},
        {"curl (r", "Curl (Right)", 7, kCurl, lRight},
        {"p", "Plank", 1, kPlank, lBiLateral},
        {"pu", "Pull Up", 2, kPullUp, lBiLateral},
        {"bx", "BX", 2, kPlank, lBiLateral},
        {"zzz", "", 0, -1, lBiLateral},
        {"", "", 0, -1, lBiLateral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        const auto m = CompleteExercise(QString::fromLatin1(c.prefix));
        // An empty expected text marks a case with no completion.
        if (!*c.text) {
            EXPECT_FALSE(m.has_value());
            continue;
        }
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->Text, QString::fromLatin1(c.text));
        EXPECT_EQ(m->Caret, c.caret);
        EXPECT_EQ(m->DID, c.did);
        EXPECT_EQ(m->Limb, c.limb);
    }
}

TEST_F(TrainGridTest, SettingAndClearingARowsExercise) {
    // Setting row 2 of an empty workout appends rows 0 and 1 and starts the set count at 1.
    SetRowExercise(w, 2, kBench, lBiLateral);
    ASSERT_EQ(w.RowCount(), 3);
    TDrillSet& s = *w.SetAt(2);
    EXPECT_EQ(s.WSets, 1);
    s.WSets = 4;
    s.WReps = QStringLiteral("8");
    s.WWeight.Quant = QStringLiteral("60");
    s.WTempo = QStringLiteral("2-0-2-0");
    s.WRest = 90;
    s.WNotes = QStringLiteral("kept");
    SetRowExercise(w, 2, kCurl, lBiLateral);
    EXPECT_EQ(s.WSets, 4); // a given count stays
    EXPECT_EQ(s.WLimb, lLeft);
    // The box shows the row's side; a side-less row of a one-sided exercise becomes left.
    s.WLimb = lRight;
    EXPECT_EQ(ExerciseBoxText(s, templ()), QStringLiteral("Curl (Right)"));
    // Clearing resets every measured field to empty or -1 and the side to bilateral, but the notes
    // stay.
    ClearRowExercise(w, 2);
    EXPECT_EQ(s.WDrillID, -1);
    EXPECT_EQ(s.WSets, -1);
    EXPECT_TRUE(s.WReps.isEmpty());
    EXPECT_TRUE(s.WWeight.Quant.isEmpty());
    EXPECT_TRUE(s.WTempo.isEmpty());
    EXPECT_EQ(s.WDist.Quant, -1);
    EXPECT_EQ(s.WDuration, -1);
    EXPECT_EQ(s.WRest, -1);
    EXPECT_EQ(s.WLimb, lBiLateral);
    EXPECT_EQ(s.WNotes, QStringLiteral("kept"));
    // Committing a blank exercise cell clears the same way.
    SetRowExercise(w, 2, kBench, lBiLateral);
    CommitCell(w, col(col_section_drill), 2, QString(), templ());
    EXPECT_EQ(s.WDrillID, -1);
}

TEST_F(TrainGridTest, ExerciseBoxReadOnlyForDeletedOrUnknown) {
    SetRowExercise(w, 0, kBench, lBiLateral);
    w.AddSet()->WDrillID = kUnknown;
    // A known exercise can still be changed; an id outside the dictionary cannot.
    EXPECT_FALSE(ExerciseBoxReadOnly(w, 0));
    EXPECT_TRUE(ExerciseBoxReadOnly(w, 1));
    // Deleting the exercise from the dictionary file makes its row read-only, while its cell still
    // shows the name.
    OpenExerciseFile();
    DeleteExercise(*FindExercise(kBench));
    CloseExerciseFile();
    EXPECT_TRUE(ExerciseBoxReadOnly(w, 0));
    EXPECT_EQ(CellText(w, col(col_section_drill), 0, templ()), QStringLiteral("Bench Press"));
}

} // namespace
