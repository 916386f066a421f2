/*
 * Tests XMLDB, one file holding many records. Each record is keyed by an integer ID and a date and
 * read with a password. Save and Delete stay pending in memory until Commit writes them; Close and
 * the destructor commit too. HoldCommits suspends writing and Discard drops whatever is pending.
 * The cases cover the header and signature check, record order after a rewrite, ID allocation and
 * raw record transfer. They also check that an unchanged database is never rewritten, that damaged
 * files are refused, and that a failed commit leaves the original file and no temporary file.
 */
#include "storage/XMLDatabase.h"
#include "TestSupport.h"
#include "storage/Errors.h"
#include "storage/XMLUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {
// Every XMLDB here is opened with this signature; opening a file with any other signature fails.
constexpr qint32 kSign = 643332;

std::unique_ptr<XMLNode> doc(const QString& text) {
    return std::make_unique<XMLNode>(QStringLiteral("R"), text);
}

QString textOf(XMLDB& db, qint32 id, double date) {
    XMLNode* n = db.Load(id, date, GetDataPassword());
    return n ? n->Value : QStringLiteral("<none>");
}

// Each test gets a fresh temporary folder, with path naming a file inside it.
class XMLDatabaseTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    QString path = dir.file(QStringLiteral("FF.DAT"));
};
} // namespace

// A new database writes only its 8-byte header, which includes the signature. Opening it with
// another signature, or after its first byte is changed, raises EXMLIOError.
TEST_F(XMLDatabaseTest, NewFileIsJustTheHeader) {
    { XMLDB db(path, 10293948); }
    EXPECT_EQ(ReadFileBytes(path), QByteArray("\x4F\x61\xBC\x00\xBC\x12\x9D\x00", 8));
    EXPECT_THROW(XMLDB(path, 1394257), EXMLIOError);
    WriteFileBytes(path, QByteArray("\x4E\x61\xBC\x00\xBC\x12\x9D\x00", 8));
    EXPECT_THROW(XMLDB(path, 10293948), EXMLIOError);
}

// Save takes ownership of the node, and nothing reaches the disk before Commit. A record is
// identified by both ID and date, so ID 12 at 45000 and at 45001 coexist. Delete hides a pending
// record at once.
TEST_F(XMLDatabaseTest, PendingChangesAndCommit) {
    XMLDB db(path, kSign);
    auto first = doc(QStringLiteral("one"));
    XMLNode* firstPtr = first.get();
    db.Save(std::move(first), 10, 0, GetDataPassword());
    EXPECT_EQ(db.Load(10, 0, GetDataPassword()), firstPtr); // the saved node itself
    EXPECT_EQ(ReadFileBytes(path).size(), 8);               // nothing written before a commit
    db.Save(doc(QStringLiteral("two")), 11, 0, GetDataPassword());
    db.Save(doc(QStringLiteral("three")), 12, 45000, GetDataPassword());
    db.Save(doc(QStringLiteral("three b")), 12, 45001, GetDataPassword());
    db.Delete(11, 0);
    EXPECT_EQ(textOf(db, 11, 0), QStringLiteral("<none>"));
    db.Commit();
    db.FreeComitted();

    XMLDB again(path, kSign);
    ASSERT_EQ(again.Count(), 3);
    EXPECT_EQ(textOf(again, 10, 0), QStringLiteral("one"));
    EXPECT_EQ(textOf(again, 12, 45000), QStringLiteral("three"));
    EXPECT_EQ(textOf(again, 12, 45001), QStringLiteral("three b"));
    EXPECT_EQ(textOf(again, 12, 45000.5), QStringLiteral("<none>")); // exact dates only
    // A wrong password raises EInvalidXMLFile rather than returning null.
    EXPECT_THROW(again.Load(10, 0, "other password"), EInvalidXMLFile);
}

// A rewrite keeps untouched records in their order and appends changed ones. After changing 11 and
// deleting 13, the handles read 10, 12, 11.
TEST_F(XMLDatabaseTest, ChangedRecordMovesToTheEnd) {
    {
        XMLDB db(path, kSign);
        for (int id = 10; id < 14; ++id)
            db.Save(doc(QString::number(id)), id, 0, GetDataPassword());
        db.Close();
    }
    XMLDB db(path, kSign);
    db.Save(doc(QStringLiteral("eleven again")), 11, 0, GetDataPassword());
    db.Delete(13, 0);
    db.Commit();
    ASSERT_EQ(db.Count(), 3);
    EXPECT_EQ(db.Handle(0).hXMLID, 10);
    EXPECT_EQ(db.Handle(1).hXMLID, 12);
    EXPECT_EQ(db.Handle(2).hXMLID, 11);
    XMLDB reread(path, kSign);
    EXPECT_EQ(reread.Count(), 3);
    EXPECT_EQ(textOf(reread, 11, 0), QStringLiteral("eleven again"));
    EXPECT_EQ(textOf(reread, 13, 0), QStringLiteral("<none>"));
}

