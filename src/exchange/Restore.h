// Restoring a backup into the data folder: everything is checked first, extracted into
// restore.new, and then the top-level entries are swapped under a journal (restore.journal),
// so an interrupted or failed swap can always be rolled back or finished.
#pragma once

#include "exchange/BackupArchive.h"

#include <QString>
#include <functional>
#include <vector>

enum class TRestoreAction { Add, Replace, Remove, Keep };

struct TRestoreChange {
    TRestoreAction action;
    QString name; // top-level name in the data folder
    bool folder;
    QString userName; // for account folders: the account's user name (archive's, else current)
    QString currentUserName;
};

struct TRestorePlan {
    std::vector<TRestoreChange> changes;
    QString archiveVersion; // string-store entry 10 of the archive and of the installation
    QString currentVersion;
    bool archiveIsNewer = false;
    qint64 entries = 0, files = 0, bytes = 0;
    quint32 crc = 0;
};

// Verifies the whole archive (EInvalidBackup with the reason) and works out what a restore into
// dataFolder would change; changes nothing on disk.
TRestorePlan PlanRestore(const QString& fileName, const QString& dataFolder,
                         const TBackupProgressFn& progress = {});
// The account changes for the user: lines "Replaced: Ada", "Added: Bob", "Removed: Cy".
QString DescribeAccountChanges(const TRestorePlan& plan);
const char* RestoreActionName(TRestoreAction action);

enum class TRestoreOutcome {
    Restored,      // the data folder holds the archive's data
    Cancelled,     // the user cancelled the extraction; nothing changed
    NothingChanged // extraction failed, or the swap failed and was rolled back
};

struct TRestoreResult {
    TRestoreOutcome outcome;
    QString reason; // why nothing changed
};

// Restores fileName into dataFolder. Refuses (EInternalError) while an account is logged in,
// EInvalidBackup for an archive that fails verification (nothing written). A swap that fails
// and cannot be rolled back throws EXMLIOError and leaves the journal for the next start.
TRestoreResult RestoreBackup(const QString& fileName, const QString& dataFolder,
                             const TBackupProgressFn& progress = {});

enum class TRecovery { None, RolledBack, Finished };
// Rolls back an unfinished swap, or finishes one whose journal says done; removes a leftover
// restore.new. EXMLIOError when the journal cannot be read or a step fails.
TRecovery RecoverUnfinishedRestore(const QString& dataFolder);

// For tests: called before each step of the swap with its number (0, 1, ...). Whatever it
// throws propagates; an EHalvoraError makes the swap fail and roll back.
void SetRestoreStepHook(std::function<void(int step)> hook);
// Whether replaced data goes to the platform's trash (the default) or is deleted at once.
void SetRestoreUsesTrash(bool useTrash);
