// The body logs over ten years of a demonstration account with daily recovery answers, weekly
// measurements and 200 phases: OK of the recovery and measurements screens after one change,
// a calendar page's phase flags warm and just after the files are opened, and the 1,440 values
// of the energy balance of a day.
#include "BenchSupport.h"
#include "energy/DayDashboard.h"
#include "energy/EnergyFluctuations.h"
#include "energy/MeasurementsLog.h"
#include "energy/PhasesStat.h"
#include "energy/RecoveryLog.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {
// The demonstration account with its body logs filled in, logged in.
TUser* bodyAccount(const QString& name) {
    TUser* u = DemoAccountForBench(name, 10);
    if (!u)
        std::abort(); // the shipped data is built with the benchmarks
    const int today = Clock::Today();
    TRecoveryList rec;
    TMeasureList mea;
    for (int d = today - 3650; d <= today; ++d) {
        TRecoveryStat s;
        s.RDate = d;
        s.HoursSlept = 6 + d % 4;
        s.SetAnswers({d % 5, (d / 2) % 5, d % 3, 1, 1, (d / 3) % 5});
        s.RWakeUpTime = (6 + d % 3) / 24.0;
        rec.push_back(s);
        if (d % 7 == 0) {
            TMeasureStat m;
            m.MDate = d;
            m.Neck = 38 + d % 3;
            m.Waist = 80 + d % 9;
            m.LBiceps = m.RBiceps = 35 + d % 4;
            mea.push_back(m);
        }
    }
    ReplaceRecoveries(rec);
    ReplaceMeasurements(mea);
    TPhaseList phases;
    for (int i = 0; i < 200; ++i) {
        TPhaseStat p;
        p.StartDate = today - 3650 + i * 18;
        p.EndDate = p.StartDate + 40;
        p.PhaseName = QStringLiteral("Phase %1").arg(i);
        p.PhaseColor = i % 3 == 0 ? TPhaseStat::kNoColor : quint32(0x10203 * (i + 1)) & 0xFFFFFF;
        phases.push_back(p);
    }
    ReplacePhases(phases);
    return u;
}

void BM_RecoveryOkAfterOneChange(benchmark::State& state) {
    bodyAccount(QStringLiteral("recovery-ok"));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TRecoveryLog log;
        log.Open(Clock::Today() - 100);
        TRecoveryFields f = log.Shown();
        f.HoursText = QString::number(5 + (++i % 3));
        state.ResumeTiming();
        log.Save(f);
    }
    ModuleShutdown();
}
BENCHMARK(BM_RecoveryOkAfterOneChange)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_MeasurementsOkAfterOneChange(benchmark::State& state) {
    bodyAccount(QStringLiteral("measurements-ok"));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TMeasurementsLog log;
        log.Open(Clock::Today());
        TMeasurementsLog::TTexts texts = log.CurrentTexts();
        texts[7] = QString::number(70 + (++i % 5));
        if (!log.CheckAndStore(texts).Valid)
            std::abort();
        state.ResumeTiming();
        log.Save();
    }
    ModuleShutdown();
}
BENCHMARK(BM_MeasurementsOkAfterOneChange)->Iterations(20)->Unit(benchmark::kMillisecond);

// The phase flags of one calendar page (six weeks), the phases' own hook alone.
void pageFlags(double first) {
    for (int i = 0; i < 42; ++i)
        benchmark::DoNotOptimize(PhaseColoursOn(first + i));
}

void BM_PhaseFlagsPageWarm(benchmark::State& state) {
    bodyAccount(QStringLiteral("flags-warm"));
    const double first = Clock::Today() - 40 - state.range(0);
    pageFlags(first);
    for (auto _ : state)
        pageFlags(first);
    ModuleShutdown();
}
BENCHMARK(BM_PhaseFlagsPageWarm)->Arg(0)->Arg(1800)->Unit(benchmark::kMicrosecond);

void BM_PhaseFlagsPageCold(benchmark::State& state) {
    TUser* u = bodyAccount(QStringLiteral("flags-cold"));
    const QString folder = u->UDir;
    const double first = Clock::Today() - 40 - state.range(0);
    CloseUserCollections();
    for (auto _ : state) {
        state.PauseTiming();
        OpenUserCollections(folder);
        state.ResumeTiming();
        pageFlags(first);
        state.PauseTiming();
        CloseUserCollections();
        state.ResumeTiming();
    }
    ModuleShutdown();
}
BENCHMARK(BM_PhaseFlagsPageCold)->Arg(0)->Arg(1800)->Iterations(20)->Unit(benchmark::kMicrosecond);

// The 1,440 values of a day with six meals and three activities.
void BM_BalanceSeries(benchmark::State& state) {
    const std::vector<TBalanceMeal> meals = {{420, 450, 240}, {630, 180, 240},  {780, 700, 240},
                                             {960, 200, 240}, {1140, 800, 240}, {1320, 150, 240}};
    const std::vector<TBalanceActivity> acts = {{540, 8, 45}, {1050, 6.5, 60}, {1200, 3, 30}};
    TBalanceSeries B{};
    for (auto _ : state) {
        ComputeBalanceSeries(1650, 1.45, 390, -120, meals, acts, B);
        benchmark::DoNotOptimize(B.data());
    }
}
BENCHMARK(BM_BalanceSeries)->Unit(benchmark::kMicrosecond);
} // namespace
