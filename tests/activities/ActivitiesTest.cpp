/*
 * Tests the activity dictionary stored in SAA.DAT. It covers loading the shipped file; saving,
 * rewriting and deleting records; leaving unreadable records out while keeping them on disk; and
 * refusing a file of another signature. It also covers the word search and the filter built on it.
 * The fixture gives each test a temporary data folder, then frees the loaded list and closes the
 * file. Saving and deleting happen between OpenActivityFile and CloseActivityFile, while
 * LoadActivities leaves the file closed.
 */
#include "activities/Activities.h"
#include "TestSupport.h"
#include "storage/Errors.h"
#include "storage/StorageWarnings.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Builds an unsaved activity from a name, a MET value and a default period in minutes.
std::unique_ptr<TSport> sport(const QString& name, double met = 5, qint32 minutes = 30) {
    auto s = std::make_unique<TSport>();
    s->Activity = name;
    s->METValue = met;
    s->DefaultPeriod = minutes;
    return s;
}

// The names of the loaded list, in its order.
QStringList names() {
    QStringList out;
    for (const auto& s : *Activities())
        out << s->Activity;
    return out;
}

class ActivitiesTest : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so the next test starts with no list and no open file.
    void TearDown() override {
        FreeActivities();
        CloseActivityFile();
    }
    // Stores the activities in a fresh SAA.DAT; returns their record numbers.
    std::vector<qint32> store(std::vector<std::unique_ptr<TSport>> sports) {
        std::vector<qint32> ids;
        OpenActivityFile();
        for (auto& s : sports) {
            // SaveActivity gives each new activity its record number in SID.
            SaveActivity(*s);
            ids.push_back(s->SID);
        }
        CloseActivityFile();
        return ids;
    }

    TempDataFolder data;
};

TEST_F(ActivitiesTest, ShippedDictionaryLoadsEveryActivitySorted) {
    ASSERT_TRUE(CopyShippedFile(QStringLiteral("SAA.DAT"), data.path()));
    LoadActivities();
    // Loading opens and closes the file by itself.
    EXPECT_FALSE(ActivityFileOpen());
    ASSERT_TRUE(Activities());
    ASSERT_EQ(Activities()->size(), 820u);
    double lowest = 100, highest = 0;
    QString previous;
    for (const auto& s : *Activities()) {
        EXPECT_GE(s->SID, 10);
        EXPECT_FALSE(s->Activity.isEmpty());
        EXPECT_GT(s->DefaultPeriod, 0) << s->Activity.toStdString();
        lowest = std::min(lowest, s->METValue);
        highest = std::max(highest, s->METValue);
        // The order is compared on upper-cased names, so "a" and "A" count as equal.
        EXPECT_LE(previous.toUpper().compare(s->Activity.toUpper()), 0)
            << previous.toStdString() << " before " << s->Activity.toStdString();
        previous = s->Activity;
    }
    EXPECT_DOUBLE_EQ(lowest, 0.95);
    EXPECT_DOUBLE_EQ(highest, 23);
}

TEST_F(ActivitiesTest, SavedActivitiesComeBackSortedAndDeletedOnesDoNot) {
    std::vector<std::unique_ptr<TSport>> sports;
    sports.push_back(sport(QStringLiteral("walking, 3 mph"), 3.5, 30));
    sports.push_back(sport(QStringLiteral("Aerobics, low impact"), 5, 45));
    sports.push_back(sport(QStringLiteral("Bowling"), 3.8, 60));
    sports.push_back(sport(QStringLiteral("[club] training"), 6, 60));
    const std::vector<qint32> ids = store(std::move(sports));
    // Each new record number is 10 or above, and no two are the same.
    for (qint32 id : ids)
        EXPECT_GE(id, 10);
    EXPECT_EQ(std::set<qint32>(ids.begin(), ids.end()).size(), ids.size());

    LoadActivities();
    // ASCII letters fold to capitals, so "[" (after "Z") sorts after every letter.
    EXPECT_EQ(names(), (QStringList{"Aerobics, low impact", "Bowling", "walking, 3 mph",
                                    "[club] training"}));
    // Bowling is second after sorting, and its record number is the third one stored, ids[2].
    TSport& bowling = *(*Activities())[1];
    EXPECT_EQ(bowling.SID, ids[2]);
    EXPECT_DOUBLE_EQ(bowling.METValue, 3.8);
    EXPECT_EQ(bowling.DefaultPeriod, 60);

    // A copy keeps the name but not the record number.
    const TSport copy(bowling);
    EXPECT_EQ(copy.SID, -1);
    EXPECT_EQ(copy.Activity, QStringLiteral("Bowling"));

    // Deleting needs the file open. It resets SID to -1, so the second call finds no record.
    OpenActivityFile();
    DeleteActivity(bowling);
    EXPECT_EQ(bowling.SID, -1);
    DeleteActivity(bowling); // no record any more: nothing happens
    auto added = sport(QStringLiteral("Archery"), 4.3, 60);
    SaveActivity(*added);
    CloseActivityFile();

    FreeActivities();
    // Reloading from disk shows Archery where Bowling was.
    LoadActivities();
    EXPECT_EQ(names(), (QStringList{"Aerobics, low impact", "Archery", "walking, 3 mph",
                                    "[club] training"}));
}

