/*
 * Tests the body logs kept in the account's stored collections: measurements, training phases and
 * recovery, both as standalone XML forms and through their log classes. The BodyLogForms tests
 * need no account. They check that each stat writes its chosen attributes in a fixed order and
 * reads damaged values back as -1, meaning not set or unknown. The BodyLogsTest fixture logs a
 * test account in with metric units and takes today as 15 June 2025. Its tests drive a log through
 * Open, edits, CheckAndStore and Save, then load the stored collection records back. breakRecord
 * scrambles one stored record on disk to show that unreadable records are reported, kept as stored
 * and can be replaced.
 */
#include "TestAccount.h"
#include "base/Configurator.h"
#include "base/Formatting.h"
#include "energy/DayDashboard.h"
#include "energy/MeasurementsLog.h"
#include "energy/PhasesLog.h"
#include "energy/RecoveryLog.h"
#include "storage/DateTime.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
std::unique_ptr<XMLNode> parse(const char* text) {
    return XMLNode::CreateFromBytes(QByteArray(text));
}

// Turns a calendar date into the whole-day number used by the logs' date fields.
double day(int y, int m, int d) {
    return DateToDays(QDate(y, m, d));
}

// Lists attribute keys in stored order, so a test checks both which attributes are written and in
// what order.
QString attrKeys(const XMLNode& x) {
    QStringList keys;
    for (const auto& a : x.Attrs)
        keys << a.Key;
    return keys.join(',');
}

class BodyLogsTest : public LoggedInTest {
protected:
    const double today = day(2025, 6, 15);

    void SetUp() override {
        LoggedInTest::SetUp();
        Configurator().SetMetricSystem(msMetric);
    }

    // Gives the data file for day d: "PS", the per-date suffix from TDBFManager and ".dat", inside
    // the user's directory. Days far apart can sit in different files.
    QString filePath(double d) const {
        return user->FilePath(QStringLiteral("PS") + TDBFManager::GetSuffix(d) +
                              QStringLiteral(".dat"));
    }

    // Scrambles a stored record's bytes on disk and reopens the account's files.
    void breakRecord(qint32 id, double d) const {
        // Pending writes are committed first so that the handle's position and size match what is
        // on disk.
        UserDBFManager().CommitAll();
        TDBC* r = FindCollectionRecord(id, d);
        ASSERT_NE(r, nullptr);
        // The record's database index and XML handle give its byte range within the file.
        XMLDB& db = *UserDBFManager().DBFList.at(r->DBIndex);
        const XMLHandle& h = db.Handle(db.FindXMLHandle(id, d));
        const qint64 pos = h.hFilePosition, size = h.hXMLSize;
        // Collections are closed before the file is rewritten and reopened afterwards, so the
        // account reads the altered bytes.
        CloseUserCollections();
        QByteArray bytes = ReadFileBytes(filePath(d));
        // Every byte of the record after its first 8 is XORed with a fixed mask; the first 8 are
        // left untouched.
        for (qint64 i = pos + 8; i < pos + size; ++i)
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        WriteFileBytes(filePath(d), bytes);
        OpenUserCollections(user->UDir);
    }
};
} // namespace

TEST(BodyLogForms, MeasurementsWriteOnlyMeasuredValuesAndReadBadOnesAsNotSet) {
    TMeasureStat m;
    EXPECT_TRUE(m.Empty());
    m.Neck = 38.5;
    m.LForeArm = 30;
    m.RCalf = 40.25;
    // Only Neck, LForeArm and RCalf were given values, so exactly three attributes are written, in
    // the stat's own order.
    auto x = m.CopyToXML();
    EXPECT_EQ(x->Name, QStringLiteral("SMeasurements"));
    EXPECT_EQ(attrKeys(*x), QStringLiteral("Neck,LForearm,RCalf"));
    TMeasureStat back;
    back.CopyFromXML(*XMLNode::CreateFromBytes(x->SaveToText()));
    EXPECT_EQ(back.ValuesCopy(), m.ValuesCopy());
    EXPECT_FALSE(back.Empty());

    // NaN, negative, zero, infinite, overflowing and empty values each read back as -1, the
    // not-set value; only Hips keeps its 90.5.
    back.CopyFromXML(
        *parse("<SMeasurements Neck=\"nan\" Shoulders=\"-3\" Chest=\"0\" "
               "LBiceps=\"inf\" RBiceps=\"1e999\" Waist=\"\" Hips=\"90.5\"></SMeasurements>"));
    EXPECT_EQ(back.Neck, -1);
    EXPECT_EQ(back.Shoulders, -1);
    EXPECT_EQ(back.Chest, -1);
    EXPECT_EQ(back.LBiceps, -1);
    EXPECT_EQ(back.RBiceps, -1);
    EXPECT_EQ(back.Waist, -1);
    EXPECT_EQ(back.Hips, 90.5);
}

