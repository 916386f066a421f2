/*
 * Makes and verifies backups of a data folder. MakeBackup refuses a backup file inside the data
 * folder and a folder whose restore is unfinished. It then walks the folder into a list and
 * streams each entry through TBackupWriter into a temporary file. The file is read back with
 * VerifyBackup and renamed over the target only when CRC and entry count agree. A guard deletes
 * the temporary file when any step throws, and one progress scale covers both writing and
 * verifying.
 */
#include "exchange/Backup.h"

#include "storage/XMLUtil.h"

#include <QDir>
#include <QFileInfo>

namespace {
struct WalkItem {
    QString path;      // on disk
    QString entryPath; // in the archive
    bool folder;
    qint64 size;
};

// Depth first in name order, with each folder listed before its contents, as the reader requires;
// archive paths join names with backslashes.
void walk(const QString& folder, const QString& prefix, std::vector<WalkItem>& items) {
    const QFileInfoList list = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& fi : list) {
        // Symbolic links are skipped, so the walk never follows a link out of the folder or into a
        // loop.
        if (ExcludedFromWalk(fi.fileName()) || fi.isSymLink())
            continue;
        const QString entry = prefix.isEmpty() ? fi.fileName() : prefix + '\\' + fi.fileName();
        if (fi.isDir()) {
            items.push_back({fi.filePath(), entry, true, 0});
            walk(fi.filePath(), entry, items);
        } else if (fi.isFile()) {
            items.push_back({fi.filePath(), entry, false, fi.size()});
        }
    }
}

QString canonicalOrDeepest(const QString& path) {
    // For a path that does not exist yet, climbs to the nearest existing ancestor, resolves it
    // canonically and appends the missing names again.
    QFileInfo fi(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QStringList tail;
    while (!fi.exists()) {
        const QString parent = fi.absolutePath();
        // Reaching the root with nothing existing yields an empty string, which IsInsideFolder
        // treats as not inside.
        if (parent == fi.absoluteFilePath())
            return {};
        tail.prepend(fi.fileName());
        fi = QFileInfo(parent);
    }
    QString base = fi.canonicalFilePath();
    for (const QString& t : tail)
        base = QDir(base).filePath(t);
    return QDir::cleanPath(base);
}
} // namespace

bool ExcludedFromWalk(const QString& name) {
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return true;
    if (name.contains(QLatin1String("unins"), Qt::CaseInsensitive))
        return true;
    if (name.endsWith(QLatin1String(".hvb"), Qt::CaseInsensitive) ||
        name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return true;
    return IsRestoreWorkName(name);
}

bool IsInsideFolder(const QString& path, const QString& folder) {
    const QString f = canonicalOrDeepest(folder);
    const QString p = canonicalOrDeepest(path);
    if (f.isEmpty() || p.isEmpty())
        return false;
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    if (p.compare(f, cs) == 0)
        return true;
    // Comparing with a trailing separator keeps "/data2/x" from counting as inside "/data".
    const QString withSeparator = f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
    return p.startsWith(withSeparator, cs);
}

QString BackupTempName(const QString& fileName) {
    return TempFileName(fileName);
}

TBackupSummary VerifyBackup(const QString& fileName, const TBackupProgressFn& progress) {
    TBackupReader reader(fileName);
    reader.Verify(progress);
    return {static_cast<qint64>(reader.Entries().size()), reader.Files(), reader.FileBytes(),
            reader.CRC()};
}

TBackupSummary MakeBackup(const QString& fileName, const QString& dataFolder,
                          const TBackupProgressFn& progress) {
    if (IsInsideFolder(fileName, dataFolder))
        throw EInternalError(QStringLiteral("You cannot backup your data into your current data "
                                            "folder."));
    if (QFileInfo::exists(QDir(dataFolder).filePath(QStringLiteral("restore.journal"))))
        throw EInternalError(QStringLiteral("A restore of this data folder is unfinished."));
    std::vector<WalkItem> items;
    walk(dataFolder, QString(), items);
    qint64 total = 0;
    for (const auto& i : items)
        total += i.size;
    // Writing counts file bytes once and verifying counts them again; the +1 keeps the total above
    // zero for an empty folder.
    const qint64 grand = 2 * total + 1;

    const QString temp = BackupTempName(fileName);
    // Declared before the writer, so the writer is destroyed first and its file is closed before
    // the removal.
    struct RemoveTemp {
        QString name;
        bool keep = false;
        ~RemoveTemp() {
            if (!keep)
                QFile::remove(name);
        }
    } guard{temp};

    qint64 done = 0;
    TBackupWriter writer(temp);
    const auto copied = [&](qint64 n) {
        done += n;
        // A progress callback returning false cancels through an exception, and the guard then
        // deletes the partial file.
        if (progress && !progress(done, grand))
            throw EBackupCancelled();
    };
    for (const auto& i : items) {
        if (i.folder) {
            writer.AddFolder(i.entryPath);
            continue;
        }
        QFile source(i.path);
        if (!source.open(QIODevice::ReadOnly))
            throw EXMLIOError();
        // size is read at open; a file that shrinks meanwhile makes AddFile throw.
        writer.AddFile(i.entryPath, source, source.size(), copied);
    }
    // Finish writes the CRC into the header and closes the file, which must happen before it can
    // be read back.
    TBackupSummary summary{writer.Entries(), writer.Files(), writer.Bytes(), writer.Finish()};

    const TBackupSummary check = VerifyBackup(
        temp, [&](qint64 d, qint64) { return !progress || progress(total + d, grand); });
    if (check.crc != summary.crc || check.entries != summary.entries)
        throw EInvalidBackup(QStringLiteral("the written file does not read back"));
    // The guard is disarmed only after the rename, so a failed rename still removes the temporary
    // file.
    RenameOver(temp, fileName);
    guard.keep = true;
    return summary;
}
