/*
 * Tests how workouts, their column maps, training options, distances and templates are written and
 * read. A workout goes to an XMLNode tree with ToXML and comes back with FromXML, usually through
 * saved text. Damaged attribute values read back as -1 or as a default, and documents missing
 * required parts throw EInvalidXMLFile. The later fixtures store workouts in per-day collection
 * records and template files, and check calendar marks, user columns and warnings. Some tests
 * change Configurator settings partway through, so their later checks depend on that order.
 */
#include "training/Workout.h"
#include "TrainingFixture.h"
#include "base/Configurator.h"
#include "base/DataFolder.h"
#include "energy/DayDashboard.h"
#include "startup/Session.h"
#include "storage/StorageWarnings.h"
#include "training/SetArithmetic.h"
#include "training/TrainingCollections.h"
#include "training/TrainingOptions.h"
#include "training/WorkoutTemplates.h"

#include "storage/Errors.h"
#include "storage/ProgramRandom.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace TrainingIDs;

namespace {

// Builds a tree from literal text, so tests can feed hand-written and deliberately damaged
// documents.
std::unique_ptr<XMLNode> parse(const char* text) {
    return XMLNode::CreateFromBytes(QByteArray(text));
}

// Saves the tree to text and parses it again, so round trips exercise the text form and not just
// the in-memory nodes.
std::unique_ptr<XMLNode> reread(const XMLNode& n) {
    return XMLNode::CreateFromBytes(n.SaveToText());
}

// Row order is section 0, bench set 1, run set 2, which the tests use with SectionAt and SetAt.
// The two-column map includes a hidden user column "RPE" that both the section and the bench set
// fill.
TWorkout sampleWorkout() {
    TWorkout w;
    w.Name = QStringLiteral("Upper A");
    // Day 45800 is also the calendar day checked by the TrainingStore tests.
    w.WDate = 45800;
    w.TOD = 0.75;
    w.MET = 6.0f;
    w.METName = QStringLiteral("Weight lifting, vigorous");
    w.Duration = 60;
    w.Notes = QStringLiteral("good");
    w.WCols.ColCnt = 2;
    w.WCols.Cols[0].ColID = col_section_drill;
    w.WCols.Cols[0].CurWidth = 200;
    w.WCols.Cols[1].ColID = col_user_def;
    w.WCols.Cols[1].UDCName = QStringLiteral("RPE");
    w.WCols.Cols[1].Hidden = true;
    TWSection* sec = w.AddSection();
    sec->Name = QStringLiteral("Warm-up");
    sec->Reps = 2;
    sec->SetUDCVal(QStringLiteral("RPE"), QStringLiteral("5"));
    TDrillSet* s = w.AddSet();
    s->WDrillID = kBench;
    s->WSets = 3;
    s->WReps = QStringLiteral("8+2");
    // The weight is typed with a decimal comma; the XML is expected to hold "82.5" and to show the
    // comma again only when the configured floating character is a comma.
    s->WWeight.Quant = QStringLiteral("82,5");
    s->WWeight.WMetric = tdtKG;
    s->WTempo = QStringLiteral("3-1-2-0");
    s->WRest = 90;
    s->WNotes = QStringLiteral("easy");
    s->SetUDCVal(QStringLiteral("RPE"), QStringLiteral("8"));
    TDrillSet* run = w.AddSet();
    run->WDrillID = kRun;
    run->WDist.Quant = 5;
    run->WDist.DMetric = tdtKM;
    run->WDuration = 1500;
    return w;
}

} // namespace

class WorkoutForms : public LoggedInTest {};

