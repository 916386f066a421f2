// The strength calculators and the weight rounding: a rounding far above the minimum costs as
// little as one near it (no walk over the steps), and the strength profile's texts.
#include "BenchSupport.h"
#include "base/Configurator.h"
#include "training/RoundWeights.h"
#include "training/StrengthCalc.h"

#include <benchmark/benchmark.h>

namespace {

// value / increment steps above the minimum: 40 (a usual load) to 10 million.
void BM_RoundToStep(benchmark::State& state) {
    const double increment = 2.5 / double(state.range(0));
    double value = 101.3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RoundToStep(increment, 0, value));
        value += 1e-7;
    }
}
BENCHMARK(BM_RoundToStep)->Arg(1)->Arg(250000)->Unit(benchmark::kNanosecond);

void BM_RepMaxProfile(benchmark::State& state) {
    if (!ConfiguratorIfStarted())
        StartConfigurator();
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculateRepMax(QStringLiteral("100"), 5, tdtKG));
}
BENCHMARK(BM_RepMaxProfile)->Unit(benchmark::kMicrosecond);

} // namespace
