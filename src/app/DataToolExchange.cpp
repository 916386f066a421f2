// halvora-data commands on backups (backup, restore) and packages (package list, export,
// import).
#include "app/DataTool.h"

#include "base/DataFolder.h"
#include "exchange/Backup.h"
#include "exchange/Package.h"
#include "exchange/PackageImport.h"
#include "exchange/PackageItems.h"
#include "exchange/Restore.h"
#include "startup/SingleInstance.h"
#include "startup/Startup.h"

#include <QFileInfo>

namespace {
// The running program holds this lock (it is named after the program's executable).
QString gProgramLock = QStringLiteral("halvora");

// Applies the --data option and then returns the data folder it selects, so each command that
// calls this works on the same folder it validated.
QString dataFolder(const ToolArgs& a) {
    UseDataFolderOption(a);
    return GetDataFolder();
}

// Declared [[noreturn]], so a catch block that calls it needs no return after it. The error names
// only the file's base name together with the backup's own message.
[[noreturn]] void corrupt(const QString& file, const EInvalidBackup& e) {
    throw ToolDataError{CorruptBackupText(QFileInfo(file).fileName(), e.message())};
}

// FILE is the only positional argument. The archive may not lie inside the data folder it is made
// from, and this is checked before any file is written.
int backup(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("data")}) || a.positional.size() != 1)
        throw ToolUsageError{};
    const QString file = a.positional[0];
    const QString folder = dataFolder(a);
    if (IsInsideFolder(file, folder))
        throw ToolDataError{QStringLiteral("the backup file cannot be in the data folder")};
    {
        // The probe only tests the lock and releases it at the closing brace. A running program
        // therefore gives a warning and the backup still goes ahead, whereas restore and package
        // import refuse to run in that case.
        TSingleInstance probe(gProgramLock);
        if (!probe.IsFirst()) {
            io.err << "halvora-data: warning: Halvora is running; files it writes during the "
                      "backup may be caught half-written\n";
            io.err.flush();
        }
    }
    TBackupSummary s;
    // Three error kinds become tool errors with their own messages; any other exception passes
    // through unchanged.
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
    // The crc is printed as eight lowercase hex digits padded with zeros, for example 0x1a2b gives
    // 00001a2b.
    const QString text = QStringLiteral("entries %1\nfiles %2\nbytes %3\ncrc %4\n")
                             .arg(s.entries)
                             .arg(s.files)
                             .arg(s.bytes)
                             .arg(s.crc, 8, 16, QLatin1Char('0'));
    io.out.write(text.toUtf8());
    return 0;
}

// The checks run in this order: the file exists, it is outside the data folder, and its plan can
// be read. Only after that come the dry run, the newer-version gate, the lock and the restore
// itself, so a dry run never needs the lock.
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
    // Prints each planned change as its action name, a space and the entry name. Add actions
    // append the backup's user name in parentheses, and other actions append the current user
    // name; an empty user name adds nothing.
    if (dryRun) {
        QByteArray out;
        for (const auto& c : plan.changes) {
            QString line = QString::fromLatin1(RestoreActionName(c.action)) + ' ' + c.name;
            const QString user = c.action == TRestoreAction::Add ? c.userName : c.currentUserName;
            if (!user.isEmpty())
                line += QStringLiteral(" (") + user + ')';
            out += line.toUtf8() + '\n';
        }
        // A dry run reports a newer backup but still succeeds; --force is not needed just to see
        // the plan.
        if (plan.archiveIsNewer)
            out += QStringLiteral("newer backup: version %1, this installation %2\n")
                       .arg(plan.archiveVersion, plan.currentVersion)
                       .toUtf8();
        io.out.write(out);
        return 0;
    }
    // --force overrides only this version check; the lock below is still required.
    if (plan.archiveIsNewer && !force)
        throw ToolDataError{QStringLiteral("the backup comes from version %1, newer than this "
                                           "installation's %2; add --force to restore it")
                                .arg(plan.archiveVersion, plan.currentVersion)};
    // The lock is taken after the plan has been read and is held until the function returns.
    TSingleInstance lock(gProgramLock);
    if (!lock.IsFirst())
        throw ToolDataError{QStringLiteral("Halvora is running; close it before restoring")};
    TRestoreResult r;
    try {
        // A failed write here leaves the restore half done; the message tells the user that the
        // next start of the program or of this command completes it.
        r = RestoreBackup(file, folder);
    } catch (const EInvalidBackup& e) {
        corrupt(file, e);
    } catch (const EXMLIOError&) {
        throw ToolDataError{QStringLiteral("restoring failed and could not be undone; the next "
                                           "start of Halvora or of this command finishes it")};
    }
    // Any outcome other than Restored carries its own reason; the message adds that no files were
    // changed.
    if (r.outcome != TRestoreOutcome::Restored)
        throw ToolDataError{r.reason + QStringLiteral(" Nothing has been changed.")};
    // The counts printed come from the plan made before restoring, not from the restore result.
    io.out.write(QStringLiteral("restored %1 entries, %2 files, %3 bytes\n")
                     .arg(plan.entries)
                     .arg(plan.files)
                     .arg(plan.bytes)
                     .toUtf8());
    return 0;
}
// ---------------------------------------------------------------- packages

