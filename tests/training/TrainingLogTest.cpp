/*
 * Drives TTrainingLog, the tabbed workout screen, against stored collections. Saving, moving and
 * deleting workouts must keep one numbered energy entry per workout on each day. It also covers
 * refusing to write unreadable days, header checks, energy and section panels, row commands with
 * the shared row clipboard, templates, the estimation flag and the tab limit. Helpers read the
 * workouts record and the TCalStat of collection 112, where entries with secType above 0 link to
 * workouts by place and entries with 0 are separate activities. TearDown empties the row clipboard
 * and closes the template file, so no test sees another's state.
 */
#include "training/TrainingLog.h"
#include "TrainingFixture.h"
#include "base/Configurator.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "reports/WorkoutReport.h"
#include "storage/DateTime.h"
#include "training/WorkoutTemplates.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace TrainingIDs;

namespace {

// Fixed reference day, independent of the clock; the other test days are counted from it.
const double kToday = DateToDays(QDate(2025, 6, 15));
const double kDayA = kToday - 3;
const double kDayB = kToday - 2;

class TrainingLogTest : public TrainingTest {
protected:
    void TearDown() override {
        // The row clipboard outlives a log, so a copy left here would reach the next test.
        RowClipboard().clear();
        if (TemplateFileOpen())
            CloseTemplateFile();
        TrainingTest::TearDown();
    }

    // A new workout on day with one bench set, saved.
    int saveNew(TTrainingLog& log, double day, const QString& name) {
        // The half day is added only to the value given to NewWorkout; the workout's date is then
        // set to the whole day.
        const int i = log.NewWorkout(day + 0.5);
        TWorkout& w = *log.Tab(i).W;
        w.Name = name;
        w.WDate = day;
        w.MET = 5;
        w.Duration = 30;
        w.AddSet()->WDrillID = kBench;
        QString msg;
        // A failed save puts its reason in msg, which is printed with the failure.
        EXPECT_TRUE(log.Save(i, &msg)) << msg.toStdString();
        return i;
    }

    static TWWrapper* workouts(double day) {
        // Null when the day has no workouts record; otherwise the record is loaded before its data
        // is read.
        TDBC* r = FindCollectionRecord(kWorkoutsCollection, day);
        if (!r)
            return nullptr;
        r->Load();
        return r->Data<TWWrapper>();
    }

    static TCalStat* energy(double day) {
        TDBC* r = GetCollectionRecord(112, day);
        r->Load();
        return r->Data<TCalStat>();
    }

    // The day's workout entries are 1..n, one each, naming the workouts of WList in order.
    static void expectLinked(double day, const QStringList& names) {
        SCOPED_TRACE(DateToLongText(day).toStdString());
        const TWWrapper* w = workouts(day);
        QStringList listed;
        if (w)
            for (const auto& x : w->WList)
                listed << x->Name;
        EXPECT_EQ(listed, names);
        std::vector<TSECERec> entries;
        for (const TSECERec& e : energy(day)->SECE)
            if (e.secType > 0)
                entries.push_back(e);
        // Sorting by number lets the stored order of entries differ; only the numbering and the
        // names are compared.
        std::sort(entries.begin(), entries.end(),
                  [](const TSECERec& a, const TSECERec& b) { return a.secType < b.secType; });
        ASSERT_EQ(entries.size(), size_t(names.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].secType, int(i) + 1);
            EXPECT_EQ(entries[i].secName, names[int(i)]);
        }
    }

    // Adds an activity entry without setting secType; activities() later counts such entries as
    // those with secType 0.
    static void addActivity(double day, const QString& name) {
        TDBC* r = GetCollectionRecord(112, day);
        r->Load();
        TSECERec e;
        e.secName = name;
        e.secMET = 3;
        e.secDUR = 20;
        r->Data<TCalStat>()->SECE.push_back(e);
        r->Save();
    }

    static int activities(double day) {
        const auto& s = energy(day)->SECE;
        return int(std::count_if(s.begin(), s.end(), [](const TSECERec& e) { return e.secType == 0; }));
    }

