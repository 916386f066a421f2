#include "nutrition/Recipes.h"

#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodXML.h"
#include "startup/DataFolder.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

namespace {

constexpr qint32 kSignature = 1394257;
constexpr qint32 kFirstRecord = 10;
constexpr qint32 kLastRecord = 2147483642;

std::unique_ptr<XMLDB> gFile;

XMLDB& file() {
    if (!gFile)
        throw EInternalError(QStringLiteral("The recipe file is not open"));
    return *gFile;
}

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
    CloseRecipeFile();
    gFile = std::make_unique<XMLDB>(GetDataFolder() + QStringLiteral("RBOX.DAT"), kSignature);
}

void CloseRecipeFile() {
    if (!gFile)
        return;
    // Released even when the commit fails: the error still reaches the caller.
    const std::unique_ptr<XMLDB> db = std::move(gFile);
    db->Close();
}

bool RecipeFileOpen() {
    return gFile != nullptr;
}

void LoadRecipes() {
    XMLDB& db = file();
    TFoodList& category = recipes();
    // Read everything first: an unreadable record leaves the category as it was.
    std::vector<std::unique_ptr<TFoodItem>> loaded;
    for (int i = 0; i < db.Count(); ++i) {
        const XMLHandle& h = db.Handle(i);
        if (h.hXMLID < kFirstRecord || db.FindXMLHandle(h.hXMLID, h.hXMLDate) != i)
            continue;
        const qint32 id = h.hXMLID;
        const XMLNode* doc = db.Load(id, h.hXMLDate, GetDataPassword());
        if (!doc)
            continue;
        auto recipe = FoodFromXML(*doc);
        // A record without its recipe part has no place to keep its number: it is not a recipe.
        if (!recipe->Recepta)
            throw EInvalidXMLFile();
        recipe->Recepta->RID = id;
        loaded.push_back(std::move(recipe));
    }
    for (auto& r : loaded)
        category.FList.push_back(std::move(r));
}

void SaveRecipe(TFoodItem& recipe) {
    if (!recipe.Recepta)
        throw EInternalError(QStringLiteral("Only a recipe is stored in the recipe file"));
    XMLDB& db = file();
    const qint32 id =
        recipe.Recepta->RID == -1 ? db.GetFreeID(kFirstRecord, kLastRecord) : recipe.Recepta->RID;
    db.Save(FoodToXML(recipe), id, 0, GetDataPassword());
    recipe.Recepta->RID = id;
}

void DeleteRecipe(TFoodItem& recipe) {
    if (!recipe.Recepta || recipe.Recepta->RID == -1)
        return;
    file().Delete(recipe.Recepta->RID, 0);
    recipe.Recepta->RID = -1;
}

void UpgradeRecipes() {
    for (const auto& f : recipes().FList)
        if (f->Recepta && NutrientsAllZero(f->EN) && FillStoredFoodFromDatabase(*f, true))
            SaveRecipe(*f);
}
