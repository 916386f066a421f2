/*
 * Exercises the personal-record model through its public functions: the per-measure validity and
 * display texts of TDrillPR, the XML form of a day's TPRWrapper list, and the store, replace, move
 * and remove operations that keep one collection record per day. Lookups are then checked against
 * that stored data. FindRecordForSet picks the newest valid matching record up to a date, and
 * PRHistoryRows lists rows that point back into days through PRAt. CheckPREditor and
 * ReadRecordDate validate editor input before it reaches a record.
 */
#include "training/PersonalRecords.h"
#include "TrainingFixture.h"
#include "base/Formatting.h"
#include "startup/Session.h"
#include "storage/Errors.h"
#include "training/PRHistory.h"

#include <gtest/gtest.h>

using namespace TrainingIDs;

namespace {

// Sets only the drill id and the date and leaves every measure at its default, so such a bare
// pull-up record stays invalid until a repetition count is given.
TDrillPR recordOf(qint32 did, double day) {
    TDrillPR pr;
    pr.DrillID = did;
    pr.PRDate = day;
    return pr;
}

// Several records of one day share a single collection record, as the storing tests show, so this
// counts days that hold records rather than records.
int dayCount() {
    return int(Collection(kRecordsCollection).size());
}

} // namespace

class PersonalRecords : public TrainingTest {};

TEST_F(PersonalRecords, ValidityTextsAndNames) {
    TDrillPR w = weightPR(kBench, "100", 5, 45800);
    EXPECT_TRUE(w.IsValid());
    EXPECT_EQ(w.GetRecordStr(), QStringLiteral("5 reps x 100 kg"));
    EXPECT_EQ(w.GetDrillName(), QStringLiteral("Bench Press"));
    w.PRLimb = lLeft;
    EXPECT_FALSE(w.IsValid()); // a side for a bilateral exercise
    TDrillPR c = weightPR(kCurl, "20", 8, 45800, tdtLBS, lLeft);
    EXPECT_TRUE(c.IsValid());
    EXPECT_EQ(c.GetDrillName(), QStringLiteral("Curl(Left)"));
    c.PRLimb = lBiLateral;
    EXPECT_FALSE(c.IsValid());
    // For a unilateral exercise the name shows Right for any side other than Left, even for the
    // invalid bilateral side just set.
    EXPECT_EQ(c.GetDrillName(), QStringLiteral("Curl(Right)"));

    TDrillPR reps = recordOf(kPullUp, 45800);
    EXPECT_FALSE(reps.IsValid());
    reps.PRReps = 12;
    EXPECT_TRUE(reps.IsValid());
    EXPECT_EQ(reps.GetRecordStr(), QStringLiteral("12 repetitions"));

    TDrillPR plank = recordOf(kPlank, 45800);
    plank.PRTime = RecordTimeFromSeconds(95);
    EXPECT_TRUE(plank.IsValid());
    EXPECT_EQ(plank.GetRecordStr(), QStringLiteral("01:35"));
    plank.PRTime = RecordTimeFromSeconds(3 * 3600 + 5);
    EXPECT_EQ(plank.GetRecordStr(), QStringLiteral("03:00:05")); // hours are shown
    plank.PRDistance.Quant = 3;
    // A plank is measured by time alone, so a distance makes it invalid.
    EXPECT_FALSE(plank.IsValid());

    TDrillPR run = recordOf(kRun, 45800);
    run.PRTime = RecordTimeFromSeconds(1500);
    // A run needs both time and distance; 1500 s over 5 km is shown as 25:00.
    EXPECT_FALSE(run.IsValid());
    run.PRDistance.Quant = 5;
    run.PRDistance.DMetric = tdtKM;
    EXPECT_TRUE(run.IsValid());
    EXPECT_EQ(run.GetRecordStr(), QStringLiteral("5 km in 25:00"));

    TDrillPR toss = recordOf(kThrow, 45800);
    toss.PRDistance.Quant = 1;
    EXPECT_TRUE(toss.IsValid());
    EXPECT_EQ(toss.GetRecordStr(), QStringLiteral("1 meter"));
    // For a distance-only exercise a time of 0 counts as given, unlike the unset default, so the
    // record is refused.
    toss.PRTime = 0;
    EXPECT_FALSE(toss.IsValid());

    EXPECT_TRUE(recordOf(kStretch, 45800).IsValid());
    // A drill missing from the dictionary is never valid and gets an empty text.
    EXPECT_FALSE(weightPR(kUnknown, "100", 5, 45800).IsValid());
    EXPECT_EQ(weightPR(kUnknown, "100", 5, 45800).GetRecordStr(), QString());
}

