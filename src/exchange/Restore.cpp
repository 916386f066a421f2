/*
 * Restores a verified backup into the data folder in stages. planWith compares the archive's
 * top-level entries with those already in the folder and picks an action per name; extract writes
 * every restorable entry into restore.new; the swap then moves current entries into restore.old
 * and new ones into their places, with restore.journal listing the operations. A journal in state
 * swapping is rolled back in reverse order, and one in state done is finished by discarding
 * restore.old and restore.new. RestoreBackup calls RecoverUnfinishedRestore before anything else,
 * so a journal left by an earlier run is dealt with first.
 */
#include "exchange/Restore.h"

#include "accounts/UsersData.h"
#include "exchange/Backup.h"
#include "storage/XMLData.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QVersionNumber>
#include <filesystem>
#include <map>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
// Called by step with the step's number before each counted swap step; when it is empty, step only
// counts.
std::function<void(int)> gStepHook;

// All three work entries sit directly inside the data folder: the extracted archive, the entries
// moved aside, and the swap's record.
const QString kNew = QStringLiteral("restore.new");
const QString kOld = QStringLiteral("restore.old");
const QString kJournal = QStringLiteral("restore.journal");
// 64 MiB cap for anything read wholly into memory: LI.DAT images, rs.dat stores and the journal.
// readSmallFile returns "" above it and readJournal throws.
constexpr qint64 kSmallEntry = 64 * 1024 * 1024;

// Goes through UTF-16 so that non-ASCII names reach std::filesystem unchanged.
std::filesystem::path fsPath(const QString& p) {
    return std::filesystem::path(p.toStdU16String());
}

// Present without following a symbolic link (a dangling link is present too).
bool present(const QString& p) {
    // With an error code, a failure other than not-found reports type none, so such an entry
    // counts as present.
    std::error_code ec;
    return std::filesystem::symlink_status(fsPath(p), ec).type() !=
           std::filesystem::file_type::not_found;
}

void move(const QString& from, const QString& to) {
    // Any rename failure becomes EXMLIOError. Callers that must not overwrite an existing target
    // check present first, as rollBack does.
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec)
        throw EXMLIOError();
}

// On Unix, fsyncs the folder itself so that renames inside it are durable; a failed open or fsync
// is ignored. Elsewhere it does nothing.
void syncFolder(const QString& folder) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

// Removes a folder and everything in it; links are removed, never followed.
bool removeTree(const QString& path) {
    // Returns true when nothing is there. A link or a plain file is removed on its own, so a link
    // to a folder outside the data folder is never emptied.
    const QFileInfo fi(path);
    if (!present(path))
        return true;
    if (fi.isSymLink() || !fi.isDir())
        return QFile::remove(path);
    return QDir(path).removeRecursively();
}

bool isShipped(const QString& topName) {
    // The installation's own files, matched in any letter case; a restore neither brings them in
    // nor removes them.
    return topName.compare(QLatin1String("foods.dat"), Qt::CaseInsensitive) == 0 ||
           topName.compare(QLatin1String("rs.dat"), Qt::CaseInsensitive) == 0 ||
           topName.compare(QLatin1String("help.dat"), Qt::CaseInsensitive) == 0;
}

// Entries a restore brings in: not the installation's shipped files, nothing the walk leaves out.
bool restorable(const QString& entryPath) {
    // Archive paths use backslashes: "usr1\\LI.DAT" splits into "usr1" and "LI.DAT". The first
    // part is checked against the shipped names, and every part against ExcludedFromWalk.
    const QStringList parts = entryPath.split(QLatin1Char('\\'));
    if (isShipped(parts.first()))
        return false;
    for (const QString& p : parts)
        if (ExcludedFromWalk(p))
            return false;
    return true;
}

bool isAccountName(const QString& name) {
    // Any name beginning with "usr" in any case, such as "USR2"; callers also require a folder.
    return name.startsWith(QLatin1String("usr"), Qt::CaseInsensitive);
}

