/*
 * Implements the food model: nutrient text conversion, energy shares, food copying, serving
 * arithmetic, column sorting and the meal dictionary. Copying goes through CopyFoodFrom, so a
 * search hit's units and recipe come from the food it stands for. Totals flow upward: a logged
 * food scales its per-100 g values by the grams of its serving, a meal adds its foods, a day adds
 * its meals, and a recipe's DietCompRecalc adds its ingredients. Stored values are capped before
 * any product is taken. The meal dictionary lives in one module-level pointer; it must be loaded
 * or set before MealDictionary is read, and FreeMealDictionary drops it.
 */
#include "nutrition/FoodData.h"

#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

// Built once, on the first call, and shared by every caller after that.
const std::array<QString, kNutrientCount>& NutrientLabels() {
    static const std::array<QString, kNutrientCount> labels = {
        QStringLiteral("Total Sugars"),   QStringLiteral("Calcium"),
        QStringLiteral("Potassium"),      QStringLiteral("Sodium"),
        QStringLiteral("Saturated Fats"), QStringLiteral("Cholesterol")};
    return labels;
}

// The six values are joined with ":" placed only between them, giving five separators and none at
// either end.
QString NutrientsToText(const TNutrients& en) {
    QString s;
    for (int i = 0; i < kNutrientCount; ++i) {
        if (i)
            s += QLatin1Char(':');
        s += FormatGeneralFloat(en[i]);
    }
    return s;
}

// Text with fewer pieces leaves the rest at 0, and pieces beyond the sixth are ignored: "5:120"
// gives 5 and 120, then four zeros.
TNutrients NutrientsFromText(const QString& text) {
    TNutrients en{};
    const QStringList pieces = text.split(QLatin1Char(':'));
    for (int i = 0; i < kNutrientCount && i < pieces.size(); ++i)
        en[i] = ParseXMLFloat(pieces[i]);
    return en;
}

bool NutrientsAllZero(const TNutrients& en) {
    return std::all_of(en.begin(), en.end(), [](double v) { return v == 0; });
}

// Worked example: p 10, f 5, c 20, a 0 gives (10 + 20) x 4 + 5 x 9 = 165 kcal.
double EnergyFromMacros(double p, double f, double c, double a) {
    return (p + c) * kCalPerGramProtein + f * kCalPerGramFat + a * kCalPerGramAlcohol;
}

// ---------------------------------------------------------------------------------------------

TDietComp& TDietComp::operator+=(const TDietComp& o) {
    P += o.P;
    F += o.F;
    C += o.C;
    A += o.A;
    G += o.G;
    Fi += o.Fi;
    Calories += o.Calories;
    for (int i = 0; i < kNutrientCount; ++i)
        EN[i] += o.EN[i];
    return *this;
}

namespace {
// Worked example: 10 g of fat with a total of 450 kcal gives 10 x 9 / 450 x 100 = 20 per cent. A
// zero or negative total returns 0 rather than dividing.
double share(double grams, double factor, double total) {
    return total > 0 ? grams * factor / total * 100 : 0;
}
} // namespace

double TDietComp::ProteinShare(double total) const {
    return share(P, kCalPerGramProtein, total);
}
double TDietComp::FatShare(double total) const {
    return share(F, kCalPerGramFat, total);
}
double TDietComp::CarbShare(double total) const {
    return share(C, kCalPerGramCarb, total);
}
double TDietComp::AlcoholShare(double total) const {
    return share(A, kCalPerGramAlcohol, total);
}

// ---------------------------------------------------------------------------------------------

const TFoodItem& StoredFood(const TFoodItem& item) {
    // A search hit whose Original is null, and any other kind of item, stand for themselves.
    const auto* hit = dynamic_cast<const TSFoodItem*>(&item);
    return hit && hit->Original ? *hit->Original : item;
}

TFoodItem::TFoodItem(const TFoodItem& other) {
    CopyFoodFrom(other);
}

TFoodItem& TFoodItem::operator=(const TFoodItem& other) {
    CopyFoodFrom(other);
    return *this;
}

// The name and values come from other itself, and a hit already carries its food's values. Units
// and recipe come from the food it stands for. When that food is this object, a hit is being
// copied onto its own original, and the early return keeps the recipe from being rebuilt out of
// itself. A recipe is deep-copied through TRecepta's copy constructor, and no recipe stays null.
void TFoodItem::CopyFoodFrom(const TFoodItem& other) {
    if (this == &other)
        return;
    CopyValuesFrom(other);
    const TFoodItem& stored = StoredFood(other);
    if (&stored == this)
        return;
    Weights = stored.Weights;
    Recepta = stored.Recepta ? std::make_unique<TRecepta>(*stored.Recepta) : nullptr;
}

