#include "nutrition/FoodDatabase.h"

#include "nutrition/FoodXML.h"
#include "nutrition/FrequentFoods.h"
#include "nutrition/UserFoods.h"
#include "base/DataFolder.h"
#include "base/DialogService.h"
#include "base/Formatting.h"
#include "storage/Errors.h"
#include "storage/XMLUtil.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <optional>

namespace {
std::unique_ptr<TFoodTree> gTree;
std::unique_ptr<std::vector<TWeightItem>> gUnits;

// The look-up cache of FillNutrientsFromDatabase: lower-cased name -> the values found, or a
// miss. It keeps copies: a food of the tree (a user food) may be deleted after it was found.
constexpr int kNutrientCacheSize = 1000;
struct CachedNutrients {
    bool found = false;
    TFoodItem values;
};
QHash<QString, CachedNutrients> gNutrientCache;

const QString kOz = QStringLiteral("oz");

QString dataFile(const char* name) {
    return GetDataFolder() + QString::fromLatin1(name);
}

std::unique_ptr<TFoodItem> readDatabaseFood(const XMLNode& n) {
    auto f = std::make_unique<TFoodItem>(n.GetAttrSL(QStringLiteral("name")));
    f->Energy = n.GetAttrF(QStringLiteral("E"));
    f->Proteins = n.GetAttrF(QStringLiteral("P"));
    f->Fats = n.GetAttrF(QStringLiteral("F"));
    f->Carbs = n.GetAttrF(QStringLiteral("C"));
    f->Alcohol = n.FindAttr(QStringLiteral("A")) ? n.GetAttrF(QStringLiteral("A")) : 0;
    f->Fiber = n.FindAttr(QStringLiteral("FI")) ? n.GetAttrF(QStringLiteral("FI")) : 0;
    f->EN = NutrientsFromText(n.GetAttrSL(QStringLiteral("O")));
    f->Weights.reserve(n.Children.size() + 1);
    bool hasOz = false;
    for (const auto& u : n.Children) {
        f->Weights.push_back(WeightFromXML(*u));
        hasOz = hasOz || f->Weights.back().Name == kOz;
    }
    if (!hasOz)
        f->Weights.emplace_back(kOz, 28.35, 1);
    return f;
}

TFoodTree& tree() {
    if (!gTree)
        throw EInternalError(QStringLiteral("The food database is not loaded"));
    return *gTree;
}
} // namespace

TFoodTree* FoodTree() {
    return gTree.get();
}

void LoadFoodFile() {
    auto doc = LoadXMLFile(dataFile("foods.dat"), GetDataPassword());
    if (!doc)
        throw EInvalidXMLFile();
    auto t = std::make_unique<TFoodTree>();
    t->Categories.reserve(doc->Children.size() + 2);
    for (const auto& c : doc->Children) {
        auto list = std::make_unique<TFoodList>();
        list->Category = c->GetAttrSL(QStringLiteral("name"));
        list->FList.reserve(c->Children.size());
        for (const auto& food : c->Children)
            list->FList.push_back(readDatabaseFood(*food));
        t->Categories.push_back(std::move(list));
    }
    gTree = std::move(t);
    gNutrientCache.clear();
}

void FreeFoodDatabase() {
    gTree.reset();
    gNutrientCache.clear();
}

TFoodList* AddCategory(const QString& name) {
    auto list = std::make_unique<TFoodList>();
    list->Category = name;
    tree().Categories.push_back(std::move(list));
    return tree().Categories.back().get();
}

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
// Search

namespace {
constexpr int kMaxWords = 50;

QStringList queryWords(const QString& query) {
    QStringList words;
    QString current;
    for (QChar c : query) {
        if (c == QLatin1Char(' ')) {
            if (!current.isEmpty()) {
                if (words.size() == kMaxWords)
                    break;
                words << current;
                current.clear();
            }
        } else {
            current += c.toUpper();
        }
    }
    if (!current.isEmpty() && words.size() < kMaxWords)
        words << current;
    return words;
}

// The smallest word-start position of the words in the name, or nothing when a word is missing.
std::optional<int> matchRank(const QStringList& words, QStringView upperName) {
    int rank = 0;
    for (const QString& w : words) {
        const int p = WordStartPos(w, upperName);
        if (p == 0)
            return std::nullopt;
        rank = rank == 0 ? p : std::min(rank, p);
    }
    return rank;
}
} // namespace

