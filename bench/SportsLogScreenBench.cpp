// The activities log over a demonstration account's ten years: the screen shown on a day, and
// the tool's listing of every logged activity.
#include "BenchSupport.h"
#include "activities/Activities.h"
#include "activities/screens/SportsLogForm.h"
#include "app/DataTool.h"
#include "energy/CalorieStat.h"
#include "storage/PData.h"

#include <QApplication>
#include <QBuffer>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// Ten years of history with an activity logged on two days of three.
TUser* accountWithActivities(const QString& name) {
    TUser* u = DemoAccountForBench(name, 10);
    if (!u)
        std::abort(); // the shipped data is built with the benchmarks
    const double today = Clock::Today();
    for (int i = 0; i < 3653; ++i) {
        if (i % 3 == 2)
            continue;
        TDBC* r = GetCollectionRecord(112, today - i);
        r->Load();
        r->Data<TCalStat>()->SECE.push_back(
            {0.5, QStringLiteral("Running, 6 mph (10 min/mile)"), 10, 30, 0});
        r->Save();
    }
    UserDBFManager().CommitAll();
    return u;
}

void BM_SportsLogShown(benchmark::State& state) {
    accountWithActivities(QStringLiteral("sportslog-screen"));
    const double day = Clock::Today() - 1;
    for (auto _ : state) {
        TFSportsLog screen(day);
        screen.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(screen.isVisible());
    }
    FreeActivities();
    ModuleShutdown();
}
BENCHMARK(BM_SportsLogShown)->Unit(benchmark::kMillisecond);

void BM_ToolActivitiesTenYears(benchmark::State& state) {
    TUser* u = accountWithActivities(QStringLiteral("sportslog-tool"));
    const QString name = u->UName;
    const QString folder = GetDataFolder();
    FreeActivities();
    ModuleShutdown();
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray outBytes;
        QBuffer in, out(&outBytes);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        QString errText;
        QTextStream err(&errText);
        DataToolIO io{in, out, err};
        if (RunDataTool({QStringLiteral("activities"), name, QStringLiteral("--data"), folder},
                        io) != 0) {
            state.SkipWithError("the command failed");
            break;
        }
        bytes += outBytes.size();
    }
    state.counters["bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ToolActivitiesTenYears)->Unit(benchmark::kMillisecond);

} // namespace