// The package of a command, opened with --password; every status but "opened" is an error line.
std::unique_ptr<TPackage> openPackage(const QString& file, const ToolArgs& a, bool mustExist) {
    // Reading commands (list and import) pass mustExist as true. Export passes false and only
    // needs the folder of the new file to exist.
    if (mustExist && !QFileInfo(file).isFile())
        throw ToolDataError{QStringLiteral("there is no such package: %1").arg(file)};
    if (!mustExist && !QFileInfo(QFileInfo(file).absolutePath()).isDir())
        throw ToolDataError{QStringLiteral("there is no such folder for the package: %1")
                                .arg(QFileInfo(file).absolutePath())};
    std::unique_ptr<TPackage> p;
    try {
        // An error raised while constructing the package becomes a "cannot open" tool error that
        // includes the reason.
        p = std::make_unique<TPackage>(file);
    } catch (const EHalvoraError& e) {
        throw ToolDataError{
            QStringLiteral("cannot open the package %1: %2").arg(file, ErrorReason(e))};
    }
    // A password error gives two different messages depending on whether --password was given at
    // all. The default case turns every other status into "damaged or not a package".
    switch (p->Open(a.value(QStringLiteral("password")))) {
    case pkOpened:
        return p;
    case pkNeedsNewer:
        throw ToolDataError{
            QStringLiteral("the package %1 requires a newer version of Halvora").arg(file)};
    case pkPassword:
        throw ToolDataError{a.has(QStringLiteral("password"))
                                ? QStringLiteral("wrong password for the package %1").arg(file)
                                : QStringLiteral("the package %1 is protected by a password; "
                                                 "give it with --password")
                                      .arg(file)};
    default:
        throw ToolDataError{QStringLiteral("the package %1 is damaged or not a package").arg(file)};
    }
}

// Starts the program's modules and its shared dictionaries for a package command.
class DictionarySession {
public:
    // fDialogs is built from io.err before the body runs, so it already exists while the modules
    // start. If starting or loading the dictionaries fails, the modules are shut down discarding
    // their log and the error is rethrown.
    explicit DictionarySession(DataToolIO& io) : fDialogs(io.err) {
        try {
            ModuleStartup();
            LoadSharedDictionaries();
        } catch (...) {
            ModuleShutdown(TLogOff::Discard);
            throw;
        }
    }
    // The destructor swallows shutdown errors, because an exception leaving a destructor while
    // another exception is unwinding the stack would terminate the program.
    ~DictionarySession() {
        try {
            ModuleShutdown();
        } catch (...) {
            // The command's own writes were committed (or reported) already.
        }
    }

private:
    ToolDialogs fDialogs;
};

