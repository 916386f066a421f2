/*
 * Exercises dated record collections stored in a family of PS files, one file per four-month
 * period of a year, in a temporary folder. SetUp registers the energy collection types and opens
 * the folder. reopen closes the folder and opens it again, so a test sees only what reached disk.
 * Records are fetched or created by collection number and day, saved, committed through the user
 * file manager and read back. Opening the folder also checks each file and each record date.
 */
#include "storage/PData.h"
#include "TestSupport.h"
#include "energy/CalorieStat.h"
#include "energy/EnergyCollections.h"
#include "energy/WeightStat.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/StorageWarnings.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
// Converts a calendar date to the day number used as a record's date.
double day(int y, int m, int d) {
    return DateToDays(QDate(y, m, d));
}

class PDataTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    void SetUp() override {
        RegisterEnergyCollections();
        OpenUserCollections(dir.path());
    }
    void TearDown() override {
        CloseUserCollections();
        ClearCollectionPayloads();
    }
    void reopen() {
        CloseUserCollections();
        OpenUserCollections(dir.path());
    }
};
} // namespace

TEST_F(PDataTest, FourMonthlyFileNames) {
    const struct {
        double d;
        const char* suffix;
    } cases[] = {{day(2024, 4, 30), "12024"},
                 {day(2024, 5, 1), "22024"},
                 {day(2024, 8, 31), "22024"},
                 {day(2024, 12, 31), "32024"},
                 {day(2025, 1, 2), "12025"},
                 {20, "11900"},
                 {79, "11900"}};
    // For example, 30 April falls in the first period of 2024 (12024), 1 May to 31 August fall in
    // the second, and September to December fall in the third. The day numbers 20 and 79 fall in
    // the first period of 1900.
    for (const auto& c : cases)
        EXPECT_EQ(TDBFManager::GetSuffix(c.d), QString::fromLatin1(c.suffix)) << c.d;
    // Only the file name is matched, not the folder it sits in.
    EXPECT_TRUE(
        TDBFManager::MatchSuffix(QStringLiteral("/x/12024/PS22024.dat"), QStringLiteral("22024")));
    EXPECT_FALSE(
        TDBFManager::MatchSuffix(QStringLiteral("/x/22024/PS12024.dat"), QStringLiteral("22024")));
}

TEST_F(PDataTest, GetCreatesThePeriodFileAndFindsByDay) {
    // The quarter-day fraction is dropped, so the record's date is the whole day, and a later time
    // on the same day returns the same record.
    TDBC* r = GetCollectionRecord(112, day(2024, 6, 15) + 0.25);
    EXPECT_EQ(r->IDDate, day(2024, 6, 15));
    // Getting a record creates its period's file at once, at 8 bytes while it is empty.
    EXPECT_EQ(ReadFileBytes(dir.file(QStringLiteral("PS22024.dat"))).size(), 8);
    EXPECT_EQ(GetCollectionRecord(112, day(2024, 6, 15) + 0.9), r);
    EXPECT_EQ(FindCollectionRecord(112, day(2024, 6, 15)), r);
    EXPECT_EQ(FindCollectionRecord(112, day(2024, 6, 16)), nullptr);
    EXPECT_EQ(FindCollectionRecord(111, day(2024, 6, 15)), nullptr);
    // Not saved: nothing survives a reopening but the empty file.
    reopen();
    EXPECT_TRUE(Collection(112).empty());
}

TEST_F(PDataTest, RecordsSurviveAndStaySorted) {
    const double days[] = {day(2024, 9, 3), day(2024, 1, 5), day(2025, 2, 1), day(2024, 5, 9)};
    // The days are given out of order and fall in four different period files. Each weight depends
    // on its day, so a mixed-up record reads back wrong.
    for (double d : days) {
        TDBC* r = GetCollectionRecord(111, d);
        r->Data<TWeightStat>()->Weight = 70 + WholeDay(d) % 7;
        r->Save();
    }
    UserDBFManager().CommitAll();
    reopen();
    const auto& list = Collection(111);
    ASSERT_EQ(list.size(), 4u);
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LT(list[i - 1]->IDDate, list[i]->IDDate);
    TDBC* r = FindCollectionRecord(111, day(2025, 2, 1));
    ASSERT_NE(r, nullptr);
    // After reopening, a record's data must be loaded before it is read.
    r->Load();
    EXPECT_DOUBLE_EQ(r->Data<TWeightStat>()->Weight, 70 + WholeDay(day(2025, 2, 1)) % 7);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("PS*.dat")}).size(), 4);
}