TFoodItem::~TFoodItem() = default;

// The cache is recomputed whenever the name differs from the one last upper-cased; the size check
// is a quick test before the full string comparison.
const QString& TFoodItem::UpperName() const {
    if (fUpperOf.size() != Name.size() || fUpperOf != Name ||
        (fUpperName.isEmpty() && !Name.isEmpty())) {
        fUpperOf = Name;
        fUpperName = Name.toUpper();
    }
    return fUpperName;
}

void TFoodItem::CopyValuesFrom(const TFoodItem& other) {
    Name = other.Name;
    copyNumbersFrom(other);
}

void TFoodItem::copyNumbersFrom(const TFoodItem& other) {
    Energy = other.Energy;
    Proteins = other.Proteins;
    Fats = other.Fats;
    Carbs = other.Carbs;
    Alcohol = other.Alcohol;
    EN = other.EN;
    Fiber = other.Fiber;
}

// All values are zeroed and then rebuilt as ingredient sums, so a recipe with no ingredients ends
// with every value at 0. Energy is the sum of the ingredients' Calories, not recomputed from
// macros.
void TFoodItem::DietCompRecalc() {
    if (!Recepta)
        return;
    Energy = Proteins = Fats = Carbs = Alcohol = Fiber = 0;
    EN.fill(0);
    for (const auto& ing : Recepta->Ingredients) {
        const TDietComp d = ing->GetDietComp();
        Energy += d.Calories;
        Proteins += d.P;
        Fats += d.F;
        Carbs += d.C;
        Alcohol += d.A;
        Fiber += d.Fi;
        for (int i = 0; i < kNutrientCount; ++i)
            EN[i] += d.EN[i];
    }
}

// original is dereferenced and must not be null. Weights and Recepta stay empty; the food's own
// are reached through SharedWeights and SharedRecepta.
TSFoodItem::TSFoodItem(const TFoodItem* original) : TFoodItem(original->Name), Original(original) {
    copyNumbersFrom(*original);
}

// The base is default-built and only values are copied, so units and recipe stay empty as in the
// first constructor.
TSFoodItem::TSFoodItem(const TSFoodItem& other)
    : TFoodItem(), Original(other.Original), SearchIndex(other.SearchIndex) {
    CopyValuesFrom(other);
}

TWFoodItem::TWFoodItem(const TFoodItem& food) : TFoodItem(food) {}

// The base copy goes through CopyFoodFrom, so the logged food gets its own units and recipe.
TWFoodItem::TWFoodItem(const TWFoodItem& other)
    : TFoodItem(other), WIndex(other.WIndex), WModifier(other.WModifier),
      WModifierString(other.WModifierString) {}

TWFoodItem& TWFoodItem::operator=(const TWFoodItem& other) {
    if (this == &other)
        return *this;
    TFoodItem::operator=(other);
    WIndex = other.WIndex;
    WModifier = other.WModifier;
    WModifierString = other.WModifierString;
    return *this;
}

namespace {
// Stored values far beyond any real food or serving (a damaged or foreign record) are capped, so
// that products and sums of them stay finite.
constexpr double kLargestValue = 1e9;
// Infinities and NaN become 0, and everything else is clamped to plus or minus 1e9: 5e12 becomes
// 1e9.
double bounded(double v) {
    if (!std::isfinite(v))
        return 0;
    return v > kLargestValue ? kLargestValue : v < -kLargestValue ? -kLargestValue : v;
}
} // namespace

// The default -1 and the index Weights.size() both count as grams, as does any other index outside
// Weights.
bool TWFoodItem::IsGramsUnit() const {
    return WIndex < 0 || WIndex >= static_cast<int>(Weights.size());
}

// Worked example: a unit with Grams 240 and Quant 1, logged with WModifier 2, gives 240 x 2 / 1 =
// 480 g. A zero or negative WModifier gives 0 g. In grams, the quantity is the weight itself.
double TWFoodItem::ServingGrams() const {
    const double quantity = WModifier > 0 ? bounded(WModifier) : 0;
    if (IsGramsUnit())
        return quantity;
    const TWeightItem& unit = Weights[WIndex];
    const double q = unit.Quant > 0 ? bounded(unit.Quant) : 1;
    const double g = bounded(unit.Grams);
    return bounded(g * quantity / q);
}

void TWFoodItem::GetDietComp(TDietComp& r) const {
    const double g = ServingGrams();
    // Stored values are per 100 g. A 150 g serving with Proteins 20 gives 20 x 1.5 = 30 g of
    // protein.
    const double x = g * 0.01;
    r.P = bounded(Proteins) * x;
    r.F = bounded(Fats) * x;
    r.C = bounded(Carbs) * x;
    r.A = bounded(Alcohol) * x;
    r.Fi = bounded(Fiber) * x;
    r.Calories = bounded(Energy) * x;
    for (int i = 0; i < kNutrientCount; ++i)
        r.EN[i] = bounded(EN[i]) * x;
    r.G = g;
}