// Loads an account's LI.DAT image with the data password and returns its UserName. Empty bytes or
// any EHalvoraError give "", and DescribeAccountChanges then falls back to the folder name.
QString userNameFromImage(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    try {
        const auto doc = LoadXMLImage(bytes.constData(), bytes.size(), GetDataPassword());
        return doc ? doc->GetAttrSL(QStringLiteral("UserName")) : QString();
    } catch (const EHalvoraError&) {
        return {};
    }
}

// XMLDB reads from a file, so the bytes are written as rs.dat into a temporary folder that
// QTemporaryDir deletes on return. The store's entry 10 is read, and any failure gives "".
QString versionFromStore(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString path = dir.filePath(QStringLiteral("rs.dat"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    f.close();
    try {
        XMLDB db(path, 654);
        const XMLNode* n = db.Load(10, 10, QByteArrayLiteral("10"));
        const QString v = n ? n->Value : QString();
        db.Close();
        return v;
    } catch (const EHalvoraError&) {
        return {};
    }
}

// Gives "" when the file is missing, unreadable or larger than kSmallEntry, the same as for an
// absent store.
QByteArray readSmallFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kSmallEntry)
        return {};
    return f.readAll();
}

// Only top-level restorable entries, those without a backslash, count as incoming. An existing
// name in the archive is Replace; an existing folder that is not shipped and not in the archive is
// Remove; everything else that exists is Keep. Example: the folder holds usr1 and notes.txt and
// the archive holds usr2, giving usr1 Remove, notes.txt Keep and usr2 Add.
TRestorePlan planWith(TBackupReader& reader, const QString& dataFolder) {
    TRestorePlan plan;
    plan.entries = static_cast<qint64>(reader.Entries().size());
    plan.files = reader.Files();
    plan.bytes = reader.FileBytes();
    plan.crc = reader.CRC();

    std::map<QString, bool> incoming; // top-level name -> is a folder
    for (const auto& e : reader.Entries()) {
        if (!restorable(e.path) || e.path.contains(QLatin1Char('\\')))
            continue;
        incoming[e.path] = e.kind == TBackupEntryKind::Folder;
    }
    std::map<QString, TRestoreChange> changes;
    const QFileInfoList current =
        QDir(dataFolder)
            .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                           QDir::Name);
    for (const QFileInfo& fi : current) {
        const QString name = fi.fileName();
        if (ExcludedFromWalk(name))
            continue;
        // A link to a folder is not treated as a folder, so when the archive lacks it, it is kept
        // rather than removed.
        const bool folder = fi.isDir() && !fi.isSymLink();
        TRestoreChange c{TRestoreAction::Keep, name, folder, {}, {}};
        if (incoming.count(name))
            c.action = TRestoreAction::Replace;
        else if (folder && !isShipped(name))
            c.action = TRestoreAction::Remove;
        if (folder && isAccountName(name)) {
            // An unreadable LI.DAT leaves currentUserName empty.
            try {
                c.currentUserName =
                    TUser::CreateFromLogFile(fi.filePath() + QStringLiteral("/LI.DAT"))->UName;
            } catch (const EHalvoraError&) {
            }
        }
        changes.emplace(name, c);
    }
    for (const auto& [name, folder] : incoming) {
        auto it = changes.find(name);
        if (it == changes.end())
            it = changes.emplace(name, TRestoreChange{TRestoreAction::Add, name, folder, {}, {}})
                     .first;
        // A name is a folder if either side has a folder, for example a current file x replaced by
        // an archive folder x.
        it->second.folder = folder || it->second.folder;
        if (folder && isAccountName(name))
            if (const TBackupEntry* li = reader.Find(name + QStringLiteral("\\LI.DAT")))
                it->second.userName = userNameFromImage(reader.ReadEntry(*li, kSmallEntry));
    }
    // std::map iterates by name, so changes, and with them the journal's operations, are sorted by
    // name.
    for (auto& [name, c] : changes)
        plan.changes.push_back(c);

    if (const TBackupEntry* rs = reader.Find(QStringLiteral("rs.dat")))
        plan.archiveVersion = versionFromStore(reader.ReadEntry(*rs, kSmallEntry));
    plan.currentVersion =
        versionFromStore(readSmallFile(QDir(dataFolder).filePath(QStringLiteral("rs.dat"))));
    const QVersionNumber a = QVersionNumber::fromString(plan.archiveVersion);
    const QVersionNumber c = QVersionNumber::fromString(plan.currentVersion);
    // False whenever either version is missing or does not parse.
    plan.archiveIsNewer = !a.isNull() && !c.isNull() && a > c;
    return plan;
}

