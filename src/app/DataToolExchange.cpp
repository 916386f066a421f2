// halvora-data commands on backups: backup, restore.
#include "app/DataTool.h"

#include "base/DataFolder.h"
#include "exchange/Backup.h"
#include "exchange/Restore.h"
#include "startup/SingleInstance.h"

#include <QFileInfo>

namespace {
// The running program holds this lock (it is named after the program's executable).
QString gProgramLock = QStringLiteral("halvora");

QString dataFolder(const ToolArgs& a) {
    UseDataFolderOption(a);
    return GetDataFolder();
}

[[noreturn]] void corrupt(const QString& file, const EInvalidBackup& e) {
    throw ToolDataError{CorruptBackupText(QFileInfo(file).fileName(), e.message())};
}

int backup(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("data")}) || a.positional.size() != 1)
        throw ToolUsageError{};
    const QString file = a.positional[0];
    const QString folder = dataFolder(a);
    if (IsInsideFolder(file, folder))
        throw ToolDataError{QStringLiteral("the backup file cannot be in the data folder")};
    {
        TSingleInstance probe(gProgramLock);
        if (!probe.IsFirst()) {
            io.err << "halvora-data: warning: Halvora is running; files it writes during the "
                      "backup may be caught half-written\n";
            io.err.flush();
        }
    }
    TBackupSummary s;
    try {
        s = MakeBackup(file, folder);
    } catch (const EInvalidBackup& e) {
        corrupt(file, e);
    } catch (const EXMLIOError&) {
        throw ToolDataError{QStringLiteral("cannot write the backup %1; an earlier file of that "
                                           "name is left as it was")
                                .arg(file)};
    } catch (const EInternalError& e) {
        throw ToolDataError{e.message()};
    }
    const QString text = QStringLiteral("entries %1\nfiles %2\nbytes %3\ncrc %4\n")
                             .arg(s.entries)
                             .arg(s.files)
                             .arg(s.bytes)
                             .arg(s.crc, 8, 16, QLatin1Char('0'));
    io.out.write(text.toUtf8());
    return 0;
}

int restore(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    QStringList rest;
    bool dryRun = false, force = false;
    for (const QString& s : args) {
        if (s == QLatin1String("--dry-run"))
            dryRun = true;
        else if (s == QLatin1String("--force"))
            force = true;
        else
            rest << s;
    }
    if (!a.parse(rest, {QStringLiteral("data")}) || a.positional.size() != 1)
        throw ToolUsageError{};
    const QString file = a.positional[0];
    const QString folder = dataFolder(a);
    if (!QFileInfo(file).isFile())
        throw ToolDataError{QStringLiteral("There is no such backup file! (%1)").arg(file)};
    if (IsInsideFolder(file, folder))
        throw ToolDataError{QStringLiteral("the backup file must be moved out of the data folder "
                                           "before it is restored")};
    TRestorePlan plan;
    try {
        plan = PlanRestore(file, folder);
    } catch (const EInvalidBackup& e) {
        corrupt(file, e);
    } catch (const EXMLIOError&) {
        throw ToolDataError{QStringLiteral("cannot read the backup %1").arg(file)};
    }
    if (dryRun) {
        QByteArray out;
        for (const auto& c : plan.changes) {
            QString line = QString::fromLatin1(RestoreActionName(c.action)) + ' ' + c.name;
            const QString user = c.action == TRestoreAction::Add ? c.userName : c.currentUserName;
            if (!user.isEmpty())
                line += QStringLiteral(" (") + user + ')';
            out += line.toUtf8() + '\n';
        }
        if (plan.archiveIsNewer)
            out += QStringLiteral("newer backup: version %1, this installation %2\n")
                       .arg(plan.archiveVersion, plan.currentVersion)
                       .toUtf8();
        io.out.write(out);
        return 0;
    }
    if (plan.archiveIsNewer && !force)
        throw ToolDataError{QStringLiteral("the backup comes from version %1, newer than this "
                                           "installation's %2; add --force to restore it")
                                .arg(plan.archiveVersion, plan.currentVersion)};
    TSingleInstance lock(gProgramLock);
    if (!lock.IsFirst())
        throw ToolDataError{QStringLiteral("Halvora is running; close it before restoring")};
    TRestoreResult r;
    try {
        r = RestoreBackup(file, folder);
    } catch (const EInvalidBackup& e) {
        corrupt(file, e);
    } catch (const EXMLIOError&) {
        throw ToolDataError{QStringLiteral("restoring failed and could not be undone; the next "
                                           "start of Halvora or of this command finishes it")};
    }
    if (r.outcome != TRestoreOutcome::Restored)
        throw ToolDataError{r.reason + QStringLiteral(" Nothing has been changed.")};
    io.out.write(QStringLiteral("restored %1 entries, %2 files, %3 bytes\n")
                     .arg(plan.entries)
                     .arg(plan.files)
                     .arg(plan.bytes)
                     .toUtf8());
    return 0;
}
} // namespace

QString ProgramLockName() {
    return gProgramLock;
}

void SetProgramLockName(const QString& name) {
    gProgramLock = name.isEmpty() ? QStringLiteral("halvora") : name;
}

void AddExchangeCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back(
        {QStringLiteral("backup"), QStringLiteral("backup FILE [--data DIR]"), backup});
    commands.push_back({QStringLiteral("restore"),
                        QStringLiteral("restore FILE [--data DIR] [--dry-run] [--force]"),
                        restore});
}
