// The import/export screen opened over 2,000 user foods, and one keystroke in its filter.
#include "PackageBench.h"
#include "exchange/screens/IEForm.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

void setUp() {
    static const bool done = [] {
        BenchInstallation(QStringLiteral("ieform"), 2000);
        return true;
    }();
    (void)done;
}

void BM_IEFormOpen2000Foods(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        TIEForm form;
        form.show();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_IEFormOpen2000Foods)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One keystroke: the filter grows by a letter and the list is refilled.
void BM_IEFormFilterKeystroke(benchmark::State& state) {
    setUp();
    TIEForm form;
    form.show();
    QCoreApplication::processEvents();
    auto* filter = form.findChild<QLineEdit*>(QStringLiteral("leftFilter"));
    const QStringList steps = {QStringLiteral("o"), QStringLiteral("oa"), QStringLiteral("oat"),
                               QStringLiteral("oats"), QStringLiteral("")};
    int i = 0;
    for (auto _ : state) {
        filter->setText(steps[i++ % steps.size()]);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_IEFormFilterKeystroke)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