// ---- journal

struct Journal {
    // Stays false while moves are being made; it becomes true only once every move has been made
    // and synced.
    bool done = false;
    std::vector<std::pair<TRestoreAction, QString>> ops;
};

// Text form, for example "halvora-restore 1\nstate swapping\nR usr1\nA usr2\n". Names are
// percent-encoded so that a space or newline cannot split a line. The text is written and synced
// under TempFileName's name before RenameOver puts it in place.
void writeJournal(const QString& dataFolder, const Journal& j) {
    QByteArray text = "halvora-restore 1\n";
    text += j.done ? "state done\n" : "state swapping\n";
    for (const auto& [action, name] : j.ops) {
        text += action == TRestoreAction::Add       ? "A "
                : action == TRestoreAction::Replace ? "R "
                                                    : "D ";
        text += QUrl::toPercentEncoding(name) + '\n';
    }
    const QString path = QDir(dataFolder).filePath(kJournal);
    const QString tmp = TempFileName(path);
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        throw EXMLIOError();
    SyncFile(f);
    f.close();
    RenameOver(tmp, path);
}

Journal readJournal(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kSmallEntry)
        throw EXMLIOError();
    // A trailing newline is required, so the last element from split is empty and every line
    // before it is an operation.
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.size() < 3 || lines[0] != "halvora-restore 1" ||
        (lines[1] != "state done" && lines[1] != "state swapping") || !lines.back().isEmpty())
        throw EXMLIOError();
    Journal j;
    j.done = lines[1] == "state done";
    for (qsizetype i = 2; i + 1 < lines.size(); ++i) {
        const QByteArray& l = lines[i];
        if (l.size() < 3 || l[1] != ' ')
            throw EXMLIOError();
        const TRestoreAction a = l[0] == 'A'   ? TRestoreAction::Add
                                 : l[0] == 'R' ? TRestoreAction::Replace
                                 : l[0] == 'D' ? TRestoreAction::Remove
                                               : TRestoreAction::Keep;
        const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(l.mid(2)));
        // Names that are empty, contain a slash, are . or .., or name a work entry are refused, so
        // an operation cannot reach outside the data folder or touch the restore's own entries.
        if (a == TRestoreAction::Keep || name.isEmpty() || name.contains(QLatin1Char('/')) ||
            name == QLatin1String(".") || name == QLatin1String("..") || IsRestoreWorkName(name))
            throw EXMLIOError();
        j.ops.emplace_back(a, name);
    }
    return j;
}

void step(int& n, bool hooked = true) {
    // The hook sees the number before it is incremented, so the first step is 0. Recovery passes
    // false but still counts.
    if (hooked && gStepHook)
        gStepHook(n);
    ++n;
}

