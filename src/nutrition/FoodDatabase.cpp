/*
 * Keeps the shared food tree and serving-unit list in module globals, built from XML files of the
 * data folder that are read with the data password. LoadFoodFile builds a complete tree, with one
 * category per top-level node and one food per child, resets the search index to that category
 * count, and only then replaces the old tree and empties the name cache. Two more categories are
 * expected to be appended later through AddCategory, so the user-food and recipe indexes are
 * counted from the end. FillNutrientsFromDatabase matches foods by name across every category
 * except the last and caches each hit or miss under the lower-cased name.
 */
#include "nutrition/FoodDatabase.h"

#include "base/DataFolder.h"
#include "nutrition/FoodSearch.h"
#include "nutrition/FoodXML.h"
#include "storage/Errors.h"
#include "storage/XMLUtil.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace {
// Null until LoadFoodFile succeeds and again after FreeFoodDatabase; FoodTree hands out the null
// pointer, while tree() throws instead.
std::unique_ptr<TFoodTree> gTree;
// Null until LoadServingUnits runs and after FreeServingUnits; ServingUnits throws while it is
// null.
std::unique_ptr<std::vector<TWeightItem>> gUnits;

// The look-up cache of FillNutrientsFromDatabase: lower-cased name -> the values found, or a
// miss. It keeps copies: a food of the tree (a user food) may be deleted after it was found.
constexpr int kNutrientCacheSize = 1000;
// A stored miss (found false) lets later look-ups of an unknown name skip the scan; values means
// something only when found is true.
struct CachedNutrients {
    bool found = false;
    TFoodItem values;
};
// Entries describe the current tree, so loading or freeing the tree clears them. Nothing is
// evicted: once kNutrientCacheSize names are stored, new names are scanned on every call and not
// cached.
QHash<QString, CachedNutrients> gNutrientCache;

const QString kOz = QStringLiteral("oz");

// No separator is inserted, so the folder text must already end with one.
QString dataFile(const char* name) {
    return GetDataFolder() + QString::fromLatin1(name);
}

// E, P, F and C are read unconditionally, while A and FI fall back to 0 when the attribute is
// absent. O holds the additional nutrients as text, and each child node becomes one weight unit.
std::unique_ptr<TFoodItem> readDatabaseFood(const XMLNode& n) {
    auto f = std::make_unique<TFoodItem>(n.GetAttrSL(QStringLiteral("name")));
    f->Energy = n.GetAttrF(QStringLiteral("E"));
    f->Proteins = n.GetAttrF(QStringLiteral("P"));
    f->Fats = n.GetAttrF(QStringLiteral("F"));
    f->Carbs = n.GetAttrF(QStringLiteral("C"));
    f->Alcohol = n.FindAttr(QStringLiteral("A")) ? n.GetAttrF(QStringLiteral("A")) : 0;
    f->Fiber = n.FindAttr(QStringLiteral("FI")) ? n.GetAttrF(QStringLiteral("FI")) : 0;
    f->EN = NutrientsFromText(n.GetAttrSL(QStringLiteral("O")));
    // The extra slot is for the ounce unit that may be appended below.
    f->Weights.reserve(n.Children.size() + 1);
    bool hasOz = false;
    for (const auto& u : n.Children) {
        f->Weights.push_back(WeightFromXML(*u));
        hasOz = hasOz || f->Weights.back().Name == kOz;
    }
    // Every database food ends up with an "oz" unit; the name test is exact and case-sensitive. A
    // missing one gets 28.35 g with 1 as the last argument, the same shape as the default units.
    if (!hasOz)
        f->Weights.emplace_back(kOz, 28.35, 1);
    return f;
}

// For code that needs a loaded tree; it throws EInternalError rather than dereferencing null.
TFoodTree& tree() {
    if (!gTree)
        throw EInternalError(QStringLiteral("The food database is not loaded"));
    return *gTree;
}
} // namespace

TFoodTree* FoodTree() {
    return gTree.get();
}