// Loading a record and committing without any change must leave both the bytes and the
// modification time as they were.
TEST_F(XMLDatabaseTest, CommitWithoutChangesLeavesTheFileAlone) {
    {
        XMLDB db(path, kSign);
        db.Save(doc(QStringLiteral("x")), 10, 0, GetDataPassword());
    } // the destructor commits
    const QByteArray bytes = ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 8);
    const QDateTime before = QFileInfo(path).lastModified();
    // The 20 ms pause makes any rewrite show up as a different modification time.
    QThread::msleep(20);
    XMLDB db(path, kSign);
    db.Load(10, 0, GetDataPassword());
    db.Commit();
    db.Close();
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

// GetFreeID(lo, hi) returns an unused ID with lo <= id < hi. With 10 and 11 taken, the range
// 10..13 gives 12, while 10..12 has none and raises EInternalError.
TEST_F(XMLDatabaseTest, FreeIdentifiers) {
    XMLDB db(path, kSign);
    const qint32 id = db.GetFreeID(10, 2147483642);
    EXPECT_GE(id, 10);
    EXPECT_LT(id, 2147483642);
    db.Save(doc(QStringLiteral("a")), 10, 0, GetDataPassword());
    db.Save(doc(QStringLiteral("b")), 11, 0, GetDataPassword());
    EXPECT_EQ(db.GetFreeID(10, 13), 12);
    try {
        db.GetFreeID(10, 12);
        FAIL() << "no free number expected";
    } catch (const EInternalError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("XMLDB: cannot allocated a free ID in the specified range"));
    }
    try {
        // The only candidate in this range is 0, which is refused with its own error text.
        db.GetFreeID(0, 1);
        FAIL() << "0 is not a valid number";
    } catch (const EInternalError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("XMLDB: invalid database ID allocated"));
    }
}

// RawRecord returns a record's stored bytes by position. AppendRawRecord adds them to another file
// as they are, so the same password reads them and the bytes survive a commit unchanged.
TEST_F(XMLDatabaseTest, RawRecordsMoveBetweenFilesUnchanged) {
    const QString other = dir.file(QStringLiteral("FDBA.DAT"));
    XMLDB from(path, kSign);
    from.Save(doc(QStringLiteral("moved")), 12, 45123, GetDataPassword());
    from.Commit();
    const QByteArray raw = from.RawRecord(0);
    XMLDB to(other, kSign);
    to.AppendRawRecord(raw);
    EXPECT_EQ(textOf(to, 12, 45123), QStringLiteral("moved"));
    to.Commit();
    XMLDB reread(other, kSign);
    EXPECT_EQ(textOf(reread, 12, 45123), QStringLiteral("moved"));
    EXPECT_EQ(reread.RawRecord(0), raw);
}

TEST_F(XMLDatabaseTest, TruncatedFilesAreRefusedAndKept) {
    {
        XMLDB db(path, kSign);
        db.Save(doc(QStringLiteral("a")), 10, 0, GetDataPassword());
        db.Save(doc(QStringLiteral("b")), 11, 0, GetDataPassword());
    }
    const QByteArray good = ReadFileBytes(path);
    // Cuts at 9, at 20 and one byte before the end each make opening fail, and the failed open
    // must not alter the file.
    for (int cut : {9, 20, static_cast<int>(good.size()) - 1}) {
        WriteFileBytes(path, good.left(cut));
        EXPECT_THROW(XMLDB(path, kSign), EXMLIOError) << cut;
        EXPECT_EQ(ReadFileBytes(path), good.left(cut));
    }
    QByteArray negative = good;
    // Writes -20 as a little-endian 32-bit value 12 bytes into the first record, just past the
    // 8-byte header.
    qToLittleEndian<qint32>(-20, negative.data() + 8 + 12);
    WriteFileBytes(path, negative);
    EXPECT_THROW(XMLDB(path, kSign), EXMLIOError);
}

