// halvora-data command that makes a demonstration account: demo.
#include "app/DataTool.h"

#include "startup/DemoAccount.h"
#include "startup/SingleInstance.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/ProgramRandom.h"

#include <QFileInfo>
#include <QIODevice>

namespace {
// Formats a day number from the demo summary as yyyy-MM-dd text through DaysToDate, so the CSV row
// shows the first and last days of the made-up history as ISO dates.
QString day(double d) {
    return DaysToDate(d).toString(QStringLiteral("yyyy-MM-dd"));
}

// The flag-only options are taken out before ToolArgs sees the rest, because parse is given only
// the value options data, years and seed. Each of --metric and --imperial counts as one unit
// system, so giving both, or either one twice, is a usage error.
int demo(const QStringList& args, DataToolIO& io) {
    TDemoOptions o;
    QStringList rest;
    int systems = 0;
    for (const QString& s : args) {
        if (s == QLatin1String("--metric")) {
            o.MetricSystem = msMetric;
            ++systems;
        } else if (s == QLatin1String("--imperial")) {
            o.MetricSystem = msUS_Imperial;
            ++systems;
        } else if (s == QLatin1String("--kj")) {
            o.EnergySystem = eKJ;
        } else {
            rest << s;
        }
    }
    ToolArgs a;
    // NAME must be the only positional argument and must not be blank once trimmed, so a name of
    // only spaces is a usage error; the trimmed text becomes the account name.
    if (systems > 1 ||
        !a.parse(rest, {QStringLiteral("data"), QStringLiteral("years"), QStringLiteral("seed")}) ||
        a.positional.size() != 1 || a.positional[0].trimmed().isEmpty())
        throw ToolUsageError{};
    o.Name = a.positional[0].trimmed();
    bool ok = true;
    // ok stays true when --years is absent, so the default in TDemoOptions also goes through the 1
    // to 30 range check; for example --years 0, --years 31 and --years 2.5 all fail here.
    if (a.has(QStringLiteral("years")))
        o.Years = a.value(QStringLiteral("years")).toInt(&ok);
    if (!ok || o.Years < 1 || o.Years > 30)
        throw ToolUsageError{QStringLiteral("--years takes a whole number from 1 to 30")};
    // toULongLong rejects a minus sign or text that is not a number, which is why the message says
    // "at least 0"; ok is still true at this point because the years check passed.
    if (a.has(QStringLiteral("seed")))
        o.Seed = a.value(QStringLiteral("seed")).toULongLong(&ok);
    if (!ok)
        throw ToolUsageError{QStringLiteral("--seed takes a whole number of at least 0")};
    UseDataFolderOption(a);

    // The lock lives until demo returns, so the program cannot start while the account is written;
    // if another instance already holds it, the command stops before any module starts.
    TSingleInstance lock(ProgramLockName());
    if (!lock.IsFirst())
        throw ToolDataError{
            QStringLiteral("Halvora is running; close it before making an account")};
    ToolDialogs dialogs(io.err);
    // Everything the command writes draws from the seed, the data folder's own files included.
    TSeededProgramRandom random(o.Seed);
    TDemoSummary s;
    // Every failure in this block, the taken-name error included, shuts the modules down with
    // TLogOff::Discard and rethrows. A successful run shuts them down normally before any output
    // is written, so nothing is printed for an account that was not made.
    try {
        ModuleStartup();
        if (AccountNameTaken(o.Name))
            throw ToolDataError{
                QStringLiteral("an account named %1 exists already").arg(EscapeControls(o.Name))};
        LoadSharedDictionaries();
        s = CreateDemoAccount(o);
        ModuleShutdown();
    } catch (...) {
        ModuleShutdown(TLogOff::Discard);
        throw;
    }
    // The header's sixteen columns line up one-to-one with the values in the next row; a column
    // added to one row must also be added to the other.
    io.out.write(ToolCsvRow(
        {QStringLiteral("name"), QStringLiteral("folder"), QStringLiteral("from"),
         QStringLiteral("to"), QStringLiteral("food_logs"), QStringLiteral("logged_foods"),
         QStringLiteral("weigh_ins"), QStringLiteral("weight_goals"), QStringLiteral("workouts"),
         QStringLiteral("records"), QStringLiteral("activities"), QStringLiteral("measurements"),
         QStringLiteral("phases"), QStringLiteral("recovery_days"), QStringLiteral("start_kg"),
         QStringLiteral("end_kg")}));
    // The folder column shows only the last component of the account's folder path. Both weights
    // are printed through ToolNumber with 1 decimal.
    io.out.write(
        ToolCsvRow({o.Name, QFileInfo(s.Folder).fileName(), day(s.FirstDay), day(s.LastDay),
                    QString::number(s.FoodLogs), QString::number(s.LoggedFoods),
                    QString::number(s.WeighIns), QString::number(s.WeightGoals),
                    QString::number(s.Workouts), QString::number(s.PersonalRecords),
                    QString::number(s.Activities), QString::number(s.Measurements),
                    QString::number(s.Phases), QString::number(s.RecoveryDays),
                    ToolNumber(s.StartWeightKg, 1), ToolNumber(s.EndWeightKg, 1)}));
    return 0;
}
} // namespace

// Registers demo with its usage line; the arguments after the command name reach demo unchanged.
void AddDemoCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back({QStringLiteral("demo"),
                        QStringLiteral("demo NAME [--years N] [--metric|--imperial] [--kj] "
                                       "[--data DIR] [--seed S]"),
                        demo});
}
