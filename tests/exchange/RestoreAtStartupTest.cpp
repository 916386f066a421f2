#include "BackupFixtures.h"
#include "TestSupport.h"
#include "exchange/Backup.h"
#include "exchange/Restore.h"
#include "startup/Startup.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct Stop {};

// A restore stopped during its swap: module start-up puts the old data back before it reads
// the accounts, or finishes a swap that was complete.
TEST(RestoreAtStartupTest, StartUpRollsBackOrFinishesAnInterruptedSwap) {
    SetRestoreUsesTrash(false);
    for (const bool pastTheSwap : {false, true}) {
        TempDataFolder data;
        QTemporaryDir source, out;
        PutAccount(source.path(), QStringLiteral("usr2"), QStringLiteral("Bob"));
        const QString archive = out.filePath(QStringLiteral("b.hvb"));
        MakeBackup(archive, source.path());
        PutAccount(data.path(), QStringLiteral("usr1"), QStringLiteral("Ada"));
        const auto before = Snapshot(data.path());

        // Steps: journal, usr1 aside, usr2 in, journal done, clean-up.
        SetRestoreStepHook([&](int step) {
            if (step == (pastTheSwap ? 4 : 2))
                throw Stop{};
        });
        EXPECT_THROW(RestoreBackup(archive, data.path()), Stop);
        SetRestoreStepHook(nullptr);

        ModuleStartup();
        QStringList names;
        for (const auto& u : Users())
            names << u->UName;
        ModuleShutdown();
        EXPECT_EQ(names, QStringList{pastTheSwap ? QStringLiteral("Bob") : QStringLiteral("Ada")});
        if (!pastTheSwap) {
            auto now = Snapshot(data.path());
            now.remove(QStringLiteral("rs.dat")); // opened, so created, by start-up
            EXPECT_EQ(now, before);
        }
        EXPECT_FALSE(QFileInfo::exists(data.file(QStringLiteral("restore.journal"))));
        EXPECT_FALSE(QFileInfo::exists(data.file(QStringLiteral("restore.old"))));
    }
    SetRestoreUsesTrash(true);
}
} // namespace
