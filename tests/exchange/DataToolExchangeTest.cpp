/*
 * Runs the command-line tool's backup and restore commands against two temporary installations and
 * checks their output, exit status and effect on the data folder. SetUp fills source with accounts
 * usr1 and usr2 and a string store of version 3.0. It fills data with a different usr1, an account
 * usr3 and FM.DAT, so a restore has something to replace, add, remove and keep.
 */
#include "BackupFixtures.h"
#include "TestSupport.h"
#include "ToolRunner.h"
#include "exchange/Restore.h"
#include "startup/SingleInstance.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class DataToolExchangeTest : public ::testing::Test {
protected:
    QTemporaryDir source, data, out;
    QString archive() const { return out.filePath(QStringLiteral("all.hvb")); }
    // The process id keeps this lock name apart from other test processes, and TearDown clears it.
    const QString lockName =
        QStringLiteral("halvora-test-exchange-%1").arg(QCoreApplication::applicationPid());
    void SetUp() override {
        SetProgramLockName(lockName);
        SetRestoreUsesTrash(false);
        PutAccount(source.path(), QStringLiteral("usr1"), QStringLiteral("Ada"), "then");
        PutAccount(source.path(), QStringLiteral("usr2"), QStringLiteral("Bob"));
        PutStringStore(source.path(), QStringLiteral("3.0"));
        PutAccount(data.path(), QStringLiteral("usr1"), QStringLiteral("Ada"), "now");
        PutAccount(data.path(), QStringLiteral("usr3"), QStringLiteral("Cy"));
        PutFile(data.path(), QStringLiteral("FM.DAT"), "menus");
    }
    void TearDown() override {
        SetRestoreUsesTrash(true);
        SetProgramLockName({});
    }
    ToolResult backup() { return RunTool({"backup", archive(), "--data", source.path()}); }
};

TEST_F(DataToolExchangeTest, BackupPrintsWhatItWrote) {
    const ToolResult r = backup();
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QList<QByteArray> lines = r.out.split('\n');
    // Split gives four lines plus the empty piece after the final newline. Source holds usr1,
    // usr2, their FDBC.DAT and LI.DAT, and rs.dat: 7 entries, 5 of them files.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "entries 7");
    EXPECT_EQ(lines[1], "files 5");
    EXPECT_TRUE(lines[2].startsWith("bytes "));
    // The crc line is "crc " plus 8 characters.
    EXPECT_TRUE(lines[3].startsWith("crc ") && lines[3].size() == 12);
}

TEST_F(DataToolExchangeTest, DryRunListsEveryTopLevelEntryAndChangesNothing) {
    ASSERT_EQ(backup().status, 0);
    PutStringStore(data.path(), QStringLiteral("2.5"));
    const auto before = Snapshot(data.path());
    // The dry run must print the whole plan, including the version notice, and change nothing.
    const ToolResult r = RunTool({"restore", archive(), "--data", data.path(), "--dry-run"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "keep FM.DAT\nkeep rs.dat\nreplace usr1 (Ada)\nadd usr2 (Bob)\n"
                     "remove usr3 (Cy)\nnewer backup: version 3.0, this installation 2.5\n");
    EXPECT_EQ(Snapshot(data.path()), before);
}

TEST_F(DataToolExchangeTest, ANewerBackupNeedsForce) {
    ASSERT_EQ(backup().status, 0);
    PutStringStore(data.path(), QStringLiteral("2.5"));
    const auto before = Snapshot(data.path());
    // Without --force, a restore from a newer version fails with one error line that mentions
    // --force and leaves the folder unchanged.
    ToolResult r = RunTool({"restore", archive(), "--data", data.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("--force")));
    EXPECT_EQ(Snapshot(data.path()), before);
    r = RunTool({"restore", archive(), "--data", data.path(), "--force"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(data.filePath(QStringLiteral("usr3"))));
    // After the forced restore, usr3 is gone and usr1 holds the archived bytes "then".
    EXPECT_EQ(ReadFileBytes(data.filePath(QStringLiteral("usr1/FDBC.DAT"))), "then");
}

TEST_F(DataToolExchangeTest, ErrorsAreOneLine) {
    ASSERT_EQ(backup().status, 0);
    QByteArray bytes = ReadFileBytes(archive());
    bytes[bytes.size() - 1] = static_cast<char>(bytes[bytes.size() - 1] ^ 1);
    const QString bad = out.filePath(QStringLiteral("bad.hvb"));
    WriteFileBytes(bad, bytes);
    const auto before = Snapshot(data.path());
    struct Case {
        QStringList args;
        const char* says;
    };
    // Each of these must fail with status 1 and one error line: an archive with its last byte
    // flipped, a missing archive, a target inside the data folder, and a target in a missing
    // folder.
    const std::vector<Case> cases = {
        {{"restore", bad, "--data", data.path()}, "The backup file bad.hvb is corrupt!"},
        {{"restore", out.filePath("none.hvb"), "--data", data.path()}, "no such backup file"},
        {{"backup", data.filePath("x.hvb"), "--data", data.path()}, "data folder"},
        {{"backup", out.filePath("no/such/x.hvb"), "--data", data.path()}, "cannot write"},
    };
    for (const Case& c : cases) {
        const ToolResult r = RunTool(c.args);
        EXPECT_EQ(r.status, 1) << c.says;
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says), Qt::CaseInsensitive))
            << r.err.toStdString();
    }
    EXPECT_EQ(Snapshot(data.path()), before);
}

TEST_F(DataToolExchangeTest, RestoreRefusesWhileTheProgramRuns) {
    ASSERT_EQ(backup().status, 0);
    const auto before = Snapshot(data.path());
    // Holding the lock under the tool's lock name stands for a running program. Restore is
    // refused, while backup still runs and only warns.
    TSingleInstance running(lockName);
    ASSERT_TRUE(running.IsFirst());
    const ToolResult r = RunTool({"restore", archive(), "--data", data.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("running")));
    EXPECT_EQ(Snapshot(data.path()), before);
    const ToolResult b = backup();
    EXPECT_EQ(b.status, 0);
    EXPECT_TRUE(b.err.contains(QLatin1String("warning")));
}
} // namespace