// Saving an activity that already has a record number rewrites that record instead of adding one.
// So one activity loads, with the same SID and the new MET value.
TEST_F(ActivitiesTest, ChangedActivityIsRewrittenUnderItsNumber) {
    OpenActivityFile();
    auto s = sport(QStringLiteral("Rowing"), 7, 30);
    SaveActivity(*s);
    const qint32 id = s->SID;
    s->METValue = 8.5;
    SaveActivity(*s);
    EXPECT_EQ(s->SID, id);
    CloseActivityFile();
    LoadActivities();
    ASSERT_EQ(Activities()->size(), 1u);
    EXPECT_EQ(Activities()->front()->SID, id);
    EXPECT_DOUBLE_EQ(Activities()->front()->METValue, 8.5);
}

TEST_F(ActivitiesTest, UnreadableRecordsAreLeftOutKeptAndReportedOnce) {
    const QString path = data.file(QStringLiteral("SAA.DAT"));
    {
        XMLDB db(path, kActivitiesSignature);
        // Records are written straight to the database so that the load meets ones it must leave
        // out: number 5, number 11 without a MET value, and number 12 of element type Food.
        db.Save(sport(QStringLiteral("Swimming"))->CopyToXML(), 10, 0, GetDataPassword());
        // Records below 10 are not activities.
        db.Save(sport(QStringLiteral("Reserved"))->CopyToXML(), 5, 0, GetDataPassword());
        auto noMET = std::make_unique<XMLNode>(QStringLiteral("Sport"));
        noMET->AddAttr(QStringLiteral("Activity"), QStringLiteral("Broken"));
        noMET->AddAttrI(QStringLiteral("Per"), 30);
        db.Save(std::move(noMET), 11, 0, GetDataPassword());
        auto other = std::make_unique<XMLNode>(QStringLiteral("Food"));
        db.Save(std::move(other), 12, 0, GetDataPassword());
        db.Close();
    }
    const QByteArray before = ReadFileBytes(path);

    QStringList warnings;
    {
        // The scope collects storage warnings while it lives. The closing brace ends it before the
        // checks.
        const StorageWarningScope scope([&warnings](const QString& t) { warnings << t; });
        LoadActivities();
    }
    EXPECT_EQ(names(), QStringList{"Swimming"});
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("SAA.DAT"))) << warnings[0].toStdString();
    // Three records are left out, yet a single warning counts "2 activities". Loading must not
    // change a byte of the file.
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("2 activities"))) << warnings[0].toStdString();
    EXPECT_EQ(ReadFileBytes(path), before);

    // A new activity takes a number of its own: the damaged records stay as they are.
    OpenActivityFile();
    auto added = sport(QStringLiteral("Diving"));
    SaveActivity(*added);
    // The new record avoids 11 and 12, and both damaged records can still be found afterwards.
    EXPECT_TRUE(added->SID != 11 && added->SID != 12);
    CloseActivityFile();
    XMLDB db(path, kActivitiesSignature);
    EXPECT_GE(db.FindXMLHandle(11, 0), 0);
    EXPECT_GE(db.FindXMLHandle(12, 0), 0);
    db.Discard();
}

TEST_F(ActivitiesTest, FileOfAnotherKindIsRefused) {
    {
        // Signature 1234 differs from kActivitiesSignature. Loading throws, closes the file and
        // leaves no list behind.
        XMLDB db(data.file(QStringLiteral("SAA.DAT")), 1234);
        db.Close();
    }
    EXPECT_THROW(LoadActivities(), EXMLIOError);
    EXPECT_FALSE(ActivityFileOpen());
    EXPECT_EQ(Activities(), nullptr);
}

