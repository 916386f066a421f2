// Making a demonstration account (halvora-data demo) of one and of ten years.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {
void BM_DemoAccount(benchmark::State& state) {
    TDemoOptions o;
    o.Name = QStringLiteral("Demo");
    o.Years = static_cast<int>(state.range(0));
    // A fixed today makes every run generate the same span of days.
    SetBenchToday(DateToDays(QDate(2025, 1, 15)));
    for (auto _ : state) {
        // The setup is untimed: a fresh folder, the shipped data and the dictionaries, so only the
        // generator is measured.
        state.PauseTiming();
        FreshDataFolder(QStringLiteral("demo-run"));
        if (!CopyShippedData()) {
            state.SkipWithError("the shipped data was not built");
            break;
        }
        ModuleStartup();
        LoadSharedDictionaries();
        state.ResumeTiming();
        benchmark::DoNotOptimize(CreateDemoAccount(o));
        state.PauseTiming();
        ModuleShutdown();
        state.ResumeTiming();
    }
}
// One iteration per length, since each one builds a whole account.
BENCHMARK(BM_DemoAccount)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
