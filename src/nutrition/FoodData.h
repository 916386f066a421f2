// The food model: foods and their nutrients per 100 g, serving units, logged foods, meals, days
// (food logs and menus), recipes, the diet composition record, and the account's meal dictionary.
#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

// The six additional nutrients, always in this order: total sugars g, calcium mg, potassium mg,
// sodium mg, saturated fats g, cholesterol mg.
using TNutrients = std::array<double, 6>;
constexpr int kNutrientCount = 6;
// The labels used in totals and reports, in nutrient order.
const std::array<QString, kNutrientCount>& NutrientLabels();
// The "O" attribute form: the six values in the shortest general form joined by ":".
QString NutrientsToText(const TNutrients& en);
// Splits at ":" into six numbers (missing or unreadable pieces are 0).
TNutrients NutrientsFromText(const QString& text);
bool NutrientsAllZero(const TNutrients& en);

// Energy factors of the four macronutrients, kcal per gram.
constexpr double kCalPerGramProtein = 4, kCalPerGramFat = 9, kCalPerGramCarb = 4,
                 kCalPerGramAlcohol = 7;
// The energy of stored values that carry none: (P + C) x 4 + F x 9 + A x 7.
double EnergyFromMacros(double p, double f, double c, double a);

struct TDietComp {
    double P = 0, F = 0, C = 0, A = 0;
    // The weight the composition stands for (for a recipe portion its nominal share).
    double G = 0;
    TNutrients EN{};
    double Fi = 0;
    double Calories = 0;

    TDietComp& operator+=(const TDietComp& o);
    // Per cent of total energy from protein, fat, carbohydrate and alcohol (0 when total is 0).
    double ProteinShare(double total) const;
    double FatShare(double total) const;
    double CarbShare(double total) const;
    double AlcoholShare(double total) const;
    // The energy of the four macronutrients.
    double MacroEnergy() const { return EnergyFromMacros(P, F, C, A); }
};

class TWeightItem {
public:
    TWeightItem() = default;
    // Note the order: grams before quantity.
    TWeightItem(const QString& n, double g, double q) : Name(n), Quant(q), Grams(g) {}
    QString Name;
    double Quant = 1;
    double Grams = 0;
    // The serving-unit dictionary's marker of a unit whose grams differ from food to food.
    static constexpr double kUnknownGrams = 2147483647;
};

class TRecepta;
class TWFoodItem;
class TFoodItem;

// The food an item stands for: the database food of a search hit, otherwise the item itself.
const TFoodItem& StoredFood(const TFoodItem& item);

class TFoodItem {
public:
    TFoodItem() = default;
    explicit TFoodItem(const QString& n) : Name(n) {}
    // Deep copy: values, units and recipe (as CopyFoodFrom).
    TFoodItem(const TFoodItem& other);
    TFoodItem& operator=(const TFoodItem& other);
    virtual ~TFoodItem();

    double GetCalories() const { return Energy; }
    // A recipe's values become the totals of its ingredients; nothing for other foods.
    void DietCompRecalc();
    // Copies name and every value (not units or recipe).
    void CopyValuesFrom(const TFoodItem& other);
    // Copies name, values, units and recipe. A search hit's units and recipe are those of the
    // food it stands for: every copy of a food goes through here.
    void CopyFoodFrom(const TFoodItem& other);
    bool HasRecipe() const { return Recepta != nullptr; }
    // The name upper-cased, kept until the name changes (searches compare it for every food).
    const QString& UpperName() const;

    QString Name;
    double Energy = 0;
    double Proteins = 0, Fats = 0, Carbs = 0, Alcohol = 0;
    TNutrients EN{};
    double Fiber = 0;
    // Order matters: the first unit is the default serving.
    std::vector<TWeightItem> Weights;
    std::unique_ptr<TRecepta> Recepta;

protected:
    // Every value but the name.
    void copyNumbersFrom(const TFoodItem& other);

private:
    mutable QString fUpperName;
    mutable QString fUpperOf;
};

// A search hit: the values of a database food without copying its units or recipe.
class TSFoodItem : public TFoodItem {
public:
    explicit TSFoodItem(const TFoodItem* original);
    // Another hit on the same food (units and recipe still only shared).
    TSFoodItem(const TSFoodItem& other);
    TSFoodItem& operator=(const TSFoodItem&) = delete;
    const std::vector<TWeightItem>& SharedWeights() const { return Original->Weights; }
    const TRecepta* SharedRecepta() const { return Original->Recepta.get(); }
    const TFoodItem* Original;
    int SearchIndex = 0;
};

