// halvora-data commands of the main screen's figures: dashboard and calc.
#include "app/DataTool.h"

#include "accounts/UsersData.h"
#include "base/ConfData.h"
#include "base/Configurator.h"
#include "energy/BodyCalculators.h"
#include "energy/CalorieStat.h"
#include "energy/DayDashboard.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"

#include <QFileInfo>

namespace {

// The live settings for one command: started here when nobody else has started them.
class LiveSettings {
public:
    // Only the instance that started the settings stops them, so a configurator that was already
    // running is left untouched.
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

// Label and value are joined as they are, with no escaping.
QByteArray tabLine(const QString& label, const QString& value) {
    return (label + QLatin1Char('\t') + value).toUtf8() + '\n';
}

// Expects ACCOUNT and DAY. It logs in as the application does, replays the estimations, and prints
// the dashboard of that day as label/value lines separated by tabs.
int dashboard(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("data"), QStringLiteral("password")}) ||
        a.positional.size() != 2)
        throw ToolUsageError{};
    const QDate date = QDate::fromString(a.positional[1], QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw ToolUsageError{QStringLiteral("DAY is a date written yyyy-mm-dd")};
    UseDataFolderOption(a);
    // The settings are started before the account list loads. Cleanup is declared after them, so
    // it closes the records before LiveSettings stops the settings.
    LiveSettings live;
    LoadUsers();
    // This runs on every exit, including exceptions. Storage errors while closing are swallowed,
    // and the account list is always freed.
    struct Cleanup {
        ~Cleanup() {
            try {
                CloseUserCollections();
            } catch (const EHalvoraError&) {
            }
            FreeUsers();
        }
    } cleanup;
    TUser* u = ToolAccount(a);

    // The account's units; the settings object is dropped at once so nothing is written back.
    const QString settings = u->FilePath(QStringLiteral("CI.DAT"));
    if (QFileInfo::exists(settings))
        TConfigData{settings};

    // What login does for the energy model; it stores what it recomputes.
    u->Login();
    OpenUserCollections(u->UDir);
    ClearWeightChangeFlags();
    try {
        InitCalorieEstimations();
    } catch (const EHalvoraError&) {
        // A record the replay cannot read: the dashboard names it and shows what it can.
    }

    const TDayDashboard dash = CalendarChange(DateToDays(date));
    // Warnings go to standard error unescaped, each with the tool's prefix, and do not change the
    // exit status.
    for (const QString& w : dash.Warnings)
        io.err << "halvora-data: " << w << "\n";
    QByteArray out;
    for (const auto& [label, value] : DashboardLines(dash))
        out += tabLine(label, value);
    // The collections are closed before the output is written.
    CloseUserCollections();
    io.out.write(out);
    io.err.flush();
    return 0;
}

// "male"/"female" or 0/1.
int sexArgument(const QString& s) {
    // The match ignores case, so "Female", "FEMALE" and "1" all give 1.
    const QString l = s.toLower();
    if (l == QLatin1String("male") || l == QLatin1String("0"))
        return 0;
    if (l == QLatin1String("female") || l == QLatin1String("1"))
        return 1;
    throw ToolUsageError{QStringLiteral("SEX is male or female")};
}

// Either a name or its index is accepted; for example, "Heavy" and "2" both return 2.
int levelArgument(const QString& s) {
    const QString l = s.toLower();
    const QStringList names = {QStringLiteral("light"), QStringLiteral("moderate"),
                               QStringLiteral("heavy")};
    if (names.contains(l))
        return static_cast<int>(names.indexOf(l));
    if (l == QLatin1String("0") || l == QLatin1String("1") || l == QLatin1String("2"))
        return l.toInt();
    throw ToolUsageError{QStringLiteral("LEVEL is light, moderate or heavy")};
}

// A height as typed: centimetres, or FEET:INCHES in imperial units.
THeightText heightArgument(const QString& s, bool metric) {
    THeightText h;
    h.Metric = metric;
    // The text is passed on unparsed. For example, "5:11" gives Ft "5" and In "11"; "5" alone with
    // no colon is a usage error.
    if (metric) {
        h.Cm = s;
    } else {
        const qsizetype colon = s.indexOf(QLatin1Char(':'));
        if (colon < 0)
            throw ToolUsageError{QStringLiteral("HEIGHT is FEET:INCHES in imperial units")};
        h.Ft = s.left(colon);
        h.In = s.mid(colon + 1);
    }
    return h;
}

