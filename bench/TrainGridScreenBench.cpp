// The workout grid: one cell commit on a 25-row dated workout (core: the commit and the texts of
// the edited row), and the grid widget filling and drawing 90 rows. Wall time ("Time") and CPU
// time ("CPU") are reported separately.
#include "BenchSupport.h"
#include "training/ExerciseDictionary.h"
#include "training/PersonalRecords.h"
#include "training/TrainColumns.h"
#include "training/TrainGrid.h"
#include "training/screens/TrainGridView.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

constexpr double kToday = 46000;

std::vector<qint32> weightExercises(size_t n) {
    std::vector<qint32> ids;
    for (const auto& d : Exercises())
        if (d->DrillTDM == tdmWeight && d->Lat == tlBilateral && ids.size() < n)
            ids.push_back(d->DID);
    return ids;
}

// An account with the shipped dictionary and a record for each of 20 exercises.
std::vector<qint32> gridAccount(const QString& name) {
    FreshDataFolder(name);
    if (!CopyShippedData())
        std::abort(); // the shipped data is built with the benchmarks
    SetBenchToday(kToday);
    ModuleStartup();
    TNewAccount a;
    a.Name = QStringLiteral("Lifter");
    a.BirthDate = kToday - 30 * 365.25;
    a.HeightCm = 180;
    a.WeightKg = 85;
    CreateAccount(a);
    LoadExerciseDictionary();
    const std::vector<qint32> ids = weightExercises(20);
    for (size_t i = 0; i < ids.size(); ++i) {
        TDrillPR pr;
        pr.DrillID = ids[i];
        pr.PRWeight.Quant = QString::number(80 + int(i));
        pr.PRWeight.WMetric = tdtKG;
        pr.PRReps = 3;
        pr.PRDate = kToday - 30;
        StorePR(pr);
    }
    return ids;
}

void endAccount() {
    FreeExerciseDictionary();
    ModuleShutdown();
}

// Sections of four sets with relative and absolute loads.
TWorkout workoutOf(const std::vector<qint32>& ids, int rows) {
    TWorkout w;
    w.WDate = kToday;
    for (int r = 0; r < rows; ++r) {
        if (r % 5 == 0) {
            w.AddSection()->Name = QStringLiteral("Block %1").arg(r / 5 + 1);
            continue;
        }
        TDrillSet* s = w.AddSet();
        s->WDrillID = ids[size_t(r) % ids.size()];
        s->WSets = 3;
        s->WReps = QStringLiteral("5");
        s->WTempo = QStringLiteral("3-0-1-0");
        s->WWeight.WMetric = tdtKG;
        s->WWeight.Quant = r % 2 ? QStringLiteral("80%1RM") : QStringLiteral("100");
    }
    return w;
}

void BM_GridCellCommit(benchmark::State& state) {
    const auto ids = gridAccount(QStringLiteral("grid-commit"));
    TWorkout w = workoutOf(ids, 25);
    TColMap cols;
    SetFirstUseColumns(cols);
    const TGridContext ctx{true, kToday, false, true};
    const TColRec weight = *ColumnAt(cols, col_weight);
    int i = 0;
    for (auto _ : state) {
        const QString typed = i++ % 2 ? QStringLiteral("75%1RM") : QStringLiteral("102.5kg");
        CommitCell(w, weight, 12, typed, ctx);
        for (int c = 0; c < VisibleColumnCount(cols); ++c)
            benchmark::DoNotOptimize(CellText(w, *ColumnAt(cols, c), 12, ctx));
    }
    endAccount();
}
BENCHMARK(BM_GridCellCommit)->Unit(benchmark::kMicrosecond);

void BM_GridFillsNinetyRows(benchmark::State& state) {
    const auto ids = gridAccount(QStringLiteral("grid-fill"));
    TWorkout w = workoutOf(ids, 90);
    TColMap cols;
    SetFirstUseColumns(cols);
    TTrainGridView view;
    view.resize(1100, 2400); // every row on the screen
    view.setColumns(&cols);
    view.setContext({true, kToday, false, true});
    view.show();
    for (auto _ : state) {
        view.setWorkout(&w);
        benchmark::DoNotOptimize(view.grab());
    }
    state.counters["rows"] = view.model()->rowCount();
    endAccount();
}
BENCHMARK(BM_GridFillsNinetyRows)->Unit(benchmark::kMillisecond);

} // namespace
