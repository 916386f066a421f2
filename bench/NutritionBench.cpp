// Start-up loading of the shipped dictionaries, the food search, saving a day's food log and the
// archive pass, at the sizes of years of use. Every benchmark reports wall time ("Time") and the
// process's CPU time ("CPU") separately: on a busy machine the two differ widely.
#include "BenchSupport.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodLogs.h"
#include "nutrition/FoodSearch.h"
#include "nutrition/FoodXML.h"
#include "nutrition/UserFoods.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

// Counts every allocation of the process, to show what a search allocates.
namespace {
// Atomic because operator new may be called from any thread of the process.
std::atomic<long> gAllocations{0};
}
void* operator new(std::size_t n) {
    ++gAllocations;
    // A zero-byte request asks malloc for one byte, because malloc(0) may return null; a null
    // result from malloc throws bad_alloc, as a throwing operator new must.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Both deletes are replaced so that memory from the replaced new goes back to free; the sized form
// ignores the size.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

void BM_LoadSharedDictionaries(benchmark::State& state) {
    FreshDataFolder(QStringLiteral("startup"));
    if (!CopyShippedData()) {
        state.SkipWithError("the shipped data is not built");
        return;
    }
    ModuleStartup();
    // Freed straight away, so every timed load afterwards is an ordinary start on databases that
    // already exist.
    LoadSharedDictionaries(); // first start: creates the empty databases and runs the upgrades
    FreeSharedDictionaries();
    for (auto _ : state) {
        LoadSharedDictionaries();
        state.PauseTiming();
        FreeSharedDictionaries();
        state.ResumeTiming();
    }
    ModuleShutdown();
}
BENCHMARK(BM_LoadSharedDictionaries)->Unit(benchmark::kMillisecond);

void BM_LoadFoodFile(benchmark::State& state) {
    FreshDataFolder(QStringLiteral("foods"));
    if (!CopyShippedData()) {
        state.SkipWithError("the shipped data is not built");
        return;
    }
    for (auto _ : state) {
        LoadFoodFile();
        // Only the load is timed; freeing it again is paused.
        state.PauseTiming();
        FreeFoodDatabase();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadFoodFile)->Unit(benchmark::kMillisecond);

// The shipped foods plus 2,000 user foods.
void loadSearchDatabase() {
    FreshDataFolder(QStringLiteral("search"));
    CopyShippedData();
    LoadFoodFile();
    // Every one of the 2,000 names contains "chicken", "rice" and "baked"; CategoryID cycles
    // through 0 to 19. An empty Recipes category is added after it.
    TFoodList* user = AddCategory(QStringLiteral("User-Added Foods"));
    for (int i = 0; i < 2000; ++i) {
        auto u = std::make_unique<TUserFood>(
            QStringLiteral("My own recipe number %1, chicken and rice, baked").arg(i));
        u->CategoryID = i % 20;
        user->FList.push_back(std::move(u));
    }
    AddCategory(QStringLiteral("Recipes"));
}

using SearchRoutine = void (*)(TSearchResults&, const QString&, int, bool);

void runSearch(benchmark::State& state, const QString& query,
               SearchRoutine routine = &SearchFoods) {
    loadSearchDatabase();
    TSearchResults hits;
    routine(hits, query, -1, false); // the first search upper-cases and indexes the names once
    long visited = 0;
    // Sums the foods of every category, the shipped ones and the 2,000 added, and reports the
    // total as the "foods" counter.
    for (const auto& c : FoodTree()->Categories)
        visited += static_cast<long>(c->FList.size());
    // Taken after the loading and the warm-up search, so only allocations made while the loop runs
    // are counted; for example, 50,000 allocations over 1,000 iterations report 50 per query.
    const long before = gAllocations.load();
    for (auto _ : state) {
        routine(hits, query, -1, false);
        benchmark::DoNotOptimize(hits.data());
    }
    const double perQuery =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["foods"] = static_cast<double>(visited);
    // The hit count of the last search.
    state.counters["hits"] = static_cast<double>(hits.size());
    state.counters["allocs_per_query"] = perQuery;
    FreeFoodDatabase();
}

void BM_SearchOneWord(benchmark::State& state) {
    runSearch(state, QStringLiteral("chicken"));
}
BENCHMARK(BM_SearchOneWord)->Unit(benchmark::kMicrosecond);

void BM_SearchThreeWords(benchmark::State& state) {
    runSearch(state, QStringLiteral("cheese cheddar sharp"));
}
BENCHMARK(BM_SearchThreeWords)->Unit(benchmark::kMicrosecond);

// Three words that every user food has.
void BM_SearchThreeWordsManyHits(benchmark::State& state) {
    runSearch(state, QStringLiteral("chicken rice baked"));
}
BENCHMARK(BM_SearchThreeWordsManyHits)->Unit(benchmark::kMicrosecond);

void BM_SearchRare(benchmark::State& state) {
    runSearch(state, QStringLiteral("kohlrabi"));
}
BENCHMARK(BM_SearchRare)->Unit(benchmark::kMicrosecond);

// The same queries through the scan over every food, for comparison.
void BM_ScanOneWord(benchmark::State& state) {
    runSearch(state, QStringLiteral("chicken"), &ScanFoods);
}
BENCHMARK(BM_ScanOneWord)->Unit(benchmark::kMicrosecond);

void BM_ScanThreeWords(benchmark::State& state) {
    runSearch(state, QStringLiteral("cheese cheddar sharp"), &ScanFoods);
}
BENCHMARK(BM_ScanThreeWords)->Unit(benchmark::kMicrosecond);

// A search right after a user food was renamed: the user foods and recipes are indexed again.
void BM_SearchAfterUserFoodEdit(benchmark::State& state) {
    loadSearchDatabase();
    TSearchResults hits;
    SearchFoods(hits, QStringLiteral("chicken"), -1, false);
    // The 1,001st user food. Because n is pre-incremented, the first pass gives it the " with
    // leeks" name and the next pass the original one, so every pass is a real rename. The timed
    // search uses another query than the warm-up.
    TFoodItem& edited = *UserFoodsCategory()->FList[1000];
    const QString names[] = {edited.Name, edited.Name + QStringLiteral(" with leeks")};
    int n = 0;
    for (auto _ : state) {
        edited.Name = names[++n % 2];
        SearchFoods(hits, QStringLiteral("cheese cheddar sharp"), -1, false);
        benchmark::DoNotOptimize(hits.data());
    }
    FreeFoodDatabase();
}
BENCHMARK(BM_SearchAfterUserFoodEdit)->Unit(benchmark::kMicrosecond);

// The first search after start-up, which indexes the shipped names.
void BM_FirstSearchAfterLoad(benchmark::State& state) {
    TSearchResults hits;
    for (auto _ : state) {
        // Loading a fresh database is paused, so each timed part is just the first search over
        // names not yet indexed; clearing the hits and freeing the database are paused as well.
        state.PauseTiming();
        loadSearchDatabase();
        state.ResumeTiming();
        SearchFoods(hits, QStringLiteral("cheese cheddar sharp"), -1, false);
        benchmark::DoNotOptimize(hits.data());
        state.PauseTiming();
        hits.clear();
        FreeFoodDatabase();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSearchAfterLoad)->Unit(benchmark::kMillisecond);

// Three years of food logs: the archive holds all but the last 30 days.
TUser* accountWithThreeYearsOfLogs(const QString& name, bool allInCurrentFile) {
    FreshDataFolder(name);
    const double start = DateToDays(QDate(2022, 1, 1));
    // 1,095 days starting 2022-01-01, with today = start + 1,094. The loop stops at days − 2, so
    // logs are saved for every day but today.
    const int days = 3 * 365;
    TUser* u = AccountWithHistory(start, days);
    const double today = start + days - 1;
    XMLDB current(u->FilePath(QStringLiteral("FDBC.DAT")), 394857);
    XMLDB archive(u->FilePath(QStringLiteral("FDBA.DAT")), 394857);
    for (int i = 0; i < days - 1; ++i) {
        const double d = start + i;
        auto log = TypicalDay(d);
        // With allInCurrentFile false, a day goes into the current file only while today − d is
        // under kCurrentLogDays; for example, d = today − 1 gives 1 and stays current. With true,
        // every day goes into the current file.
        XMLDB& file = allInCurrentFile || today - d < kCurrentLogDays ? current : archive;
        file.Save(DayToXML(*log), 12, d, GetDataPassword());
    }
    // Both files are closed before the estimations are updated.
    current.Close();
    archive.Close();
    UpdateCalorieEstimations();
    return u;
}

void BM_SaveFoodLog(benchmark::State& state) {
    TUser* u = accountWithThreeYearsOfLogs(QStringLiteral("savelog"), false);
    OpenFoodLogFiles(u->UDir);
    auto log = TypicalDay(Clock::Today());
    for (auto _ : state)
        SaveFoodLog(*log);
    CloseFoodLogFiles();
    ModuleShutdown();
}
BENCHMARK(BM_SaveFoodLog)->Unit(benchmark::kMillisecond);

void BM_ArchivePassAtLogin(benchmark::State& state) {
    // Every log starts in the current file, so the login pass has three years of old logs to move.
    TUser* u = accountWithThreeYearsOfLogs(QStringLiteral("archive"), true);
    const QString current = u->FilePath(QStringLiteral("FDBC.DAT"));
    const QString archive = u->FilePath(QStringLiteral("FDBA.DAT"));
    // The current file as it was built, read once, so each pass can put it back.
    const QByteArray pristine = [&] {
        QFile f(current);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    for (auto _ : state) {
        // Removing the archive and restoring the current file are paused, so every timed open
        // starts from the same files; closing them is paused too.
        state.PauseTiming();
        QFile::remove(archive);
        {
            QFile f(current);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(pristine);
        }
        state.ResumeTiming();
        OpenFoodLogFiles(u->UDir);
        state.PauseTiming();
        CloseFoodLogFiles();
        state.ResumeTiming();
    }
    ModuleShutdown();
}
BENCHMARK(BM_ArchivePassAtLogin)->Unit(benchmark::kMillisecond);

} // namespace
