// The food search's word-start test over a food-database-sized list of names, as on every
// keystroke, and the number reading of the entry fields.
#include "base/Configurator.h"
#include "base/Formatting.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// 10,000 names in one buffer, looked at through views, as the search keeps them.
struct Names {
    QString buffer;
    std::vector<QStringView> views;
    Names() {
        const char* const words[] = {"Cheese, cheddar", "Spinach, raw", "Beef, ground, 80% lean",
                                     "Milk, reduced fat, fluid, 2% milkfat",
                                     "Bread, whole-wheat, commercially prepared"};
        std::vector<std::pair<qsizetype, qsizetype>> spans;
        for (int i = 0; i < 10000; ++i) {
            const QString name = QString::fromLatin1(words[i % 5]) + QStringLiteral(" %1").arg(i);
            spans.push_back({buffer.size(), name.size()});
            buffer += name;
        }
        for (const auto& [at, len] : spans)
            views.push_back(QStringView(buffer).mid(at, len));
    }
};

void BM_WordStartPos_10000Names(benchmark::State& state) {
    static const Names names;
    for (auto _ : state) {
        int hits = 0;
        for (QStringView name : names.views)
            hits += WordStartPos(u"che", name) > 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_WordStartPos_10000Names);

void BM_ParseNumber(benchmark::State& state) {
    StartConfigurator();
    Configurator().SetFloatingChar(QLatin1Char(','));
    const QString text = QStringLiteral("1234,56");
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseNumber(text));
    StopConfigurator();
}
BENCHMARK(BM_ParseNumber);

} // namespace
