/*
 * Implements the command-line data tool: option parsing, account lookup, number and CSV text
 * formatting, and the dispatcher that picks a command and maps its result to an exit status.
 * RunDataTool registers the collection payloads and a storage-warning hook, then runs the first
 * command whose name matches the first argument; the thrown error types turn into status 2 for
 * usage and 1 for data or storage problems. The helpers are shared by the commands, and every text
 * field they write is passed through EscapeControls so that a CSV row stays on one line.
 */
#include "app/DataTool.h"

#include "accounts/UsersData.h"
#include "base/DataFolder.h"
#include "startup/Startup.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "storage/StorageWarnings.h"

#include <QFileInfo>
#include <QIODevice>
#include <cmath>
#include <new>

bool ToolArgs::parse(const QStringList& args, const QStringList& valueOptions) {
    return parse(args, valueOptions, {});
}

// Words beginning with "--" are flags, stored with an empty value, or value options that take the
// next argument; everything else is positional. For example, with valueOptions {data} and flags
// {all}, "bob --data /d --all" gives positional [bob], data=/d and all. An unknown option, or a
// value option in last place, fails the parse.
bool ToolArgs::parse(const QStringList& args, const QStringList& valueOptions,
                     const QStringList& flags) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a.startsWith(QLatin1String("--"))) {
            const QString name = a.mid(2);
            if (flags.contains(name)) {
                fOptions.insert(name, QString());
                continue;
            }
            if (!valueOptions.contains(name) || i + 1 >= args.size())
                return false;
            fOptions.insert(name, args[++i]);
        } else {
            positional << a;
        }
    }
    return true;
}

void UseDataFolderOption(const ToolArgs& args) {
    if (!args.has(QStringLiteral("data")))
        return;
    const QString folder = args.value(QStringLiteral("data"));
    // A folder that does not exist or is not a directory is a data error, so the tool exits with
    // status 1.
    if (!QFileInfo(folder).isDir())
        throw ToolDataError{QStringLiteral("no such data folder: %1").arg(folder)};
    SetDataFolder(folder);
}

// Trims trailing zeros and the point after rounding to the given decimals: 2.50 gives "2.5" and
// 3.00 gives "3". A negative value that rounds to zero, such as -0.001 with two decimals, trims to
// "-0" and becomes "0". Infinite and NaN values are written as "0".
QString ToolNumber(double value, int decimals) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    QString s = QString::number(value, 'f', decimals);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

// The first positional argument names the account, either by user name or by the last part of its
// folder path; the first match in Users() is used.
TUser* ToolAccount(const ToolArgs& args) {
    const QString key = args.positional.value(0);
    TUser* user = nullptr;
    for (const auto& u : Users())
        if (u->UName == key || QFileInfo(u->UDir).fileName() == key) {
            user = u.get();
            break;
        }
    if (!user)
        throw ToolDataError{QStringLiteral("no account %1").arg(EscapeControls(key))};
    // A password-protected account needs --password; the given value must then equal the stored
    // one exactly.
    if (!user->UPass.isEmpty() && !args.has(QStringLiteral("password")))
        throw ToolDataError{QStringLiteral("the account %1 is password-protected: give its "
                                           "password with --password P")
                                .arg(EscapeControls(key))};
    if (user->UPass != args.value(QStringLiteral("password")))
        throw ToolDataError{QStringLiteral("Invalid password")};
    return user;
}

// Control characters are escaped first, so quoting only has to handle commas, quotes and edge
// spaces. For example, a"b becomes "a""b", and " x" is quoted so that its leading space is kept.
QString ToolCsvField(const QString& text) {
    const QString s = EscapeControls(text);
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) &&
        !s.startsWith(QLatin1Char(' ')) && !s.endsWith(QLatin1Char(' ')))
        return s;
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QByteArray ToolCsvRow(const QStringList& fields) {
    QStringList quoted;
    for (const QString& f : fields)
        quoted << ToolCsvField(f);
    // Each row is UTF-8 and ends with a single newline.
    return quoted.join(QLatin1Char(',')).toUtf8() + '\n';
}