    // Scrambles the stored image of a record (see the dashboard tests) and reopens the files.
    void breakRecord(qint32 id, double day) const {
        // Pending writes are committed first, so the record's file position and size are final
        // before its bytes are changed.
        UserDBFManager().CommitAll();
        TDBC* r = FindCollectionRecord(id, day);
        ASSERT_NE(r, nullptr);
        XMLDB& db = *UserDBFManager().DBFList.at(r->DBIndex);
        const XMLHandle& h = db.Handle(db.FindXMLHandle(id, day));
        const qint64 pos = h.hFilePosition, size = h.hXMLSize;
        const QString path = user->FilePath(QStringLiteral("PS") + TDBFManager::GetSuffix(day) +
                                            QStringLiteral(".dat"));
        // The collections stay closed while the file is rewritten and are reopened after, so the
        // next read sees the changed bytes.
        CloseUserCollections();
        QByteArray bytes = ReadFileBytes(path);
        // The first 8 bytes of the record image are left as they are; every later byte is XORed.
        for (qint64 i = pos + 8; i < pos + size; ++i)
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        WriteFileBytes(path, bytes);
        OpenUserCollections(user->UDir);
    }
};

TEST_F(TrainingLogTest, SaveMoveAndDeleteKeepEachDaysEntriesLinkedToItsWorkouts) {
    addActivity(kDayA, QStringLiteral("Walk"));
    TTrainingLog log(kDayA);
    const int a1 = saveNew(log, kDayA, QStringLiteral("A1"));
    saveNew(log, kDayA, QStringLiteral("A2"));
    saveNew(log, kDayA, QStringLiteral("A3"));
    addActivity(kDayA, QStringLiteral("Bike"));
    expectLinked(kDayA, {"A1", "A2", "A3"});

    // Saving again in place keeps one entry per workout.
    log.Tab(1).W->Name = QStringLiteral("A2b");
    QString msg;
    ASSERT_TRUE(log.Save(1, &msg));
    expectLinked(kDayA, {"A1", "A3", "A2b"});
    EXPECT_EQ(log.Tab(2).StoredPos, 1); // A3 moved up when A2 left its place

    // Moving A1 to another day renumbers what stays behind.
    log.Tab(a1).W->WDate = kDayB;
    ASSERT_TRUE(log.Save(a1, &msg));
    expectLinked(kDayA, {"A3", "A2b"});
    expectLinked(kDayB, {"A1"});
    EXPECT_EQ(log.Tab(2).StoredPos, 0);
    EXPECT_EQ(log.Tab(1).StoredPos, 1);

    // Deleting the moved workout leaves its day without a workout record.
    ASSERT_TRUE(log.Delete(0, &msg));
    EXPECT_EQ(FindCollectionRecord(kWorkoutsCollection, kDayB), nullptr);
    expectLinked(kDayB, {});
    ASSERT_TRUE(log.Delete(0, &msg));
    ASSERT_TRUE(log.Delete(0, &msg));
    EXPECT_EQ(FindCollectionRecord(kWorkoutsCollection, kDayA), nullptr);
    expectLinked(kDayA, {});
    // The Walk and Bike activities survive every save and delete.
    EXPECT_EQ(activities(kDayA), 2);
    EXPECT_EQ(log.TabCount(), 0);
}

TEST_F(TrainingLogTest, StaleEntriesAndPositionsAreNeverDoubledOrFollowed) {
    // An entry left behind for place 1 is replaced by the new workout's.
    TSECERec stale;
    stale.secName = QStringLiteral("ghost");
    stale.secType = 1;
    energy(kDayA)->SECE.push_back(stale);
    GetCollectionRecord(112, kDayA)->Save();
    TTrainingLog log(kDayA);
    saveNew(log, kDayA, QStringLiteral("Real"));
    expectLinked(kDayA, {"Real"});

    // A stored position the day's list no longer has removes nothing.
    const int other = saveNew(log, kDayB, QStringLiteral("Other"));
    // The tab claims Other was stored at place 5 while moving it to kDayA; kDayB has only place 0,
    // so its copy stays.
    log.Tab(other).StoredPos = 5;
    log.Tab(other).W->WDate = kDayA;
    QString msg;
    ASSERT_TRUE(log.Save(other, &msg));
    expectLinked(kDayB, {"Other"});
    expectLinked(kDayA, {"Real", "Other"});
}

