// halvora-data report: the report catalogue's pages, byte for byte as the report viewer writes
// them, and the list of report kinds with their columns.
#include "app/DataToolReports.h"

#include "accounts/UsersData.h"
#include "base/ConfData.h"
#include "base/Configurator.h"
#include "base/DataFolder.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportPeriod.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "training/ExerciseDictionary.h"
#include "training/PersonalRecords.h"
#include "training/SetArithmetic.h"
#include "training/TrainGraphs.h"

#include <QFileInfo>

namespace {

// Keeps the settings configurator running for one command. It starts the configurator only when
// ConfiguratorIfStarted() gives nothing back, and only in that case stops it again in the
// destructor, so a configurator that some caller already runs is left as it was.
struct LiveSettings {
    // Set before the constructor body runs, so the constructor and the destructor test the same
    // answer.
    bool own = !ConfiguratorIfStarted();
    LiveSettings() {
        if (own)
            StartConfigurator();
    }
    ~LiveSettings() {
        if (own)
            StopConfigurator();
    }
    // Copying is forbidden so that no second object stops the same configurator twice.
    LiveSettings(const LiveSettings&) = delete;
    LiveSettings& operator=(const LiveSettings&) = delete;
};

// A DAY of 1900 to 2100.
double reportDay(const ToolArgs& a, const QString& name) {
    // A missing --from or --to is a usage error, not a default: both report and graph need an
    // explicit period.
    if (!a.has(name))
        throw ToolUsageError{QStringLiteral("--%1 DAY is required").arg(name)};
    const double d = ToolDayArgument(a.value(name), QStringLiteral("--") + name);
    // The bounds are turned into day numbers with the same DateToDays as the argument. Both ends
    // are inclusive, so the last day of 2100 passes and the first day of 2101 fails.
    if (d < DateToDays(QDate(1900, 1, 1)) || d > DateToDays(QDate(2100, 12, 31)))
        throw ToolUsageError{QStringLiteral("--%1 is a day of 1900 to 2100").arg(name)};
    return d;
}

// Without --style the first sheet, 0, is used. Otherwise the text must equal a sheet's position
// written by QString::number or its ColorSchemeName, and the first match wins. For example "1"
// picks sheet 1, but "01" matches no position because QString::number(1) is "1".
int styleOption(const ToolArgs& a) {
    if (!a.has(QStringLiteral("style")))
        return 0;
    const QString s = a.value(QStringLiteral("style"));
    const auto& sheets = StyleSheets();
    for (size_t i = 0; i < sheets.size(); ++i)
        if (s == QString::number(i) || s == sheets[i].ColorSchemeName)
            return static_cast<int>(i);
    throw ToolUsageError{QStringLiteral("--style is 0, 1 or a colour scheme's name")};
}

// Without --columns, every column of the kind is returned in the kind's own order.
QStringList columnsOption(const ToolArgs& a, const TReportKindInfo& kind) {
    QStringList all;
    for (const TReportColumn& c : kind.Columns)
        all << c.Code;
    if (!a.has(QStringLiteral("columns")))
        return all;
    // With --columns, the result follows the user's order, not the kind's. Each comma-separated
    // piece is trimmed and upper-cased, so " a0,a4" gives A0 then A4. Empty pieces are dropped,
    // repeats are kept, and a list made only of commas returns an empty list.
    QStringList out;
    for (const QString& c : a.value(QStringLiteral("columns")).split(QLatin1Char(','))) {
        const QString code = c.trimmed().toUpper();
        if (code.isEmpty())
            continue;
        // An unknown code stops the whole command. The code is passed through EscapeControls
        // before it goes into the message.
        if (!all.contains(code))
            throw ToolUsageError{QStringLiteral("%1 is not a column of the %2 report (see "
                                                "report --list)")
                                     .arg(EscapeControls(code), kind.Name)};
        out << code;
    }
    return out;
}

// Starts from TTrainingReportOptions::Defaults() and changes only what --unit and --exercises
// name.
TTrainingReportOptions trainingOptions(const ToolArgs& a) {
    TTrainingReportOptions o = TTrainingReportOptions::Defaults();
    if (a.has(QStringLiteral("unit"))) {
        const QString u = a.value(QStringLiteral("unit"));
        // The unit names are compared exactly, with no case folding, and "km" and "kilometers"
        // both give tdtKM. Every name appears once, so at most one entry matches and the missing
        // break changes nothing.
        const struct {
            const char* name;
            TDistType type;
        } units[] = {{"miles", tdtMiles},   {"feet", tdtFeet}, {"yards", tdtYards},
                     {"meters", tdtMeters}, {"km", tdtKM},     {"kilometers", tdtKM}};
        bool found = false;
        for (const auto& x : units)
            if (u == QLatin1String(x.name)) {
                o.DistanceUnit = x.type;
                found = true;
            }
        if (!found)
            throw ToolUsageError{QStringLiteral("--unit is miles, feet, yards, meters or km")};
    }
    // An absent --exercises reads as "all", which keeps the default AllExercises setting.
    const QString ex = a.value(QStringLiteral("exercises"), QStringLiteral("all"));
    if (ex != QLatin1String("all")) {
        o.AllExercises = false;
        // IDs are split on ';' and empty pieces are skipped, so "12;;40; " gives 12 and 40. Any
        // piece that is not an integer rejects the whole option.
        for (const QString& part : ex.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint32 did = part.trimmed().toInt(&ok);
            if (!ok)
                throw ToolUsageError{QStringLiteral("--exercises is all or DID;DID;...")};
            o.Exercises.push_back(did);
        }
    }
    return o;
}

// Writes one CSV row per column of each kind, not one per kind. Kind name and title repeat on
// every row, and a column's Titles are joined with ';' into the last field.
QByteArray listKinds() {
    QByteArray out = ToolCsvRow({QStringLiteral("kind"), QStringLiteral("title"),
                                 QStringLiteral("code"), QStringLiteral("caption"),
                                 QStringLiteral("columns")});
    for (const TReportKindInfo& k : ReportKinds())
        for (const TReportColumn& c : k.Columns)
            out += ToolCsvRow({k.Name, k.Title, c.Code, c.Caption, c.Titles.join(QLatin1Char(';'))});
    return out;
}

// The account as login opens it, with its settings and the exercise dictionary; released by the
// destructor.
class ReportAccount {
public:
    // The order of steps matters. login is a member, so it opens the account before the body runs,
    // and the settings file is then read from that user's folder.
    ReportAccount(const ToolArgs& a, DataToolIO& io) : login(a, io) {
        FillRMFraction();
        const QString settings = login.User()->FilePath(QStringLiteral("CI.DAT"));
        if (QFileInfo::exists(settings)) {
            try {
                // A temporary TConfigData is built only for the effect of its constructor. A
                // failure derived from EHalvoraError becomes a warning, so damaged settings fall
                // back to defaults instead of ending the report. Other exceptions pass through.
                TConfigData{settings};
            } catch (const EHalvoraError& e) {
                ToolWarning(io, ErrorText(e) + QStringLiteral("; default settings used"));
            }
        }
        // The exercise dictionary is loaded only when GDDB.DAT is in the data folder.
        if (QFileInfo::exists(GetDataFolder() + QStringLiteral("GDDB.DAT"))) {
            // Commits are held while the dictionary loads. The caller's earlier hold state is
            // saved here and restored on both the success path and the failure path.
            const bool held = XMLDB::CommitsHeld();
            XMLDB::HoldCommits(true);
            try {
                LoadExerciseDictionary();
            } catch (...) {
                XMLDB::HoldCommits(held);
                FreeExerciseDictionary();
                throw;
            }
            XMLDB::HoldCommits(held);
        }
        // The personal-record index is invalidated here and again in the destructor, so it is
        // rebuilt for this account and not reused afterwards.
        InvalidatePRIndex();
    }
    // Frees the dictionary even when GDDB.DAT was absent and nothing was loaded.
    ~ReportAccount() {
        InvalidatePRIndex();
        FreeExerciseDictionary();
    }
    ReportAccount(const ReportAccount&) = delete;
    ReportAccount& operator=(const ReportAccount&) = delete;
    ToolLogin login;
};

int reportCommand(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    // The first list holds options that take a value and the second holds flags. Anything outside
    // them, or badly formed, is a usage error.
    if (!a.parse(args,
                 {QStringLiteral("data"), QStringLiteral("password"), QStringLiteral("from"),
                  QStringLiteral("to"), QStringLiteral("style"), QStringLiteral("columns"),
                  QStringLiteral("exercises"), QStringLiteral("unit")},
                 {QStringLiteral("list")}))
        throw ToolUsageError{};
    // The settings are held for the rest of the command, for the listing as well as for the
    // report.
    LiveSettings live;
    if (a.has(QStringLiteral("list"))) {
        // --list takes no ACCOUNT or KIND.
        if (!a.positional.isEmpty())
            throw ToolUsageError{};
        io.out.write(listKinds());
        return 0;
    }
    // ACCOUNT is positional[0], which ToolLogin reads from a, and KIND is positional[1].
    if (a.positional.size() != 2)
        throw ToolUsageError{};
    const std::vector<TReportKindInfo> listed = ReportKinds();
    const TReportKindInfo* kind = FindReportKind(listed, a.positional[1]);
    if (!kind)
        throw ToolUsageError{
            QStringLiteral("KIND is nutrition, bodyweight, training, recovery or measurements")};
    // All the options are checked before the account is opened, so a usage mistake never logs in
    // or loads anything.
    const double from = reportDay(a, QStringLiteral("from"));
    const double to = reportDay(a, QStringLiteral("to"));
    if (from > to)
        throw ToolUsageError{PeriodOrderWarning()};
    const int style = styleOption(a);
    const TTrainingReportOptions training = trainingOptions(a);
    // Only the enum value is kept. The columns are looked up again after the account is open, from
    // a fresh ReportKinds().
    const TReportKind reportKind = kind->Kind;
    // Must come before ReportAccount so that login and the GDDB.DAT check use the --data folder.
    UseDataFolderOption(a);

    ReportAccount account(a, io);
    // The columns after the account's settings (kilojoules, pounds), which name the captions.
    const auto kinds = ReportKinds();
    // Indexes the fresh list by the kind's enum value. This relies on ReportKinds() listing kinds
    // in TReportKind order.
    const QStringList columns = columnsOption(a, kinds[static_cast<size_t>(reportKind)]);
    TMyReport report = BuildReport(reportKind, from, to, columns, training);
    report.ApplyCSS(style);
    io.out.write(report.Text());
    // Finish is reached only after the report has been written. Any exception before this point
    // skips it, and the account is then released by the destructor alone.
    account.login.Finish();
    return 0;
}


// A function-local static that holds an empty std::function until SetGraphPngWriter installs one.
// BodyGraphCommand tests that emptiness before it accepts --png.
TGraphPngWriter& graphPngWriter() {
    static TGraphPngWriter writer;
    return writer;
}

// Lists the training graphs first, each under the tab "Training", then the body graph items under
// their own tab captions. Every row has the same three columns.
QByteArray listGraphs() {
    QByteArray out =
        ToolCsvRow({QStringLiteral("kind"), QStringLiteral("tab"), QStringLiteral("graph")});
    for (int i = 0; i < kTrainGraphCount; ++i) {
        const TTrainGraphInfo& t = TrainGraphInfo(TTrainGraphKind(i));
        out += ToolCsvRow({QString::fromLatin1(t.Name), QStringLiteral("Training"),
                           QString::fromLatin1(t.Item)});
    }
    for (const TGraphItem& g : GraphItems())
        out += ToolCsvRow({g.Name, GraphTabCaption(g.Tab), g.Caption});
    return out;
}

// The graph's points: one row per point; arrows add their end, bars their colour.
QByteArray graphCsv(const TGraph& g) {
    // Every point becomes one row, and the series title is repeated on each. Only Arrows series
    // fill to_date and to_value, only Bars series fill colour, and the other styles leave those
    // fields empty.
    QByteArray out = ToolCsvRow({QStringLiteral("series"), QStringLiteral("date"),
                                 QStringLiteral("value"), QStringLiteral("to_date"),
                                 QStringLiteral("to_value"), QStringLiteral("colour")});
    for (const TGraphSeries& s : g.Series)
        for (const TGraphPoint& p : s.Points) {
            const bool arrow = s.Style == TGraphStyle::Arrows;
            out += ToolCsvRow({s.Title, ToolIsoDate(p.Day), ToolNumber(p.Value),
                               arrow ? ToolIsoDate(p.ToDay) : QString(),
                               arrow ? ToolNumber(p.ToValue) : QString(),
                               s.Style == TGraphStyle::Bars ? GraphColourName(p.Colour)
                                                            : QString()});
        }
    return out;
}
} // namespace