TEST_F(XMLDatabaseTest, FailedCommitKeepsTheOriginal) {
    {
        XMLDB db(path, kSign);
        for (int id = 10; id < 20; ++id)
            db.Save(doc(QStringLiteral("record %1").arg(id)), id, 0, GetDataPassword());
    }
    const QByteArray before = ReadFileBytes(path);
    XMLDB db(path, kSign);
    QString big;
    // 4000 numbers with nine decimals repeat too little to compress into the 512 spare bytes
    // allowed below.
    for (int i = 0; i < 4000; ++i)
        big += QString::number(i * 104729.123456789, 'f', 9);
    db.Save(doc(big), 30, 0, GetDataPassword());
    {
        // The limit lives only in this block, so the later Commit runs without it.
        FileSizeLimit limit(before.size() + 512);
        EXPECT_THROW(db.Commit(), EXMLIOError);
    }
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("FFtmp"))));
    // The change is still pending and a later commit succeeds.
    db.Commit();
    XMLDB reread(path, kSign);
    EXPECT_EQ(reread.Count(), 11);
    EXPECT_EQ(textOf(reread, 30, 0), big);
}

// HoldCommits is called on the class, not on an instance. While it is on, Commit writes nothing
// and the record stays pending until the next Commit. Discard drops the pending delete, so record
// 10 is still on disk.
TEST(XMLDatabase, HeldCommitsWriteNothingAndDiscardDropsThePending) {
    TempDataFolder dir;
    const QString path = dir.file(QStringLiteral("held.dat"));
    XMLDB db(path, 7);
    db.Save(std::make_unique<XMLNode>(QStringLiteral("R")), 10, 0, GetDataPassword());
    XMLDB::HoldCommits(true);
    db.Commit();
    XMLDB::HoldCommits(false);
    EXPECT_EQ(ReadFileBytes(path).size(), 8); // still the bare header
    db.Commit();
    EXPECT_GT(ReadFileBytes(path).size(), 8);

    XMLDB again(path, 7);
    again.Delete(10, 0);
    again.Discard();
    EXPECT_EQ(XMLDB(path, 7).Count(), 1);
}

// Error text starts with the file path, and record errors add the ID and date. A flipped bit in
// the last byte, inside the only record, is caught as a checksum mismatch at Load rather than at
// open.
TEST_F(XMLDatabaseTest, ErrorsNameTheFileAndTheRecord) {
    {
        XMLDB db(path, kSign);
        db.Save(doc(QStringLiteral("a")), 10, 45000, GetDataPassword());
    }
    try {
        XMLDB db(path, 666);
        ADD_FAILURE();
    } catch (const EXMLIOError& e) {
        EXPECT_EQ(ErrorText(e), path + QStringLiteral(": wrong signature 643332 (expected 666)"));
    }
    QByteArray bad = ReadFileBytes(path);
    bad[bad.size() - 1] = static_cast<char>(bad[bad.size() - 1] ^ 1);
    WriteFileBytes(path, bad);
    XMLDB db(path, kSign);
    try {
        db.Load(10, 45000, GetDataPassword());
        ADD_FAILURE();
    } catch (const EInvalidXMLFile& e) {
        EXPECT_EQ(ErrorText(e),
                  path + QStringLiteral(": record 10 dated 45000: checksum mismatch"));
    }
}

// A commit keeps the owner, group and other permission bits of the file it replaces. Through a
// symbolic link reading works but Commit refuses, leaving the link, its target and no temporary
// file.
TEST_F(XMLDatabaseTest, CommitKeepsPermissionsAndRefusesLinks) {
    {
        XMLDB db(path, kSign);
        db.Save(doc(QStringLiteral("a")), 10, 0, GetDataPassword());
    }
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(path, own));
    {
        XMLDB db(path, kSign);
        db.Save(doc(QStringLiteral("b")), 11, 0, GetDataPassword());
        db.Close();
    }
    EXPECT_EQ(QFile::permissions(path) & QFile::Permissions(0x7077), own);

    const QString link = dir.file(QStringLiteral("FM.DAT"));
    ASSERT_TRUE(QFile::link(path, link));
    const QByteArray before = ReadFileBytes(path);
    XMLDB db(link, kSign);
    EXPECT_EQ(db.Count(), 2); // read through the link
    db.Save(doc(QStringLiteral("c")), 12, 0, GetDataPassword());
    EXPECT_THROW(db.Commit(), EXMLIOError);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("FMtmp"))));
    db.Delete(12, 0); // nothing left to write when it closes
}

// With the third argument true, opening does not create the file. It appears only when a commit
// has records to write.
TEST_F(XMLDatabaseTest, FileCreatedOnCommitWhenAsked) {
    {
        XMLDB db(path, kSign, true);
        EXPECT_FALSE(QFileInfo::exists(path));
        db.Close(); // nothing to write: still no file
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    {
        XMLDB db(path, kSign, true);
        db.Save(doc(QStringLiteral("a")), 10, 0, GetDataPassword());
        db.Commit();
        EXPECT_EQ(textOf(db, 10, 0), QStringLiteral("a"));
    }
    XMLDB reread(path, kSign);
    EXPECT_EQ(textOf(reread, 10, 0), QStringLiteral("a"));
}