// Needs no account. The first positional argument picks the calculator, and the rest are its
// inputs, passed on as typed text. Units and energy are set for this command only.
int calc(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("units"), QStringLiteral("energy")}) ||
        a.positional.isEmpty())
        throw ToolUsageError{};
    const QString units = a.value(QStringLiteral("units"), QStringLiteral("metric"));
    const QString energy = a.value(QStringLiteral("energy"), QStringLiteral("kcal"));
    if (units != QLatin1String("metric") && units != QLatin1String("imperial"))
        throw ToolUsageError{QStringLiteral("--units is metric or imperial")};
    if (energy != QLatin1String("kcal") && energy != QLatin1String("kj"))
        throw ToolUsageError{QStringLiteral("--energy is kcal or kj")};
    // The settings must be live before Configurator() is called. If this command started them,
    // they are stopped on return.
    LiveSettings live;
    const bool metric = units == QLatin1String("metric");
    Configurator().SetMetricSystem(metric ? msMetric : msUS_Imperial);
    Configurator().SetEnergySystem(energy == QLatin1String("kj") ? eKJ : eCalories);
    // With '.' as the decimal separator, typed numbers and printed numbers do not depend on any
    // stored preference.
    Configurator().SetFloatingChar(QLatin1Char('.'));

    const QString kind = a.positional[0];
    const QStringList p = a.positional.mid(1);
    // Both bounds are inclusive: need(5, 6) accepts five or six inputs.
    const auto need = [&p](qsizetype n, qsizetype most) {
        if (p.size() < n || p.size() > most)
            throw ToolUsageError{QStringLiteral("wrong number of arguments")};
    };
    TCalcOutcome outcome;
    if (kind == QLatin1String("energy")) {
        need(5, 6);
        TEnergyCalcInput in;
        in.Weight = p[0];
        in.Height = heightArgument(p[1], metric);
        in.Age = p[2];
        in.Sex = sexArgument(p[3]);
        in.ActivityLevel = levelArgument(p[4]);
        // Body fat is the optional sixth input. Without it, the calculation is told that the body
        // fat is unknown.
        in.BodyFatUnknown = p.size() < 6;
        in.BodyFat = p.size() < 6 ? QString() : p[5];
        outcome = CalculateEnergyExpenditure(in);
    } else if (kind == QLatin1String("bmi")) {
        need(2, 2);
        outcome = CalculateBMI(p[0], heightArgument(p[1], metric));
    } else if (kind == QLatin1String("lbm")) {
        need(2, 2);
        outcome = CalculateLeanMass(p[0], p[1]);
    } else if (kind == QLatin1String("compare")) {
        need(4, 4);
        outcome = CompareBodyCompositions(p[0], p[1], p[2], p[3]);
    } else if (kind == QLatin1String("waist")) {
        need(3, 3);
        outcome = PredictBodyFatFromWaist(p[0], p[1], sexArgument(p[2]));
    } else if (kind == QLatin1String("skinfold3") || kind == QLatin1String("skinfold7")) {
        // The inputs are p[0], then the sex, then one value per site, so skinfold3 needs 5 inputs
        // and skinfold7 needs 9.
        const qsizetype sites = kind == QLatin1String("skinfold3") ? 3 : 7;
        need(2 + sites, 2 + sites);
        outcome = CalculateSkinfoldBodyFat(sites == 7, p[0], sexArgument(p[1]), p.mid(2));
    } else {
        throw ToolUsageError{
            QStringLiteral("KIND is energy, bmi, lbm, compare, waist, skinfold3 or skinfold7")};
    }
    // A problem in the inputs is reported as data, exit status 1, with the calculator's message.
    // It is returned directly rather than thrown.
    if (outcome.Problem) {
        io.err << outcome.Problem->Message << "\n";
        io.err.flush();
        return 1;
    }
    QByteArray out;
    for (const TCalcLine& line : outcome.Lines)
        out += tabLine(line.Label, line.Unit.isEmpty() ? line.Value
                                                       : line.Value + QLatin1Char(' ') + line.Unit);
    io.out.write(out);
    return 0;
}

} // namespace

void AddDashboardCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back({QStringLiteral("dashboard"),
                        QStringLiteral("dashboard ACCOUNT DAY [--data DIR] [--password P]"),
                        dashboard});
    commands.push_back(
        {QStringLiteral("calc"),
         QStringLiteral("calc energy|bmi|lbm|compare|waist|skinfold3|skinfold7 ARGS... "
                        "[--units metric|imperial] [--energy kcal|kj]"),
         calc});
}
