// The food log's side panels and printout: the panels recomputed for a logged day of a
// demonstration account (three years of records and goals), and a 40-food day's report.
#include "BenchSupport.h"
#include "energy/FoodLogPanels.h"
#include "reports/FoodLogReport.h"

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