TEST(BodyLogForms, PhaseRoundTripAndDamagedValues) {
    TPhaseStat p;
    p.EndDate = day(2025, 3, 1);
    p.PhaseColor = 0x0080FF;
    // The name holds XML-special characters and the notes a newline, so the text round trip must
    // escape and restore them.
    p.PhaseName = QStringLiteral("Cutting <Phase> & \"more\"");
    p.PhaseNotes = QStringLiteral("line 1\nline 2");
    auto x = p.CopyToXML();
    EXPECT_EQ(x->Name, QStringLiteral("SPhase"));
    EXPECT_EQ(attrKeys(*x), QStringLiteral("PColor,PEndDate,PName,PNotes"));
    TPhaseStat back;
    back.CopyFromXML(*XMLNode::CreateFromBytes(x->SaveToText()));
    EXPECT_TRUE(back == p);
    // The stored colour's low byte comes first in its name: 0x0080FF becomes "#ff8000".
    EXPECT_EQ(PhaseColorName(0x0080FF), QStringLiteral("#ff8000"));

    // An out-of-range or negative colour and a non-finite or huge end date are dropped, while
    // other attributes such as PName still load.
    back.CopyFromXML(*parse("<SPhase PColor=\"536870911\" PEndDate=\"nan\"></SPhase>"));
    EXPECT_FALSE(back.HasColor());
    EXPECT_EQ(back.EndDate, -1);
    back.CopyFromXML(*parse("<SPhase PColor=\"-5\" PEndDate=\"1e300\" PName=\"x\"></SPhase>"));
    EXPECT_FALSE(back.HasColor());
    EXPECT_EQ(back.EndDate, -1);
    EXPECT_EQ(back.PhaseName, QStringLiteral("x"));
}

TEST(BodyLogForms, RecoveryWritesEverythingAndReadsBadValuesAsUnknown) {
    TRecoveryStat s;
    EXPECT_TRUE(s.Empty());
    s.HoursSlept = 7.5;
    s.RColds = 2;
    s.SetAnswers({1, 2, 0, 3, 4, 1});
    s.RWakeUpTime = 0.3125; // 7:30
    // All nine attributes appear, with the six answers between RColds and RWakeUpTime.
    auto x = s.CopyToXML();
    EXPECT_EQ(x->Name, QStringLiteral("SRecovery"));
    EXPECT_EQ(attrKeys(*x),
              QStringLiteral("HSlept,RColds,RSleep,RApetite,RPulse,REnergy,RPerformance,RDesire,"
                             "RWakeUpTime"));
    TRecoveryStat back;
    back.CopyFromXML(*XMLNode::CreateFromBytes(x->SaveToText()));
    EXPECT_TRUE(back.SameValues(s));

    // Missing wake-up: 6:30; hours beyond 48, answers beyond 0-4 and a NaN wake-up: unknown.
    back.CopyFromXML(*parse("<SRecovery HSlept=\"50\" RColds=\"1\" RSleep=\"5\" RApetite=\"-2\" "
                            "RPulse=\"4\"></SRecovery>"));
    EXPECT_NEAR(back.RWakeUpTime, 6.5 / 24, 1e-9);
    EXPECT_EQ(back.HoursSlept, -1);
    EXPECT_EQ(back.RColds, -1);
    EXPECT_EQ(back.RSleep, -1);
    EXPECT_EQ(back.RApetite, -1);
    // RPulse keeps 4, while RSleep 5 and RApetite -2 read as -1; RColds "1" also reads as -1.
    EXPECT_EQ(back.RPulse, 4);
    // A wake-up that is present but NaN reads as -1, not as the 6:30 default used when the
    // attribute is missing.
    back.CopyFromXML(*parse("<SRecovery HSlept=\"inf\" RWakeUpTime=\"nan\"></SRecovery>"));
    EXPECT_EQ(back.HoursSlept, -1);
    EXPECT_EQ(back.RWakeUpTime, -1);
}

