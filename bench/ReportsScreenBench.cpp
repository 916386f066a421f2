// The report viewer and the graphs' chart on ten years of history (ReportsBenchData.h): the
// yearly nutrition report and the ten-year bodyweight report shown, a ten-year graph drawn, and
// halvora-data graph --png.
#include "ReportsBenchData.h"
#include "app/DataTool.h"
#include "app/DataToolReports.h"
#include "reports/ReportCatalogue.h"
#include "reports/screens/GraphsChart.h"
#include "reports/screens/ShowReportForm.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// Collects the code of every column that the kind's entry in the ReportKinds() table defines,
// found by using the enum's value as the index, so the built report carries all of them.
QStringList allColumns(TReportKind kind) {
    QStringList codes;
    const auto kinds = ReportKinds();
    for (const TReportColumn& c : kinds[size_t(kind)].Columns)
        codes << c.Code;
    return codes;
}

// The viewer opened on a built report until its page is laid out: report.htm written and shown.
void showReport(benchmark::State& state, TReportKind kind, double from, double to) {
    // The report is built once, outside the timed loop, so each iteration measures only the
    // viewer: constructing it, sizing it to 1000 x 700, showing it and running the pending events.
    const TMyReport report = BuildReport(kind, from, to, allColumns(kind));
    for (auto _ : state) {
        TFShowReport viewer(report);
        viewer.resize(1000, 700);
        viewer.show();
        // Without processing events here, the show and layout work would be queued and the
        // iteration would end before the page is laid out.
        QApplication::processEvents();
        viewer.hide();
    }
    // Taken after the loop from the single report, so it is the same for every iteration.
    state.counters["lines"] = double(report.ReportHTML.size());
}

void BM_ViewerYearNutrition(benchmark::State& state) {
    if (!ReportsAccount(QStringLiteral("viewer-year")))
        std::abort();
    // The last full year: ReportsYearFrom is kReportsStart + 3287 and ReportsYearTo is
    // kReportsStart + 3651 (3653 - 366 and 3653 - 2), which spans 365 days.
    showReport(state, TReportKind::Nutrition, ReportsYearFrom(), ReportsYearTo());
    EndReportsAccount();
}
BENCHMARK(BM_ViewerYearNutrition)->Unit(benchmark::kMillisecond);

void BM_ViewerTenYearBodyweight(benchmark::State& state) {
    if (!ReportsAccount(QStringLiteral("viewer-10y")))
        std::abort();
    // Nearly the whole history, from kReportsStart to 3651 days later, which is why its
    // registration pins three iterations.
    showReport(state, TReportKind::Bodyweight, kReportsStart, ReportsYearTo());
    EndReportsAccount();
}
BENCHMARK(BM_ViewerTenYearBodyweight)->Unit(benchmark::kMillisecond)->Iterations(3);

// A ten-year graph drawn: the chart filled and rendered at 1000 x 600.
void BM_TenYearGraphDrawn(benchmark::State& state) {
    if (!ReportsAccount(QStringLiteral("graph-drawn")))
        std::abort();
    // state.range(0) carries the TGraphKind as an int from the Arg registrations below. The graph
    // is built once, so the loop times only ShowGraph filling the chart and Render drawing it.
    const TGraph graph = BuildGraph(TGraphKind(state.range(0)), kReportsStart, ReportsYearTo());
    TGraphsChart chart;
    chart.resize(1000, 600);
    for (auto _ : state) {
        chart.ShowGraph(graph, kReportsStart, ReportsYearTo());
        benchmark::DoNotOptimize(chart.Render(QSize(1000, 600)));
    }
    EndReportsAccount();
}
BENCHMARK(BM_TenYearGraphDrawn)
    ->Arg(int(TGraphKind::PfcEnergy))
    ->Arg(int(TGraphKind::WeightGoal))
    ->Arg(int(TGraphKind::Recovery))
    ->Unit(benchmark::kMillisecond);

// halvora-data graph --png of ten years, in process.
void BM_ToolTenYearPng(benchmark::State& state) {
    if (!ReportsAccount(QStringLiteral("graph-png")))
        std::abort();
    // The folder name is read while the account is still logged in. Then the account is ended, so
    // the tool opens the data from disk by that folder name and the data folder.
    const QString folder = QFileInfo(CurrentUser()->UDir).fileName();
    EndReportsAccount();
    // The PNG writer hook is installed before the runs and reset to empty after the loop.
    SetGraphPngWriter(TGraphsChart::SaveGraphPng);
    const QString png = GetDataFolder() + QStringLiteral("graph.png");
    const QStringList args = {QStringLiteral("graph"),        folder,
                              QStringLiteral("weight-goal"),  QStringLiteral("--from"),
                              ToolIsoDate(kReportsStart),     QStringLiteral("--to"),
                              ToolIsoDate(ReportsYearTo()),   QStringLiteral("--png"),
                              png,                            QStringLiteral("--data"),
                              GetDataFolder()};
    for (auto _ : state) {
        QByteArray outBytes, inBytes;
        QBuffer in(&inBytes), out(&outBytes);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        QString errText;
        QTextStream err(&errText);
        DataToolIO io{in, out, err};
        // A non-zero status stops the loop and marks the run as errored, so no time is reported
        // for a failed command.
        if (RunDataTool(args, io) != 0) {
            state.SkipWithError("the graph command failed");
            break;
        }
    }
    SetGraphPngWriter({});
}
BENCHMARK(BM_ToolTenYearPng)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
