// halvora-data commands on the body logs: measurements, phases and recovery, and the energy
// balance of a day minute by minute.
#include "app/DataTool.h"

#include "accounts/UsersData.h"
#include "base/ConfData.h"
#include "base/Configurator.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "energy/EnergyFluctuations.h"
#include "energy/MeasureStat.h"
#include "energy/PhasesStat.h"
#include "energy/RecoveryStat.h"
#include "nutrition/FoodXML.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QFileInfo>
#include <cmath>
#include <optional>

namespace {

// These constants are the signature and the record kind that readFoodLog passes to XMLDB to open a
// food-log file and pick a day's record.
constexpr qint32 kFoodLogSignature = 394857;
constexpr qint32 kFoodLogRecord = 12;

QString isoDate(double d) {
    return DaysToDate(d).toString(QStringLiteral("yyyy-MM-dd"));
}

// A DAY option (yyyy-mm-dd); fallback when absent.
double dayOption(const ToolArgs& a, const QString& name, double fallback) {
    // An absent option yields the fallback unchanged. The callers pass ±1e9, so a missing --from
    // or --to leaves that end of the range open.
    if (!a.has(name))
        return fallback;
    const QDate d = QDate::fromString(a.value(name), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw ToolUsageError{QStringLiteral("--%1 takes a day as yyyy-mm-dd").arg(name)};
    return DateToDays(d);
}

// A value of -1 marks a missing reading and becomes an empty CSV field; for example, 72.5 gives
// "72.5" and -1 gives "".
QString number(double v) {
    return v == -1 ? QString() : ToolNumber(v);
}

// The live settings for one command: started here when nobody else has started them.
class LiveSettings {
public:
    // fOwn is true only when no configurator was running. Only that instance stops it, so a nested
    // command does not stop settings that its caller started.
    LiveSettings() : fOwn(!ConfiguratorIfStarted()) {
        if (fOwn)
            StartConfigurator();
    }
    ~LiveSettings() {
        if (fOwn)
            StopConfigurator();
    }
    LiveSettings(const LiveSettings&) = delete;
    LiveSettings& operator=(const LiveSettings&) = delete;

private:
    bool fOwn;
};

// Closes what a command opened: the account's records (pending writes dropped unless stored)
// and the account list.
struct AccountSession {
    // This stays false unless a command sets it after its output is done. Every earlier exit,
    // including one by exception, therefore discards the pending writes.
    bool store = false;
    ~AccountSession() {
        // A storage error while closing is swallowed because this destructor can run during
        // unwinding; FreeUsers runs in every case.
        try {
            if (store)
                CloseUserCollections();
            else
                DiscardUserCollections();
        } catch (const EHalvoraError&) {
        }
        FreeUsers();
    }
};

// The account of the command, logged in, its records open with writes held back.
TUser* openAccount(const ToolArgs& a, DataToolIO& io) {
    // Order matters: the data folder must be set before the account list loads, and the account
    // must be found and its password checked before it logs in.
    UseDataFolderOption(a);
    LoadUsers();
    TUser* u = ToolAccount(a);
    // The account's units; the settings object is dropped at once so nothing is written back.
    const QString settings = u->FilePath(QStringLiteral("CI.DAT"));
    // The temporary is built and destroyed within this one statement.
    if (QFileInfo::exists(settings))
        TConfigData{settings};
    u->Login();
    try {
        OpenUserCollections(u->UDir, true);
    } catch (const EHalvoraError& e) {
        throw ToolDataError{ErrorText(e)};
    }
    // Each unreadable record is dropped with one warning instead of failing the command, so the
    // listing shows whatever could still be read.
    DropUnreadableCollectionRecords([&io](const EHalvoraError& e) {
        ToolWarning(io, ErrorText(e) + QStringLiteral("; skipped"));
    });
    return u;
}

// Expects ACCOUNT and KIND. It writes a CSV of body measurements, phases or recovery entries, with
// their days limited by --from/--to.
int measurementsCommand(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("data"), QStringLiteral("password"), QStringLiteral("from"),
                        QStringLiteral("to")}) ||
        a.positional.size() != 2)
        throw ToolUsageError{};
    const QString kind = a.positional[1];
    if (kind != QLatin1String("body") && kind != QLatin1String("phases") &&
        kind != QLatin1String("recovery"))
        throw ToolUsageError{QStringLiteral("KIND is body, phases or recovery")};
    const double from = dayOption(a, QStringLiteral("from"), -1e9);
    const double to = dayOption(a, QStringLiteral("to"), 1e9);
    // LiveSettings is declared before the session, so the session's destructor runs first and
    // closes the records while the settings are still up.
    LiveSettings live;
    AccountSession session;
    openAccount(a, io);
    // A record's day goes through WholeDay before it is compared with the bounds given as days.
    auto inRange = [&](double d) {
        return WholeDay(d) >= from && WholeDay(d) <= to;
    };

    QByteArray out;
    QStringList unreadable;
    if (kind == QLatin1String("body")) {
        QStringList header{QStringLiteral("date")};
        // There is one column per attribute name, lower-cased and given a "_cm" suffix. Each row's
        // values follow the same order.
        for (const char* n : TMeasureStat::AttrNames())
            header << QString::fromLatin1(n).toLower() + QStringLiteral("_cm");
        out = ToolCsvRow(header);
        // Records that could not be copied are noted in unreadable. They are reported as warnings
        // only after all rows are built.
        for (const TMeasureStat& m : CopyMeasurements(&unreadable)) {
            if (!inRange(m.MDate))
                continue;
            QStringList row{isoDate(m.MDate)};
            for (double v : m.ValuesCopy())
                row << number(v);
            out += ToolCsvRow(row);
        }
    } else if (kind == QLatin1String("phases")) {
        out = ToolCsvRow({QStringLiteral("start"), QStringLiteral("end"), QStringLiteral("name"),
                          QStringLiteral("color"), QStringLiteral("notes")});
        for (const TPhaseStat& p : CopyPhases(&unreadable)) {
            // A phase overlapping the range; one without an end day covers its start day.
            const double end = p.EndDate == -1 ? p.StartDate : p.EndDate;
            // This is an overlap test. For example, with --from on day 100, a phase from day 90 to
            // day 105 is shown, while one that ends on day 99 is not.
            if (WholeDay(p.StartDate) > to || WholeDay(end) < from)
                continue;
            out +=
                ToolCsvRow({isoDate(p.StartDate), p.EndDate == -1 ? QString() : isoDate(p.EndDate),
                            p.PhaseName, p.HasColor() ? PhaseColorName(p.PhaseColor) : QString(),
                            p.PhaseNotes});
        }
    } else {
        out = ToolCsvRow({QStringLiteral("date"), QStringLiteral("hours"), QStringLiteral("colds"),
                          QStringLiteral("sleep"), QStringLiteral("appetite"),
                          QStringLiteral("pulse"), QStringLiteral("energy"),
                          QStringLiteral("performance"), QStringLiteral("desire"),
                          QStringLiteral("wake_up"), QStringLiteral("score")});
        for (const TRecoveryStat& s : CopyRecoveries(&unreadable)) {
            if (!inRange(s.RDate))
                continue;
            QStringList row{isoDate(s.RDate), number(s.HoursSlept),
                            s.RColds == 2 ? QStringLiteral("1") : QStringLiteral("0")};
            for (int v : s.Answers())
                row << (v == -1 ? QString() : QString::number(v));
            row << (s.RWakeUpTime == -1
                        ? QString()
                        : DayFractionToTime(s.RWakeUpTime).toString(QStringLiteral("HH:mm")));
            row << number(s.GetRecScore());
            out += ToolCsvRow(row);
        }
    }
    for (const QString& line : unreadable)
        ToolWarning(io, line);
    io.out.write(out);
    // store stays false, so the records' pending writes are dropped when the session closes.
    return 0;
}