TEST(BodyLogForms, RecoveryScore) {
    const struct {
        double hours;
        bool colds;
        std::array<int, 6> answers;
        double score;
    } cases[] = {
        // Components 1, 0, 1, 1, 0, 1, 1, 1: 5 - sqrt(6 / 8).
        {8, false, {1, 1, 1, 1, 1, 1}, 5 - std::sqrt(0.75)},
        // "don't know" leaves the pulse out: 6 / 7.
        {8, false, {1, 1, 0, 1, 1, 1}, 5 - std::sqrt(6.0 / 7)},
        // 11 hours count as 9.5: components 0, 2, 0, 0, 2 (pulse 3 - 1), 0, 0, 0.
        {11, true, {0, 0, 3, 0, 0, 0}, 5 - std::sqrt(8.0 / 8)},
        {0, false, {4, 4, 4, 4, 4, 4}, 5 - std::sqrt((std::pow(9.5 / 1.5, 2) + 5 * 16 + 9) / 8)},
        {-1, false, {1, 1, 1, 1, 1, 1}, -1},
        {8, false, {1, 1, 1, -1, 1, 1}, -1},
    };
    // Each score is 5 minus the root mean square of the components, and the hours component is
    // (9.5 − hours) / 1.5 (8 hours gives 1). Negative hours or a negative answer make the whole
    // score -1.
    for (const auto& c : cases)
        EXPECT_NEAR(RecoveryScore(c.hours, c.colds, c.answers), c.score, 1e-12) << c.hours;
    // This test has no fixture, so it starts and stops the configurator itself around the
    // ScoreText checks.
    StartConfigurator();
    TRecoveryFields f;
    f.HoursText = QStringLiteral("8");
    f.Answers = {1, 1, 1, 1, 1, 1};
    // Hours 8 with all answers 1 is the first case above: 5 − √0.75 ≈ 4.134, shown with two
    // decimals.
    EXPECT_EQ(TRecoveryLog::ScoreText(f), QStringLiteral("4.13"));
    // Unreadable, non-finite, overflowing, negative or above-48 hours give an empty text instead
    // of a score.
    for (const char* bad : {"", "x", "nan", "inf", "1e308", "-1", "48.1"}) {
        f.HoursText = QLatin1String(bad);
        EXPECT_EQ(TRecoveryLog::ScoreText(f), QString()) << bad;
    }
    StopConfigurator();
}

