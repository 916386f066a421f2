// The training graphs screen and the PNG of halvora-data graph on ten years of three 25-row
// workouts a week: "Graph" with "All" over the ten years, day records in memory (warm) or read
// from their files (cold), and the tool drawing the ten years into a PNG file.
#include "TrainGraphsBench.h"
#include "app/DataTool.h"
#include "app/DataToolGraphs.h"
#include "reports/screens/PeriodGroup.h"
#include "training/SetArithmetic.h"
#include "training/screens/TrainGraphsForm.h"
#include "widgets/DateChart.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTextStream>
#include <benchmark/benchmark.h>

using namespace TrainGraphsBench;

namespace {

void BM_GraphScreenAllTenYears(benchmark::State& state) {
    // Reports a skipped run instead of aborting when the account cannot be made.
    if (!MakeAccount(QStringLiteral("train-graphs-screen"))) {
        state.SkipWithError("the shipped data is not built");
        return;
    }
    // range(0) is 0 for the warm run and 1 for the cold run, as registered below.
    const bool cold = state.range(0) != 0;
    {
        TFTrainGraphs screen;
        // The period is set once, from kToday - 3650 to kToday, so each timed call draws the full
        // ten years.
        screen.Period()->SetPeriod(kToday - kDays, kToday);
        for (auto _ : state) {
            // Cold runs drop the loaded days without timing it, so DrawGraph reads them from their
            // files. Warm runs reuse what the previous iteration loaded.
            if (cold) {
                state.PauseTiming();
                ForgetWorkouts();
                state.ResumeTiming();
            }
            screen.DrawGraph();
        }
        // The point count of the last chart drawn.
        state.counters["points"] = double(screen.Chart()->Data().Points.size());
    }
    EndAccount();
}
BENCHMARK(BM_GraphScreenAllTenYears)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_GraphToolTenYearsPng(benchmark::State& state) {
    if (!MakeAccount(QStringLiteral("train-graphs-png"))) {
        state.SkipWithError("the shipped data is not built");
        return;
    }
    // Both are read while the account is logged in. After EndAccount, the tool opens the account
    // itself by this folder name and data folder.
    const QString folder = QFileInfo(CurrentUser()->UDir).fileName();
    const QString data = GetDataFolder();
    EndAccount();
    // The PNG writer is installed only for these runs and cleared after the loop.
    SetChartPngWriter(SaveChartPng);
    const QString png = BenchFolder() + QStringLiteral("train-graphs.png");
    const QString from = DaysToDate(kToday - kDays).toString(Qt::ISODate);
    const QString to = DaysToDate(kToday).toString(Qt::ISODate);
    for (auto _ : state) {
        QByteArray outBytes, inBytes;
        QBuffer in(&inBytes), out(&outBytes);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        QString errText;
        QTextStream err(&errText);
        DataToolIO io{in, out, err};
        const int status = RunDataTool({QStringLiteral("graph"), folder, QStringLiteral("volume"),
                                        QStringLiteral("all"), QStringLiteral("--from"), from,
                                        QStringLiteral("--to"), to, QStringLiteral("--png"), png,
                                        QStringLiteral("--data"), data},
                                       io);
        if (status != 0) {
            state.SkipWithError("the graph command failed");
            break;
        }
    }
    SetChartPngWriter({});
    // The size of the file from the last run. QFileInfo reports 0 if no file was written.
    state.counters["png_bytes"] = double(QFileInfo(png).size());
}
BENCHMARK(BM_GraphToolTenYearsPng)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
