// halvora-data graph: the points of a graph over a period of an account's logs, as CSV or drawn
// into a PNG file. Each kind of graph is one row of a table; the training kinds come from the
// training graph series.
#include "app/DataToolGraphs.h"

#include "accounts/UsersData.h"
#include "app/DataTool.h"
#include "app/DataToolReports.h"
#include "base/ConfData.h"
#include "base/DataFolder.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "storage/XMLDatabase.h"
#include "training/ExerciseDictionary.h"
#include "training/PersonalRecords.h"
#include "training/SetArithmetic.h"
#include "training/TrainGraphs.h"

#include <QFileInfo>
#include <memory>

namespace {

// A function-local static, so the writer exists on first use. It stays default-constructed until
// SetChartPngWriter replaces it, and graph treats it as unavailable when it tests false.
TChartPngWriter& pngWriter() {
    static TChartPngWriter writer;
    return writer;
}

// The live settings for one command, with the account's units and "." decimals; what was live
// before comes back afterwards.
class GraphSettings {
public:
    // When a configurator was already running, its metric system, first day of the week and
    // decimal character are saved. The destructor either stops a configurator this object started
    // or restores those three values.
    GraphSettings() : fOwn(!ConfiguratorIfStarted()) {
        if (fOwn)
            StartConfigurator();
        fMetric = Configurator().MetricSystem();
        fFirstDay = Configurator().FirstDOW();
        fChar = Configurator().FloatingChar();
    }
    // Applies the account's CI.DAT (when there is one) without keeping it.
    void UseAccount(const TUser& u) {
        const QString path = u.FilePath(QStringLiteral("CI.DAT"));
        if (QFileInfo::exists(path)) {
            try {
                // Constructing the temporary TConfigData is what applies the account's settings.
                // The decimal character is then forced to "." so CSV numbers do not depend on the
                // account's choice.
                TConfigData{path};
            } catch (const EHalvoraError& e) {
                throw ToolDataError{ErrorText(e)};
            }
        }
        Configurator().SetFloatingChar(QLatin1Char('.'));
    }
    ~GraphSettings() {
        if (fOwn) {
            StopConfigurator();
            return;
        }
        Configurator().SetMetricSystem(fMetric);
        Configurator().SetFirstDOW(fFirstDay);
        Configurator().SetFloatingChar(fChar);
    }
    GraphSettings(const GraphSettings&) = delete;
    GraphSettings& operator=(const GraphSettings&) = delete;

private:
    bool fOwn;
    TMetricSystem fMetric = msMetric;
    TWeekDays fFirstDay = Monday;
    QChar fChar;
};

// The account's collections and the exercise dictionary, opened so that nothing is written.
class GraphAccount {
public:
    // FillRMFraction runs first. If anything fails after LoadUsers, release frees what was opened
    // before the error is rethrown; the destructor calls the same release.
    GraphAccount(const ToolArgs& a, GraphSettings& settings) {
        FillRMFraction();
        LoadUsers();
        try {
            TUser* u = ToolAccount(a);
            settings.UseAccount(*u);
            OpenTrainingReadOnly(u);
        } catch (...) {
            release();
            throw;
        }
    }
    ~GraphAccount() { release(); }
    GraphAccount(const GraphAccount&) = delete;
    GraphAccount& operator=(const GraphAccount&) = delete;

private:
    // Frees in this order: the user collections, the personal-record index, the exercise
    // dictionary, then the users.
    static void release() {
        DiscardUserCollections();
        InvalidatePRIndex();
        FreeExerciseDictionary();
        FreeUsers();
    }
};

// What a graph kind is computed from.
struct GraphRequest {
    // From and To are day numbers, both checked by periodDay to lie in the period range.
    double From = 0;
    double To = 0;
    QString Subject; // the kind's own argument (the exercises of the training kinds)
    QString Unit;    // --unit, empty when not given
};

struct GraphOutput {
    TChartData Chart;
    // Tag is a position worth a column ("workout").
    bool Tagged = false;
    // Unreadable holds the days that could not be read; graph reports each one on stderr and exits
    // with 1 if there are any.
    QStringList Unreadable;
    QString Warning;
};

struct GraphKind {
    QString Name;
    std::function<GraphOutput(const GraphRequest&)> Compute;
};

// An empty unit gives km under the metric system and miles otherwise. Other names must match one
// of the five lowercase names exactly; any other text is a usage error.
TDistType distanceUnit(const QString& unit) {
    if (unit.isEmpty())
        return Configurator().MetricSystem() == msMetric ? tdtKM : tdtMiles;
    const struct {
        const char* name;
        TDistType unit;
    } units[] = {{"miles", tdtMiles},
                 {"feet", tdtFeet},
                 {"yards", tdtYards},
                 {"meters", tdtMeters},
                 {"km", tdtKM}};
    for (const auto& u : units)
        if (unit == QLatin1String(u.name))
            return u.unit;
    throw ToolUsageError{QStringLiteral("--unit is miles, feet, yards, meters or km")};
}

// Searches the live exercises before the deleted ones, comparing trimmed names without regard to
// case; the first match wins.
const TDrill* exerciseNamed(const QString& name) {
    const QString wanted = name.trimmed();
    for (const TDrillList* list : {&Exercises(), &DeletedExercises()})
        for (const auto& d : *list)
            if (d->Name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
                return d.get();
    return nullptr;
}

// "all", or DIDs and names separated by ";".
std::vector<qint32> exercisesOf(const QString& subject, const GraphRequest& r,
                                QStringList* unreadable) {
    // "all" returns whatever PeriodExercises finds, possibly nothing. Any other text is a list in
    // which whole numbers are looked up as ids and never as names. Duplicates are dropped in
    // first-seen order, so "3;Squat;3" gives 3 and then Squat's id, when Squat is not 3.
    if (subject.trimmed().compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return PeriodExercises(r.From, r.To, unreadable);
    std::vector<qint32> list;
    for (const QString& part : subject.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString item = part.trimmed();
        if (item.isEmpty())
            continue;
        bool number = false;
        const qint32 did = item.toInt(&number);
        const TDrill* d = number ? FindExercise(did) : exerciseNamed(item);
        if (!d)
            throw ToolDataError{(number ? QStringLiteral("no exercise with the id %1")
                                        : QStringLiteral("no exercise named %1"))
                                    .arg(EscapeControls(item))};
        if (std::find(list.begin(), list.end(), d->DID) == list.end())
            list.push_back(d->DID);
    }
    // An explicit list that ends up empty, such as ";;", is a usage error, so only "all" can reach
    // the graph with no exercises.
    if (list.empty())
        throw ToolUsageError{QStringLiteral("EXERCISE is all, an id or a name (several "
                                            "separated by ;)")};
    return list;
}

GraphOutput trainingGraph(TTrainGraphKind kind, const GraphRequest& r) {
    GraphOutput out;
    TTrainCountRequest request;
    request.From = r.From;
    request.To = r.To;
    request.Unit = distanceUnit(r.Unit);
    // No list of unreadable days is collected here; out.Unreadable is taken from CountTraining's
    // result instead.
    request.Exercises = exercisesOf(r.Subject, r, nullptr);
    if (request.Exercises.empty())
        out.Warning = QStringLiteral("there are no logged exercises in the period");
    const TTrainCountResult counted = CountTraining(request);
    out.Chart = TrainGraphChart(counted, kind, Configurator().MetricSystem(), request.Unit);
    out.Tagged = TrainGraphInfo(kind).PerWorkout;
    out.Unreadable = counted.Unreadable;
    return out;
}

std::vector<GraphKind> graphKinds() {
    std::vector<GraphKind> kinds;
    // One kind for each training graph kind from 0 to kTrainGraphCount - 1; each lambda holds its
    // own copy of kind.
    for (int i = 0; i < kTrainGraphCount; ++i) {
        const auto kind = TTrainGraphKind(i);
        kinds.push_back(
            {QString::fromLatin1(TrainGraphInfo(kind).Name), [kind](const GraphRequest& r) {
                 return trainingGraph(kind, r);
             }});
    }
    return kinds;
}

QString kindNames() {
    QStringList names;
    for (const GraphKind& k : graphKinds())
        names << k.Name;
    return names.join(QStringLiteral(", "));
}

// The option is required and must give a day from 1900-01-01 to 2100-12-31.
double periodDay(const ToolArgs& a, const QString& name) {
    if (!a.has(name))
        throw ToolUsageError{QStringLiteral("--%1 DAY is required").arg(name)};
    const double day = ToolDayArgument(a.value(name), QStringLiteral("--") + name);
    if (day < kFirstPeriodDay || day > kLastPeriodDay)
        throw ToolUsageError{
            QStringLiteral("--%1 is a day from 1900-01-01 to 2100-12-31").arg(name)};
    return day;
}

int graph(const QStringList& args, DataToolIO& io) {
    // Body graph requests are handed to BodyGraphCommand before any of these options are parsed.
    if (IsBodyGraphRequest(args))
        return BodyGraphCommand(args, io);
    ToolArgs a;
    // csv is parsed as a flag, while the other options take values. ACCOUNT, KIND and EXERCISE are
    // the three positional arguments. Every usage check, including the unit, runs before the
    // account is opened.
    if (!a.parse(args,
                 {QStringLiteral("data"), QStringLiteral("password"), QStringLiteral("from"),
                  QStringLiteral("to"), QStringLiteral("unit"), QStringLiteral("png")},
                 {QStringLiteral("csv")}) ||
        a.positional.size() != 3)
        throw ToolUsageError{};
    const QString kindName = a.positional[1];
    const std::vector<GraphKind> kinds = graphKinds();
    const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                   [&](const GraphKind& k) { return k.Name == kindName; });
    if (kind == kinds.end())
        throw ToolUsageError{QStringLiteral("KIND is one of ") + kindNames()};
    GraphRequest request;
    request.From = periodDay(a, QStringLiteral("from"));
    request.To = periodDay(a, QStringLiteral("to"));
    if (request.From > request.To)
        throw ToolUsageError{QStringLiteral("--from is after --to")};
    request.Subject = a.positional[2];
    request.Unit = a.value(QStringLiteral("unit"));
    const bool png = a.has(QStringLiteral("png"));
    if (png && a.has(QStringLiteral("csv")))
        throw ToolUsageError{QStringLiteral("--csv and --png exclude each other")};
    if (png && !pngWriter())
        throw ToolUsageError{QStringLiteral("this build of halvora-data cannot draw charts: "
                                            "--png is not available")};
    if (!request.Unit.isEmpty())
        distanceUnit(request.Unit); // checked before the account is opened
    UseDataFolderOption(a);

    // settings is declared before account, so the account is released before the earlier settings
    // come back.
    GraphSettings settings;
    GraphAccount account(a, settings);
    const GraphOutput result = kind->Compute(request);
    if (!result.Warning.isEmpty())
        ToolWarning(io, result.Warning);
    if (png) {
        const QString error = pngWriter()(result.Chart, a.value(QStringLiteral("png")));
        if (!error.isEmpty())
            throw ToolDataError{error};
    } else {
        QByteArray out = ToolCsvRow(
            {QStringLiteral("date"), QStringLiteral("workout"), QStringLiteral("value")});
        // The workout column stays empty for kinds that are not per workout.
        for (const TChartPoint& p : result.Chart.Points)
            out +=
                ToolCsvRow({ToolIsoDate(p.Day), result.Tagged ? QString::number(p.Tag) : QString(),
                            ToolNumber(p.Value)});
        io.out.write(out);
    }
    for (const QString& day : result.Unreadable)
        io.err << "halvora-data: " << day << "; skipped\n";
    io.err.flush();
    // The exit status is 1 when any day was unreadable, even though the graph was already written.
    return result.Unreadable.isEmpty() ? 0 : 1;
}

} // namespace

void SetChartPngWriter(TChartPngWriter writer) {
    // Replaces the writer that graph uses for --png.
    pngWriter() = std::move(writer);
}

void AddGraphCommands(std::vector<ToolCommandInfo>& commands) {
    // The usage text lists the kind names from graphKinds and adds the body graph usage on a
    // second line.
    commands.push_back(
        {QStringLiteral("graph"),
         QStringLiteral("graph ACCOUNT KIND EXERCISE --from YYYY-MM-DD --to YYYY-MM-DD "
                        "[--unit miles|feet|yards|meters|km] [--csv | --png FILE] [--data DIR] "
                        "[--password P]   (KIND: ") +
             kindNames() + QStringLiteral("; EXERCISE: all, an id or a name, several "
                                          "separated by ;)") +
             QStringLiteral("\n  halvora-data ") + BodyGraphUsage(),
         graph});
}