TEST_F(BodyLogsTest, MeasurementLimitsAndMessages) {
    TMeasurementsLog log;
    // Opening on a day with no stored entry still yields one working entry for that day.
    log.Open(today);
    ASSERT_EQ(log.List().size(), 1u);
    // Empty text is valid and means not set (-1). Values must be above 0 and below 300 cm;
    // non-numeric, non-finite and overflowing texts are refused.
    const struct {
        const char* text;
        bool valid;
        double cm;
    } cases[] = {
        {"", true, -1},
        {"299.9", true, 299.9},
        {"0.1", true, 0.1},
        {"0", false, 0},
        {"300", false, 0},
        {"-5", false, 0},
        {"abc", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"1e308", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        double cm = 0;
        EXPECT_EQ(ReadMeasurement(QLatin1String(c.text), cm), c.valid) << c.text;
        if (c.valid) {
            EXPECT_DOUBLE_EQ(cm, c.cm) << c.text;
        }
    }
    // Imperial: inches x 2.54; 118.1 in is 299.97 cm, 118.2 in is beyond 300 cm.
    Configurator().SetMetricSystem(msUS_Imperial);
    double cm = 0;
    EXPECT_TRUE(ReadMeasurement(QStringLiteral("118.1"), cm));
    EXPECT_FALSE(ReadMeasurement(QStringLiteral("118.2"), cm));
    Configurator().SetMetricSystem(msMetric);

    // The cells are checked in the screen's order: Chest before Shoulders, Right Calf last.
    TMeasurementsLog::TTexts texts;
    texts[1] = QStringLiteral("0");  // Shoulders
    texts[2] = QStringLiteral("x");  // Chest
    texts[12] = QStringLiteral("0"); // RCalf
    // All three cells are bad, but only the first in screen order is reported, and Field holds its
    // index 2.
    TMeasureCheck check = log.CheckAndStore(texts);
    EXPECT_FALSE(check.Valid);
    EXPECT_EQ(check.Message, QStringLiteral("Please, enter a valid Chest measurement!"));
    EXPECT_EQ(check.Field, 2);
    texts[2] = QStringLiteral("100");
    EXPECT_EQ(log.CheckAndStore(texts).Message,
              QStringLiteral("Please, enter a valid Shoulders measurement!"));
    texts[1] = QString();
    EXPECT_EQ(log.CheckAndStore(texts).Message,
              QStringLiteral("Please, enter a valid Right Calf measurement!"));
    EXPECT_EQ(log.CurrentEntry()->Chest, -1); // nothing stored on a refusal
    texts[12] = QStringLiteral("38");
    EXPECT_TRUE(log.CheckAndStore(texts).Valid);
    EXPECT_EQ(log.CurrentEntry()->Chest, 100);
    EXPECT_EQ(log.CurrentEntry()->RCalf, 38);
}

TEST_F(BodyLogsTest, MeasurementsDifferencesNewDateAndStorage) {
    TMeasurementsLog seed;
    // A seed entry ten days back (5 June) gives the later log a previous value to compare against.
    seed.Open(today - 10);
    TMeasurementsLog::TTexts texts;
    texts[0] = QStringLiteral("40");
    texts[7] = QStringLiteral("80.5");
    ASSERT_TRUE(seed.CheckAndStore(texts).Valid);
    seed.Save();

    TMeasurementsLog log;
    log.Open(today);
    // The log lists the saved day plus today's new entry, in date order, and starts on today.
    ASSERT_EQ(log.List().size(), 2u);
    EXPECT_EQ(log.Current(), 1);
    EXPECT_EQ(log.DateTexts(),
              QStringList({QStringLiteral("5 Jun 2025"), QStringLiteral("15 Jun 2025")}));
    texts[0] = QStringLiteral("41.25");
    texts[7] = QStringLiteral("79");
    ASSERT_TRUE(log.CheckAndStore(texts).Valid);
    // Differences are taken against the previous entry: 41.25 − 40 and 79 − 80.5. Index 8 has no
    // value on either day, so nothing is shown.
    EXPECT_EQ(log.Difference(0), QStringLiteral("+1.25"));
    EXPECT_EQ(log.Difference(7), QStringLiteral("-1.5"));
    EXPECT_EQ(log.Difference(8), QString());
    // The live difference follows values above 0 and below 300 cm only.
    EXPECT_EQ(log.LiveDifference(0, QStringLiteral("280")), QStringLiteral("+240"));
    EXPECT_EQ(log.LiveDifference(0, QStringLiteral("300")), QString());
    EXPECT_EQ(log.LiveDifference(0, QStringLiteral("0")), QString());
    EXPECT_EQ(log.LiveDifference(8, QStringLiteral("90")), QString());
    Configurator().SetMetricSystem(msUS_Imperial);
    // Imperial shows inches: 41.25 / 2.54 ≈ 16.24, and the 1.25 cm difference becomes +0.49.
    EXPECT_EQ(log.CurrentTexts()[0], QStringLiteral("16.24"));
    EXPECT_EQ(log.Difference(0), QStringLiteral("+0.49"));
    Configurator().SetMetricSystem(msMetric);

    // Moving onto a taken day is refused; another day re-sorts.
    EXPECT_EQ(log.ChangeDate(today - 10),
              QStringLiteral("You have already taken measurements on 5 June 2025!\r\n"
                             "Please select another date!"));
    // Moving today's entry to 26 May puts it before 5 June, so its index becomes 0.
    EXPECT_EQ(log.ChangeDate(today - 20), QString());
    EXPECT_EQ(log.Current(), 0);
    // "New Measurements": today when free, else the latest earlier free day.
    log.New();
    EXPECT_EQ(WholeDay(log.CurrentEntry()->MDate), WholeDay(today));
    // Today is now taken by the first new entry, so the second goes to the day before, and the
    // list holds four entries.
    log.New();
    EXPECT_EQ(WholeDay(log.CurrentEntry()->MDate), WholeDay(today - 1));
    EXPECT_EQ(log.List().size(), 4u);

    // Saving skips empty entries.
    log.Save();
    // Of the four entries, only 26 May and 5 June have values, and the collection keeps them in
    // date order.
    ASSERT_EQ(Collection(115).size(), 2u);
    EXPECT_EQ(WholeDay(Collection(115)[0]->IDDate), WholeDay(today - 20));
    EXPECT_EQ(TMeasurementsLog::DeleteQuestion(today),
              QStringLiteral("Do you really want to delete the measurements of 15 June 2025?"));
    // Each Delete removes the current entry and moves to a remaining one. Once none is left,
    // Current is -1 and the stored collection is emptied by the next Save.
    log.Open(today - 20);
    log.Delete();
    EXPECT_EQ(log.Current(), 0);
    log.Delete();
    EXPECT_EQ(log.Current(), -1);
    EXPECT_EQ(log.CurrentEntry(), nullptr);
    log.Save();
    EXPECT_TRUE(Collection(115).empty());
}

TEST_F(BodyLogsTest, UnreadableRecordsAreSkippedReportedAndKept) {
    TMeasureList m(2);
    m[0].MDate = today - 2;
    m[0].Neck = 40;
    m[1].MDate = today - 1;
    m[1].Neck = 41;
    // Stores two measurements directly, then damages the 13 June one on disk.
    ReplaceMeasurements(m);
    breakRecord(115, today - 2);

    TMeasurementsLog log;
    log.Open(today - 1);
    // The damaged record is named by its date in Unreadable and left out of the working list.
    ASSERT_EQ(log.Unreadable().size(), 1);
    EXPECT_TRUE(log.Unreadable()[0].contains(QStringLiteral("13 June 2025")));
    ASSERT_EQ(log.List().size(), 1u);
    log.Save();
    // The damaged record stays as stored; the readable one is still there.
    ASSERT_EQ(Collection(115).size(), 2u);
    CloseUserCollections();
    OpenUserCollections(user->UDir);
    ASSERT_EQ(Collection(115).size(), 2u);
    // Loading the damaged record still fails after reopening, so Save did not rewrite it.
    EXPECT_ANY_THROW(Collection(115)[0]->Load());

    // An entry of the damaged record's day replaces it.
    log.Open(today - 2);
    TMeasurementsLog::TTexts texts;
    texts[0] = QStringLiteral("39");
    ASSERT_TRUE(log.CheckAndStore(texts).Valid);
    log.Save();
    CloseUserCollections();
    OpenUserCollections(user->UDir);
    ASSERT_EQ(Collection(115).size(), 2u);
    // The new entry's record takes the damaged one's place, so the count stays 2 and the record
    // now loads Neck 39.
    Collection(115)[0]->Load();
    EXPECT_EQ(Collection(115)[0]->Data<TMeasureStat>()->Neck, 39);
}

TEST_F(BodyLogsTest, UnchangedRecordsAreNotRewritten) {
    TRecoveryList list(2);
    list[0].RDate = today - 60; // another four-month file
    list[0].HoursSlept = 7;
    list[1].RDate = today;
    list[1].HoursSlept = 8;
    ReplaceRecoveries(list);
    // The older file's bytes are captured before the log is opened and saved.
    const QByteArray before = ReadFileBytes(filePath(today - 60));
    TRecoveryLog log;
    log.Open(today);
    TRecoveryFields f = log.Shown();
    f.HoursText = QStringLiteral("6");
    log.Save(f);
    // Only today's record changed, so the other file's bytes are identical after Save while
    // today's record holds 6 hours.
    EXPECT_EQ(ReadFileBytes(filePath(today - 60)), before);
    TDBC* r = FindCollectionRecord(117, today);
    ASSERT_NE(r, nullptr);
    r->Load();
    EXPECT_EQ(r->Data<TRecoveryStat>()->HoursSlept, 6);
}

TEST_F(BodyLogsTest, PhasesSortsNewDatesAndDelete) {
    TPhasesLog log;
    log.Open();
    EXPECT_TRUE(log.List().empty());
    // New returns the index of the added phase, named "A New Phase", starting and ending today and
    // without a colour.
    int a = log.New();
    const TPhaseStat& first = log.List()[a];
    EXPECT_EQ(first.PhaseName, QStringLiteral("A New Phase"));
    EXPECT_EQ(WholeDay(first.StartDate), WholeDay(today));
    EXPECT_EQ(WholeDay(first.EndDate), WholeDay(today));
    EXPECT_FALSE(first.HasColor());
    // A second new phase takes the latest free day up to today.
    int b = log.New();
    EXPECT_EQ(WholeDay(log.List()[b].StartDate), WholeDay(today - 1));

    // b runs from 14 June to 14 June: an end on 13 June would precede its start, and a start on 16
    // June would follow its end.
    EXPECT_EQ(log.SetEnd(b, today - 2),
              QStringLiteral("Please, select an ending date that is after the starting date"));
    EXPECT_EQ(log.SetStart(b, today + 1),
              QStringLiteral("Please, select a starting date that is before the ending date"));
    // With b's end moved to 20 June, a start of today clashes with a's start, while 16 May is
    // free.
    EXPECT_EQ(log.SetEnd(b, today + 5), QString());
    EXPECT_EQ(log.SetStart(b, today),
              QStringLiteral("You have already defined a phase starting on 15 June 2025!\r\n"
                             "Please select another date!"));
    EXPECT_EQ(log.SetStart(b, today - 30), QString());
    EXPECT_EQ(log.SetStart(a, today), QString()); // equal dates are accepted
    log.SetName(b, QStringLiteral("Cutting Phase"));
    log.SetColor(b, 0x0000FF);
    log.SetNotes(b, QStringLiteral("notes"));

    // "Sort up": latest start first; the followed phase moves along.
    EXPECT_EQ(log.SortDown(a), 1);
    EXPECT_EQ(log.List()[0].PhaseName, QStringLiteral("Cutting Phase"));
    // SortUp reverses the order, and the phase at index 0 (b) follows to index 1.
    EXPECT_EQ(log.SortUp(0), 1);
    EXPECT_EQ(log.List()[0].PhaseName, QStringLiteral("A New Phase"));
    const std::vector<TPhaseRow> rows = log.Rows();
    // Rows format b's dates and its 0x0000FF colour as "#ff0000"; a has no colour, so it shows an
    // empty colour text.
    EXPECT_EQ(rows[1].Start, QStringLiteral("16 May 2025"));
    EXPECT_EQ(rows[1].End, QStringLiteral("20 Jun 2025"));
    EXPECT_EQ(rows[1].Colour, QStringLiteral("#ff0000"));
    EXPECT_EQ(rows[0].Colour, QString());
    log.Save();
    ASSERT_EQ(Collection(116).size(), 2u);

    // The calendar flags coloured phases on whole days, in collection order.
    TPhasesLog more;
    more.Open();
    EXPECT_EQ(more.List()[0].PhaseName, QStringLiteral("A New Phase"));
    // 14 June is free again because b now starts on 16 May.
    int c = more.New();
    EXPECT_EQ(WholeDay(more.List()[c].StartDate), WholeDay(today - 1));
    more.SetColor(c, 0x00FF00);
    more.SetColor(0, 0x123456);
    // The end is moved to 16 June before the start, so the start never lies after the end between
    // the two calls.
    EXPECT_EQ(more.SetEnd(0, today + 1), QString());
    EXPECT_EQ(more.SetStart(0, today + 1), QString());
    more.Save();
    // Flags are built from the saved phases. Each probe below adds 0.75 of a day, and only the
    // date decides which phases cover it.
    InstallPhaseFlags();
    const struct {
        double d;
        std::vector<quint32> colours;
    } flags[] = {
        {today - 31, {}},    {today - 30, {0x0000FF}},          {today - 1, {0x0000FF, 0x00FF00}},
        {today, {0x0000FF}}, {today + 1, {0x0000FF, 0x123456}}, {today + 5, {0x0000FF}},
        {today + 6, {}},
    };
    for (const auto& f : flags)
        EXPECT_EQ(CalendarDrawFlags(f.d + 0.75).PhaseColours, f.colours)
            << DateToLongText(f.d).toStdString();

    EXPECT_EQ(TPhasesLog::DeleteQuestion(QStringLiteral("Cutting Phase")),
              QStringLiteral("Do you really want to delete phase: Cutting Phase ?"));
    more.Open();
    // Deleting one of the three saved phases leaves two stored records.
    more.Delete(0);
    more.Save();
    EXPECT_EQ(Collection(116).size(), 2u);
}

TEST_F(BodyLogsTest, RecoveryShowStoreAndWakeUp) {
    TRecoveryList list(2);
    list[0].RDate = today - 3;
    list[0].HoursSlept = 7;
    list[0].RWakeUpTime = 5.0 / 24;
    list[1].RDate = today - 1; // holds only a wake-up time, as the fluctuations graph saves it
    list[1].RWakeUpTime = 8.0 / 24;
    ReplaceRecoveries(list);

    TRecoveryLog log;
    log.Open(today);
    // Opening today adds an empty entry to the two stored days.
    ASSERT_EQ(log.List().size(), 3u);
    TRecoveryFields f = log.Shown();
    EXPECT_EQ(f.HoursText, QString());
    // -1 marks an unanswered question.
    EXPECT_EQ(f.Answers[0], -1);
    // The latest earlier filled-in day gives the wake-up time.
    EXPECT_NEAR(f.WakeUp, 8.0 / 24, 1e-9);
    // Nothing answered and the wake-up untouched: the day stays empty and is not stored.
    log.ChangeDate(f, today - 1);
    // Moving away from the untouched today entry leaves it unstored, as the record lookup further
    // down confirms.
    f = log.Shown();
    EXPECT_NEAR(f.WakeUp, 8.0 / 24, 1e-9);
    // OK on the wake-up-only day keeps its wake-up time.
    log.ChangeDate(f, today - 3);
    f = log.Shown();
    EXPECT_EQ(f.HoursText, QStringLiteral("7"));
    EXPECT_NEAR(f.WakeUp, 5.0 / 24, 1e-9);
    f.HoursText = QStringLiteral("50"); // beyond 48: unknown
    f.Colds = true;
    f.Answers = {1, 1, 1, 1, 1, 1};
    // Save stores the shown day (12 June), while the 14 June wake-up-only record keeps its 8:00.
    log.Save(f);
    ASSERT_EQ(Collection(117).size(), 2u);
    TDBC* r = FindCollectionRecord(117, today - 1);
    ASSERT_NE(r, nullptr);
    r->Load();
    EXPECT_NEAR(r->Data<TRecoveryStat>()->RWakeUpTime, 8.0 / 24, 1e-9);
    r = FindCollectionRecord(117, today - 3);
    r->Load();
    // Hours of 50 are stored as unknown (-1), and the ticked colds box is stored as 2.
    EXPECT_EQ(r->Data<TRecoveryStat>()->HoursSlept, -1);
    EXPECT_EQ(r->Data<TRecoveryStat>()->RColds, 2);
    // Today was never filled in, so it has no record.
    EXPECT_EQ(FindCollectionRecord(117, today), nullptr);

    // A changed wake-up time on an otherwise empty day is kept.
    log.Open(today);
    f = log.Shown();
    f.WakeUp = 9.0 / 24;
    // WakeUpChanged marks the wake-up as edited, and that alone makes the otherwise empty day
    // worth storing.
    f.WakeUpChanged = true;
    log.Save(f);
    r = FindCollectionRecord(117, today);
    ASSERT_NE(r, nullptr);
    r->Load();
    EXPECT_NEAR(r->Data<TRecoveryStat>()->RWakeUpTime, 9.0 / 24, 1e-9);
}
