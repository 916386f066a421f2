// The logic of the log-food and ingredient dialogs, without widgets: the unit choice, the
// quantity, the serving's figures, logging by a nutrient target, the OK label and (when logging)
// the meal the food goes into.
#pragma once

#include "nutrition/FoodData.h"

#include <QStringList>
#include <memory>

enum class TServingMode {
    Log,        // the log-food dialog: a meal of a target day or menu
    Ingredient, // the ingredient dialog: no meals
};

// The four fields that take a target amount.
enum class TServingTarget { Protein, Fat, Carbs, Calories };

class TServingEdit {
public:
    // Works on item (kept by the caller). In log mode target is the document the food goes into
    // and defaultMeal its default meal index, both changed by the meal operations at once.
    TServingEdit(TWFoodItem& item, TServingMode mode, TDaysMeals* target = nullptr,
                 int* defaultMeal = nullptr);

    TWFoodItem& Item() const { return fItem; }
    TServingMode Mode() const { return fMode; }

    // The dialog's title: "Log " + name, or the food's name for an ingredient.
    QString Title() const;

    // Unit choice: the food's unit names in order, then "grams" where it applies.
    const QStringList& UnitChoices() const { return fUnits; }
    // The position of WIndex in the choice (the grams entry for WIndex outside the units).
    int SelectedUnit() const;
    void ChooseUnit(int index);

    // While typing: a text that reads as a quantity above 0 (and at most 100 kg of food) sets
    // WModifier and WModifierString; true when taken. Other texts are ignored.
    bool TypeQuantity(const QString& text);
    // Leaving the field or Enter: false with "Invalid serving size" for a text that is not taken.
    bool CommitQuantity(const QString& text);
    // The quantity text shown.
    QString QuantityText() const { return fItem.WModifierString; }

    // Logs the amount of food that gives the target; false with the field's message when the
    // text is not a number above 0, the food has none of that nutrient or the amount would
    // exceed 100 kg of food.
    bool LogByTarget(TServingTarget field, const QString& text);

    // The serving's figures (2 decimals; energy in kilocalories); the grams text is empty after
    // an invalid quantity.
    TDietComp Serving() const;
    QString GramsText() const;
    QString FigureText(TServingTarget field) const;
    bool GramsShown() const { return !fItem.HasRecipe(); }
    bool FieldEnabled(TServingTarget field) const;
    // "Log 1 medium" (log mode) or "OK".
    QString OkLabel() const;

    // Meals (log mode).
    QStringList MealNames() const;
    // The meal chosen (-1 when the document has none).
    int SelectedMeal() const;
    TMeal* SelectedMealObject() const { return fMeal; }
    void ChooseMeal(int index);
    double MealTime() const;
    // Sets the chosen meal's time, re-sorts the meals and keeps that meal chosen.
    void SetMealTime(double timeOfDay);
    // Adds a meal and chooses it.
    void AddMeal(const QString& name, double timeOfDay);
    // True once a meal was added or a meal's time changed (kept even when the dialog cancels).
    bool MealsChanged() const { return fMealsChanged; }

    // OK: in log mode appends a copy of the item to the chosen meal and returns it (nullptr when
    // the document has no meal yet or the quantity is invalid); in ingredient mode returns the
    // item itself when the quantity is valid.
    TWFoodItem* Accept();

private:
    void buildUnits();
    void selectMeal(TMeal* meal);
    bool wouldWeigh(double grams) const;

    TWFoodItem& fItem;
    TServingMode fMode;
    TDaysMeals* fTarget;
    int* fDefaultMeal;
    int fOwnDefault = 0;
    TMeal* fMeal = nullptr;
    QStringList fUnits;
    bool fHasGramsEntry = false;
    bool fQuantityValid = true;
    bool fMealsChanged = false;
};

// The most a logged serving may weigh.
constexpr double kMaxServingGrams = 100000;
