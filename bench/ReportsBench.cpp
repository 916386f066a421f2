// The food log's side panels and printout: the panels recomputed for a logged day of a
// demonstration account (three years of records and goals), and a 40-food day's report. The
// report catalogue and the graph series on ten years of history: yearly reports warm and cold,
// the ten-year bodyweight report, the series of ten-year graphs, halvora-data report.
#include "BenchSupport.h"
#include "ReportsBenchData.h"
#include "app/DataTool.h"
#include "energy/FoodLogPanels.h"
#include "reports/FoodLogReport.h"
#include "reports/GraphSeries.h"
#include "reports/ReportCatalogue.h"
#include "training/PersonalRecords.h"

#include <QBuffer>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

void BM_FoodLogPanels(benchmark::State& state) {
    if (!DemoAccountForBench(QStringLiteral("panels"), 3))
        std::abort();
    auto day = TypicalDay(Clock::Today());
    ComputeFoodLogPanels(*day);
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeFoodLogPanels(*day));
    ModuleShutdown();
}
BENCHMARK(BM_FoodLogPanels)->Unit(benchmark::kMicrosecond);

void BM_FoodLogReport40Foods(benchmark::State& state) {
    if (!DemoAccountForBench(QStringLiteral("report"), 1))
        std::abort();
    auto day = TypicalDay(Clock::Today());
    // Ten foods in each of four meals.
    for (int m = 0; m < 4; ++m)
        while (day->Meals[m]->WFL.size() < 10)
            day->Meals[m]->WFL.push_back(std::make_unique<TWFoodItem>(*day->Meals[m]->WFL[0]));
    for (auto _ : state)
        benchmark::DoNotOptimize(FoodLogReport(*day).Text());
    ModuleShutdown();
}
BENCHMARK(BM_FoodLogReport40Foods)->Unit(benchmark::kMicrosecond);

} // namespace

// The report catalogue and the graph series on ten years of history (ReportsBenchData.h).

namespace {

QStringList allColumns(TReportKind kind) {
    QStringList codes;
    const auto kinds = ReportKinds();
    for (const TReportColumn& c : kinds[size_t(kind)].Columns)
        codes << c.Code;
    return codes;
}

// A yearly report of each kind with its records already loaded.
void BM_YearReportWarm(benchmark::State& state) {
    if (!ReportsAccount(QStringLiteral("reports-warm")))
        std::abort();
    const auto kind = TReportKind(state.range(0));
    const QStringList columns = allColumns(kind);
    BuildReport(kind, ReportsYearFrom(), ReportsYearTo(), columns);
    size_t lines = 0;
    for (auto _ : state)
        lines = BuildReport(kind, ReportsYearFrom(), ReportsYearTo(), columns).ReportHTML.size();
    state.counters["lines"] = double(lines);
    EndReportsAccount();
}
BENCHMARK(BM_YearReportWarm)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The same from records not yet read: the collections are reopened before every run.
void BM_YearReportCold(benchmark::State& state) {
    if (!ReportsAccount(QStringLiteral("reports-cold")))
        std::abort();
    const QString userDir = CurrentUser()->UDir;
    const auto kind = TReportKind(state.range(0));
    const QStringList columns = allColumns(kind);
    for (auto _ : state) {
        state.PauseTiming();
        CloseUserCollections();
        InvalidatePRIndex();
        OpenUserCollections(userDir);
        state.ResumeTiming();
        benchmark::DoNotOptimize(BuildReport(kind, ReportsYearFrom(), ReportsYearTo(), columns));
    }
    EndReportsAccount();
}
BENCHMARK(BM_YearReportCold)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The bodyweight report of the whole ten years: a row for every day.
void BM_TenYearBodyweightReport(benchmark::State& state) {
    if (!ReportsAccount(QStringLiteral("reports-10y")))
        std::abort();
    const QStringList columns = allColumns(TReportKind::Bodyweight);
    size_t lines = 0;
    for (auto _ : state)
        lines = BuildReport(TReportKind::Bodyweight, kReportsStart, ReportsYearTo(), columns)
                    .ReportHTML.size();
    state.counters["lines"] = double(lines);
    EndReportsAccount();
}
BENCHMARK(BM_TenYearBodyweightReport)->Unit(benchmark::kMillisecond);

// The series of a ten-year graph, each kind.
void BM_TenYearGraphSeries(benchmark::State& state) {
    if (!ReportsAccount(QStringLiteral("graphs-10y")))
        std::abort();
    const auto kind = TGraphKind(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildGraph(kind, kReportsStart, ReportsYearTo()));
    EndReportsAccount();
}
BENCHMARK(BM_TenYearGraphSeries)->DenseRange(0, kGraphKindCount - 1)->Unit(benchmark::kMillisecond);

// halvora-data report of a year, in process: account list, login, replay check, the page.
void BM_ToolYearReport(benchmark::State& state) {
    if (!ReportsAccount(QStringLiteral("reports-tool")))
        std::abort();
    const QString folder = QFileInfo(CurrentUser()->UDir).fileName();
    EndReportsAccount();
    const QStringList args = {
        QStringLiteral("report"),       folder,
        QStringLiteral("nutrition"),    QStringLiteral("--from"),
        ToolIsoDate(ReportsYearFrom()), QStringLiteral("--to"),
        ToolIsoDate(ReportsYearTo()),   QStringLiteral("--data"),
        GetDataFolder()};
    qsizetype bytes = 0;
    for (auto _ : state) {
        QByteArray outBytes, inBytes;
        QBuffer in(&inBytes), out(&outBytes);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        QString errText;
        QTextStream err(&errText);
        DataToolIO io{in, out, err};
        if (RunDataTool(args, io) != 0) {
            state.SkipWithError("the report command failed");
            break;
        }
        bytes = outBytes.size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ToolYearReport)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