// Puts every moved entry back: the current data as it was before the swap began.
void rollBack(const QString& dataFolder, const Journal& j) {
    // Each case checks what is present before moving, so a rollBack interrupted at any point can
    // be run again. Example: with R usr1, a crash after usr1 was moved aside but before the new
    // one arrived leaves old present and cur absent, so only the old one is moved back.
    const QDir d(dataFolder);
    const QString newDir = d.filePath(kNew), oldDir = d.filePath(kOld);
    for (auto it = j.ops.rbegin(); it != j.ops.rend(); ++it) {
        const QString cur = d.filePath(it->second);
        const QString fresh = QDir(newDir).filePath(it->second);
        const QString old = QDir(oldDir).filePath(it->second);
        switch (it->first) {
        case TRestoreAction::Add:
            // The entry at cur came from restore.new, so it goes back there.
            if (present(cur) && !present(fresh))
                move(cur, fresh);
            break;
        case TRestoreAction::Replace:
            // Without an old copy, this Replace never began and nothing is done. Two copies of the
            // new entry would force an overwrite, so that case throws instead.
            if (present(old)) {
                if (present(cur)) {
                    if (present(fresh))
                        throw EXMLIOError();
                    move(cur, fresh);
                }
                move(old, cur);
            }
            break;
        case TRestoreAction::Remove:
            if (present(old) && !present(cur))
                move(old, cur);
            break;
        case TRestoreAction::Keep:
            break;
        }
    }
    syncFolder(dataFolder);
    if (!removeTree(newDir))
        throw EXMLIOError();
    // rmdir succeeds only on an empty folder, which restore.old is once every entry has gone back.
    if (present(oldDir) && !QDir(dataFolder).rmdir(kOld))
        throw EXMLIOError();
    QFile::remove(TempFileName(d.filePath(kJournal)));
    // The journal is removed last, so an interruption before this point leaves it for another
    // rollback.
    if (!QFile::remove(d.filePath(kJournal)))
        throw EXMLIOError();
    syncFolder(dataFolder);
}

// Set through SetRestoreUsesTrash; finish reads it.
bool gUseTrash = true;

// The replaced data goes to the platform's trash where there is one, else it is deleted.
void finish(const QString& dataFolder, int& n, bool hooked) {
    // Three counted steps. If moving to the trash fails or is turned off, restore.old is deleted
    // instead. The journal is removed last, so an interrupted finish runs again with state done.
    const QDir d(dataFolder);
    step(n, hooked);
    const QString oldDir = d.filePath(kOld);
    if (present(oldDir) && !(gUseTrash && QFile::moveToTrash(oldDir)) && !removeTree(oldDir))
        throw EXMLIOError();
    step(n, hooked);
    if (!removeTree(d.filePath(kNew)))
        throw EXMLIOError();
    step(n, hooked);
    if (!QFile::remove(d.filePath(kJournal)))
        throw EXMLIOError();
    syncFolder(dataFolder);
}

void extract(TBackupReader& reader, const QString& newDir, qint64 total,
             const TBackupProgressFn& progress) {
    if (!QDir().mkpath(newDir))
        throw EXMLIOError();
    // Each target is cleaned and must stay under root, so an entry such as "..\\x" is refused with
    // EInvalidBackup.
    const QString root = QDir::cleanPath(newDir) + QLatin1Char('/');
    QStringList folders{newDir};
    qint64 done = 0;
    for (const auto& e : reader.Entries()) {
        if (!restorable(e.path))
            continue;
        const QString target =
            QDir::cleanPath(root + QString(e.path).replace(QLatin1Char('\\'), QLatin1Char('/')));
        if (!target.startsWith(root))
            throw EInvalidBackup(QStringLiteral("the path \"%1\" leaves its folder").arg(e.path));
        if (e.kind == TBackupEntryKind::Folder) {
            // mkdir, not mkpath, so a folder entry must come before its contents, and a duplicate
            // folder entry fails.
            if (!QDir().mkdir(target))
                throw EXMLIOError();
            folders << target;
            continue;
        }
        QFile out(target);
        // NewOnly makes a duplicate file entry fail rather than overwrite.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw EXMLIOError();
        reader.CopyEntry(e, out, [&](qint64 k) {
            done += k;
            // Progress returning false cancels by throwing, which RestoreBackup turns into the
            // Cancelled outcome.
            if (progress && !progress(done, total))
                throw EBackupCancelled();
        });
#ifdef Q_OS_LINUX
        // Only flushed here, because syncfs after the loop makes everything durable.
        if (!out.flush())
            throw EXMLIOError();
#else
        SyncFile(out);
#endif
        out.close();
    }
#ifdef Q_OS_LINUX
    // One flush of the whole file system makes every extracted file and folder durable, much
    // faster than one sync per file.
    const int fd = ::open(QFile::encodeName(newDir).constData(), O_RDONLY | O_DIRECTORY);
    const bool synced = fd >= 0 && ::syncfs(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw EXMLIOError();
#else
    // The folders are synced in reverse order of creation, so children are synced before their
    // parents.
    for (auto it = folders.crbegin(); it != folders.crend(); ++it)
        syncFolder(*it);
#endif
}
} // namespace