// The food log of a day read from the account's files without changing them; none when the day
// has no log. A damaged log is refused.
std::unique_ptr<TDaysMeals> readFoodLog(const TUser& u, double day) {
    // FDBC.DAT is tried first, then FDBA.DAT. A missing file, or one without a record for the day,
    // moves on to the next; the first log found wins.
    for (const char* name : {"FDBC.DAT", "FDBA.DAT"}) {
        const QString path = u.FilePath(QString::fromLatin1(name));
        if (!QFileInfo::exists(path))
            continue;
        try {
            XMLDB db(path, kFoodLogSignature);
            // A null result means the file has no record for this day.
            const XMLNode* doc = db.Load(kFoodLogRecord, day, GetDataPassword());
            std::unique_ptr<TDaysMeals> log;
            if (doc) {
                log = DayFromXML(*doc);
                log->SortMealsByTime();
            }
            // Committed data is freed whether or not a log was found, before either returning or
            // trying the next file.
            db.FreeComitted();
            if (log)
                return log;
        } catch (const EHalvoraError& e) {
            throw ToolDataError{ErrorText(e)};
        }
    }
    return nullptr;
}

// Expects ACCOUNT and DAY. It prints the day's energy balance minute by minute as CSV, or with
// --extremes only the highest and lowest lines.
int fluctuationsCommand(const QStringList& rawArgs, DataToolIO& io) {
    QStringList args = rawArgs;
    // --extremes takes no value, so it is removed from the list before parsing; this parse call
    // lists value options only.
    const bool extremes = args.removeAll(QStringLiteral("--extremes")) > 0;
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("data"), QStringLiteral("password"), QStringLiteral("wake"),
                        QStringLiteral("digestion"), QStringLiteral("start")}) ||
        a.positional.size() != 2)
        throw ToolUsageError{};
    const QDate date = QDate::fromString(a.positional[1], QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw ToolUsageError{QStringLiteral("DAY is yyyy-mm-dd")};
    const double day = DateToDays(date);
    std::optional<double> wake;
    if (a.has(QStringLiteral("wake"))) {
        const QTime t = QTime::fromString(a.value(QStringLiteral("wake")), QStringLiteral("HH:mm"));
        if (!t.isValid())
            throw ToolUsageError{QStringLiteral("--wake takes a time as HH:MM")};
        wake = TimeToDayFraction(t);
    }
    const QString digestion = a.value(QStringLiteral("digestion"), QStringLiteral("240"));
    // A negative result marks a text that is not a whole number of minutes from 0 to 1440. The
    // default of 240 is checked like any typed value.
    if (ReadDigestionMinutes(digestion) < 0)
        throw ToolUsageError{QStringLiteral("--digestion takes whole minutes from 0 to 1440")};
    const QString start = a.value(QStringLiteral("start"), QStringLiteral("half"));
    // "half" and a missing option both map to sbHalfPrevious. Any word other than half, full or
    // zero is a usage error.
    TStartBalance choice = sbHalfPrevious;
    if (start == QLatin1String("full"))
        choice = sbPrevious;
    else if (start == QLatin1String("zero"))
        choice = sbZero;
    else if (start != QLatin1String("half"))
        throw ToolUsageError{QStringLiteral("--start is half, full or zero")};

    LiveSettings live;
    AccountSession session;
    TUser* u = openAccount(a, io);
    // What login does for the energy model; the recomputed records are stored after the output.
    ClearWeightChangeFlags();
    InitCalorieEstimations();

    std::unique_ptr<TDaysMeals> log = readFoodLog(*u, day);
    if (!log)
        throw ToolDataError{TEnergyFluctuations::NoFoodMessage(day)};
    TEnergyFluctuations f;
    // The wake-up time given with --wake overrides the one stored for the day.
    f.SetDay(day, std::move(log), wake ? *wake : TEnergyFluctuations::StoredWakeUp(day));
    QStringList times;
    // The same digestion time is given to every meal row.
    for (size_t i = 0; i < f.MealRows().size(); ++i)
        times << digestion;
    const TFluctuationResult r = f.Calculate(times, choice);
    if (!r.Drawn)
        throw ToolDataError{r.Message};

    QByteArray out;
    if (extremes) {
        out = (r.Highest + QLatin1Char('\n') + r.Lowest + QLatin1Char('\n')).toUtf8();
    } else {
        out = ToolCsvRow(
            {QStringLiteral("minute"), QStringLiteral("time"), QStringLiteral("balance_kcal")});
        // There is one row per minute of the day; for example, minute 75 prints as "01:15".
        for (int m = 0; m < kMinutesPerDay; ++m)
            out += ToolCsvRow({QString::number(m),
                               QTime(m / 60, m % 60).toString(QStringLiteral("HH:mm")),
                               ToolNumber(r.B[m])});
    }
    io.out.write(out);
    // This is set only after the output is written. Any exception thrown earlier leaves it false,
    // and the recomputed records are discarded.
    session.store = true;
    return 0;
}

} // namespace

void AddBodyCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back({QStringLiteral("measurements"),
                        QStringLiteral("measurements ACCOUNT body|phases|recovery [--from DAY] "
                                       "[--to DAY] [--data DIR] [--password P]"),
                        measurementsCommand});
    commands.push_back(
        {QStringLiteral("fluctuations"),
         QStringLiteral("fluctuations ACCOUNT DAY [--wake HH:MM] [--digestion MIN] "
                        "[--start half|full|zero] [--extremes] [--data DIR] [--password P]"),
         fluctuationsCommand});
}
