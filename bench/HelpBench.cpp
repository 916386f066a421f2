// F1 to the topic shown, without the window: the topic read from the shipped Help.dat, the page
// made from the template and written to help.htm.
#include "BenchSupport.h"
#include "base/HelpSystem.h"

#include <benchmark/benchmark.h>

namespace {

bool openShippedHelp(benchmark::State& state) {
    FreshDataFolder(QStringLiteral("help"));
    if (!CopyShippedData()) {
        state.SkipWithError("the shipped data was not built");
        return false;
    }
    OpenHelpDatabase();
    return true;
}

// Each request shows another topic, so every one is read, made and written.
void BM_HelpTopicShown(benchmark::State& state) {
    if (!openShippedHelp(state))
        return;
    const int topics[] = {72, 85, 20, 90, 21, 75};
    THelpState help;
    int n = 0;
    for (auto _ : state) {
        help.ShowTopic(topics[n++ % 6]);
        benchmark::DoNotOptimize(help.Render());
    }
    CloseHelpDatabase();
}
BENCHMARK(BM_HelpTopicShown)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first F1 of a run, nothing read yet: Help.dat indexed, the template and the topic read
// and deciphered, the page made and written.
void BM_HelpFirstTopicShown(benchmark::State& state) {
    if (!openShippedHelp(state))
        return;
    CloseHelpDatabase();
    for (auto _ : state) {
        OpenHelpDatabase();
        THelpState help;
        help.ShowTopic(90);
        benchmark::DoNotOptimize(help.Render());
        CloseHelpDatabase();
    }
}
BENCHMARK(BM_HelpFirstTopicShown)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
