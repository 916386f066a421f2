#include "nutrition/Recipes.h"

#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodXML.h"
#include "base/DataFolder.h"
#include "base/DialogService.h"
#include "storage/Errors.h"
#include "storage/RecordFile.h"
#include "storage/XMLUtil.h"

namespace {

TRecordFile gFile(1394257, "recipe");

TFoodList& recipes() {
    TFoodList* category = FoodTree() ? RecipesCategory() : nullptr;
    if (!category)
        throw EInternalError(QStringLiteral("The food database has no recipe category"));
    return *category;
}

struct Values {
    double energy, proteins, fats, carbs, alcohol, fiber;
    TNutrients en;
    explicit Values(const TFoodItem& f)
        : energy(f.Energy), proteins(f.Proteins), fats(f.Fats), carbs(f.Carbs), alcohol(f.Alcohol),
          fiber(f.Fiber), en(f.EN) {}
    bool operator==(const Values&) const = default;
};

// A match in the database may carry the very values the food already has; only a real change
// is worth a write.
bool fillChanged(TFoodItem& food, bool alsoMainValues) {
    const Values before(food);
    return FillNutrientsFromDatabase(food, alsoMainValues) && !(Values(food) == before);
}

} // namespace

bool FillStoredFoodFromDatabase(TFoodItem& food, bool alsoMainValues) {
    if (!food.Recepta)
        return fillChanged(food, alsoMainValues);
    bool changed = false;
    for (const auto& ingredient : food.Recepta->Ingredients)
        changed = fillChanged(*ingredient, alsoMainValues) || changed;
    if (changed)
        food.DietCompRecalc();
    return changed;
}

void OpenRecipeFile() {
    gFile.Open(GetDataFolder() + QStringLiteral("RBOX.DAT"));
}

void CloseRecipeFile() {
    gFile.Close();
}

void CommitRecipeFile() {
    gFile.Commit();
}

void DiscardRecipeFile() {
    gFile.Discard();
}

bool RecipeFileOpen() {
    return gFile.IsOpen();
}

void LoadRecipes() {
    TFoodList& category = recipes();
    // Read everything first: an unreadable record leaves the category as it was.
    std::vector<std::unique_ptr<TFoodItem>> loaded;
    std::vector<qint32> notRecipes;
    gFile.ForEachRecord([&loaded, &notRecipes](qint32 id, const XMLNode& doc) {
        auto recipe = FoodFromXML(doc);
        // A readable record without its recipe part is not a recipe: it stays in the file as it
        // is (its number stays taken) and is left out of the list.
        if (!recipe->Recepta) {
            notRecipes.push_back(id);
            return;
        }
        recipe->Recepta->RID = id;
        loaded.push_back(std::move(recipe));
    });
    for (auto& r : loaded)
        category.FList.push_back(std::move(r));
    for (qint32 id : notRecipes)
        Dialogs().Warning(
            QStringLiteral("A record of the recipe file (number %1) is not a recipe and was skipped.")
                .arg(id));
}

void SaveRecipe(TFoodItem& recipe) {
    if (!recipe.Recepta)
        throw EInternalError(QStringLiteral("Only a recipe is stored in the recipe file"));
    gFile.SaveRecord(recipe.Recepta->RID, FoodToXML(recipe));
}

void DeleteRecipe(TFoodItem& recipe) {
    if (recipe.Recepta)
        gFile.DeleteRecord(recipe.Recepta->RID);
}

void UpgradeRecipes() {
    for (const auto& f : recipes().FList)
        if (f->Recepta && NutrientsAllZero(f->EN) && FillStoredFoodFromDatabase(*f, true))
            SaveRecipe(*f);
}