// Every search word must match the start of a word in the name, in any order. position is the
// 1-based index of the earliest matched word start. For example, "min/mile 10" gives 17, where
// "10" begins. Position is 0 for an empty search. The apostrophe in "d'été" ends a word, so "été"
// starts at 13.
TEST(ActivityWords, MatchAtWordStartsOnly) {
    const struct {
        const char* text;
        const char* name;
        bool matches;
        int position;
    } cases[] = {
        {"run 6", "Running, 6 mph (10 min/mile)", true, 1},
        {"6 RUN", "Running, 6 mph (10 min/mile)", true, 1},
        {"mph", "Running, 6 mph (10 min/mile)", true, 12},
        {"min/mile 10", "Running, 6 mph (10 min/mile)", true, 17},
        {"run", "Overrun drills", false, 0},
        {"run walk", "Running", false, 0},
        {"run", "cross-country running", true, 15},
        {"  run   ", "Running", true, 1},
        // Whole words are upper-cased on both sides, so "ß" and "SS" compare alike.
        {"straße", "STRASSE walking", true, 1},
        {"strasse", "Straßenlauf", true, 1},
        {"lauf", "Straßenlauf", false, 0},
        {"ÉTÉ", "Randonnée d'été", true, 13},
        // A letter outside ASCII before the word is still a letter.
        {"run", "Ærun", false, 0},
        {"", "Anything", true, 0},
        {"   ", "Anything", true, 0},
    };
    for (const auto& c : cases) {
        // position starts at -1, so each case proves the call writes it, 0 included.
        int position = -1;
        EXPECT_EQ(
            ActivityWordsMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.name), &position),
            c.matches)
            << c.text << " in " << c.name;
        EXPECT_EQ(position, c.position) << c.text << " in " << c.name;
    }
}

TEST(ActivityWords, SearchTextHoldsAtMostFiftyWords) {
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("w%1").arg(i);
    // Only the first 50 words are kept, upper-cased, so the last one is "W49". A name made of just
    // those words matches the full 60-word text.
    const QStringList taken = ActivitySearchWords(words.join(QLatin1Char(' ')));
    ASSERT_EQ(taken.size(), 50);
    EXPECT_EQ(taken.back(), QStringLiteral("W49"));
    // The words beyond fifty do not have to match.
    QString name = taken.join(QLatin1Char(' '));
    EXPECT_TRUE(ActivityWordsMatch(words.join(QLatin1Char(' ')), name));
}

// FilterActivities keeps matches in list order. Best indexes the shown entry whose match starts
// earliest, taking the first one on a tie, and is -1 when nothing matches or the search is blank.
TEST(ActivityWords, FilterListsMatchesInOrderAndPicksTheEarliestWordStart) {
    TSportList list;
    for (const char* n : {"Bicycling, running errands", "Running, 6 mph", "Running, 8 mph",
                          "Walking", "Water running"})
        list.push_back(sport(QLatin1String(n)));

    const auto run = FilterActivities(list, QStringLiteral("run"));
    ASSERT_EQ(run.Shown.size(), 4u);
    EXPECT_EQ(run.Shown[0]->Activity, QStringLiteral("Bicycling, running errands"));
    ASSERT_EQ(run.Best, 1); // the first of the two names that start with the word
    EXPECT_EQ(run.Shown[run.Best]->Activity, QStringLiteral("Running, 6 mph"));

    const auto none = FilterActivities(list, QStringLiteral("swim"));
    EXPECT_TRUE(none.Shown.empty());
    EXPECT_EQ(none.Best, -1);

    // A changed name is searched as it is now, however it was changed.
    list[3]->Activity = QStringLiteral("Running track");
    // The first name now reads "Bicycling, cycling errands" and drops out. "Walking" became
    // "Running track" and shows third, after the two "Running, … mph" names.
    list[0]->Activity.replace(QStringLiteral("running"), QStringLiteral("cycling"));
    const auto renamed = FilterActivities(list, QStringLiteral("run"));
    ASSERT_EQ(renamed.Shown.size(), 4u);
    EXPECT_EQ(renamed.Shown[0]->Activity, QStringLiteral("Running, 6 mph"));
    EXPECT_EQ(renamed.Shown[2]->Activity, QStringLiteral("Running track"));

    // A blank search shows every entry but picks none as Best.
    const auto all = FilterActivities(list, QStringLiteral("  "));
    EXPECT_EQ(all.Shown.size(), list.size());
    EXPECT_EQ(all.Best, -1);
}

} // namespace
