/*
 * Tests restoring a backup archive over a live data folder. The fixture makes a backup of one
 * state in `source` and builds a different current state in `data`. Each test then checks what the
 * folder holds after one of these: a full restore, a plan, a refusal, a cancel, a full disk, a
 * failure or stop at each swap step, leftover work folders, a bad journal, or links. Failures are
 * injected through `SetRestoreStepHook`, which gets each step's number and throws at a chosen one.
 * Results are compared as `Snapshot` maps of relative name to bytes, with folders given the value
 * "<folder>".
 */
#include "exchange/Restore.h"
#include "BackupFixtures.h"
#include "TestSupport.h"
#include "exchange/Backup.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A simulated crash: not one of the program's errors, so nothing catches it on the way out.
struct Crash {};

class RestoreTest : public ::testing::Test {
protected:
    // `source` is what the backup is made from and `data` is the folder a restore replaces. `out`
    // holds the archive, so the archive stays outside both of them.
    QTemporaryDir source, data, out;
    QString archive() const { return out.filePath(QStringLiteral("all.hvb")); }

    void SetUp() override {
        // The trash setting is switched off here and back on in TearDown, so it does not leak into
        // other suites. TearDown also clears the step hook after every test.
        SetRestoreUsesTrash(false);
        // The backup: Ada (changed since), Bob (deleted since), a shared file, a newer store.
        PutAccount(source.path(), QStringLiteral("usr1"), QStringLiteral("Ada"), "Ada then");
        PutAccount(source.path(), QStringLiteral("usr2"), QStringLiteral("Bob"));
        // At 70000 bytes and two folders deep, this file is the one the full-disk test relies on,
        // because it is over that test's 50000-byte limit.
        PutFile(source.path(), QStringLiteral("usr2/deep/more/FDBA.DAT"), QByteArray(70000, 'd'));
        PutFile(source.path(), QStringLiteral("UA.DAT"), "user foods then");
        PutFile(source.path(), QStringLiteral("foods.dat"), "foods of the backup");
        // The store versions 2.1.0 in the backup and 2.0.3 in the current data are what make
        // `archiveIsNewer` true in the plan test.
        PutStringStore(source.path(), QStringLiteral("2.1.0"));
        MakeBackup(archive(), source.path());
        // The current data: Ada changed, Cy created after the backup, a file of its own.
        PutAccount(data.path(), QStringLiteral("usr1"), QStringLiteral("Ada"), "Ada now");
        PutAccount(data.path(), QStringLiteral("usr3"), QStringLiteral("Cy"));
        PutFile(data.path(), QStringLiteral("UA.DAT"), "user foods now");
        PutFile(data.path(), QStringLiteral("FM.DAT"), "menus made later");
        PutFile(data.path(), QStringLiteral("foods.dat"), "shipped foods");
        PutStringStore(data.path(), QStringLiteral("2.0.3"));
    }
    void TearDown() override {
        SetRestoreStepHook(nullptr);
        SetRestoreUsesTrash(true);
    }

    // What the data folder holds after a complete restore.
    QMap<QString, QByteArray> restored() const {
        auto m = Snapshot(source.path());
        const auto now = Snapshot(data.path());
        for (const char* kept : {"foods.dat", "rs.dat", "FM.DAT"})
            m[QString::fromLatin1(kept)] = now.value(QString::fromLatin1(kept));
        return m;
    }
};

TEST_F(RestoreTest, ReplacesAccountsKeepsShippedAndLaterFiles) {
    const TRestoreResult r = RestoreBackup(archive(), data.path());
    EXPECT_EQ(r.outcome, TRestoreOutcome::Restored);
    EXPECT_EQ(Snapshot(data.path()), restored());
    // Cy's account folder, usr3, is not in the backup, so a restore must remove it.
    EXPECT_FALSE(QFile::exists(data.filePath(QStringLiteral("usr3"))));
    EXPECT_EQ(ReadFileBytes(data.filePath(QStringLiteral("foods.dat"))), "shipped foods");
}

