// The recipe book without its screen: opening it over 1,000 recipes of 10 ingredients, finding a
// recipe, refreshing a recipe of 50 ingredients, and loading the 1,000 recipes from RBOX.DAT.
#include "RecipeBench.h"
#include "base/DialogService.h"
#include "nutrition/RecipeBook.h"
#include "nutrition/ServingEdit.h"

#include <benchmark/benchmark.h>

namespace {

// Accepts every ingredient edit at once, without a screen.
class NoDialogs : public TRecipeBookDialogs {
public:
    bool EditIngredient(TServingEdit&) override { return true; }
};

void BM_RecipeBookOpened(benchmark::State& state) {
    if (!RecipeBookData(QStringLiteral("rb-open"))) {
        state.SkipWithError("the shipped data was not built");
        return;
    }
    NoDialogs none;
    // Each pass opens and closes the book over the 1,000 stored recipes and counts its recipe
    // rows.
    for (auto _ : state) {
        auto book = TRecipeBook::Open(none);
        benchmark::DoNotOptimize(book->RowCount(TBookList::Recipes));
        book->Close();
    }
    ModuleShutdown();
}
BENCHMARK(BM_RecipeBookOpened)->Unit(benchmark::kMillisecond);

void BM_RecipeFound(benchmark::State& state) {
    if (!RecipeBookData(QStringLiteral("rb-find"))) {
        state.SkipWithError("the shipped data was not built");
        return;
    }
    NoDialogs none;
    auto book = TRecipeBook::Open(none);
    int i = 0;
    for (auto _ : state) {
        // N cycles through 100 to 899, all three-digit numbers; with recipes numbered 0 to 999, no
        // other recipe number begins with the same digits. For example, i = 805 gives "recipe 105
        // beans", and the check requires exactly one row.
        book->Find(QStringLiteral("recipe %1 beans").arg(100 + i++ % 800), 0);
        if (book->RowCount(TBookList::Recipes) != 1)
            state.SkipWithError("the search did not find the recipe");
    }
    book->Close();
    ModuleShutdown();
}
BENCHMARK(BM_RecipeFound)->Unit(benchmark::kMicrosecond);

void BM_FiftyIngredientRefresh(benchmark::State& state) {
    if (!RecipeBookData(QStringLiteral("rb-refresh"), 1)) {
        state.SkipWithError("the shipped data was not built");
        return;
    }
    // Only one recipe is stored; it is replaced in memory, not in the file, by a 50-ingredient
    // recipe before the book opens.
    RecipesCategory()->FList.front() = BenchRecipe(0, 50);
    NoDialogs none;
    auto book = TRecipeBook::Open(none);
    book->Select(TBookList::Recipes, {0});
    // Selects the single recipe and enters editing, so each pass below changes servings on that
    // open recipe.
    book->Edit();
    int i = 0;
    for (auto _ : state) {
        // Servings cycle through 2 to 6, so every pass changes the value; then the ingredient
        // rows, energy text and totals are read back.
        book->SetServings(QString::number(2 + i++ % 5));
        benchmark::DoNotOptimize(book->Rows(TBookList::Ingredients));
        benchmark::DoNotOptimize(book->EnergyText());
        benchmark::DoNotOptimize(book->Totals());
    }
    // Cancel drops the edit before the book is closed.
    book->Cancel();
    book->Close();
    ModuleShutdown();
}
BENCHMARK(BM_FiftyIngredientRefresh)->Unit(benchmark::kMicrosecond);

void BM_LoadRecipes(benchmark::State& state) {
    if (!RecipeBookData(QStringLiteral("rb-load"))) {
        state.SkipWithError("the shipped data was not built");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Emptying the in-memory list is paused; opening, loading and closing RBOX.DAT are timed,
        // and all 1,000 recipes must come back.
        RecipesCategory()->FList.clear();
        state.ResumeTiming();
        OpenRecipeFile();
        LoadRecipes();
        CloseRecipeFile();
        if (RecipesCategory()->FList.size() != 1000)
            state.SkipWithError("not every recipe was loaded");
    }
    ModuleShutdown();
}
BENCHMARK(BM_LoadRecipes)->Unit(benchmark::kMillisecond);

} // namespace
