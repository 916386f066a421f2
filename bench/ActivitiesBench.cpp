// Loading the shipped activities dictionary at start-up, narrowing it on every keystroke of a
// search box, and saving the activities log. Every benchmark reports wall time ("Time") and the
// process's CPU time ("CPU") separately: on a busy machine the two differ widely.
#include "BenchSupport.h"
#include "activities/Activities.h"
#include "activities/SportsLog.h"
#include "energy/CalorieStat.h"
#include "storage/PData.h"

#include <cmath>

#include <benchmark/benchmark.h>

namespace {

void BM_LoadActivities(benchmark::State& state) {
    FreshDataFolder(QStringLiteral("activities"));
    if (!CopyShippedData()) {
        state.SkipWithError("the shipped data is not built");
        return;
    }
    for (auto _ : state) {
        LoadActivities();
        state.PauseTiming();
        FreeActivities();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadActivities)->Unit(benchmark::kMillisecond);

// One keystroke: the whole list filtered by what the box holds, and the best match found.
void BM_FilterActivitiesPerKeystroke(benchmark::State& state) {
    FreshDataFolder(QStringLiteral("activities-filter"));
    if (!CopyShippedData()) {
        state.SkipWithError("the shipped data is not built");
        return;
    }
    LoadActivities();
    const TSportList& list = *Activities();
    // The texts of typing "running 6 mph" letter by letter.
    const QString typed = QStringLiteral("running 6 mph");
    std::vector<QString> texts;
    for (qsizetype n = 1; n <= typed.size(); ++n)
        texts.push_back(typed.left(n));
    size_t i = 0;
    size_t shown = 0;
    for (auto _ : state) {
        const TActivityFilter f = FilterActivities(list, texts[i]);
        shown += f.Shown.size();
        benchmark::DoNotOptimize(f.Best);
        i = (i + 1) % texts.size();
    }
    state.counters["shown"] =
        benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
    state.counters["activities"] = static_cast<double>(list.size());
    FreeActivities();
}
BENCHMARK(BM_FilterActivitiesPerKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// An account with three years of logged food and a single weigh-in, so that every replay runs
// over all three years; today is the last day.
TUser* threeYearsToReplay() {
    const double start = DateToDays(QDate(2022, 1, 10));
    SetBenchToday(start);
    ModuleStartup();
    TNewAccount a;
    a.Name = QStringLiteral("Bench");
    a.BirthDate = start - 35 * 365.25;
    a.HeightCm = 178;
    a.WeightKg = 82;
    a.ActivityLevel = 1;
    TUser* u = CreateAccount(a);
    const int days = 3 * 365;
    for (int i = 1; i < days; ++i) {
        TDBC* r = GetCollectionRecord(112, start + i);
        r->Load();
        r->Data<TCalStat>()->E = 2300 + 300 * std::sin(i * 0.7);
        r->Data<TCalStat>()->P = 120;
        r->Data<TCalStat>()->F = 80;
        r->Data<TCalStat>()->C = 250;
        r->Save();
    }
    SetBenchToday(start + days - 1);
    UpdateCalorieEstimations();
    return u;
}

// "Save Changes" of the activities log with five pending days: the days stored, then the
// replay over three years and the commit.
void BM_SaveFivePendingDays(benchmark::State& state) {
    FreshDataFolder(QStringLiteral("activities-save"));
    threeYearsToReplay();
    const double today = Clock::Today();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TSportsLog log;
        for (int d = 0; d < 5; ++d)
            log.LogActivity(today - 2 * d, 0.5, QStringLiteral("Running %1").arg(n++),
                            QStringLiteral("8"), QStringLiteral("30"));
        state.ResumeTiming();
        log.Save();
    }
    ModuleShutdown();
}
BENCHMARK(BM_SaveFivePendingDays)->Unit(benchmark::kMillisecond);

} // namespace