// If the file cannot be read, the exception leaves any previous tree and cache untouched, because
// gTree is replaced only after the new tree is complete.
void LoadFoodFile() {
    auto doc = LoadXMLFile(dataFile("foods.dat"), GetDataPassword());
    if (!doc)
        throw EInvalidXMLFile();
    auto t = std::make_unique<TFoodTree>();
    // Two spare slots for the user-food and recipe categories appended after loading.
    t->Categories.reserve(doc->Children.size() + 2);
    for (const auto& c : doc->Children) {
        auto list = std::make_unique<TFoodList>();
        list->Category = c->GetAttrSL(QStringLiteral("name"));
        list->FList.reserve(c->Children.size());
        for (const auto& food : c->Children)
            list->FList.push_back(readDatabaseFood(*food));
        t->Categories.push_back(std::move(list));
    }
    // The search index is sized to the foods.dat categories alone, before the two appended
    // categories exist.
    ResetFoodSearchIndex(static_cast<int>(t->Categories.size()));
    gTree = std::move(t);
    gNutrientCache.clear();
}

void FreeFoodDatabase() {
    // The search index is reset before the tree it describes is destroyed.
    ResetFoodSearchIndex(0);
    gTree.reset();
    gNutrientCache.clear();
}

TFoodList* AddCategory(const QString& name) {
    auto list = std::make_unique<TFoodList>();
    list->Category = name;
    tree().Categories.push_back(std::move(list));
    return tree().Categories.back().get();
}

// Counted from the end: 10 categories from foods.dat plus the two appended ones give a size of 12,
// so user foods are at 10 and recipes at 11. With a single category this returns -1, and
// UserFoodsCategory then yields null.
int UserFoodsCategoryIndex() {
    return static_cast<int>(tree().Categories.size()) - 2;
}
int RecipesCategoryIndex() {
    return static_cast<int>(tree().Categories.size()) - 1;
}

TFoodList* UserFoodsCategory() {
    const int i = UserFoodsCategoryIndex();
    return i >= 0 ? tree().Categories[i].get() : nullptr;
}

TFoodList* RecipesCategory() {
    const int i = RecipesCategoryIndex();
    return i >= 0 ? tree().Categories[i].get() : nullptr;
}