TEST_F(RestoreTest, ThePlanNamesAccountsAndVersions) {
    const auto before = Snapshot(data.path());
    // Planning only reads. The final check confirms that the folder is byte-for-byte unchanged.
    const TRestorePlan plan = PlanRestore(archive(), data.path());
    QStringList lines;
    for (const auto& c : plan.changes)
        lines << QString::fromLatin1(RestoreActionName(c.action)) + ' ' + c.name;
    // The exact list also fixes the plan's order, which here is case-sensitive name order with
    // uppercase names first.
    EXPECT_EQ(lines, QStringList({"keep FM.DAT", "replace UA.DAT", "keep foods.dat", "keep rs.dat",
                                  "replace usr1", "add usr2", "remove usr3"}));
    EXPECT_EQ(DescribeAccountChanges(plan), "Replaced: Ada\nAdded: Bob\nRemoved: Cy");
    EXPECT_EQ(plan.archiveVersion, "2.1.0");
    EXPECT_EQ(plan.currentVersion, "2.0.3");
    EXPECT_TRUE(plan.archiveIsNewer);
    EXPECT_EQ(Snapshot(data.path()), before);
}

TEST_F(RestoreTest, RefusedWhileAnAccountIsLoggedIn) {
    const auto before = Snapshot(data.path());
    TUser someone;
    SetCurrentUser(&someone);
    EXPECT_THROW(RestoreBackup(archive(), data.path()), EInternalError);
    SetCurrentUser(nullptr);
    EXPECT_EQ(Snapshot(data.path()), before);
}

TEST_F(RestoreTest, CancelledExtractionChangesNothing) {
    const auto before = Snapshot(data.path());
    const TRestoreResult r = RestoreBackup(
        archive(), data.path(), [](qint64 done, qint64 total) { return done < total * 3 / 4; });
    EXPECT_EQ(r.outcome, TRestoreOutcome::Cancelled);
    EXPECT_EQ(Snapshot(data.path()), before);
}

TEST_F(RestoreTest, AFullDiskDuringExtractionChangesNothing) {
    const auto before = Snapshot(data.path());
    TRestoreResult r;
    {
        // The limit is scoped to this block, so it is lifted before the folder is snapshotted for
        // comparison.
        FileSizeLimit limit(50000); // the 70000-byte file of the backup does not fit
        r = RestoreBackup(archive(), data.path());
    }
    EXPECT_EQ(r.outcome, TRestoreOutcome::NothingChanged);
    EXPECT_EQ(Snapshot(data.path()), before);
}