// Uses the quantity text as stored, not WModifier, so it reads as it was entered.
QString TWFoodItem::GetWeightString() const {
    if (IsGramsUnit())
        return WModifierString + QStringLiteral(" grams");
    return WModifierString + QLatin1Char(' ') + Weights[WIndex].Name;
}

// Each ingredient is deep-copied through TWFoodItem's copy constructor, so the copy owns its own
// units and nested recipes.
TRecepta::TRecepta(const TRecepta& other)
    : RID(other.RID), Description(other.Description), ServingsStr(other.ServingsStr),
      NumServings(other.NumServings) {
    Ingredients.reserve(other.Ingredients.size());
    for (const auto& i : other.Ingredients)
        Ingredients.push_back(std::make_unique<TWFoodItem>(*i));
}

// ---------------------------------------------------------------------------------------------

TMeal::TMeal(const QString& name, double timeOfDay) : MealName(name), TOD(DayFraction(timeOfDay)) {}

// The copy owns fresh copies of every logged food.
TMeal::TMeal(const TMeal& other) : MealName(other.MealName), TOD(other.TOD) {
    WFL.reserve(other.WFL.size());
    for (const auto& f : other.WFL)
        WFL.push_back(std::make_unique<TWFoodItem>(*f));
}

void TMeal::GetDietComp(TDietComp& r) const {
    r = TDietComp();
    for (const auto& f : WFL)
        r += f->GetDietComp();
}

// Without a loaded dictionary the day has no meals. Otherwise it gets one empty meal per
// dictionary entry, in dictionary order.
TDaysMeals::TDaysMeals(double d) : ForDate(d) {
    if (!MealDictionaryLoaded())
        return;
    for (const auto& m : MealDictionary())
        Meals.push_back(std::make_unique<TMeal>(m->MealName, m->TOD));
}

// ForDate and MID keep their defaults, 0 and -1, so the copy reports IsMenu and is unsaved.
std::unique_ptr<TDaysMeals> TDaysMeals::CopyAsMenu(const TDaysMeals& m) {
    auto copy = std::make_unique<TDaysMeals>();
    copy->MenuName = m.MenuName;
    copy->MenuNotes = m.MenuNotes;
    for (const auto& meal : m.Meals)
        copy->Meals.push_back(std::make_unique<TMeal>(*meal));
    return copy;
}

void TDaysMeals::GetDietComp(TDietComp& r) const {
    r = TDietComp();
    for (const auto& m : Meals) {
        TDietComp mc;
        m->GetDietComp(mc);
        r += mc;
    }
}

bool CompareMealsByTime(const TMeal& a, const TMeal& b) {
    return a.TOD < b.TOD;
}

// A stable sort keeps meals with equal times in their existing order.
void TDaysMeals::SortMealsByTime() {
    std::stable_sort(Meals.begin(), Meals.end(),
                     [](const auto& a, const auto& b) { return CompareMealsByTime(*a, *b); });
}

// ---------------------------------------------------------------------------------------------

namespace {
// Logged foods compare by their serving. Other foods compare by stored per-100 g protein, fat,
// carbohydrate and energy; their other fields stay 0.
TDietComp columnValues(const TFoodItem& f) {
    if (auto w = dynamic_cast<const TWFoodItem*>(&f))
        return w->GetDietComp();
    TDietComp d;
    d.P = f.Proteins;
    d.F = f.Fats;
    d.C = f.Carbs;
    d.Calories = f.Energy;
    return d;
}
} // namespace

bool FoodColumnLess(const TFoodItem& a, const TFoodItem& b, TFoodColumn column) {
    if (column == TFoodColumn::Name)
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    const TDietComp x = columnValues(a), y = columnValues(b);
    switch (column) {
    case TFoodColumn::Protein:
        return x.P < y.P;
    case TFoodColumn::Fats:
        return x.F < y.F;
    case TFoodColumn::Carbs:
        return x.C < y.C;
    // Every column other than the three macros sorts by energy.
    default:
        return x.Calories < y.Calories;
    }
}

void SortFoods(std::vector<TFoodItem*>& foods, TFoodColumn column, bool descending) {
    // Descending swaps the arguments instead of negating the result, so with the stable sort,
    // equal foods keep their input order in both directions.
    std::stable_sort(foods.begin(), foods.end(), [&](const TFoodItem* a, const TFoodItem* b) {
        return descending ? FoodColumnLess(*b, *a, column) : FoodColumnLess(*a, *b, column);
    });
}

