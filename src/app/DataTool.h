// halvora-data: the command-line companion that inspects, verifies and exports data on the
// same core as the application.
#pragma once

#include "base/DialogService.h"

#include <QHash>
#include <QStringList>
#include <QTextStream>
#include <exception>
#include <functional>

class QIODevice;
class TUser;

struct DataToolIO {
    QIODevice& in;
    QIODevice& out;
    QTextStream& err;
};

// Runs one command (args without the program name); returns the exit status:
// 0 success, 1 missing/invalid/unreadable data (one line on err), 2 usage error (usage on err).
int RunDataTool(const QStringList& args, DataToolIO& io);

// Parsed arguments of one command: positional values and --name value options.
class ToolArgs {
public:
    // Splits args; options listed in valueOptions take a value. False on a malformed line.
    bool parse(const QStringList& args, const QStringList& valueOptions);
    // The same, with options that take no value (has() tells whether they were given).
    bool parse(const QStringList& args, const QStringList& valueOptions,
               const QStringList& flags);
    QStringList positional;
    bool has(const QString& name) const { return fOptions.contains(name); }
    QString value(const QString& name, const QString& fallback = QString()) const {
        return fOptions.value(name, fallback);
    }

private:
    QHash<QString, QString> fOptions;
};

// Thrown by commands for the two failure kinds; RunDataTool turns them into exit codes.
struct ToolUsageError {
    QString text;
};
struct ToolDataError {
    QString text;
};

// The commands of each subsystem; each returns 0 or throws one of the two errors above.
using ToolCommand = std::function<int(const QStringList& args, DataToolIO& io)>;
struct ToolCommandInfo {
    QString name;
    QString usage;
    ToolCommand run;
};
void AddStorageCommands(std::vector<ToolCommandInfo>& commands);
void AddAccountCommands(std::vector<ToolCommandInfo>& commands);
void AddNutritionCommands(std::vector<ToolCommandInfo>& commands);
void AddHelpCommands(std::vector<ToolCommandInfo>& commands);
void AddDashboardCommands(std::vector<ToolCommandInfo>& commands);
void AddExchangeCommands(std::vector<ToolCommandInfo>& commands);
void AddFoodLogCommands(std::vector<ToolCommandInfo>& commands);
void AddTrainingCommands(std::vector<ToolCommandInfo>& commands);
void AddDemoCommands(std::vector<ToolCommandInfo>& commands);
void AddActivitiesCommands(std::vector<ToolCommandInfo>& commands);
void AddBodyCommands(std::vector<ToolCommandInfo>& commands);
void AddMenuCommands(std::vector<ToolCommandInfo>& commands);
void AddStrengthCommands(std::vector<ToolCommandInfo>& commands);
void AddGraphCommands(std::vector<ToolCommandInfo>& commands);
void AddReportsCommands(std::vector<ToolCommandInfo>& commands);
// The single-instance lock that restore takes and backup looks at (tests use their own).
void SetProgramLockName(const QString& name);
QString ProgramLockName();

// Points the data folder at --data DIR when given (ToolDataError when it is not a folder).
void UseDataFolderOption(const ToolArgs& args);
// A number for tool output: "." as decimal separator, at most 6 decimals, no trailing zeros.
QString ToolNumber(double value, int decimals = 6);
// A text field for line-oriented output, so that no stored text can break a row or forge
// another: a backslash is doubled, a tab, line feed and carriage return become \t, \n and \r,
// any other control character (and the Unicode line and paragraph separators) \xHH or \uHHHH.
QString EscapeControls(const QString& s);
// One CSV field (RFC 4180): control characters escaped as EscapeControls does, so that a row
// stays one line, then quoted when it holds a comma, a double quote or a blank at either end.
QString ToolCsvField(const QString& text);
// A CSV row of those fields, ended by a line feed.
QByteArray ToolCsvRow(const QStringList& fields);

// The account named by a command's first argument (user name or folder) in the loaded account
// list, its password checked against --password: ToolDataError when there is none, when it is
// protected and no password was given, or when the password is wrong.
TUser* ToolAccount(const ToolArgs& args);

// A storage error of a file that a command cannot do without, as the tool reports it.
[[noreturn]] void ToolFailOnFile(const QString& path, const std::exception& e);
// A day as the tool prints it: yyyy-mm-dd.
QString ToolIsoDate(double day);
// A DAY argument (yyyy-mm-dd) as a day number; ToolUsageError naming the option otherwise.
double ToolDayArgument(const QString& text, const QString& what);

// The days of --from DAY and --to DAY, both ends included (open without them).
struct ToolDayRange {
    double From = -1e9;
    double To = 1e9;
    bool Contains(double day) const { return day >= From && day <= To; }
};
ToolDayRange ToolDayRangeOption(const ToolArgs& args);

// An account's training data opened for reading only: the exercise dictionary (when there is
// one) read with commits held, the account's collections with their writes held back, the
// record index rebuilt on first use. ToolDataError when the collections cannot be opened.
void OpenTrainingReadOnly(TUser* user);

// The login step of the commands that read an account's logs, as export runs it: the account
// (ToolAccount), its collections opened with writes held back, unreadable records skipped with a
// warning, and the estimation replay. The destructor releases the account; Finish first tries to
// store what the replay recomputed (a warning when it cannot).
class ToolLogin {
public:
    ToolLogin(const ToolArgs& args, DataToolIO& io);
    ~ToolLogin();
    ToolLogin(const ToolLogin&) = delete;
    ToolLogin& operator=(const ToolLogin&) = delete;
    TUser* User() const { return fUser; }
    void Finish();

private:
    DataToolIO& fIO;
    TUser* fUser = nullptr;
};

// While it lives, the core's messages go to `err`, one line each, and questions answer No.
class ToolDialogs : public DialogService {
public:
    explicit ToolDialogs(QTextStream& err) : fErr(err) { SetDialogService(this); }
    ~ToolDialogs() override { SetDialogService(nullptr); }
    void Warning(const QString& text) override { fErr << text << "\n"; }
    void Information(const QString& text) override { fErr << text << "\n"; }
    void Error(const QString& text) override { fErr << text << "\n"; }
    bool Question(const QString&) override { return false; }
    TAnswer QuestionAll(const QString&) override { return TAnswer::No; }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }

private:
    QTextStream& fErr;
};

// A warning line on standard error: "halvora-data: warning: " + text.
void ToolWarning(DataToolIO& io, const QString& text);
