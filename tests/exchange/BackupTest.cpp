/*
 * Tests MakeBackup, the archive reader and the checks that refuse archives or backup targets. Each
 * test builds a small data folder with the fixtures and writes its archive into the separate out
 * folder. It then reads the archive back through VerifyBackup, TBackupReader, PlanRestore or
 * RestoreBackup. A failed, cancelled or refused backup must leave any earlier archive as it was,
 * and a refused archive must leave the data folder exactly as Snapshot recorded it.
 */
#include "exchange/Backup.h"
#include "BackupFixtures.h"
#include "TestSupport.h"
#include "exchange/Restore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class BackupTest : public ::testing::Test {
protected:
    QTemporaryDir data, other, out;
    QString archive() const { return out.filePath(QStringLiteral("all.hvb")); }
    // Restore's use of the trash is a process-wide setting. It is off for these tests, and
    // TearDown sets it back to true so that other tests see it on.
    void SetUp() override { SetRestoreUsesTrash(false); }
    void TearDown() override { SetRestoreUsesTrash(true); }
};

TEST_F(BackupTest, OnlyFoodsFileMakesTheSmallestArchive) {
    PutFile(data.path(), QStringLiteral("foods.dat"), QByteArray(1000, 'f'));
    const TBackupSummary s = MakeBackup(archive(), data.path());
    // The size for one file is 8 header bytes, a 6-byte entry header, the 9 bytes of "foods.dat"
    // and the 1000 data bytes, 1023 in all.
    EXPECT_EQ(QFileInfo(archive()).size(), 8 + 6 + 9 + 1000);
    EXPECT_EQ(s.entries, 1);
    EXPECT_EQ(s.files, 1);
    EXPECT_EQ(s.bytes, 1000);
    EXPECT_EQ(VerifyBackup(archive()).crc, s.crc);
    EXPECT_FALSE(QFile::exists(BackupTempName(archive())));
}

TEST_F(BackupTest, WalkLeavesOutInstallerProgramsBackupsAndWorkFolders) {
    PutAccount(data.path(), QStringLiteral("usr1"), QStringLiteral("Ada"));
    // Each of these names must be left out: installer files, the program, other archives and the
    // restore work folders, at any depth.
    for (const char* name : {"unins000.dat", "halvora.EXE", "old.HVB", "restore.new/x",
                             "restore.old/y", "restoretmp", "sub/uninstall.log"})
        PutFile(data.path(), QString::fromLatin1(name), "x");
    MakeBackup(archive(), data.path());
    TBackupReader r(archive());
    r.Verify();
    QStringList paths;
    for (const auto& e : r.Entries())
        paths << e.path;
    // The folder sub stays although its only file is left out. Paths use backslashes and must come
    // in this order.
    EXPECT_EQ(paths,
              QStringList({QStringLiteral("sub"), QStringLiteral("usr1"),
                           QStringLiteral("usr1\\FDBC.DAT"), QStringLiteral("usr1\\LI.DAT")}));
}

TEST_F(BackupTest, EveryChangedByteAfterTheHeaderIsCaught) {
    PutAccount(data.path(), QStringLiteral("usr1"), QStringLiteral("Ada"));
    MakeBackup(archive(), data.path());
    const QByteArray good = ReadFileBytes(archive());
    // Offset 8 is the first byte of the first entry header and offset 14 is the first byte of its
    // path. The middle and last bytes lie further into the entries. A single flipped bit at any of
    // them must fail verification.
    for (qsizetype at : {qsizetype(8), qsizetype(14), good.size() / 2, good.size() - 1}) {
        QByteArray bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x01);
        WriteFileBytes(archive(), bad);
        EXPECT_THROW(VerifyBackup(archive()), EInvalidBackup) << at;
    }
}