// ---------------------------------------------------------------------------------------------
// Meal dictionary

namespace {
// Null until LoadMealDictionary or SetMealDictionary runs, and null again after
// FreeMealDictionary.
std::unique_ptr<TMealList> gMealDictionary;

QString mealFile(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("MI.DAT"));
}

// The fraction of a day: 7:30 gives 450 / 1440 = 0.3125.
double hm(int h, int m) {
    return (h * 60 + m) / 1440.0;
}

// Writes one Meal node per entry with its name and time of day, in list order, protected by the
// data password.
void writeMealDictionary(const TMealList& meals, const QString& userFolder) {
    XMLNode root(QStringLiteral("MealInformation"));
    for (const auto& m : meals) {
        XMLNode* n = root.AddNode(QStringLiteral("Meal"));
        n->AddAttr(QStringLiteral("Name"), m->MealName);
        n->AddAttrF(QStringLiteral("TOD"), m->TOD);
    }
    SaveXMLFile(root, mealFile(userFolder), GetDataPassword());
}
} // namespace

const TMealList& MealDictionary() {
    if (!gMealDictionary)
        throw EInternalError(QStringLiteral("The meal dictionary is not loaded"));
    return *gMealDictionary;
}

bool MealDictionaryLoaded() {
    return gMealDictionary != nullptr;
}

// The list is built locally and installed only at the end, so when loading throws EInvalidXMLFile
// the previous dictionary stays in place. Children other than Meal are skipped, and file order is
// kept without sorting.
void LoadMealDictionary(const QString& userFolder) {
    auto meals = std::make_unique<TMealList>();
    const QString path = mealFile(userFolder);
    if (QFileInfo::exists(path)) {
        auto doc = LoadXMLFile(path, GetDataPassword());
        if (!doc)
            throw EInvalidXMLFile();
        for (const auto& child : doc->Children) {
            if (child->Name != QLatin1String("Meal"))
                continue;
            meals->push_back(std::make_unique<TMeal>(child->GetAttrSL(QStringLiteral("Name")),
                                                     child->GetAttrF(QStringLiteral("TOD"))));
        }
    } else {
        // The defaults are only held in memory here; MI.DAT is not written until a save.
        const struct {
            const char* name;
            double tod;
        } defaults[] = {{"Breakfast", hm(7, 30)}, {"Snack 1", hm(10, 0)}, {"Lunch", hm(12, 0)},
                        {"Snack 2", hm(15, 0)},   {"Supper", hm(18, 0)},  {"Snack 3", hm(21, 0)}};
        for (const auto& d : defaults)
            meals->push_back(std::make_unique<TMeal>(QString::fromLatin1(d.name), d.tod));
    }
    gMealDictionary = std::move(meals);
}

void SaveMealDictionary(const QString& userFolder) {
    // Only XML write errors are swallowed; the EInternalError that MealDictionary throws when
    // nothing is loaded still propagates.
    try {
        writeMealDictionary(MealDictionary(), userFolder);
    } catch (const EXMLIOError&) {
        // The dictionary stays in memory; the next save writes it again.
    }
}

void SetMealDictionary(TMealList meals, const QString& userFolder) {
    std::stable_sort(meals.begin(), meals.end(),
                     [](const auto& a, const auto& b) { return CompareMealsByTime(*a, *b); });
    writeMealDictionary(meals, userFolder);
    // An existing list is assigned in place, so references obtained earlier from MealDictionary
    // still refer to the dictionary and see the new meals.
    if (gMealDictionary)
        *gMealDictionary = std::move(meals);
    else
        gMealDictionary = std::make_unique<TMealList>(std::move(meals));
}

void FreeMealDictionary() {
    gMealDictionary.reset();
}

// Meals match by exact name. A meal that still holds food stays even when the dictionary no longer
// names it. A dictionary meal is added, empty and with the dictionary's time, only when no meal of
// the day has its name.
void SyncMealsWithDictionary(TDaysMeals& day, const TMealList& dictionary) {
    auto named = [&dictionary](const QString& name) {
        return std::any_of(dictionary.begin(), dictionary.end(),
                           [&name](const auto& m) { return m->MealName == name; });
    };
    std::erase_if(day.Meals, [&](const std::unique_ptr<TMeal>& m) {
        return m->WFL.empty() && !named(m->MealName);
    });
    for (const auto& entry : dictionary) {
        const bool present = std::any_of(day.Meals.begin(), day.Meals.end(), [&](const auto& m) {
            return m->MealName == entry->MealName;
        });
        if (!present)
            day.Meals.push_back(std::make_unique<TMeal>(entry->MealName, entry->TOD));
    }
    day.SortMealsByTime();
}
