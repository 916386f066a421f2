// Shared by the recipe book's benchmarks: a data folder with the shipped foods and 1,000 stored
// recipes of 10 ingredients each, loaded as at start-up.
#pragma once

#include "BenchSupport.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodLogSession.h"
#include "nutrition/Recipes.h"

// A recipe of `ingredients` foods of the database (each in its first unit, or 100 g).
inline std::unique_ptr<TFoodItem> BenchRecipe(int i, int ingredients) {
    auto r = std::make_unique<TFoodItem>(
        QStringLiteral("Bench recipe %1 with beans, rice and greens").arg(i));
    r->Recepta = std::make_unique<TRecepta>();
    r->Recepta->NumServings = 4;
    r->Recepta->ServingsStr = QStringLiteral("4");
    r->Recepta->Description = QStringLiteral("<p>Soak the beans overnight. Cook with the rice "
                                             "for <b>40 minutes</b>, then stir in the greens.</p>");
    r->Weights.emplace_back(QStringLiteral("serving(s)"), 100, 4);
    const TFoodList& foods = *FoodTree()->Categories.front();
    for (int k = 0; k < ingredients; ++k) {
        const TFoodItem& f = *foods.FList[static_cast<size_t>(i * 7 + k * 13) % foods.FList.size()];
        r->Recepta->Ingredients.push_back(MakeLoggedFood(f, 0));
    }
    r->DietCompRecalc();
    return r;
}

// Starts the modules on a fresh folder with the shipped data and `count` stored recipes; false
// when the shipped data was not built.
inline bool RecipeBookData(const QString& name, int count = 1000) {
    FreshDataFolder(name);
    if (!CopyShippedData())
        return false;
    ModuleStartup();
    LoadSharedDictionaries();
    OpenRecipeFile();
    for (int i = 0; i < count; ++i) {
        auto r = BenchRecipe(i, 10);
        SaveRecipe(*r);
        RecipesCategory()->FList.push_back(std::move(r));
    }
    CloseRecipeFile();
    return true;
}