// Matches by object identity, not by name, scanning every category. It returns -1 when there is no
// tree, when f is null or when f is not found.
int CategoryOfFood(const TFoodItem* f) {
    if (!gTree || !f)
        return -1;
    for (size_t c = 0; c < gTree->Categories.size(); ++c)
        for (const auto& food : gTree->Categories[c]->FList)
            if (food.get() == f)
                return static_cast<int>(c);
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Serving units

std::vector<TWeightItem> DefaultServingUnits() {
    // Marks units whose gram weight is not fixed.
    const double u = TWeightItem::kUnknownGrams;
    const struct {
        const char* name;
        double grams;
    } defaults[] = {{"oz", 28.35},      {"kg", 1000}, {"pound(s)", 453}, {"tablespoon(s)", u},
                    {"teaspoon(s)", u}, {"pint", u},  {"quart", u},      {"gallon", u},
                    {"liter", 1000},    {"ml", 1},    {"dl", 10},        {"half", u},
                    {"slice", u},       {"piece", u}, {"serving", u},    {"small", u},
                    {"medium", u},      {"large", u}, {"package", u},    {"bar", u},
                    {"bag", u},         {"box", u},   {"meal", u}};
    // The result follows the table order, with 1 as the last argument of every unit.
    std::vector<TWeightItem> units;
    for (const auto& d : defaults)
        units.emplace_back(QString::fromLatin1(d.name), d.grams, 1);
    return units;
}

std::vector<TWeightItem>& ServingUnits() {
    if (!gUnits)
        throw EInternalError(QStringLiteral("The serving units are not loaded"));
    return *gUnits;
}

// Does nothing once loaded, so in-memory edits survive repeated calls. A missing FW.DAT falls back
// to the defaults, but an existing file that cannot be read throws and leaves gUnits null.
void LoadServingUnits() {
    if (gUnits)
        return;
    const QString path = dataFile("FW.DAT");
    auto units = std::make_unique<std::vector<TWeightItem>>();
    if (QFileInfo::exists(path)) {
        auto doc = LoadXMLFile(path, GetDataPassword());
        if (!doc)
            throw EInvalidXMLFile();
        for (const auto& w : doc->Children)
            units->push_back(WeightFromXML(*w));
    } else {
        *units = DefaultServingUnits();
    }
    gUnits = std::move(units);
}

// Overwrites FW.DAT with every unit under one WeightsInformation root; it throws through
// ServingUnits when nothing is loaded.
void SaveServingUnits() {
    XMLNode root(QStringLiteral("WeightsInformation"));
    for (const TWeightItem& w : ServingUnits())
        root.AddNode(WeightToXML(w));
    SaveXMLFile(root, dataFile("FW.DAT"), GetDataPassword());
}

void FreeServingUnits() {
    gUnits.reset();
}

// ---------------------------------------------------------------------------------------------
// Search (SearchFoods itself is in FoodSearch.cpp)

void ListRecipes(TSearchResults& results) {
    // Old hits are dropped first. Without a tree the result stays empty, instead of throwing from
    // RecipesCategory.
    results.clear();
    const TFoodList* recipes = gTree ? RecipesCategory() : nullptr;
    if (!recipes)
        return;
    results.reserve(recipes->FList.size());
    int position = 0;
    for (const auto& r : recipes->FList) {
        results.emplace_back(r.get());
        // Hits are numbered 0, 1, 2… in recipe order.
        results.back().SearchIndex = position++;
    }
}

// ---------------------------------------------------------------------------------------------

namespace {
// Whether text begins with name followed by " - " (case-sensitive).
bool startsWithNameAndDash(const QString& text, const QString& name) {
    // The length test guarantees the three characters after name exist. For name "Milk" and text
    // "Milk - skim", the size is 11 ≥ 7 and mid(4, 3) is " - ".
    const qsizetype n = name.size();
    return text.size() >= n + 3 && text.startsWith(name) &&
           QStringView(text).mid(n, 3) == QLatin1String(" - ");
}
} // namespace

// On a cache hit no scan runs. A cached miss returns false at once.
bool FillNutrientsFromDatabase(TFoodItem& item, bool alsoMainValues) {
    if (!gTree)
        return false;
    const QString key = item.Name.toLower();
    const TFoodItem* match = nullptr;
    if (auto cached = gNutrientCache.constFind(key); cached != gNutrientCache.constEnd()) {
        if (cached->found)
            match = &cached->values;
    } else {
        // The last category (Recipes) is never searched; user foods are. The first match in
        // category order wins.
        const int last = static_cast<int>(gTree->Categories.size()) - 1;
        for (int c = 0; c < last && !match; ++c) {
            for (const auto& d : gTree->Categories[c]->FList) {
                // Accepts a case-insensitive equal name, or either name being the other followed
                // by " - ". For example, item "Apple - raw" matches database food "Apple".
                if (d->Name.compare(item.Name, Qt::CaseInsensitive) == 0 ||
                    startsWithNameAndDash(d->Name, item.Name) ||
                    startsWithNameAndDash(item.Name, d->Name)) {
                    match = d.get();
                    break;
                }
            }
        }
        // Once the cache is full, match stays a pointer into the tree and is used directly.
        if (gNutrientCache.size() < kNutrientCacheSize) {
            CachedNutrients entry;
            entry.found = match != nullptr;
            if (match)
                entry.values.CopyValuesFrom(*match);
            // After insertion, match points at the cached copy, so the values come from the same
            // place as on later hits; a miss resets it to null.
            match = &gNutrientCache.insert(key, entry)->values;
            if (!entry.found)
                match = nullptr;
        }
    }
    if (!match)
        return false;
    // Fiber and the additional nutrients are always copied; the main values are copied only when
    // asked for.
    item.EN = match->EN;
    item.Fiber = match->Fiber;
    if (alsoMainValues) {
        item.Energy = match->Energy;
        item.Proteins = match->Proteins;
        item.Fats = match->Fats;
        item.Carbs = match->Carbs;
        item.Alcohol = match->Alcohol;
    }
    return true;
}