TEST_F(PersonalRecords, FormRoundTripsAndReadsDamagedValuesSafely) {
    TDrillPR run = recordOf(kRun, 45800);
    run.PRTime = RecordTimeFromSeconds(1500);
    run.PRDistance.Quant = 5;
    run.PRDistance.DMetric = tdtKM;
    run.PRNotes = QStringLiteral("windy");
    TPRWrapper day;
    day.PRList.push_back(std::make_unique<TDrillPR>(run));
    day.PRList.push_back(std::make_unique<TDrillPR>(weightPR(kBench, "82.5", 3, 45800)));
    const auto x = day.CopyToXML();
    EXPECT_EQ(x->Name, QStringLiteral("PRWrapper"));
    QStringList keys;
    // Children[1] is the bench record. Its attribute names are compared in order, and the absent
    // Notes attribute shows that empty notes are not written.
    for (const auto& a : x->Children[1]->Attrs)
        keys << a.Key;
    EXPECT_EQ(keys.join(','), QStringLiteral("DID,Limb,Reps,Time,Date")); // no empty notes
    TPRWrapper back;
    // Saving to text and parsing it back makes the round trip cover the serialized form, not just
    // the node tree.
    back.CopyFromXML(*XMLNode::CreateFromBytes(x->SaveToText()));
    ASSERT_EQ(back.PRList.size(), 2u);
    EXPECT_EQ(back.PRList[0]->GetRecordStr(), QStringLiteral("5 km in 25:00"));
    EXPECT_EQ(back.PRList[0]->PRNotes, QStringLiteral("windy"));
    EXPECT_EQ(back.PRList[1]->GetRecordStr(), QStringLiteral("3 reps x 82.5 kg"));

    TPRWrapper odd;
    odd.CopyFromXML(
        *XMLNode::CreateFromBytes(QByteArray("<PRWrapper><DrillPR DID=\"21\" Limb=\"9\" "
                                             "Reps=\"-50\" Time=\"nan\" Date=\"inf\"></DrillPR>"
                                             "</PRWrapper>")));
    // Damaged attributes do not reject the record: the limb falls back to bilateral, and reps,
    // time and date become -1, so the 1RM is -1 as well.
    ASSERT_EQ(odd.PRList.size(), 1u);
    EXPECT_EQ(odd.PRList[0]->PRLimb, lBiLateral);
    EXPECT_EQ(odd.PRList[0]->PRReps, -1);
    EXPECT_EQ(odd.PRList[0]->PRTime, -1);
    EXPECT_EQ(odd.PRList[0]->PRDate, -1);
    EXPECT_EQ(odd.PRList[0]->Get1RM(tdtKG), -1);
    // Unlike the damaged values above, this record makes CopyFromXML throw EInvalidXMLFile.
    EXPECT_THROW(odd.CopyFromXML(*XMLNode::CreateFromBytes(QByteArray(
                     "<PRWrapper><DrillPR DID=\"21\" Limb=\"2\" Time=\"0\" Date=\"1\"></DrillPR>"
                     "</PRWrapper>"))),
                 EInvalidXMLFile);
}

TEST_F(PersonalRecords, StoringReplacesTheSameExerciseAndSideOfTheDay) {
    StorePR(weightPR(kCurl, "20", 8, 45800, tdtKG, lLeft));
    StorePR(weightPR(kCurl, "22", 8, 45800, tdtKG, lRight));
    // 45800.5 falls on the same day as the first two records, and only the first of them is a left
    // curl, so that 20 kg record is the one replaced.
    const TDrillPR second = weightPR(kCurl, "24", 6, 45800.5, tdtKG, lLeft);
    const TDrillPR* replaced = RecordReplacedBy(second);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->PRWeight.Quant, QStringLiteral("20"));
    EXPECT_TRUE(ReplaceRecordQuestion(*replaced).contains(QStringLiteral("Curl(Left)")));
    StorePR(second);
    EXPECT_EQ(dayCount(), 1);
    TPRWrapper* day = FindCollectionRecord(kRecordsCollection, 45800)->Data<TPRWrapper>();
    ASSERT_EQ(day->PRList.size(), 2u);
    // The replaced record is removed and the new one appended after the right curl.
    EXPECT_EQ(day->PRList[0]->PRLimb, lRight);
    EXPECT_EQ(day->PRList[1]->PRWeight.Quant, QStringLiteral("24"));
    // Editing a record in place replaces nothing else.
    EXPECT_EQ(RecordReplacedBy(*day->PRList[1], 45800, 1), nullptr);
    // The day and index name the slot being edited, and that slot is skipped; skipping slot 0
    // instead leaves the record itself as the one to be replaced.
    EXPECT_EQ(RecordReplacedBy(*day->PRList[1], 45800, 0), day->PRList[1].get());
}