// Replaces the writer for every later --png request, since all callers share the one static
// object.
void SetGraphPngWriter(TGraphPngWriter writer) {
    graphPngWriter() = std::move(writer);
}

bool IsBodyGraphRequest(const QStringList& args) {
    // Any "--list" token claims the request without parsing, so graph --list always comes here.
    if (args.contains(QStringLiteral("--list")))
        return true;
    ToolArgs a;
    // The value options of both kinds of graph, so that KIND is the second positional argument.
    if (!a.parse(args,
                 {QStringLiteral("data"), QStringLiteral("password"), QStringLiteral("from"),
                  QStringLiteral("to"), QStringLiteral("png"), QStringLiteral("unit")},
                 {QStringLiteral("csv")}) ||
        a.positional.size() < 2)
        return false;
    // The configurator runs while GraphItems() is read and is released on return.
    LiveSettings live;
    return FindGraphItem(GraphItems(), a.positional[1]) != nullptr;
}

// The KIND names come from GraphItems() and are joined with ", " into the usage text.
QString BodyGraphUsage() {
    QStringList names;
    LiveSettings live;
    for (const TGraphItem& g : GraphItems())
        names << g.Name;
    return QStringLiteral("graph ACCOUNT KIND --from DAY --to DAY [--csv | --png FILE] [--data "
                          "DIR] [--password P]   (KIND: ") +
           names.join(QStringLiteral(", ")) + QStringLiteral("); graph --list");
}

