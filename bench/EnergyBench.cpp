// The estimation replay over years of history, in memory and from cold files, and the login step.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {
const double kStart = DateToDays(QDate(2015, 1, 1));

// Every day unknown to the model again: the replay then runs from the first weigh-in.
void forgetEstimates() {
    for (const auto& r : Collection(112)) {
        r->Load();
        TCalStat* s = r->Data<TCalStat>();
        s->AC = 0;
        s->PW = -1;
    }
}

void BM_ReplayInMemory(benchmark::State& state) {
    const int days = static_cast<int>(state.range(0)) * 365;
    FreshDataFolder(QStringLiteral("replay-memory"));
    AccountWithHistory(kStart, days);
    for (const auto& r : Collection(112))
        r->Load();
    for (auto _ : state) {
        state.PauseTiming();
        forgetEstimates();
        state.ResumeTiming();
        UpdateCalorieEstimations();
    }
    state.counters["days"] = days;
    ModuleShutdown();
}
BENCHMARK(BM_ReplayInMemory)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_ReplayFromColdFiles(benchmark::State& state) {
    const int days = static_cast<int>(state.range(0)) * 365;
    const QString folder = FreshDataFolder(QStringLiteral("replay-cold"));
    TUser* u = AccountWithHistory(kStart, days);
    const QString userDir = u->UDir;
    forgetEstimates();
    UserDBFManager().CommitAll();
    CloseUserCollections();
    // Keep the pristine files aside and put them back before every run.
    const QString pristine = BenchFolder() + QStringLiteral("replay-cold-pristine");
    QDir(pristine).removeRecursively();
    QDir().mkpath(pristine);
    const QStringList files = QDir(userDir).entryList({QStringLiteral("PS*.dat")}, QDir::Files);
    for (const QString& f : files)
        QFile::copy(QDir(userDir).filePath(f), QDir(pristine).filePath(f));
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& f : files) {
            QFile::remove(QDir(userDir).filePath(f));
            QFile::copy(QDir(pristine).filePath(f), QDir(userDir).filePath(f));
        }
        state.ResumeTiming();
        OpenUserCollections(userDir);
        UpdateCalorieEstimations();
        state.PauseTiming();
        CloseUserCollections();
        state.ResumeTiming();
    }
    state.counters["days"] = days;
    (void)folder;
    ModuleShutdown();
}
BENCHMARK(BM_ReplayFromColdFiles)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

// Login of an account that has been used every day: its files hold the learned estimates.
void BM_LoginEstimation(benchmark::State& state) {
    const int days = static_cast<int>(state.range(0)) * 365;
    FreshDataFolder(QStringLiteral("login"));
    TUser* u = AccountWithHistory(kStart, days);
    UpdateCalorieEstimations(); // the steady state after daily use
    const QString userDir = u->UDir;
    CloseUserCollections();
    for (auto _ : state) {
        OpenUserCollections(userDir);
        InitCalorieEstimations();
        state.PauseTiming();
        CloseUserCollections();
        state.ResumeTiming();
    }
    ModuleShutdown();
}
BENCHMARK(BM_LoginEstimation)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);
} // namespace