TEST_F(PersonalRecords, EditingMovesAndEmptiedDaysAreDeleted) {
    StorePR(weightPR(kBench, "100", 5, 45800));
    StorePR(weightPR(kBench, "110", 5, 45810));
    EXPECT_EQ(dayCount(), 2);
    // The only record of a day edited without a date change stays on its day.
    TDrillPR edited = *PRAt(45800, 0);
    edited.PRWeight.Quant = QStringLiteral("105");
    MovePR(45800, 0, edited);
    EXPECT_EQ(dayCount(), 2);
    EXPECT_EQ(PRAt(45800, 0)->PRWeight.Quant, QStringLiteral("105"));
    // To another day: the emptied day record goes.
    edited = *PRAt(45800, 0);
    edited.PRDate = 45805;
    MovePR(45800, 0, edited);
    // Day 45805 gained the record while day 45800 lost its last one, so the count stays at 2.
    EXPECT_EQ(dayCount(), 2);
    EXPECT_EQ(FindCollectionRecord(kRecordsCollection, 45800), nullptr);
    EXPECT_EQ(PRAt(45805, 0)->PRWeight.Quant, QStringLiteral("105"));
    EXPECT_TRUE(RemovePR(45810, 0));
    // The first removal emptied and deleted day 45810, so nothing is left at that index.
    EXPECT_FALSE(RemovePR(45810, 0));
    EXPECT_EQ(dayCount(), 1);
    CommitAccountData();
}

TEST_F(PersonalRecords, FindRecordForSetTakesTheNewestValidRecordUpToTheDay) {
    StorePR(weightPR(kBench, "100", 5, 45800));
    StorePR(weightPR(kBench, "", 5, 45805)); // not valid: skipped
    StorePR(weightPR(kCurl, "20", 5, 45805, tdtKG, lLeft));
    const struct {
        qint32 did;
        TLimb limb;
        double date;
        const char* load; // empty: none
    } cases[] = {
        {kBench, lBiLateral, 45799, ""},      {kBench, lBiLateral, 45800, "100"},
        {kBench, lBiLateral, 45800.9, "100"}, {kBench, lBiLateral, 45806, "100"},
        {kBench, lBiLateral, -1, ""},         {kCurl, lLeft, 45805, "20"},
        {kCurl, lRight, 45805, ""},           {kPullUp, lBiLateral, 45900, ""},
    };
    // Expected: nothing before 45800. From 45800, including 45800.9, the 100 kg record is found,
    // because the empty-load record of 45805 is invalid and skipped. Date -1, the right curl and
    // pull-ups find nothing.
    for (const auto& c : cases) {
        const TDrillPR* pr = FindRecordForSet(c.did, c.limb, c.date);
        EXPECT_EQ(pr ? pr->PRWeight.Quant : QString(), QString::fromLatin1(c.load))
            << c.did << " " << c.date;
    }
    // A change is seen at once.
    StorePR(weightPR(kBench, "120", 3, 45803));
    // The 120 kg record on 45803 is newer than the 100 kg one, and 45805 is still invalid, so it
    // is taken for 45806.
    EXPECT_EQ(FindRecordForSet(kBench, lBiLateral, 45806)->PRWeight.Quant, QStringLiteral("120"));
    RemovePR(45803, 0);
    EXPECT_EQ(FindRecordForSet(kBench, lBiLateral, 45806)->PRWeight.Quant, QStringLiteral("100"));
}