TEST_F(BackupTest, AFailedBackupKeepsThePreviousOne) {
    PutFile(data.path(), QStringLiteral("big.dat"), QByteArray(300 * 1024, 'b'));
    WriteFileBytes(archive(), "the previous backup");
    {
        // With writes capped at 100 KiB, the 300 KiB file cannot be written. The backup must throw
        // EXMLIOError, keep the previous archive and leave no temporary file.
        FileSizeLimit limit(100 * 1024);
        EXPECT_THROW(MakeBackup(archive(), data.path()), EXMLIOError);
    }
    EXPECT_EQ(ReadFileBytes(archive()), QByteArray("the previous backup"));
    EXPECT_FALSE(QFile::exists(BackupTempName(archive())));
}

TEST_F(BackupTest, NamesTheArchiveCannotHoldFailTheBackup) {
    // 200 + 1 + 60 = 261 characters, more than the single length byte per path that RawArchive
    // writes can hold.
    const QString longPath = QString(200, QLatin1Char('d')) + '/' + QString(60, QLatin1Char('f'));
    for (const QString& name : {QStringLiteral("\u017Eemlja.dat"), longPath}) {
        QTemporaryDir folder;
        PutFile(folder.path(), name, "x");
        WriteFileBytes(archive(), "the previous backup");
        EXPECT_THROW(MakeBackup(archive(), folder.path()), EInternalError) << name.size();
        EXPECT_EQ(ReadFileBytes(archive()), QByteArray("the previous backup"));
    }
}

// The progress callback returns false once 1000 bytes are done, and that must end the backup with
// EBackupCancelled.
TEST_F(BackupTest, ACancelledBackupKeepsThePreviousOne) {
    PutFile(data.path(), QStringLiteral("big.dat"), QByteArray(300 * 1024, 'b'));
    WriteFileBytes(archive(), "the previous backup");
    EXPECT_THROW(
        MakeBackup(archive(), data.path(), [](qint64 done, qint64) { return done < 1000; }),
        EBackupCancelled);
    EXPECT_EQ(ReadFileBytes(archive()), QByteArray("the previous backup"));
}

TEST_F(BackupTest, TargetsInsideTheDataFolderAreRefused) {
    QDir(data.path()).mkdir(QStringLiteral("sub"));
    // The text of sibling starts with the data folder's path, but it names the folder "<data>2",
    // so a plain prefix test would call it inside.
    const QString sibling = data.path() + QStringLiteral("2/x.hvb");
    EXPECT_TRUE(IsInsideFolder(data.filePath(QStringLiteral("x.hvb")), data.path()));
    EXPECT_TRUE(IsInsideFolder(data.filePath(QStringLiteral("sub/new/x.hvb")), data.path()));
    // The .. is resolved before comparing, and a missing subfolder such as sub/new does not stop
    // the check.
    EXPECT_TRUE(IsInsideFolder(data.path() + QStringLiteral("/sub/../x.hvb"), data.path()));
    EXPECT_FALSE(IsInsideFolder(sibling, data.path()));
    EXPECT_FALSE(IsInsideFolder(archive(), data.path()));
    // A link to the data folder is the data folder.
    const QString link = out.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(data.path(), link));
    EXPECT_TRUE(IsInsideFolder(link + QStringLiteral("/x.hvb"), data.path()));
    // A target inside the data folder is refused with EInternalError, and no file is created
    // there.
    EXPECT_THROW(MakeBackup(data.filePath(QStringLiteral("sub/x.hvb")), data.path()),
                 EInternalError);
    EXPECT_FALSE(QFile::exists(data.filePath(QStringLiteral("sub/x.hvb"))));
}

struct Malformed {
    const char* what;
    QByteArray bytes;
};

