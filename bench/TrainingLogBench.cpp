// The training log's core on ten years of workouts (three a week, 25 rows each): one cell commit
// with every panel recomputed, and saving a workout moved to another day. Wall time ("Time") and
// CPU time ("CPU") are reported separately.
#include "TrainingLogBenchSupport.h"
#include "training/TrainGrid.h"
#include "training/TrainingLog.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TrainCellCommitWithPanels(benchmark::State& state) {
    TrainingLogAccount(QStringLiteral("trainlog-commit"));
    const double day = Clock::Today() - 1;
    TTrainingLog log(day);
    if (log.Start() != TTrainingLog::TStart::OpenedOne) {
        state.SkipWithError("no workout on the day");
        return;
    }
    TWorkout& w = *log.CurrentTab()->W;
    const TGridContext context = GridContextFor(w);
    TColRec reps;
    reps.ColID = col_reps;
    int i = 0;
    for (auto _ : state) {
        const QString text = QString::number(5 + i++ % 5);
        CommitCell(w, reps, 5, text, context);
        const TWorkoutPanel p = log.SummaryPanel(QStringLiteral("60"));
        const TSectionPanel s = log.SectionPanel(5);
        const TEnergyPanel e = log.EnergyPanel(QStringLiteral("6"), QStringLiteral("60"));
        benchmark::DoNotOptimize(p.Volume.size() + s.Volume.size() + e.Total.size());
    }
    ModuleShutdown();
}
BENCHMARK(BM_TrainCellCommitWithPanels)->Unit(benchmark::kMillisecond);

void BM_TrainSaveMovedWorkout(benchmark::State& state) {
    TrainingLogAccount(QStringLiteral("trainlog-move"));
    const double day = Clock::Today() - 1;
    TTrainingLog log(day);
    if (log.Start() != TTrainingLog::TStart::OpenedOne) {
        state.SkipWithError("no workout on the day");
        return;
    }
    // Back and forth between its own day and a day of another week that has workouts too.
    const double days[] = {day - 14, day};
    int k = 0;
    QString message;
    for (auto _ : state) {
        log.CurrentTab()->W->WDate = days[k++ % 2];
        if (!log.Save(log.Current(), &message)) {
            state.SkipWithError("the save was refused");
            break;
        }
    }
    ModuleShutdown();
}
BENCHMARK(BM_TrainSaveMovedWorkout)->Unit(benchmark::kMillisecond);

} // namespace