QString EscapeControls(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '\\')
            out += QLatin1String("\\\\");
        else if (u == '\t')
            out += QLatin1String("\\t");
        else if (u == '\n')
            out += QLatin1String("\\n");
        else if (u == '\r')
            out += QLatin1String("\\r");
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else if (u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void ToolWarning(DataToolIO& io, const QString& text) {
    io.err << "halvora-data: warning: " << text << "\n";
    // Flushed at once, so a warning appears in order with the error text written later.
    io.err.flush();
}

namespace {
// The order here is the order of the usage listing and of the name search in RunDataTool, where
// the first command with a matching name runs.
std::vector<ToolCommandInfo> allCommands() {
    std::vector<ToolCommandInfo> commands;
    AddStorageCommands(commands);
    AddAccountCommands(commands);
    AddNutritionCommands(commands);
    AddFoodLogCommands(commands);
    AddHelpCommands(commands);
    AddDashboardCommands(commands);
    AddExchangeCommands(commands);
    AddTrainingCommands(commands);
    AddDemoCommands(commands);
    AddActivitiesCommands(commands);
    AddBodyCommands(commands);
    AddMenuCommands(commands);
    AddStrengthCommands(commands);
    AddGraphCommands(commands);
    AddReportsCommands(commands);
    return commands;
}

void printUsage(QTextStream& s, const std::vector<ToolCommandInfo>& commands) {
    s << "usage: halvora-data COMMAND [ARGS]\n\ncommands:\n";
    for (const auto& c : commands)
        s << "  halvora-data " << c.usage << "\n";
    s << "\nThe password defaults to the fixed data password. Exit status: 0 success, 1 missing,\n"
         "invalid or unreadable data, 2 usage error. Records that cannot be read are skipped\n"
         "with a warning on standard error. In text fields a backslash is doubled and control\n"
         "characters are written as \\t, \\n, \\r or \\xHH, so that every row is one line.\n";
    s.flush();
}
} // namespace

int RunDataTool(const QStringList& args, DataToolIO& io) {
    const auto commands = allCommands();
    if (args.isEmpty()) {
        printUsage(io.err, commands);
        return 2;
    }
    // "help" followed by more words is not caught here but is looked up as a command.
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h") ||
        (args.first() == QLatin1String("help") && args.size() == 1)) {
        QTextStream out(&io.out);
        printUsage(out, commands);
        return 0;
    }
    RegisterCollectionPayloads();
    // Clears the payloads on every way out of the function, including returns from inside the
    // command loop and exceptions.
    struct PayloadsCleanup {
        ~PayloadsCleanup() { ClearCollectionPayloads(); }
    } payloadsCleanup;
    // What the storage skips or cannot write is said on standard error.
    const StorageWarningScope warnings([&io](const QString& text) { ToolWarning(io, text); });
    for (const auto& c : commands) {
        if (c.name != args.first())
            continue;
        try {
            return c.run(args.mid(1), io);
        } catch (const ToolUsageError& e) {
            if (!e.text.isEmpty())
                io.err << "halvora-data: " << e.text << "\n";
            io.err << "usage: halvora-data " << c.usage << "\n";
            io.err.flush();
            return 2;
        } catch (const ToolDataError& e) {
            io.err << "halvora-data: " << e.text << "\n";
            io.err.flush();
            return 1;
        } catch (const EHalvoraError& e) {
            // The file and the reason where the storage knows them, the class otherwise.
            io.err << "halvora-data: "
                   << (e.fileName().isEmpty() && e.detail().isEmpty()
                           ? QString::fromLatin1(e.className()) +
                                 (e.message().isEmpty() ? QString()
                                                        : QStringLiteral(": ") + e.message())
                           : ErrorText(e))
                   << "\n";
            io.err.flush();
            return 1;
        } catch (const std::bad_alloc&) {
            io.err << "halvora-data: out of memory\n";
            io.err.flush();
            return 1;
        }
    }
    // An unknown command is a usage error: the name is reported and the full usage follows on
    // standard error.
    io.err << "halvora-data: unknown command " << args.first() << "\n";
    printUsage(io.err, commands);
    return 2;
}