TEST_F(PDataTest, DeleteRemovesFromListAndFile) {
    for (int d = 1; d <= 12; ++d) {
        TDBC* r = GetCollectionRecord(112, day(2024, 3, d));
        r->Save();
    }
    UserDBFManager().CommitAll();
    // The half-day fraction still picks the 7 March record, and its neighbours stay.
    DeleteCollectionRecord(112, day(2024, 3, 7) + 0.5);
    EXPECT_EQ(FindCollectionRecord(112, day(2024, 3, 7)), nullptr);
    EXPECT_NE(FindCollectionRecord(112, day(2024, 3, 8)), nullptr);
    // The deletion reaches the file only through this commit, which the reopened count of 11
    // confirms.
    UserDBFManager().CommitAll();
    reopen();
    EXPECT_EQ(Collection(112).size(), 11u);
    EXPECT_EQ(FindCollectionRecord(112, day(2024, 3, 7)), nullptr);
}

TEST_F(PDataTest, FixedDateRecordsLiveIn1900) {
    GetCollectionRecord(122, 20);
    GetCollectionRecord(119, 79);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("PS11900.dat"))));
    // Both fixed day numbers share the one 1900 file.
    EXPECT_EQ(UserDBFManager().DBFList.size(), 1u);
}

TEST_F(PDataTest, ForeignFileInTheFamilyIsRefused) {
    CloseUserCollections();
    { XMLDB other(dir.file(QStringLiteral("PS12030.dat")), 643332); }
    EXPECT_THROW(OpenUserCollections(dir.path()), EXMLIOError);
    QFile::remove(dir.file(QStringLiteral("PS12030.dat")));
    OpenUserCollections(dir.path());
}

TEST_F(PDataTest, RecordsWithImpossibleDaysAreLeftOut) {
    CloseUserCollections();
    const QString file = dir.file(QStringLiteral("PS11000.dat"));
    const struct {
        double date;
        bool kept;
    } cases[] = {
        {-1e300, false},
        {std::nan(""), false},
        {std::numeric_limits<double>::infinity(), false},
        {day(1000, 1, 1), false},
        {day(1899, 12, 31), false},
        {day(10000, 1, 1), false},
        {day(1900, 1, 1), true},
        {day(9999, 12, 31) + 0.5, true},
        {day(2025, 3, 1), true},
    };
    {
        // Nine records are written straight into one file, which skips the date checks. Six of
        // their dates lie outside 1 January 1900 to 31 December 9999 or are not numbers.
        XMLDB db(file, 666);
        for (const auto& c : cases)
            db.Save(CreateCollectionPayload(111)->CopyToXML(), 111, c.date, GetDataPassword());
    }
    const QByteArray bytes = ReadFileBytes(file);
    QStringList warnings;

    {
        // Warnings are collected only while the scope lives, and the scope covers the opening.
        StorageWarningScope scope([&warnings](const QString& w) { warnings << w; });
        OpenUserCollections(dir.path());
    }
    std::vector<double> kept;
    for (const auto& r : Collection(111))
        kept.push_back(r->IDDate);
    // The half-day fraction on the 9999 record is dropped in the kept list.
    EXPECT_EQ(kept, (std::vector<double>{day(1900, 1, 1), day(2025, 3, 1), day(9999, 12, 31)}));
    ASSERT_EQ(warnings.size(), 6);
    for (const QString& w : warnings) {
        EXPECT_TRUE(w.startsWith(QDir::toNativeSeparators(file))) << w.toStdString();
        EXPECT_TRUE(w.contains(QLatin1String("record 111 dated"))) << w.toStdString();
    }
    EXPECT_EQ(DateToDays(QDate(9999, 12, 31)), DayNumbers::kLastValidDay);
    EXPECT_EQ(DateToDays(QDate(1900, 1, 1)), DayNumbers::kFirstValidDay);
    // Left out, not removed: the file keeps them through a commit of a change beside them.
    TDBC* r = FindCollectionRecord(111, day(2025, 3, 1));
    ASSERT_NE(r, nullptr);
    r->Load();
    r->Data<TWeightStat>()->Weight = 70;
    r->Save();
    CloseUserCollections();
    // The file was rewritten, since its bytes changed.
    EXPECT_NE(ReadFileBytes(file), bytes);
    EXPECT_EQ(XMLDB(file, 666).Count(), 9);
    OpenUserCollections(dir.path());
}