TEST_F(TrainingLogTest, OpeningKeepsUnknownExercisesAndRefusesASecondCopy) {
    TWorkout w;
    w.Name = QStringLiteral("Old");
    w.WDate = kDayA;
    w.AddSet()->WDrillID = kUnknown;
    w.AddSet()->WDrillID = kBench;
    // A stored workout with an unknown exercise, written straight into the collection.
    TDBC* r = GetCollectionRecord(kWorkoutsCollection, kDayA);
    r->Load();
    r->Data<TWWrapper>()->WList.push_back(std::make_unique<TWorkout>(w));
    r->Save();

    TTrainingLog log(kDayA);
    // A day with one workout opens that workout directly.
    EXPECT_EQ(log.Start(), TTrainingLog::TStart::OpenedOne);
    ASSERT_EQ(log.TabCount(), 1);
    QString msg;
    // OpenWorkout returns -1 and fills msg for a workout already open in a tab.
    EXPECT_EQ(log.OpenWorkout(kDayA, 0, &msg), -1);
    EXPECT_EQ(msg, QStringLiteral("You have already opened this workout"));
    ASSERT_TRUE(log.Save(0, &msg));
    // The unknown exercise id is written back unchanged.
    EXPECT_EQ(workouts(kDayA)->WList.at(0)->SetAt(0)->WDrillID, kUnknown);
    // Duration was never set on the stored workout and stays -1 after saving.
    EXPECT_EQ(log.Tab(0).W->Duration, -1);

    // A second workout on the day: the screen asks which one.
    TTrainingLog again(kDayA);
    saveNew(again, kDayA, QStringLiteral("New"));
    TTrainingLog third(kDayA);
    // With two workouts on the day, Start opens no tab.
    EXPECT_EQ(third.Start(), TTrainingLog::TStart::ChooseFromDay);
    EXPECT_EQ(third.TabCount(), 0);
}

TEST_F(TrainingLogTest, AnUnreadableDayIsNeverWritten) {
    TTrainingLog log(kDayA);
    saveNew(log, kDayA, QStringLiteral("Kept"));
    // The first round breaks the workouts record and the second the energy record; either one
    // makes the day unreadable.
    for (qint32 id : {kWorkoutsCollection, qint32(112)}) {
        SCOPED_TRACE(id);
        breakRecord(id, kDayA);
        TTrainingLog screen(kDayA);
        EXPECT_EQ(screen.Start(), TTrainingLog::TStart::Unreadable);
        const int i = screen.NewWorkout(kDayA);
        QString msg;
        EXPECT_FALSE(screen.Save(i, &msg));
        EXPECT_EQ(msg, QStringLiteral("The workouts of 12 June 2025 cannot be read."));
        EXPECT_FALSE(TrainingDayReadable(kDayA));
        // A workout of another day cannot be moved into it either.
        screen.Tab(i).W->WDate = kDayB;
        ASSERT_TRUE(screen.Save(i, &msg));
        screen.Tab(i).W->WDate = kDayA;
        EXPECT_FALSE(screen.Save(i, &msg));
        EXPECT_NE(workouts(kDayB), nullptr);
        // Restore a readable day for the next round.
        DeleteCollectionRecord(id, kDayA);
        if (id == kWorkoutsCollection)
            saveNew(screen, kDayA, QStringLiteral("Kept"));
    }
}

