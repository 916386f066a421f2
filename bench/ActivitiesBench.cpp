// Loading the shipped activities dictionary at start-up and narrowing it on every keystroke of a
// search box. Every benchmark reports wall time ("Time") and the process's CPU time ("CPU")
// separately: on a busy machine the two differ widely.
#include "BenchSupport.h"
#include "activities/Activities.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadActivities(benchmark::State& state) {
    FreshDataFolder(QStringLiteral("activities"));
    if (!CopyShippedData()) {
        state.SkipWithError("the shipped data is not built");
        return;
    }
    for (auto _ : state) {
        LoadActivities();
        state.PauseTiming();
        FreeActivities();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadActivities)->Unit(benchmark::kMillisecond);

// One keystroke: the whole list filtered by what the box holds, and the best match found.
void BM_FilterActivitiesPerKeystroke(benchmark::State& state) {
    FreshDataFolder(QStringLiteral("activities-filter"));
    if (!CopyShippedData()) {
        state.SkipWithError("the shipped data is not built");
        return;
    }
    LoadActivities();
    const TSportList& list = *Activities();
    // The texts of typing "running 6 mph" letter by letter.
    const QString typed = QStringLiteral("running 6 mph");
    std::vector<QString> texts;
    for (qsizetype n = 1; n <= typed.size(); ++n)
        texts.push_back(typed.left(n));
    size_t i = 0;
    size_t shown = 0;
    for (auto _ : state) {
        const TActivityFilter f = FilterActivities(list, texts[i]);
        shown += f.Shown.size();
        benchmark::DoNotOptimize(f.Best);
        i = (i + 1) % texts.size();
    }
    state.counters["shown"] =
        benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
    state.counters["activities"] = static_cast<double>(list.size());
    FreeActivities();
}
BENCHMARK(BM_FilterActivitiesPerKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace
