// The training log screen over ten years of workouts: shown on a day with one workout of 25 rows.
#include "TrainingLogBenchSupport.h"
#include "training/screens/TrainForm.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_TrainFormShown(benchmark::State& state) {
    TrainingLogAccount(QStringLiteral("trainform-screen"));
    const double day = Clock::Today() - 1;
    for (auto _ : state) {
        TFTrain screen(day);
        screen.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(screen.isVisible());
        screen.Log().Finish();
    }
    ModuleShutdown();
}
BENCHMARK(BM_TrainFormShown)->Unit(benchmark::kMillisecond);

} // namespace