void SearchFoods(TSearchResults& results, const QString& query, int category, bool showMessages) {
    results.clear();
    if (!gTree)
        return;
    const QStringList words = queryWords(query);
    if (words.isEmpty())
        return;

    QHash<QString, int> frequent;
    if (const TFrequentFoodList* list = FrequentFoodList()) {
        frequent.reserve(static_cast<qsizetype>(list->size()));
        for (const auto& q : *list)
            if (!frequent.contains(q->UpperName()))
                frequent.insert(q->UpperName(), q->UsageCount);
    }

    const int userIndex = UserFoodsCategoryIndex();
    bool tooMany = false;
    for (int c = 0; c < static_cast<int>(gTree->Categories.size()) && !tooMany; ++c) {
        const bool user = c == userIndex;
        if (category != -1 && category != c && !user)
            continue;
        for (const auto& food : gTree->Categories[c]->FList) {
            if (user && category != -1) {
                const auto* uf = dynamic_cast<const TUserFood*>(food.get());
                if (!uf || uf->CategoryID != category)
                    continue;
            }
            const QString& upper = food->UpperName();
            const auto rank = matchRank(words, upper);
            if (!rank)
                continue;
            auto hit = std::make_unique<TSFoodItem>(food.get());
            const auto f = frequent.constFind(upper);
            hit->SearchIndex = f != frequent.constEnd() ? -f.value() : *rank;
            results.push_back(std::move(hit));
            if (static_cast<int>(results.size()) >= kMaxSearchHits) {
                tooMany = true;
                break;
            }
        }
    }
    if (tooMany) {
        results.clear();
        if (showMessages)
            Dialogs().Warning(
                QStringLiteral("Too many search results. Please be more specific in your search."));
        return;
    }
    if (results.empty()) {
        if (showMessages)
            Dialogs().Warning(QStringLiteral("Your search found no foods"));
        return;
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const auto& a, const auto& b) { return a->SearchIndex < b->SearchIndex; });
}

void ListRecipes(TSearchResults& results) {
    results.clear();
    const TFoodList* recipes = gTree ? RecipesCategory() : nullptr;
    if (!recipes || static_cast<int>(recipes->FList.size()) > kMaxSearchHits)
        return;
    int position = 0;
    for (const auto& r : recipes->FList) {
        auto hit = std::make_unique<TSFoodItem>(r.get());
        hit->SearchIndex = position++;
        results.push_back(std::move(hit));
    }
}

// ---------------------------------------------------------------------------------------------

namespace {
// Whether text begins with name followed by " - " (case-sensitive).
bool startsWithNameAndDash(const QString& text, const QString& name) {
    const qsizetype n = name.size();
    return text.size() >= n + 3 && text.startsWith(name) &&
           QStringView(text).mid(n, 3) == QLatin1String(" - ");
}
} // namespace

bool FillNutrientsFromDatabase(TFoodItem& item, bool alsoMainValues) {
    if (!gTree)
        return false;
    const QString key = item.Name.toLower();
    const TFoodItem* match = nullptr;
    if (auto cached = gNutrientCache.constFind(key); cached != gNutrientCache.constEnd()) {
        if (cached->found)
            match = &cached->values;
    } else {
        const int last = static_cast<int>(gTree->Categories.size()) - 1;
        for (int c = 0; c < last && !match; ++c) {
            for (const auto& d : gTree->Categories[c]->FList) {
                if (d->Name.compare(item.Name, Qt::CaseInsensitive) == 0 ||
                    startsWithNameAndDash(d->Name, item.Name) ||
                    startsWithNameAndDash(item.Name, d->Name)) {
                    match = d.get();
                    break;
                }
            }
        }
        if (gNutrientCache.size() < kNutrientCacheSize) {
            CachedNutrients entry;
            entry.found = match != nullptr;
            if (match)
                entry.values.CopyValuesFrom(*match);
            match = &gNutrientCache.insert(key, entry)->values;
            if (!entry.found)
                match = nullptr;
        }
    }
    if (!match)
        return false;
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