TEST_F(PersonalRecords, HistoryRowsAreValidRecordsOldestFirstAndFiltered) {
    StorePR(weightPR(kCurl, "20", 8, 45810, tdtKG, lRight));
    StorePR(weightPR(kBench, "100", 5, 45800));
    StorePR(weightPR(kUnknown, "100", 5, 45800)); // exercise gone: not listed
    TDrillPR reps = recordOf(kPullUp, 45810);
    reps.PRReps = 10;
    StorePR(reps);
    // Without the unknown exercise three rows remain, oldest first; the two records of day 45810
    // keep storing order, the curl before the pull-up.
    auto rows = PRHistoryRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].__date, 45800);
    EXPECT_EQ(rows[0].__index, 0);
    EXPECT_EQ(rows[1].__date, 45810);
    EXPECT_EQ(PRAt(rows[2].__date, rows[2].__index)->DrillID, kPullUp);
    // The lowercase words "right" and "cu" select only Curl(Right), although the name holds them
    // in the other order and case.
    rows = PRHistoryRows(QStringLiteral("right cu"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(PRAt(rows[0].__date, rows[0].__index)->DrillID, kCurl);
    EXPECT_EQ(DeleteRecordQuestion(*PRAt(rows[0].__date, rows[0].__index)),
              QStringLiteral("Do you really want to delete the Curl(Right) Record?"));
}

TEST_F(PersonalRecords, EditorChecksInOrderWithTheTrainingLogLimits) {
    // CheckPREditor copies the drill's DID into the record, so each copied exercise gets its id
    // set.
    TDrill bench = *FindExercise(kBench);
    bench.DID = kBench;
    TDrill curl = *FindExercise(kCurl);
    curl.DID = kCurl;
    TDrill run = *FindExercise(kRun);
    run.DID = kRun;
    TDrill plank = *FindExercise(kPlank);
    plank.DID = kPlank;
    const struct {
        const TDrill* drill;
        const char* weight;
        const char* reps;
        int seconds;
        const char* distance;
        TPREditorField refused;
    } cases[] = {
        {&bench, "", "5", 0, "", TPREditorField::Weight},
        {&bench, "0", "5", 0, "", TPREditorField::Weight},
        {&bench, "2000.5", "5", 0, "", TPREditorField::Weight},
        {&bench, "100", "0", 0, "", TPREditorField::Reps},
        {&bench, "100", "1001", 0, "", TPREditorField::Reps},
        {&bench, "100", "x", 0, "", TPREditorField::Reps},
        {&bench, " 100 ", "25", 0, "", TPREditorField::None},
        {&plank, "", "", 0, "", TPREditorField::Time},
        {&plank, "", "", 86400, "", TPREditorField::Time},
        {&plank, "", "", 3 * 3600, "", TPREditorField::None},
        {&run, "", "", 600, "0", TPREditorField::Distance},
        {&run, "", "", 600, "100001", TPREditorField::Distance},
        {&run, "", "", 0, "5", TPREditorField::Time},
        {&run, "", "", 600, "5", TPREditorField::None},
    };
    for (const auto& c : cases) {
        TPREditorInput in;
        in.Weight = QString::fromLatin1(c.weight);
        in.Reps = QString::fromLatin1(c.reps);
        in.TimeSeconds = c.seconds;
        in.Distance = QString::fromLatin1(c.distance);
        // Every case starts from a valid bench record, so a refusal can be shown to leave it
        // unchanged.
        TDrillPR pr = weightPR(kBench, "50", 2, 45800);
        const TDrillPR before = pr;
        const TPREditorCheck r = CheckPREditor(*c.drill, in, pr);
        EXPECT_EQ(r.Field, c.refused) << c.drill->Name.toStdString() << " " << c.weight << " "
                                      << c.reps << " " << c.seconds << " " << c.distance;
        if (c.refused != TPREditorField::None) {
            EXPECT_FALSE(r.Message.isEmpty());
            EXPECT_EQ(pr.PRWeight.Quant, before.PRWeight.Quant);
        } else {
            EXPECT_TRUE(pr.IsValid()) << c.drill->Name.toStdString();
        }
    }
    // The taken record: trimmed load, side from the list, other fields reset.
    TPREditorInput in;
    in.Weight = QStringLiteral(" 30 ");
    in.Reps = QStringLiteral("8");
    in.LeftLimb = false;
    in.Distance = QStringLiteral("5");
    TDrillPR pr = recordOf(kBench, 45800);
    pr.PRTime = 0.5;
    EXPECT_EQ(CheckPREditor(curl, in, pr).Field, TPREditorField::None);
    EXPECT_EQ(pr.DrillID, kCurl);
    EXPECT_EQ(pr.PRWeight.Quant, QStringLiteral("30"));
    EXPECT_EQ(pr.PRLimb, lRight);
    // The curl uses neither time nor distance, so both are reset to -1 even though a distance was
    // entered.
    EXPECT_EQ(pr.PRTime, -1);
    EXPECT_EQ(pr.PRDistance.Quant, -1);
    EXPECT_EQ(CheckPREditor(bench, TPREditorInput{}, pr).Message,
              QStringLiteral("Please, enter a valid Weight"));

    // A date that cannot be read keeps the last valid one.
    EXPECT_TRUE(ReadRecordDate(QStringLiteral("5 Mar 2025"), pr));
    const double valid = pr.PRDate;
    EXPECT_FALSE(ReadRecordDate(QStringLiteral("no date"), pr));
    // An impossible day is refused like unreadable text, and neither call changes the stored date.
    EXPECT_FALSE(ReadRecordDate(QStringLiteral("31 Feb 2025"), pr));
    EXPECT_EQ(pr.PRDate, valid);
}
