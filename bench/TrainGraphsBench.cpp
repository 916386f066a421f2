// The training graphs on ten years of three 25-row workouts a week (39,000 rows): "All" over the
// ten years with the day records in memory (warm) and read from their files (cold), the
// "Specify" list of one year, and halvora-data graph as CSV over the ten years. Wall time
// ("Time") and CPU time ("CPU") are reported separately.
#include "TrainGraphsBench.h"
#include "app/DataTool.h"
#include "base/Configurator.h"
#include "training/SetArithmetic.h"
#include "training/TrainGraphs.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTextStream>
#include <benchmark/benchmark.h>

using namespace TrainGraphsBench;

namespace {

void BM_GraphAllTenYears(benchmark::State& state) {
    if (!MakeAccount(QStringLiteral("train-graphs-all"))) {
        state.SkipWithError("the shipped data is not built");
        return;
    }
    const bool cold = state.range(0) != 0;
    size_t points = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            ForgetWorkouts();
            state.ResumeTiming();
        }
        TTrainCountRequest r;
        r.From = kToday - kDays;
        r.To = kToday;
        r.Exercises = PeriodExercises(r.From, r.To);
        const TTrainCountResult counted = CountTraining(r);
        const TChartData chart = TrainGraphChart(counted, TTrainGraphKind::Volume, msMetric, tdtKM);
        points = chart.Points.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = double(points);
    EndAccount();
}
BENCHMARK(BM_GraphAllTenYears)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The rows of the "Specify" list for the last year: the exercises and their names.
void BM_SpecifyListOneYear(benchmark::State& state) {
    if (!MakeAccount(QStringLiteral("train-graphs-list"))) {
        state.SkipWithError("the shipped data is not built");
        return;
    }
    const bool cold = state.range(0) != 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            ForgetWorkouts();
            state.ResumeTiming();
        }
        QStringList names;
        for (qint32 did : PeriodExercises(kToday - 365, kToday))
            names << FindExercise(did)->Name;
        benchmark::DoNotOptimize(names.size());
    }
    EndAccount();
}
BENCHMARK(BM_SpecifyListOneYear)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GraphToolTenYearsCsv(benchmark::State& state) {
    if (!MakeAccount(QStringLiteral("train-graphs-tool"))) {
        state.SkipWithError("the shipped data is not built");
        return;
    }
    const QString folder = QFileInfo(CurrentUser()->UDir).fileName();
    const QString data = GetDataFolder();
    EndAccount();
    const QString from = DaysToDate(kToday - kDays).toString(Qt::ISODate);
    const QString to = DaysToDate(kToday).toString(Qt::ISODate);
    qint64 bytes = 0;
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
                                        QStringLiteral("--to"), to, QStringLiteral("--data"), data},
                                       io);
        if (status != 0) {
            state.SkipWithError("the graph command failed");
            break;
        }
        bytes = outBytes.size();
    }
    state.counters["output_bytes"] = double(bytes);
}
BENCHMARK(BM_GraphToolTenYearsCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
