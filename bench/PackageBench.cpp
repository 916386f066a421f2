// Opening a package of 2,000 items and importing 1,000 foods into an installation.
#include "PackageBench.h"

#include <benchmark/benchmark.h>

namespace {

void BM_OpenPackage2000Items(benchmark::State& state) {
    FreshDataFolder(QStringLiteral("package-open"));
    const QString file = BenchFoodPackage(QStringLiteral("open2000.HVP"), 2000);
    for (auto _ : state) {
        TPackage p(file);
        benchmark::DoNotOptimize(p.Open(QString()));
        p.Close();
    }
}
BENCHMARK(BM_OpenPackage2000Items)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One import run of 1,000 foods and 100 workout templates (each run adds them again as new
// entries: the answer is Yes to All), committed into UA.DAT and PWTD.DAT.
void BM_Import1000Foods(benchmark::State& state) {
    const QString file = BenchFoodPackage(QStringLiteral("import1000.HVP"), 1000, 100);
    BenchInstallation(QStringLiteral("package-import"), 0);
    auto handlers = MakeItemHandlers();
    std::vector<TIEBase*> kinds;
    for (auto& h : handlers)
        kinds.push_back(h.get());
    TPackage p(file);
    p.Open(QString());
    std::vector<int> all(p.Items().size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    for (auto _ : state) {
        state.PauseTiming();
        // Every run starts from an installation without user foods.
        UserFoodsCategory()->FList.clear();
        QFile::remove(GetDataFolder() + QStringLiteral("UA.DAT"));
        WorkoutTemplates().clear();
        QFile::remove(GetDataFolder() + QStringLiteral("PWTD.DAT"));
        state.ResumeTiming();
        const TImportResult r =
            ImportPackageItems(p, all, kinds, [](const QString&) { return TAnswer::YesToAll; });
        if (r.imported != 1100)
            state.SkipWithError("not every item was imported");
    }
    p.Close();
    handlers.clear();
    ModuleShutdown();
}
BENCHMARK(BM_Import1000Foods)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