// A logged food: a full copy of the food with the chosen serving.
class TWFoodItem : public TFoodItem {
public:
    TWFoodItem() = default;
    // A copy of a food without a serving yet (WIndex -1, WModifier -1).
    explicit TWFoodItem(const TFoodItem& food);
    TWFoodItem(const TWFoodItem& other);
    TWFoodItem& operator=(const TWFoodItem& other);

    // The composition of the logged serving. A unit index outside the units counts as grams,
    // a unit of no quantity as one, and a negative quantity as nothing.
    void GetDietComp(TDietComp& r) const;
    TDietComp GetDietComp() const {
        TDietComp r;
        GetDietComp(r);
        return r;
    }
    // The grams of the serving.
    double ServingGrams() const;
    bool IsGramsUnit() const;
    // "<quantity text> <unit name>" or "<quantity text> grams".
    QString GetWeightString() const;

    // Index into Weights; Weights.size() means grams.
    int WIndex = -1;
    double WModifier = -1.0;
    QString WModifierString;
};

class TRecepta {
public:
    TRecepta() = default;
    TRecepta(const TRecepta& other);
    TRecepta& operator=(const TRecepta&) = delete;

    int RID = -1;
    QString Description;
    QString ServingsStr = QStringLiteral("1");
    double NumServings = 1.0;
    std::vector<std::unique_ptr<TWFoodItem>> Ingredients;
};

class TFoodList {
public:
    QString Category;
    std::vector<std::unique_ptr<TFoodItem>> FList;
};

class TFoodTree {
public:
    std::vector<std::unique_ptr<TFoodList>> Categories;
};

class TMeal {
public:
    // Keeps only the time of day of timeOfDay.
    TMeal(const QString& name, double timeOfDay);
    TMeal(const TMeal& other);
    TMeal& operator=(const TMeal&) = delete;

    void GetDietComp(TDietComp& r) const;

    QString MealName;
    double TOD = 0;
    std::vector<std::unique_ptr<TWFoodItem>> WFL;
};

using TMealList = std::vector<std::unique_ptr<TMeal>>;

// A day of meals: a food log (ForDate = its day) or a menu (ForDate exactly 0).
class TDaysMeals {
public:
    // Empty names, MID -1, ForDate 0, no meals (the reader's starting point).
    TDaysMeals() = default;
    // A new day starting from the meal dictionary.
    explicit TDaysMeals(double d);
    // A copy that is a new, unsaved menu (ForDate 0, MID -1).
    static std::unique_ptr<TDaysMeals> CopyAsMenu(const TDaysMeals& m);

    void GetDietComp(TDietComp& r) const;
    TDietComp GetDietComp() const {
        TDietComp r;
        GetDietComp(r);
        return r;
    }
    bool IsMenu() const { return ForDate == 0; }
    void SortMealsByTime();

    QString MenuName;
    QString MenuNotes;
    double ForDate = 0;
    TMealList Meals;
    int MID = -1;
};

// Meals in ascending time of day.
bool CompareMealsByTime(const TMeal& a, const TMeal& b);

// Column orderings of food lists: name (case-insensitive), protein, fat, carbohydrate, energy.
enum class TFoodColumn { Name, Protein, Fats, Carbs, Energy };
// True when a comes before b; logged foods compare by their servings, other foods per 100 g.
bool FoodColumnLess(const TFoodItem& a, const TFoodItem& b, TFoodColumn column);
// Sorts by a column; a second request on the same column reverses the order (the caller keeps
// the last column and direction).
void SortFoods(std::vector<TFoodItem*>& foods, TFoodColumn column, bool descending);

// The account's meal dictionary (exists from login to log-off).
const TMealList& MealDictionary();
bool MealDictionaryLoaded();
// Loads the dictionary from MI.DAT in the folder, or the six default meals when it is missing.
void LoadMealDictionary(const QString& userFolder);
// Writes MI.DAT; a write failure is ignored and the dictionary stays in memory.
void SaveMealDictionary(const QString& userFolder);
// Makes meals, sorted by time of day, the dictionary and writes MI.DAT. The file is written
// first: when that fails the error propagates and the dictionary and the file stay as they were.
void SetMealDictionary(TMealList meals, const QString& userFolder);
void FreeMealDictionary();
// Aligns a day with the dictionary: drops empty meals it does not name, adds its missing meals,
// sorts by time.
void SyncMealsWithDictionary(TDaysMeals& day, const TMealList& dictionary);