// Unlike IsBodyGraphRequest, this parse does not accept --unit, so a body graph given --unit fails
// here as a usage error.
int BodyGraphCommand(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args,
                 {QStringLiteral("data"), QStringLiteral("password"), QStringLiteral("from"),
                  QStringLiteral("to"), QStringLiteral("png")},
                 {QStringLiteral("csv"), QStringLiteral("list")}))
        throw ToolUsageError{};
    LiveSettings live;
    if (a.has(QStringLiteral("list"))) {
        if (!a.positional.isEmpty())
            throw ToolUsageError{};
        io.out.write(listGraphs());
        return 0;
    }
    if (a.positional.size() != 2)
        throw ToolUsageError{};
    const std::vector<TGraphItem> items = GraphItems();
    const TGraphItem* item = FindGraphItem(items, a.positional[1]);
    // An unknown KIND gives the bare usage error, with no list of kinds.
    if (!item)
        throw ToolUsageError{};
    const TGraphKind kind = item->Kind;
    const double from = reportDay(a, QStringLiteral("from"));
    const double to = reportDay(a, QStringLiteral("to"));
    if (from > to)
        throw ToolUsageError{PeriodOrderWarning()};
    // With neither --png nor --csv, CSV goes to standard output, so --csv changes only whether
    // --png may also appear.
    const bool png = a.has(QStringLiteral("png"));
    if (png && a.has(QStringLiteral("csv")))
        throw ToolUsageError{QStringLiteral("--csv and --png exclude each other")};
    // Checked before the account opens, so a program without a drawing writer fails without
    // loading anything.
    if (png && !graphPngWriter())
        throw ToolUsageError{QStringLiteral("this build of halvora-data cannot draw charts: "
                                            "--png is not available")};
    UseDataFolderOption(a);

    ReportAccount account(a, io);
    const TGraph graph = BuildGraph(kind, from, to);
    if (png) {
        // The writer reports failure through a non-empty text, which becomes a data error, and
        // Finish is then skipped.
        const QString error = graphPngWriter()(graph, from, to, a.value(QStringLiteral("png")));
        if (!error.isEmpty())
            throw ToolDataError{error};
    } else {
        io.out.write(graphCsv(graph));
    }
    account.login.Finish();
    return 0;
}

// Registers only the report command with its usage line and handler. The graph functions above are
// exported and are not added here.
void AddReportsCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back(
        {QStringLiteral("report"),
         QStringLiteral("report ACCOUNT nutrition|bodyweight|training|recovery|measurements "
                        "--from DAY --to DAY [--style NAME|0|1] [--columns A0,A4,...] "
                        "[--exercises all|DID;...] [--unit miles|feet|yards|meters|km] "
                        "[--data DIR] [--password P] | report --list"),
         reportCommand});
}
