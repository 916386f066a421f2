// "Calculate And Graph" of the energy balance fluctuations screen on a day of a demonstration
// account's ten years: the series, the extremes and the chart's 1,440 points.
#include "BenchSupport.h"
#include "energy/screens/EnergyFluctuationsForm.h"
#include "nutrition/FoodLogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {
void BM_FluctuationsCalculateAndGraph(benchmark::State& state) {
    TUser* u = DemoAccountForBench(QStringLiteral("fluctuations-form"), 10);
    if (!u)
        std::abort();
    // The latest day with food.
    double day = Clock::Today();
    OpenFoodLogFiles(u->UDir);
    while (!LoadFoodLog(day) && day > Clock::Today() - 60)
        --day;
    CloseFoodLogFiles();
    {
        TFTNA screen(day);
        auto* calculate = screen.findChild<QAbstractButton*>(QStringLiteral("calculateButton"));
        if (!calculate || !calculate->isEnabled()) {
            state.SkipWithError("no day with food");
        } else {
            screen.show();
            QApplication::processEvents();
            for (auto _ : state) {
                calculate->click();
                QApplication::processEvents();
            }
        }
        screen.reject();
    }
    ModuleShutdown();
}
BENCHMARK(BM_FluctuationsCalculateAndGraph)->Iterations(30)->Unit(benchmark::kMillisecond);
} // namespace