TEST_F(TrainingLogTest, VerifyControlsRefusesBadHeaderFieldsAndStoresGoodOnes) {
    const struct {
        // Each case fails one header field: a blank template name, a date that cannot be parsed or
        // lies far out, a duration outside 0 to 1440 minutes, or a MET of 24, text or below zero.
        // A failed check names the field and leaves the workout and its Modified flag unchanged.
        bool templ;
        const char* name;
        const char* date;
        const char* duration;
        const char* met;
        TTrainField field;
        const char* message;
    } cases[] = {
        {true, "  ", "", "10", "", TTrainField::Name, "Please, enter a name for the workout template!"},
        {false, "W", "not a date", "10", "", TTrainField::Date, "Please select a workout date!"},
        {false, "W", "1 Jan 1850", "10", "", TTrainField::Date, "Please select a workout date!"},
        {false, "W", "1 Jan 2150", "10", "", TTrainField::Date, "Please select a workout date!"},
        {false, "W", "12 Jun 2025", "1441", "", TTrainField::Duration,
         "The workout duration must be from 0 to 1440 minutes!"},
        {false, "W", "12 Jun 2025", "-5", "", TTrainField::Duration,
         "The workout duration must be from 0 to 1440 minutes!"},
        {false, "W", "12 Jun 2025", "10", "24", TTrainField::MET, "Please, enter a valid MET value"},
        {false, "W", "12 Jun 2025", "10", "x", TTrainField::MET, "Please, enter a valid MET value"},
        {true, "W", "", "10", "-1", TTrainField::MET, "Please, enter a valid MET value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TTrainingLog log(kDayA);
        c.templ ? log.NewTemplate() : log.NewWorkout(kDayA);
        const TWorkout before = *log.CurrentTab()->W;
        // Fields in the order the cases use them: name, date text, time of day, duration, one more
        // text, MET in sixth place, then a last text.
        TTrainHeader h{QString::fromLatin1(c.name), QString::fromLatin1(c.date), 0.25,
                       QString::fromLatin1(c.duration), QStringLiteral("n"),
                       QString::fromLatin1(c.met), QStringLiteral("act")};
        const TTrainCheck check = log.VerifyControls(h);
        EXPECT_EQ(check.Field, c.field);
        EXPECT_EQ(check.Message, QString::fromLatin1(c.message));
        EXPECT_EQ(log.CurrentTab()->W->Name, before.Name);
        EXPECT_FALSE(log.CurrentTab()->Modified);
    }

    TTrainingLog log(kDayA);
    log.NewWorkout(kDayA);
    // The name is trimmed and the date lands one day before kToday; a duration of "abc" is stored
    // as 0 rather than refused.
    const TTrainCheck ok = log.VerifyControls({QStringLiteral(" Legs "), QStringLiteral("14 Jun 2025"),
                                               0.75, QStringLiteral("abc"), QStringLiteral("N"),
                                               QStringLiteral("6.5"), QStringLiteral("Lifting")});
    EXPECT_TRUE(ok.Passed());
    const TWorkout& w = *log.CurrentTab()->W;
    EXPECT_EQ(w.Name, QStringLiteral("Legs"));
    EXPECT_EQ(w.WDate, kToday - 1);
    EXPECT_DOUBLE_EQ(w.TOD, 0.75);
    EXPECT_EQ(w.Duration, 0);
    EXPECT_FLOAT_EQ(w.MET, 6.5f);
    EXPECT_TRUE(log.CurrentTab()->Modified);
}

TEST_F(TrainingLogTest, PanelsShowTheWorkoutAndItsEnergy) {
    // A projected weight that gives Ada an RMR of 1440 kcal today.
    TCalStat* today = energy(kToday);
    // Solves 9.99·PW + 6.25·165 − 4.92·35 − 161 = 1440 for the projected weight, so the account's
    // RMR today comes to 1440 kcal, which is 1 kcal a minute.
    today->PW = (1440 - (6.25 * 165 - 4.92 * 35 - 161)) / 9.99;
    GetCollectionRecord(112, kToday)->Save();
    TTrainingLog log(kToday);
    log.NewWorkout(kToday);
    ASSERT_NEAR(log.GetCurRMR(kToday), 1440, 1e-6);

    // MET 6 for 60 minutes at 1 kcal a minute gives 360 cals in total.
    TEnergyPanel p = log.EnergyPanel(QStringLiteral("6"), QStringLiteral("60"));
    EXPECT_EQ(p.TotalTitle, QStringLiteral("Total Calories"));
    EXPECT_EQ(p.Total, QStringLiteral("360 cals"));
    EXPECT_EQ(p.Additional, QStringLiteral("288 cals"));
    // A MET of 24, blank, text or below zero gives N/A, and so does a fractional duration of 1.5.
    for (const char* met : {"24", "", "abc", "-1"})
        EXPECT_EQ(log.EnergyPanel(QString::fromLatin1(met), QStringLiteral("60")).Total,
                  QStringLiteral("N/A"))
            << met;
    EXPECT_EQ(log.EnergyPanel(QStringLiteral("6"), QStringLiteral("1.5")).Total, QStringLiteral("N/A"));
    Configurator().SetEnergySystem(eKJ);
    // In kilojoules, MET 1 for an hour is 60 kcal, about 251 kJ, with nothing additional.
    p = log.EnergyPanel(QStringLiteral("1"), QStringLiteral("60"));
    EXPECT_EQ(p.Title, QStringLiteral("Energy Expenditure"));
    EXPECT_EQ(p.Total, QStringLiteral("251 kj"));
    EXPECT_EQ(p.Additional, QStringLiteral("0 kj"));
    Configurator().SetEnergySystem(eCalories);

    // Sections and the summary: a 3-times section of bench 2 x 10 x 50 kg, then a loose set.
    TWorkout& w = *log.CurrentTab()->W;
    TWSection* sec = w.AddSection();
    sec->Name = QStringLiteral("Circuit");
    sec->Reps = 3;
    sec->Duration = 600;
    TDrillSet* s = w.AddSet();
    s->WDrillID = kBench;
    s->WSets = 2;
    s->WReps = QStringLiteral("10");
    s->WWeight.Quant = QStringLiteral("50");
    w.AddSet(); // ends the section
    TDrillSet* loose = w.AddSet();
    loose->WDrillID = kBench;
    loose->WSets = 1;
    loose->WReps = QStringLiteral("5");
    loose->WWeight.Quant = QStringLiteral("100");

    // Row 1 is the bench set inside the section: 3 rounds x 2 sets x 10 reps x 50 kg = 3000 kg and
    // 60 lifts in 600 s, which is 300 kg/min.
    const TSectionPanel sp = log.SectionPanel(1);
    EXPECT_EQ(sp.Caption, QStringLiteral("Section Circuit (repeat 3 times)"));
    EXPECT_EQ(sp.Duration, QStringLiteral("10 mins"));
    EXPECT_EQ(sp.Volume, QStringLiteral("3000 kg"));
    EXPECT_EQ(sp.Lifts, QStringLiteral("60 lifts"));
    EXPECT_EQ(sp.Density, QStringLiteral("300 kg/min"));
    // The empty set, the loose set and rows past the end belong to no section.
    for (int row : {2, 3, 4, 99})
        EXPECT_EQ(log.SectionPanel(row).Caption, QStringLiteral("No Section Data")) << row;

    // Adding the loose 1 x 5 x 100 kg set gives 3500 kg and 65 lifts, which over 35 minutes is 100
    // kg/min; a zero or blank duration has no density.
    const TWorkoutPanel wp = log.SummaryPanel(QStringLiteral("35"));
    EXPECT_EQ(wp.Volume, QStringLiteral("3500 kg"));
    EXPECT_EQ(wp.Lifts, QStringLiteral("65 lifts"));
    EXPECT_EQ(wp.Duration, QStringLiteral("35 min"));
    EXPECT_EQ(wp.Density, QStringLiteral("100 kg/min"));
    EXPECT_EQ(log.SummaryPanel(QStringLiteral("0")).Density, QStringLiteral("N/A"));
    EXPECT_EQ(log.SummaryPanel(QString()).Density, QStringLiteral("N/A"));
}

TEST_F(TrainingLogTest, RowCommandsAndTheClipboard) {
    // A 100 kg x 5 record, from which pasted 80%1RM loads are computed.
    StorePR(weightPR(kBench, "100", 5, kDayA - 10));
    TTrainingLog log(kDayA);
    log.NewTemplate();
    TWorkout& t = *log.CurrentTab()->W;
    TWSection* sec = t.AddSection();
    sec->Name = QStringLiteral("Main");
    for (const char* load : {"80%1RM", "60"}) {
        TDrillSet* s = t.AddSet();
        s->WDrillID = kBench;
        s->WWeight.Quant = QString::fromLatin1(load);
    }
    t.AddSet(); // exercise-less: ends the copied section
    t.AddSet()->WDrillID = kPullUp;
    const int n = t.RowCount(); // 5

    // Row commands on or after the row after the last change nothing.
    EXPECT_FALSE(log.DeleteRow(n));
    EXPECT_FALSE(log.RepeatRow(n));
    EXPECT_FALSE(log.InsertEmptyRow(n));
    // The last row cannot move down and the first cannot move up.
    EXPECT_FALSE(log.MoveRowDown(n - 1));
    EXPECT_FALSE(log.MoveRowUp(0));
    EXPECT_FALSE(log.CopyRowOrSection(n));
    EXPECT_FALSE(log.InsertSection(n + 1));
    EXPECT_FALSE(log.CurrentTab()->Modified);
    EXPECT_EQ(t.RowCount(), n);

    // Copying at the section row takes the section and its sets up to the row without an exercise:
    // three rows.
    ASSERT_TRUE(log.CopyRowOrSection(0));
    ASSERT_EQ(RowClipboard().size(), 3u);

    // Pasting into a dated workout puts the computed loads in.
    log.NewWorkout(kDayA);
    TWorkout& w = *log.CurrentTab()->W;
    EXPECT_EQ(log.Paste(0), 3);
    ASSERT_EQ(w.RowCount(), 3);
    EXPECT_EQ(w.SectionAt(0)->Name, QStringLiteral("Main"));
    // The 5-rep record gives an estimated 1RM of 100 / 0.8888; 80% of that is stored as text by
    // FormatNumber with 3.
    EXPECT_EQ(w.SetAt(1)->WWeight.Quant, FormatNumber(100 / 0.8888 * 0.8, 3));
    EXPECT_EQ(w.SetAt(2)->WWeight.Quant, QStringLiteral("60"));
    EXPECT_TRUE(log.CurrentTab()->Modified);

    // Repeat, move and delete.
    ASSERT_TRUE(log.RepeatRow(2));
    ASSERT_TRUE(log.MoveRowUp(2));
    ASSERT_TRUE(log.InsertSection(1));
    EXPECT_EQ(w.SectionAt(1)->Name, QStringLiteral("A New Section"));
    ASSERT_TRUE(log.InsertEmptyRow(1));
    EXPECT_TRUE(w.SetAt(1)->IsEmpty());
    ASSERT_TRUE(log.DeleteRow(1));
    ASSERT_TRUE(log.MoveRowDown(1));
    EXPECT_EQ(w.RowCount(), 5);
    EXPECT_TRUE(w.SectionAt(2));
    EXPECT_EQ(w.SetAt(1)->WWeight.Quant, QStringLiteral("60"));

    // Copy Workout drops trailing empty sets; a tab drag replaces the target's rows.
    w.AssertRows(9);
    ASSERT_TRUE(log.CopyWorkout());
    EXPECT_EQ(RowClipboard().size(), 5u);
    log.Tab(0).Modified = false;
    // Modified is cleared first, so the check shows that ReplaceRows itself marks tab 0.
    log.ReplaceRows(1, 0);
    EXPECT_EQ(log.Tab(0).W->RowCount(), 5);
    EXPECT_TRUE(log.Tab(0).Modified);
}

TEST_F(TrainingLogTest, TemplatesSaveInPlaceAndDeleteFromTheList) {
    LoadWorkoutTemplates();
    TTrainingLog log(kDayA);
    log.Start();
    const int a = log.NewTemplate();
    QString msg;
    ASSERT_TRUE(log.Save(a, &msg));
    const int b = log.NewTemplate();
    log.Tab(b).W->Name = QStringLiteral("B");
    ASSERT_TRUE(log.Save(b, &msg));
    log.Tab(b).W->Name = QStringLiteral("B2");
    // A second save of B replaces it in place, so the list keeps two entries.
    ASSERT_TRUE(log.Save(b, &msg));
    ASSERT_EQ(WorkoutTemplates().size(), 2u);
    EXPECT_EQ(WorkoutTemplates()[1]->Name, QStringLiteral("B2"));
    // Template 1 is already open in tab b, so opening it again is refused with -1.
    EXPECT_EQ(log.OpenTemplate(1, &msg), -1);
    EXPECT_EQ(msg, QStringLiteral("You have already opened this workout template"));
    // Deleting template a moves B2 to place 0, and the remaining tab's StoredPos follows.
    ASSERT_TRUE(log.Delete(a, &msg));
    ASSERT_EQ(WorkoutTemplates().size(), 1u);
    EXPECT_EQ(log.Tab(0).StoredPos, 0);
    log.Finish();
    FreeWorkoutTemplates();
    // A fresh load after Finish still holds only B2.
    LoadWorkoutTemplates();
    ASSERT_EQ(WorkoutTemplates().size(), 1u);
    EXPECT_EQ(WorkoutTemplates()[0]->Name, QStringLiteral("B2"));
    FreeWorkoutTemplates();
}

TEST_F(TrainingLogTest, TheEstimationIsReplayedOnceForDaysInItsSpan) {
    TTrainingLog future(kToday + 5);
    saveNew(future, kToday + 5, QStringLiteral("Later"));
    // A workout after kToday needs no replay; one on kToday needs it until Finish has run.
    EXPECT_FALSE(future.NeedsEstimationUpdate());
    TTrainingLog log(kToday);
    saveNew(log, kToday, QStringLiteral("Now"));
    EXPECT_TRUE(log.NeedsEstimationUpdate());
    log.Finish();
    EXPECT_FALSE(log.NeedsEstimationUpdate());
}

TEST_F(TrainingLogTest, FifteenTabsAtMost) {
    TTrainingLog log(kDayA);
    // kMaxTrainTabs workouts fill the screen; further tabs, workout or template, are refused with
    // -1 until one is closed.
    for (int i = 0; i < kMaxTrainTabs; ++i)
        EXPECT_GE(log.NewWorkout(kDayA), 0);
    EXPECT_FALSE(log.CanAddTab());
    EXPECT_EQ(log.NewTemplate(), -1);
    log.CloseTab(3);
    EXPECT_TRUE(log.CanAddTab());
}

TEST_F(TrainingLogTest, ThePrintedPageEscapesEveryText) {
    // Dictionary texts are changed in memory to carry markup, quotes and ampersands that the
    // report must escape.
    TDrill* bench = FindExercise(kBench);
    bench->Name = QStringLiteral("Bench <b>");
    bench->Muscles = QStringLiteral("Chest & <i>");
    bench->URLImage = QStringLiteral("x\" onerror=\"y.png");
    TWorkout w;
    w.Name = QStringLiteral("<script>alert(1)</script>");
    w.Notes = QStringLiteral("a < b & c");
    TWSection* sec = w.AddSection();
    sec->Name = QStringLiteral("Sec");
    w.AddSet()->WDrillID = kBench;
    w.AddSet();
    w.AddSet();
    TColMap cols;
    // Two columns: the exercise column and a user-defined column whose header is itself markup.
    cols.ColCnt = 2;
    cols.Cols[0].ColID = col_section_drill;
    cols.Cols[1].ColID = col_user_def;
    cols.Cols[1].UDCName = QStringLiteral("<RPE>");
    TWorkoutPanel totals;
    totals.Volume = QStringLiteral("10 kg");
    // Cell callback: user columns return raw markup, section rows their name, and set rows the
    // exercise name, or nothing for a set without one.
    const auto cell = [](const TWorkout& wk, int row, const TColRec& c) {
        if (c.ColID == col_user_def)
            return QStringLiteral("<u>");
        if (const TWSection* s = wk.SectionAt(row))
            return s->Name;
        const TDrillSet* s = wk.SetAt(row);
        return s && s->WDrillID != -1 ? FindExercise(s->WDrillID)->Name : QString();
    };
    const QString html = WorkoutReport(w, cols, totals, true, false, cell).Html();
    EXPECT_EQ(w.RowCount(), 2); // trailing empty sets are left out
    // No raw markup may survive. Each text must appear escaped, with a <br> after the notes, and
    // the exercise information block must be present.
    for (const char* raw : {"<script>", "<b>", "<i>", "<u>", "<RPE>", "a < b", "\" onerror"})
        EXPECT_FALSE(html.contains(QString::fromLatin1(raw))) << raw;
    for (const char* escaped :
         {"&lt;script&gt;", "Bench &lt;b&gt;", "Chest &amp; &lt;i&gt;", "&lt;RPE&gt;",
          "a &lt; b &amp; c<br>", "x&quot; onerror=&quot;y.png", "<tr class=\"table_subheader\">",
          "Exercise Information"})
        EXPECT_TRUE(html.contains(QString::fromLatin1(escaped))) << escaped;
}

} // namespace