// list takes no --data and starts no modules; it reads only the package. Each item's type comes
// from the last handler whose IsXMLThisType accepts it, because the loop does not stop at the
// first match.
int packageList(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("password")}) || a.positional.size() != 1)
        throw ToolUsageError{};
    const QString file = a.positional[0];
    const auto handlers = MakeItemHandlers();
    QByteArray out =
        ToolCsvRow({QStringLiteral("record"), QStringLiteral("type"), QStringLiteral("name")});
    {
        // The package is opened and closed inside this block, so it is released before the table
        // is written.
        auto p = openPackage(file, a, true);
        for (const auto& item : p->Items()) {
            const TIEBase* kind = nullptr;
            for (const auto& h : handlers)
                if (h->IsXMLThisType(*item->XML))
                    kind = h.get();
            // An item that no handler recognises is listed as "unknown" with its XML element name,
            // and its name column is left empty.
            out += ToolCsvRow(
                {QString::number(item->XID),
                 kind ? kind->GetItemType() : QStringLiteral("unknown (%1)").arg(item->XML->Name),
                 kind ? kind->GetItemNameFromXML(*item->XML) : QString()});
        }
        p->Close();
    }
    io.out.write(out);
    return 0;
}

int packageExport(const QStringList& args, DataToolIO& io) {
    // The position of a kind in this list selects the handler at the same position in
    // MakeItemHandlers. When there is no handler at that position, the kind has no items, so any
    // name other than "*" fails.
    const QStringList kinds = {QStringLiteral("foods"),      QStringLiteral("recipes"),
                               QStringLiteral("menus"),      QStringLiteral("exercises"),
                               QStringLiteral("activities"), QStringLiteral("workouts")};
    ToolArgs a;
    if (!a.parse(args, kinds + QStringList{QStringLiteral("password"), QStringLiteral("data")}) ||
        a.positional.size() != 1)
        throw ToolUsageError{};
    const QString file = a.positional[0];
    UseDataFolderOption(a);
    DictionarySession session(io);
    const auto handlers = MakeItemHandlers();
    // Every local item named, in the order of the options' kinds and of the names given.
    std::vector<std::pair<const TIEBase*, int>> chosen;
    for (int k = 0; k < kinds.size(); ++k) {
        if (!a.has(kinds[k]))
            continue;
        const TIEBase* h = k < static_cast<int>(handlers.size()) ? handlers[k].get() : nullptr;
        // Names are separated by ";", trimmed, and empty ones are skipped. "*" selects every item
        // of the kind. A name whose NameKey matches several items adds all of them, and a name
        // given twice is added twice.
        for (const QString& raw : a.value(kinds[k]).split(QLatin1Char(';'))) {
            const QString name = raw.trimmed();
            if (name.isEmpty())
                continue;
            bool found = false;
            const int n = h ? h->GetItemCount() : 0;
            for (int i = 0; i < n; ++i)
                if (name == QLatin1String("*") ||
                    TIEBase::NameKey(h->GetItemName(i)) == TIEBase::NameKey(name)) {
                    chosen.emplace_back(h, i);
                    found = true;
                }
            // An unknown name stops the command before the package is opened, so no file is
            // written. A "*" on a kind with no items is not an error.
            if (!found && name != QLatin1String("*"))
                throw ToolDataError{QStringLiteral("there are no %1 named %2; nothing was "
                                                   "exported")
                                        .arg(kinds[k], EscapeControls(name))};
        }
    }
    // For example, --foods * with no local foods leaves nothing chosen and stops here.
    if (chosen.empty())
        throw ToolDataError{QStringLiteral("no items to export")};
    auto p = openPackage(file, a, false);
    QByteArray out = ToolCsvRow({QStringLiteral("type"), QStringLiteral("name")});
    // Close is inside the try block so that errors from the final write are reported like errors
    // from adding items. The table is written only after a successful close.
    try {
        for (const auto& [h, i] : chosen) {
            p->AddItem(h->GetItemXML(i));
            out += ToolCsvRow({h->GetItemType(), h->GetItemName(i)});
        }
        p->Close();
    } catch (const EHalvoraError& e) {
        throw ToolDataError{
            QStringLiteral("cannot write the package %1: %2").arg(file, ErrorReason(e))};
    }
    io.out.write(out);
    return 0;
}

// NotImported, and any value outside the four named cases, falls through to the text after the
// switch.
QString outcomeText(TImportOutcome o) {
    switch (o) {
    case TImportOutcome::Imported:
        return QStringLiteral("imported");
    case TImportOutcome::Skipped:
        return QStringLiteral("skipped");
    case TImportOutcome::Refused:
        return QStringLiteral("refused");
    case TImportOutcome::NotImported:
        break;
    }
    return QStringLiteral("not imported");
}