std::vector<Malformed> malformedArchives() {
    const QByteArray ok = RawArchive({{0, "usr1", {}}, {1, "usr1\\LI.DAT", "abc"}});
    QByteArray wrongMagic = ok;
    wrongMagic[0] = 1;
    // The last entry of ok is 6 header bytes, 11 path bytes and 3 data bytes, so cutting 3 + 11 +
    // 3 = 17 leaves only 3 of its header bytes. The size -5 becomes 4294967291 through the
    // fixture's quint32 cast, and size 4 points one byte past the 3 data bytes. The other cases
    // cover bad kinds, path rules, reserved restore names, and entries that clash or lack their
    // parent folder.
    return {
        {"short", ok.left(5)},
        {"wrong magic", wrongMagic},
        {"bad crc", RawArchive({{1, "a.dat", "abc"}}, 1)},
        {"cut entry header", ok.left(ok.size() - 3 - 11 - 3)},
        {"cut file", ok.left(ok.size() - 1)},
        {"kind 2", RawArchive({{2, "a.dat", {}}})},
        {"negative size", RawArchive({{1, "a.dat", "abc", -5}})},
        {"size past end", RawArchive({{1, "a.dat", "abc", 4}})},
        {"folder with size", RawArchive({{0, "usr1", "abc"}})},
        {"empty path", RawArchive({{1, "", "abc"}})},
        {"dot dot", RawArchive({{1, "..", "abc"}})},
        {"dot dot inside", RawArchive({{0, "a", {}}, {1, "a\\..\\..\\x", "abc"}})},
        {"dot", RawArchive({{0, ".", {}}})},
        {"slash", RawArchive({{1, "..\\/etc", "abc"}})},
        {"slash in name", RawArchive({{1, "a/b", "abc"}})},
        {"colon", RawArchive({{1, "c:x", "abc"}})},
        {"nul", RawArchive({{1, QByteArray("a\0b", 3), "abc"}})},
        {"control", RawArchive({{1, "a\nb", "abc"}})},
        {"empty name", RawArchive({{0, "a", {}}, {1, "a\\\\b", "abc"}})},
        {"leading separator", RawArchive({{1, "\\a", "abc"}})},
        {"reserved new", RawArchive({{0, "restore.new", {}}})},
        {"reserved journal", RawArchive({{1, "RESTORE.JOURNAL", "x"}})},
        {"reserved inside", RawArchive({{0, "a", {}}, {0, "a\\restore.old", {}}})},
        {"duplicate file", RawArchive({{1, "a.dat", "1"}, {1, "a.dat", "2"}})},
        {"file and folder", RawArchive({{1, "a", "1"}, {0, "a", {}}})},
        {"file as parent", RawArchive({{1, "a", "1"}, {1, "a\\b", "2"}})},
        {"no parent folder", RawArchive({{1, "usr1\\LI.DAT", "abc"}})},
    };
}

TEST_F(BackupTest, MalformedArchivesAreRefusedAndNothingIsWritten) {
    PutAccount(data.path(), QStringLiteral("usr9"), QStringLiteral("Zoe"));
    PutFile(data.path(), QStringLiteral("UA.DAT"), "user foods");
    const auto before = Snapshot(data.path());
    for (const Malformed& m : malformedArchives()) {
        WriteFileBytes(archive(), m.bytes);
        // Verification, planning and the restore itself must each refuse every malformed archive,
        // and the data folder must stay as Snapshot recorded it.
        EXPECT_THROW(VerifyBackup(archive()), EInvalidBackup) << m.what;
        EXPECT_THROW(PlanRestore(archive(), data.path()), EInvalidBackup) << m.what;
        EXPECT_THROW(RestoreBackup(archive(), data.path()), EInvalidBackup) << m.what;
        EXPECT_EQ(Snapshot(data.path()), before) << m.what;
    }
}

TEST_F(BackupTest, TheRefusalNamesTheFileAndTheReason) {
    WriteFileBytes(archive(), RawArchive({{1, "..", "abc"}}));
    try {
        VerifyBackup(archive());
        FAIL();
    } catch (const EInvalidBackup& e) {
        // The message names the file and, for the path "..", gives the reason in parentheses.
        EXPECT_EQ(CorruptBackupText(QStringLiteral("all.hvb"), e.message()),
                  QStringLiteral("The backup file all.hvb is corrupt! (the path \"..\" leaves its "
                                 "folder)"));
    }
}
} // namespace