TEST_F(RestoreTest, AFailureAtEachSwapStepPutsEverythingBack) {
    const auto before = Snapshot(data.path());
    int failAt = 0;
    // `failAt` moves through step numbers until the hook no longer fires. That happens once it is
    // past the last step, and then the restore must complete normally.
    for (;; ++failAt) {
        bool fired = false;
        SetRestoreStepHook([&](int step) {
            if (step == failAt) {
                fired = true;
                throw EXMLIOError();
            }
        });
        const TRestoreResult r = RestoreBackup(archive(), data.path());
        if (!fired) {
            EXPECT_EQ(r.outcome, TRestoreOutcome::Restored);
            break;
        }
        // A failure late in the swap can still report Restored. In that case only the clean-up is
        // left, and recovery must finish it.
        if (r.outcome == TRestoreOutcome::Restored) {
            // Past the point of no return only the clean-up failed: the next start finishes it.
            EXPECT_EQ(RecoverUnfinishedRestore(data.path()), TRecovery::Finished) << failAt;
            EXPECT_EQ(Snapshot(data.path()), restored()) << failAt;
        } else {
            EXPECT_EQ(Snapshot(data.path()), before) << failAt;
            EXPECT_EQ(RecoverUnfinishedRestore(data.path()), TRecovery::None) << failAt;
        }
        SetRestoreStepHook(nullptr);
        // Start again from the old data.
        for (const QString& n :
             QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (!QDir(data.filePath(n)).removeRecursively())
                QFile::remove(data.filePath(n));
        for (auto it = before.begin(); it != before.end(); ++it)
            if (it.value() == "<folder>")
                QDir().mkpath(data.filePath(it.key()));
            else
                PutFile(data.path(), it.key(), it.value());
    }
    // The loop stops at the first step that does not fire, so this proves that at least six steps,
    // numbers 0 to 5, were each failed and checked.
    EXPECT_GT(failAt, 5);
}

// `Crash` is not one of the program's errors, so the restore cannot roll back on its way out.
// Recovery at the next start has to do it instead.
TEST_F(RestoreTest, AStopAfterEachSwapStepIsRecoveredAtTheNextStart) {
    const auto before = Snapshot(data.path());
    int stopAt = 0;
    bool sawRollBack = false, sawFinish = false;
    for (;; ++stopAt) {
        // Each iteration works on a fresh copy of the old data, which leaves the fixture's folder
        // untouched.
        QTemporaryDir copy;
        for (auto it = before.begin(); it != before.end(); ++it)
            if (it.value() == "<folder>")
                QDir().mkpath(copy.filePath(it.key()));
            else
                PutFile(copy.path(), it.key(), it.value());
        bool fired = false;
        SetRestoreStepHook([&](int step) {
            if (step == stopAt) {
                fired = true;
                throw Crash{};
            }
        });
        try {
            RestoreBackup(archive(), copy.path());
        } catch (const Crash&) {
        }
        SetRestoreStepHook(nullptr);
        if (!fired)
            break;
        // Depending on where the stop fell, recovery either finishes the restore or leaves the old
        // data as it was. The test requires that both a roll-back and a finish are seen somewhere
        // over all the steps.
        const TRecovery r = RecoverUnfinishedRestore(copy.path());
        if (r == TRecovery::Finished) {
            sawFinish = true;
            auto expected = restored();
            EXPECT_EQ(Snapshot(copy.path()), expected) << stopAt;
        } else {
            sawRollBack = sawRollBack || r == TRecovery::RolledBack;
            EXPECT_EQ(Snapshot(copy.path()), before) << stopAt;
        }
        // Once a recovery is done, a second one must find nothing to do.
        EXPECT_EQ(RecoverUnfinishedRestore(copy.path()), TRecovery::None) << stopAt;
    }
    EXPECT_TRUE(sawRollBack);
    EXPECT_TRUE(sawFinish);
}

TEST_F(RestoreTest, LeftoverWorkFoldersAreNeverSwappedIn) {
    // These work folders exist without any journal. Recovery must report None, delete restore.new,
    // and leave Ada's current data in place.
    PutFile(data.path(), QStringLiteral("restore.new/usr1/LI.DAT"), "stale");
    PutFile(data.path(), QStringLiteral("new_usr1/LI.DAT"), "stale too");
    const auto withStale = Snapshot(data.path());
    EXPECT_EQ(RecoverUnfinishedRestore(data.path()), TRecovery::None);
    EXPECT_FALSE(QFile::exists(data.filePath(QStringLiteral("restore.new"))));
    EXPECT_EQ(ReadFileBytes(data.filePath(QStringLiteral("usr1/FDBC.DAT"))), "Ada now");
    Q_UNUSED(withStale);
}

TEST_F(RestoreTest, AnUnreadableJournalStopsRecoveryWithoutTouchingAnything) {
    // A journal that cannot be read makes recovery throw EXMLIOError before it changes any file.
    PutFile(data.path(), QStringLiteral("restore.journal"), "garbage");
    const auto before = Snapshot(data.path());
    EXPECT_THROW(RecoverUnfinishedRestore(data.path()), EXMLIOError);
    EXPECT_EQ(Snapshot(data.path()), before);
}

TEST_F(RestoreTest, LinksInTheDataFolderAreNotFollowed) {
    QTemporaryDir outside;
    PutFile(outside.path(), QStringLiteral("precious"), "keep me");
    // One link sits in usr3, which the restore removes, and one takes the name of the restore.new
    // work folder. The outside folder must still hold exactly its one file afterwards.
    ASSERT_TRUE(QFile::link(outside.path(), data.filePath(QStringLiteral("usr3/link"))));
    ASSERT_TRUE(QFile::link(outside.path(), data.filePath(QStringLiteral("restore.new"))));
    EXPECT_EQ(RestoreBackup(archive(), data.path()).outcome, TRestoreOutcome::Restored);
    EXPECT_EQ(ReadFileBytes(outside.filePath(QStringLiteral("precious"))), "keep me");
    EXPECT_EQ(Snapshot(outside.path()).size(), 1);
}
} // namespace