// --duplicates is stripped before parsing. The lock is held for the whole import, and the package
// is opened before the modules start, so an unreadable package fails with nothing started.
int packageImport(const QStringList& args, DataToolIO& io) {
    bool duplicates = false;
    QStringList rest;
    for (const QString& s : args) {
        if (s == QLatin1String("--duplicates"))
            duplicates = true;
        else
            rest << s;
    }
    ToolArgs a;
    if (!a.parse(rest, {QStringLiteral("password"), QStringLiteral("data")}) ||
        a.positional.size() != 1)
        throw ToolUsageError{};
    const QString file = a.positional[0];
    UseDataFolderOption(a);
    TSingleInstance lock(gProgramLock);
    if (!lock.IsFirst())
        throw ToolDataError{QStringLiteral("Halvora is running; close it before importing")};
    auto p = openPackage(file, a, true);
    DictionarySession session(io);
    const auto handlers = MakeItemHandlers();
    std::vector<TIEBase*> kinds;
    for (const auto& h : handlers)
        kinds.push_back(h.get());
    // Every item in the package is imported, using the positions 0 to n-1 in package order.
    std::vector<int> positions(p->Items().size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = static_cast<int>(i);
    TImportResult r;
    try {
        // The duplicate question is answered once for all items and nobody is asked: YesToAll with
        // --duplicates, otherwise NoToAll.
        r = ImportPackageItems(*p, positions, kinds, [duplicates](const QString&) {
            return duplicates ? TAnswer::YesToAll : TAnswer::NoToAll;
        });
    } catch (const EHalvoraError& e) {
        throw ToolDataError{
            QStringLiteral("importing failed, nothing was imported: %1").arg(ErrorReason(e))};
    }
    p->Close();
    QByteArray out = ToolCsvRow({QStringLiteral("type"), QStringLiteral("name"),
                                 QStringLiteral("result"), QStringLiteral("reason")});
    for (const TImportLine& l : r.lines)
        out += ToolCsvRow({l.type, l.name, outcomeText(l.outcome), l.reason});
    // The per-item table is written before the refusal and save-failure errors are thrown, so
    // stdout still shows what happened to each item.
    io.out.write(out);
    if (r.refused)
        throw ToolDataError{QStringLiteral("the package holds items that cannot be imported; "
                                           "nothing was imported")};
    if (!r.failed.isEmpty())
        throw ToolDataError{QStringLiteral("could not save %1; its items were not imported")
                                .arg(r.failed.join(QStringLiteral("; ")))};
    return 0;
}

// The first argument selects list, export or import, and the rest go to that subcommand; no
// argument or an unknown subcommand is a usage error.
int package(const QStringList& args, DataToolIO& io) {
    if (args.isEmpty())
        throw ToolUsageError{};
    const QString sub = args[0];
    const QStringList rest = args.mid(1);
    if (sub == QLatin1String("list"))
        return packageList(rest, io);
    if (sub == QLatin1String("export"))
        return packageExport(rest, io);
    if (sub == QLatin1String("import"))
        return packageImport(rest, io);
    throw ToolUsageError{};
}
} // namespace

QString ProgramLockName() {
    return gProgramLock;
}

void SetProgramLockName(const QString& name) {
    // An empty name falls back to the default lock name rather than an empty one.
    gProgramLock = name.isEmpty() ? QStringLiteral("halvora") : name;
}

// The package usage text joins its three subcommand forms with "|".
void AddExchangeCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back(
        {QStringLiteral("backup"), QStringLiteral("backup FILE [--data DIR]"), backup});
    commands.push_back({QStringLiteral("restore"),
                        QStringLiteral("restore FILE [--data DIR] [--dry-run] [--force]"),
                        restore});
    commands.push_back(
        {QStringLiteral("package"),
         QStringLiteral("package list FILE [--password P] | package export FILE [--foods A;B] "
                        "[--recipes ...] [--menus ...] [--exercises ...] [--activities ...] "
                        "[--workouts ...] [--password P] [--data DIR] | package import FILE "
                        "[--data DIR] [--password P] [--duplicates]"),
         package});
}
