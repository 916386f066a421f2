// Making a backup of the data folder: the walk, the archive written to a temporary file,
// verified and only then renamed over the chosen file.
#pragma once

#include "exchange/BackupArchive.h"

#include <QString>

struct TBackupSummary {
    qint64 entries = 0;
    qint64 files = 0;
    qint64 bytes = 0;
    quint32 crc = 0;
};

// Names the walk leaves out (and a restore never brings in): names containing "unins",
// the extensions .hvb and .exe (letter case ignored) and the restore's own work names.
bool ExcludedFromWalk(const QString& name);
// True when path is folder or lies inside it, comparing canonical paths at separator
// boundaries (a path that does not exist yet is judged by its nearest existing parent).
bool IsInsideFolder(const QString& path, const QString& folder);
// The temporary file a backup is written to before it replaces fileName.
QString BackupTempName(const QString& fileName);

// Writes, seals and verifies a backup of dataFolder into fileName's temporary file and renames
// it over fileName. On any failure the temporary file is removed and an existing fileName is
// left as it was (EXMLIOError, EInvalidBackup, EInternalError, EBackupCancelled).
TBackupSummary MakeBackup(const QString& fileName, const QString& dataFolder,
                          const TBackupProgressFn& progress = {});
// Checks a whole archive (EInvalidBackup with the reason, EXMLIOError when unreadable).
TBackupSummary VerifyBackup(const QString& fileName, const TBackupProgressFn& progress = {});