// Keep, and any value outside the four, give "keep".
const char* RestoreActionName(TRestoreAction action) {
    switch (action) {
    case TRestoreAction::Add:
        return "add";
    case TRestoreAction::Replace:
        return "replace";
    case TRestoreAction::Remove:
        return "remove";
    case TRestoreAction::Keep:
        break;
    }
    return "keep";
}

TRestorePlan PlanRestore(const QString& fileName, const QString& dataFolder,
                         const TBackupProgressFn& progress) {
    TBackupReader reader(fileName);
    reader.Verify(progress);
    return planWith(reader, dataFolder);
}

// Only account folders are listed. Each name falls back to the folder name. Example: usr1 with
// current "Ada" and archive "Bob" gives "Replaced: Ada (by Bob)"; with the same name on both sides
// it gives "Replaced: Ada".
QString DescribeAccountChanges(const TRestorePlan& plan) {
    QStringList lines;
    for (const auto& c : plan.changes) {
        if (!c.folder || !isAccountName(c.name))
            continue;
        const QString now = c.currentUserName.isEmpty() ? c.name : c.currentUserName;
        const QString then = c.userName.isEmpty() ? c.name : c.userName;
        switch (c.action) {
        case TRestoreAction::Replace:
            lines << (now == then ? QStringLiteral("Replaced: ") + now
                                  : QStringLiteral("Replaced: %1 (by %2)").arg(now, then));
            break;
        case TRestoreAction::Add:
            lines << QStringLiteral("Added: ") + then;
            break;
        case TRestoreAction::Remove:
            lines << QStringLiteral("Removed: ") + now;
            break;
        case TRestoreAction::Keep:
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

TRestoreResult RestoreBackup(const QString& fileName, const QString& dataFolder,
                             const TBackupProgressFn& progress) {
    // Refuses to start while an account is logged in.
    if (CurrentUser())
        throw EInternalError(QStringLiteral("Log off before restoring a backup."));
    if (!QDir().mkpath(dataFolder))
        throw EXMLIOError();
    RecoverUnfinishedRestore(dataFolder);

    TBackupReader reader(fileName);
    // Overall progress runs to twice the archive size. Verification reports the first half (d of
    // 2t), and extraction adds FileSize, so for a 10 MB archive, 5 MB extracted reports 15 of 20.
    reader.Verify([&](qint64 d, qint64 t) { return !progress || progress(d, 2 * t); });
    const TRestorePlan plan = planWith(reader, dataFolder);
    const QDir d(dataFolder);
    const QString newDir = d.filePath(kNew);

    // bytesAvailable is negative when it is unknown, and the check is then skipped. Otherwise the
    // archive's bytes plus 1 MiB are needed.
    const qint64 available = QStorageInfo(dataFolder).bytesAvailable();
    if (available >= 0 && available < plan.bytes + 1024 * 1024)
        return {TRestoreOutcome::NothingChanged,
                QStringLiteral("There is not enough free space for the backup's data.")};

    try {
        extract(reader, newDir, 2 * reader.FileSize(), [&](qint64 done, qint64 total) {
            return !progress || progress(reader.FileSize() + done, total);
        });
    } catch (const EBackupCancelled&) {
        // A failed removal is ignored here; the next RecoverUnfinishedRestore removes a leftover
        // restore.new.
        removeTree(newDir);
        return {TRestoreOutcome::Cancelled, QStringLiteral("The restore was cancelled.")};
    } catch (const EHalvoraError&) {
        removeTree(newDir);
        return {TRestoreOutcome::NothingChanged,
                QStringLiteral("The backup's data could not be written to the data folder.")};
    }
    syncFolder(dataFolder);

    // Only Add, Replace and Remove become operations, in the plan's name order.
    Journal j;
    for (const auto& c : plan.changes)
        if (c.action != TRestoreAction::Keep)
            j.ops.emplace_back(c.action, c.name);
    int n = 0;
    // Nothing has moved yet, so a failure here only undoes the preparations. mkdir also fails if
    // restore.old already exists.
    try {
        if (!d.mkdir(kOld))
            throw EXMLIOError();
        step(n);
        writeJournal(dataFolder, j);
    } catch (const EHalvoraError&) {
        removeTree(newDir);
        d.rmdir(kOld);
        QFile::remove(TempFileName(d.filePath(kJournal)));
        return {TRestoreOutcome::NothingChanged,
                QStringLiteral("The restore could not begin to replace your data.")};
    }
    try {
        // For each operation the current entry moves aside before the new one takes its name.
        // Remove only moves aside, and Add only moves in.
        for (const auto& [action, name] : j.ops) {
            const QString cur = d.filePath(name);
            if (action != TRestoreAction::Add) {
                step(n);
                move(cur, QDir(d.filePath(kOld)).filePath(name));
            }
            if (action != TRestoreAction::Remove) {
                step(n);
                move(QDir(newDir).filePath(name), cur);
            }
        }
        // The done state is written only after every move has been synced; from then on recovery
        // finishes instead of rolling back.
        syncFolder(dataFolder);
        j.done = true;
        step(n);
        writeJournal(dataFolder, j);
    } catch (const EHalvoraError&) {
        j.done = false;
        rollBack(dataFolder, j); // throws on failure, keeping the journal for the next start
        return {TRestoreOutcome::NothingChanged,
                QStringLiteral("Replacing your data failed; it has been put back as it was.")};
    }
    try {
        // A failure here is swallowed because the restored data is already in place.
        finish(dataFolder, n, true);
    } catch (const EHalvoraError&) {
        // The data is in place; the next start clears what is left of the work folders.
    }
    return {TRestoreOutcome::Restored, {}};
}

// With no journal, any restore.new or temporary journal is left over from a restore that never
// began swapping.
TRecovery RecoverUnfinishedRestore(const QString& dataFolder) {
    const QDir d(dataFolder);
    const QString journal = d.filePath(kJournal);
    if (!present(journal)) {
        QFile::remove(TempFileName(journal));
        if (!removeTree(d.filePath(kNew)))
            throw EXMLIOError();
        if (present(d.filePath(kOld)))
            d.rmdir(kOld); // only ever empty without a journal
        return TRecovery::None;
    }
    // A malformed journal throws, and everything is left untouched.
    const Journal j = readJournal(journal);
    if (j.done) {
        int n = 0;
        finish(dataFolder, n, false);
        return TRecovery::Finished;
    }
    rollBack(dataFolder, j);
    return TRecovery::RolledBack;
}

// Replaces the hook that step calls; an empty function turns it off.
void SetRestoreStepHook(std::function<void(int step)> hook) {
    gStepHook = std::move(hook);
}

// gUseTrash is read only by finish.
void SetRestoreUsesTrash(bool useTrash) {
    gUseTrash = useTrash;
}
