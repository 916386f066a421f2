// The main screen's figures over a demonstration account's ten years of daily records: one day's
// dashboard warm and just after the files are opened, a calendar page's marks, and saving personal
// information.
#include "BenchSupport.h"
#include "base/Configurator.h"
#include "energy/DayDashboard.h"
#include "energy/PersonalInfo.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {
// Ten years of a demonstration account's history, logged in: the state after daily use.
TUser* usedAccount(const QString& name) {
    TUser* u = DemoAccountForBench(name, 10);
    if (!u)
        std::abort(); // the shipped data is built with the benchmarks
    return u;
}

double today() {
    return Clock::Today();
}

void BM_DashboardWarm(benchmark::State& state) {
    usedAccount(QStringLiteral("dash-warm"));
    const double day = today() - state.range(0);
    CalendarChange(day);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalendarChange(day));
    ModuleShutdown();
}
// Today, and a day a year back.
BENCHMARK(BM_DashboardWarm)->Arg(0)->Arg(365)->Unit(benchmark::kMicrosecond);

// The first dashboard after login (files opened, recent months preloaded by the login step).
void BM_DashboardAfterLogin(benchmark::State& state) {
    TUser* u = usedAccount(QStringLiteral("dash-cold"));
    const QString folder = u->UDir;
    const double day = today() - state.range(0);
    CloseUserCollections();
    for (auto _ : state) {
        state.PauseTiming();
        OpenUserCollections(folder);
        ClearWeightChangeFlags();
        InitCalorieEstimations();
        state.ResumeTiming();
        benchmark::DoNotOptimize(CalendarChange(day));
        state.PauseTiming();
        CloseUserCollections();
        state.ResumeTiming();
    }
    ModuleShutdown();
}
BENCHMARK(BM_DashboardAfterLogin)->Arg(0)->Arg(365)->Iterations(20)->Unit(benchmark::kMicrosecond);

// The first dashboard right after the files are opened, before anything is loaded.
void BM_DashboardAfterOpen(benchmark::State& state) {
    TUser* u = usedAccount(QStringLiteral("dash-open"));
    const QString folder = u->UDir;
    const double day = today() - state.range(0);
    CloseUserCollections();
    for (auto _ : state) {
        state.PauseTiming();
        OpenUserCollections(folder);
        state.ResumeTiming();
        benchmark::DoNotOptimize(CalendarChange(day));
        state.PauseTiming();
        CloseUserCollections();
        state.ResumeTiming();
    }
    ModuleShutdown();
}
BENCHMARK(BM_DashboardAfterOpen)->Arg(0)->Arg(365)->Iterations(20)->Unit(benchmark::kMicrosecond);

// One calendar page: six weeks around a month.
void pageMarks(double first) {
    for (int i = 0; i < 42; ++i)
        benchmark::DoNotOptimize(DayMarks(first + i));
}

void BM_CalendarPageWarm(benchmark::State& state) {
    usedAccount(QStringLiteral("marks-warm"));
    const double first = today() - 40 - state.range(0);
    pageMarks(first);
    for (auto _ : state)
        pageMarks(first);
    ModuleShutdown();
}
BENCHMARK(BM_CalendarPageWarm)->Arg(0)->Arg(365)->Unit(benchmark::kMicrosecond);

// A page of days no one has read since the files were opened.
void BM_CalendarPageCold(benchmark::State& state) {
    TUser* u = usedAccount(QStringLiteral("marks-cold"));
    const QString folder = u->UDir;
    const double first = today() - 40 - state.range(0);
    CloseUserCollections();
    for (auto _ : state) {
        state.PauseTiming();
        OpenUserCollections(folder);
        state.ResumeTiming();
        pageMarks(first);
        state.PauseTiming();
        CloseUserCollections();
        state.ResumeTiming();
    }
    ModuleShutdown();
}
BENCHMARK(BM_CalendarPageCold)->Arg(0)->Arg(365)->Iterations(20)->Unit(benchmark::kMicrosecond);

// OK of the personal information screen: the login file and the replay.
void BM_PersonalInfoSave(benchmark::State& state) {
    TUser* u = usedAccount(QStringLiteral("pi-save"));
    TUser values = *u;
    int i = 0;
    for (auto _ : state) {
        values.UName = QStringLiteral("Bench %1").arg(++i % 2);
        values.UHeight = 178 + i % 2;
        benchmark::DoNotOptimize(SavePersonalInfo(values));
    }
    ModuleShutdown();
}
BENCHMARK(BM_PersonalInfoSave)->Iterations(20)->Unit(benchmark::kMillisecond);
} // namespace