TEST_F(WorkoutForms, AWorkoutRoundTripsAndDropsTrailingEmptySets) {
    TWorkout w = sampleWorkout();
    // Pads the workout to six rows, and the three rows past the real ones are empty sets.
    w.AssertRows(6);
    EXPECT_EQ(w.RowCount(), 6);
    // ToXML changes the workout itself: the trailing empty sets are dropped, so RowCount falls
    // from 6 to 3 and only three DSet/section children are written.
    auto x = w.ToXML();
    EXPECT_EQ(w.RowCount(), 3); // the three empty sets at the end are gone
    EXPECT_EQ(x->Name, QStringLiteral("Workout"));
    const XMLNode* rows = x->FindNode(QStringLiteral("WSets"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->Children.size(), 3u);
    const XMLNode& dset = *rows->Children[1];
    EXPECT_EQ(dset.Name, QStringLiteral("DSet"));
    EXPECT_EQ(dset.FindNode(QStringLiteral("WeightWrap"))->GetAttrS(QStringLiteral("Q")),
              QStringLiteral("82.5"));
    // The bench set has no duration, so no Dur attribute is written and WDuration reads back as
    // -1. The run set has no set count, so it has no Sets attribute.
    EXPECT_EQ(dset.FindAttr(QStringLiteral("Dur")), nullptr);
    EXPECT_EQ(rows->Children[2]->FindAttr(QStringLiteral("Sets")), nullptr);

    TWorkout back;
    back.FromXML(*reread(*x));
    EXPECT_EQ(back.Name, w.Name);
    EXPECT_EQ(back.WDate, 45800);
    EXPECT_EQ(back.TOD, 0.75);
    EXPECT_EQ(back.MET, 6.0f);
    EXPECT_EQ(back.METName, w.METName);
    EXPECT_EQ(back.Duration, 60);
    EXPECT_EQ(back.Notes, QStringLiteral("good"));
    EXPECT_EQ(back.WCols.ColCnt, 2);
    EXPECT_EQ(back.WCols.Cols[1].UDCName, QStringLiteral("RPE"));
    EXPECT_TRUE(back.WCols.Cols[1].Hidden);
    EXPECT_EQ(back.WCols.Cols[0].CurWidth, 200);
    ASSERT_EQ(back.RowCount(), 3);
    ASSERT_TRUE(back.SectionAt(0));
    EXPECT_EQ(back.SectionAt(0)->Reps, 2);
    // User-column lookup ignores case: "rpe" finds the value stored under "RPE".
    EXPECT_EQ(back.SectionAt(0)->GetUDCVal(QStringLiteral("rpe")), QStringLiteral("5"));
    const TDrillSet* s = back.SetAt(1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->WDrillID, kBench);
    EXPECT_EQ(s->WSets, 3);
    EXPECT_EQ(s->WReps, QStringLiteral("8+2"));
    EXPECT_EQ(s->WWeight.Quant, QStringLiteral("82.5"));
    EXPECT_EQ(s->WTempo, QStringLiteral("3-1-2-0"));
    EXPECT_EQ(s->WRest, 90);
    EXPECT_EQ(s->WDuration, -1);
    EXPECT_EQ(s->GetUDCVal(QStringLiteral("RPE")), QStringLiteral("8"));
    // 5 with tdtKM reads back as 5000 in meters.
    EXPECT_EQ(back.SetAt(2)->WDist.GetQuantIn(tdtMeters), 5000);
    EXPECT_EQ(back.SetAt(2)->WDuration, 1500);

    // Under a decimal comma the stored point is shown as a comma again.
    Configurator().SetFloatingChar(QLatin1Char(','));
    // The same saved XML is read again after the switch, so only the display of the point changes.
    back.FromXML(*reread(*x));
    EXPECT_EQ(back.SetAt(1)->WWeight.Quant, QStringLiteral("82,5"));

    // A copy is deep.
    TWorkout copy(back);
    copy.SetAt(1)->WNotes = QStringLiteral("changed");
    EXPECT_EQ(back.SetAt(1)->WNotes, QStringLiteral("easy"));
    EXPECT_EQ(copy.WCols.ColCnt, 2);
}

TEST_F(WorkoutForms, DamagedValuesReadAsDefaultsAndMissingPartsAreRefused) {
    TWorkout w;
    w.FromXML(*parse(
        "<Workout Name=\"x\" Date=\"INF\" TOD=\"-3\" MET=\"nan\" Dur=\"-7\">"
        "<SCOLMAP><COL HIDDEN=\"1\" COLID=\"99\" UDCNAME=\"\" WIDTH=\"-5\"></COL></SCOLMAP>"
        "<WSets><DSet DID=\"21\" Sets=\"-9\" Rest=\"-2\" Limb=\"7\">"
        "<WeightWrap Q=\"5\" M=\"9\"></WeightWrap><DistWrap Q=\"1e300\" M=\"42\"></DistWrap></DSet>"
        "<Other Name=\"S\" Reps=\"-4\"></Other></WSets></Workout>"));
    // "INF", a negative TOD, "nan" and a negative duration all read as -1 and do not throw.
    EXPECT_EQ(w.WDate, -1);
    EXPECT_EQ(w.TOD, -1);
    EXPECT_EQ(w.MET, -1);
    EXPECT_EQ(w.Duration, -1);
    // COLID 99 is outside the known ids and becomes col_undef; the width -5 is clamped to 0.
    EXPECT_EQ(w.WCols.Cols[0].ColID, col_undef);
    EXPECT_EQ(w.WCols.Cols[0].CurWidth, 0);
    ASSERT_EQ(w.RowCount(), 2);
    const TDrillSet* s = w.SetAt(0);
    EXPECT_EQ(s->WSets, -1);
    EXPECT_EQ(s->WRest, -1);
    // Out-of-range Limb 7 and weight unit 9 fall back to lBiLateral and tdtKG. A distance of 1e300
    // reads as -1, and unit 42 falls back to meters.
    EXPECT_EQ(s->WLimb, lBiLateral);
    EXPECT_EQ(s->WWeight.WMetric, tdtKG);
    EXPECT_EQ(s->WDist.Quant, -1);
    EXPECT_EQ(s->WDist.DMetric, tdtMeters);
    ASSERT_TRUE(w.SectionAt(1)); // any child other than DSet is a section
    // A negative section repeat count reads as -1.
    EXPECT_EQ(w.SectionAt(1)->Reps, -1);

    // Each text lacks one required piece and must throw. The last has a root other than Workout.
    const char* refused[] = {
        "<Workout Name=\"x\"></Workout>", // no column map
        "<Workout><SCOLMAP></SCOLMAP><WSets><DSet><WeightWrap M=\"1\"></WeightWrap><DistWrap "
        "Q=\"1\" M=\"1\"></DistWrap>"
        "</DSet></WSets></Workout>", // set without Limb
        "<Workout><SCOLMAP></SCOLMAP><WSets><DSet Limb=\"2\"><DistWrap Q=\"1\" "
        "M=\"1\"></DistWrap></DSet></WSets>"
        "</Workout>", // no load
        "<Workout><SCOLMAP></SCOLMAP><WSets><DSet Limb=\"2\"><WeightWrap "
        "M=\"1\"></WeightWrap><DistWrap M=\"1\"></DistWrap>"
        "</DSet></WSets></Workout>", // distance without Q
        "<Other><SCOLMAP></SCOLMAP></Other>",
    };
    for (const char* text : refused) {
        // A fresh workout per case, so nothing read from an earlier case can hide a missing part.
        TWorkout r;
        EXPECT_THROW(r.FromXML(*parse(text)), EInvalidXMLFile) << text;
    }
}

// Builds 35 COL elements with COLID cycling 0..15; only the first 30 are kept.
TEST_F(WorkoutForms, ColumnMapTakesThirtyColumnsAndHeadersNameThem) {
    QByteArray text = "<SCOLMAP>";
    for (int i = 0; i < 35; ++i)
        text += "<COL HIDDEN=\"0\" COLID=\"" + QByteArray::number(i % 16) +
                "\" UDCNAME=\"Mood\" WIDTH=\"50\"></COL>";
    text += "</SCOLMAP>";
    TColMap map;
    map.CopyFromXML(*XMLNode::CreateFromBytes(text));
    EXPECT_EQ(map.ColCnt, 30);
    EXPECT_EQ(ColumnHeader(map.Cols[0]), QStringLiteral("SECTION/EXERCISE (Limb)"));
    EXPECT_EQ(ColumnHeader(map.Cols[4]), QStringLiteral("%1RM"));
    EXPECT_EQ(ColumnHeader(map.Cols[11]), QStringLiteral("TIME"));
    // COLID 14 takes its header from UDCNAME, while COLID 15 has no header and shows "UNDEFINED".
    EXPECT_EQ(ColumnHeader(map.Cols[14]), QStringLiteral("Mood"));
    EXPECT_EQ(ColumnHeader(map.Cols[15]), QStringLiteral("UNDEFINED"));
    EXPECT_EQ(map.ToXML()->Children.size(), 30u);
    TColMap fresh;
    // A new map has no columns in use, yet all 30 slots exist and hold col_undef.
    EXPECT_EQ(fresh.ColCnt, 0);
    EXPECT_EQ(fresh.Cols[29].ColID, col_undef);
}

TEST_F(WorkoutForms, OptionsAndUserColumnForms) {
    TTrainOpt o;
    EXPECT_FALSE(o.UseShortNames);
    EXPECT_EQ(o.PaceType, tdtDistPerTime);
    o.UseShortNames = true;
    o.PaceType = tdtTimePerDist;
    auto x = o.CopyToXML();
    // PrintDrills is stored by presence: false writes no attribute, true writes it with an empty
    // value, and reading treats presence as true.
    EXPECT_EQ(x->FindAttr(QStringLiteral("PrintDrills")), nullptr);
    o.PrintDrills = true;
    x = o.CopyToXML();
    EXPECT_EQ(x->GetAttrS(QStringLiteral("PrintDrills")), QString());
    TTrainOpt back;
    back.CopyFromXML(*reread(*x));
    EXPECT_TRUE(back.UseShortNames);
    EXPECT_TRUE(back.PrintDrills);
    EXPECT_EQ(back.PaceType, tdtTimePerDist);
    // Pace 5 is out of range and falls back to tdtDistPerTime. A missing PrintDrills attribute
    // reads as false, even after an earlier true.
    back.CopyFromXML(*parse("<STrainOpt Names=\"0\" Pace=\"5\"></STrainOpt>"));
    EXPECT_EQ(back.PaceType, tdtDistPerTime);
    EXPECT_FALSE(back.PrintDrills);
}

// Each row converts q from one unit to another. For example, 3 feet gives 0.9999999 yards rather
// than exactly 1, so the expected values track the converter's own factors within 1e-9. A quantity
// of -1 passes through unchanged as "no value".
TEST(Distances, ConversionTableBothWaysAndTexts) {
    const struct {
        double q;
        TDistType from, to;
        double expected;
    } cases[] = {
        {1, tdtMiles, tdtYards, 1760},
        {3, tdtFeet, tdtYards, 0.9999999},
        {1, tdtYards, tdtInches, 36},
        {1, tdtMiles, tdtMeters, 1609.344},
        {1, tdtMeters, tdtMiles, 0.0006213712},
        {1, tdtKM, tdtFeet, 3280.84},
        {1, tdtInches, tdtCentimeters, 2.54},
        {1, tdtCentimeters, tdtInches, 0.3937008},
        {2, tdtKM, tdtMeters, 2000},
        {250, tdtCentimeters, tdtMeters, 2.5},
        {1, tdtFeet, tdtMiles, 0.0001893939},
        {12, tdtInches, tdtFeet, 0.99999996},
        {-1, tdtMiles, tdtMeters, -1},
    };
    for (const auto& c : cases) {
        TDistWrap d;
        d.Quant = c.q;
        d.DMetric = c.from;
        // On failure the message names the unit pair as integers.
        EXPECT_NEAR(d.GetQuantIn(c.to), c.expected, 1e-9) << int(c.from) << "->" << int(c.to);
    }
}

class DistanceTexts : public LoggedInTest {};

TEST_F(DistanceTexts, UnitWordsAndDefaults) {
    TDistWrap d;
    // With no quantity set, GetString gives just the plural unit word. 1 gives the singular, and
    // 2.123456 is rounded to four decimals as "2.1235".
    EXPECT_EQ(d.DMetric, tdtMeters);
    EXPECT_EQ(d.GetString(), QStringLiteral("meters"));
    d.Quant = 1;
    EXPECT_EQ(d.GetString(), QStringLiteral("1 meter"));
    d.Quant = 2.123456;
    d.DMetric = tdtFeet;
    EXPECT_EQ(d.GetString(), QStringLiteral("2.1235 feet"));
    // After switching to US imperial, newly built distance and weight wrappers default to miles
    // and pounds.
    Configurator().SetMetricSystem(msUS_Imperial);
    EXPECT_EQ(TDistWrap().DMetric, tdtMiles);
    EXPECT_EQ(TWeightWrap().WMetric, tdtLBS);
    TWeightWrap w;
    w.Quant = QStringLiteral("100");
    EXPECT_EQ(w.GetString(), QStringLiteral("100 lbs"));
}

class TrainingStore : public TrainingTest {};

TEST_F(TrainingStore, WorkoutDaysMarkTheCalendarAndStoredWorkoutsReadBack) {
    // Icons[2] is the workout mark on the calendar day.
    EXPECT_FALSE(DayMarks(45800).Icons[2]);
    TDBC* rec = GetCollectionRecord(kWorkoutsCollection, 45800);
    rec->Load();
    // Loading an empty record for the day does not by itself mark the day.
    EXPECT_FALSE(DayMarks(45800).Icons[2]); // an empty day record is no workout
    auto w = std::make_unique<TWorkout>(sampleWorkout());
    w->SetAt(1)->WDrillID = kUnknown; // kept as it is: only read-only copies are purged
    rec->Data<TWWrapper>()->WList.push_back(std::move(w));
    rec->Save();
    // The mark is expected only after the saved record is committed to account data, and only for
    // day 45800.
    CommitAccountData();
    EXPECT_TRUE(DayMarks(45800).Icons[2]);
    EXPECT_FALSE(DayMarks(45801).Icons[2]);

    // Dropping the loaded data and preloading again checks that the stored workout reads back,
    // including the unknown drill id.
    rec->FreeDBD();
    PreloadRecentRecords();
    ASSERT_TRUE(rec->DBData);
    const TWWrapper* back = rec->Data<TWWrapper>();
    ASSERT_EQ(back->WList.size(), 1u);
    EXPECT_EQ(back->WList[0]->SetAt(1)->WDrillID, kUnknown);
}

TEST_F(TrainingStore, OptionsAndUserColumnsPersist) {
    TTrainOpt& o = LoadTrainingOptions();
    EXPECT_FALSE(o.UseShortNames);
    o.UseShortNames = true;
    SaveTrainingOptions();
    // Freeing the record forces LoadTrainingOptions to read the saved value rather than the cached
    // one.
    FindCollectionRecord(kTrainingOptionsCollection, kTrainingOptionsKey)->FreeDBD();
    EXPECT_TRUE(LoadTrainingOptions().UseShortNames);

    // A fixed seed makes the generated column ids repeatable.
    TSeededProgramRandom seeded(7);
    // Passing -1 creates a column and returns its new id, which must lie in 20..119. That range
    // holds exactly 100 ids, the same as the column limit below.
    const qint32 first = SaveUserColumn(-1, QStringLiteral("RPE"), 60);
    EXPECT_GE(first, 20);
    EXPECT_LE(first, 119);
    // Passing an existing id updates that column's name and width and returns the same id.
    EXPECT_EQ(SaveUserColumn(first, QStringLiteral("Effort"), 70), first);
    for (int i = 0; i < 99; ++i)
        EXPECT_NE(SaveUserColumn(-1, QStringLiteral("c%1").arg(i), 10), -1);
    // After 100 columns, creating another returns -1.
    EXPECT_EQ(SaveUserColumn(-1, QStringLiteral("one too many"), 10), -1);
    const auto cols = UserColumns();
    ASSERT_EQ(cols.size(), 100u);
    const auto it = std::find_if(cols.begin(), cols.end(),
                                 [first](const TUDC* c) { return c->UDC_id == first; });
    ASSERT_NE(it, cols.end());
    EXPECT_EQ((*it)->UDC_name, QStringLiteral("Effort"));
    EXPECT_EQ((*it)->UDC_width, 70);
}

class Templates : public LoggedInTest {
protected:
    // Frees the loaded templates and closes the file if a test left it open, so the next test
    // starts with neither.
    void TearDown() override {
        FreeWorkoutTemplates();
        if (TemplateFileOpen())
            CloseTemplateFile();
        LoggedInTest::TearDown();
    }
};

TEST_F(Templates, SaveLoadDeleteAndDamagedRecordsAreSkippedOnce) {
    TSeededProgramRandom seeded(3);
    OpenTemplateFile();
    TWorkout a = sampleWorkout();
    // A template carries no date; saving assigns it a WID of at least 11.
    a.WDate = -1;
    SaveWorkoutTemplate(a);
    EXPECT_GE(a.WID, 11);
    TWorkout b;
    b.Name = QStringLiteral("Legs");
    SaveWorkoutTemplate(b);
    CloseTemplateFile();
    {
        // Writes two records straight into the template file: key 500 lacks the column map FromXML
        // requires, and key 10 lies below the ids saving assigns.
        XMLDB db(GetDataFolder() + QStringLiteral("PWTD.DAT"), kTemplateSignature);
        db.Save(parse("<Workout Name=\"broken\"></Workout>"), 500, 0, GetDataPassword());
        db.Save(parse("<Workout Name=\"low\"><SCOLMAP></SCOLMAP></Workout>"), 10, 0,
                GetDataPassword());
        db.Close();
    }
    QStringList warnings;
    {
        // While the scope lives, storage warnings go into the list instead of being shown.
        StorageWarningScope scope([&](const QString& t) { warnings << t; });
        LoadWorkoutTemplates();
    }
    // Neither raw record becomes a template, and only one warning is raised for them.
    EXPECT_EQ(warnings.size(), 1);
    ASSERT_EQ(WorkoutTemplates().size(), 2u);
    TWorkout* la = FindWorkoutTemplate(a.WID);
    ASSERT_TRUE(la);
    EXPECT_EQ(la->Name, QStringLiteral("Upper A"));
    EXPECT_EQ(la->RowCount(), 3);

    OpenTemplateFile();
    // Deleting needs the template file open and resets the template's WID to -1.
    DeleteWorkoutTemplate(*la);
    EXPECT_EQ(la->WID, -1);
    CloseTemplateFile();
    FreeWorkoutTemplates();
    LoadWorkoutTemplates();
    EXPECT_EQ(WorkoutTemplates().size(), 1u);
    // The damaged record is still in the file.
    XMLDB db(GetDataFolder() + QStringLiteral("PWTD.DAT"), kTemplateSignature);
    // Loading skips the damaged record but does not remove it; a handle of 0 or more means the key
    // is still found.
    EXPECT_GE(db.FindXMLHandle(500, 0), 0);
    db.Close();
}
