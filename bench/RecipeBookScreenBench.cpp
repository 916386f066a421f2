// The recipe book's screen shown over 1,000 recipes of 10 ingredients, and a recipe of them
// opened for editing.
#include "RecipeBench.h"
#include "base/DialogService.h"
#include "nutrition/screens/RecipeBookForm.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

void BM_RecipeBookScreenShown(benchmark::State& state) {
    if (!RecipeBookData(QStringLiteral("rbs-shown"))) {
        state.SkipWithError("the shipped data was not built");
        return;
    }
    for (auto _ : state) {
        // Each pass times building, showing and the first events of the screen; only reject is
        // paused, so destruction at the end of the pass is timed.
        TFRecipeBook form;
        form.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.Book()->RowCount(TBookList::Recipes));
        state.PauseTiming();
        form.reject();
        state.ResumeTiming();
    }
    ModuleShutdown();
}
BENCHMARK(BM_RecipeBookScreenShown)->Unit(benchmark::kMillisecond);

void BM_RecipeOpenedForEditing(benchmark::State& state) {
    if (!RecipeBookData(QStringLiteral("rbs-edit"))) {
        state.SkipWithError("the shipped data was not built");
        return;
    }
    TFRecipeBook form;
    form.show();
    QApplication::processEvents();
    // The edit action and the cancel button are found by their object names.
    QAction* edit = form.findChild<QAction*>(QStringLiteral("editRecipeAction"));
    QPushButton* cancel = form.findChild<QPushButton*>(QStringLiteral("cancelButton"));
    int i = 0;
    for (auto _ : state) {
        // The selected row cycles through all 1,000 recipes, so each pass opens a different recipe
        // for editing.
        form.List(TBookList::Recipes)->selectRow(i++ % 1000);
        edit->trigger();
        QApplication::processEvents();
        state.PauseTiming();
        // Clicking cancel is paused; it leaves editing so the next pass can start editing again.
        cancel->click();
        state.ResumeTiming();
    }
    form.reject();
    ModuleShutdown();
}
BENCHMARK(BM_RecipeOpenedForEditing)->Unit(benchmark::kMillisecond);

} // namespace
