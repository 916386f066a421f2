/*
 * Drives the serving dialogs on a TWFoodItem that the caller owns. The constructor builds the unit
 * choice and decides whether the current quantity is valid. Typing a quantity or logging by a
 * nutrient target sets WIndex, WModifier and WModifierString, and Serving then derives the figures
 * from them. Accept either hands back the item (ingredient mode) or appends a copy of it to the
 * chosen meal. In log mode the meal operations change the target document and the caller's default
 * meal index directly, so those changes remain even when the dialog cancels.
 */
#include "nutrition/ServingEdit.h"

#include "base/DialogService.h"
#include "base/Formatting.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

#include <cmath>

namespace {
// Both the label of the added grams entry and the name that is looked up among the food's own
// units.
const QString kGrams = QStringLiteral("grams");

// A stored value as a figure: damaged (not finite) values count as 0.
double finiteOr0(double v) {
    return std::isfinite(v) ? v : 0;
}

// A number typed by the user, or NaN when the text does not read as one.
double readNumber(const QString& text, bool quantity) {
    try {
        return quantity ? ParseQuantity(text) : ParseNumber(text);
    } catch (const EConvertError&) {
        return std::nan("");
    }
}

QString targetMessage(TServingTarget field) {
    switch (field) {
    case TServingTarget::Protein:
        return QStringLiteral("Invalid protein number");
    case TServingTarget::Fat:
        return QStringLiteral("Invalid fats number");
    case TServingTarget::Carbs:
        return QStringLiteral("Invalid carbs number");
    default:
        return QStringLiteral("Invalid calories number");
    }
}

// The food's per-100 g value for the field; the Calories case reads Energy.
double per100(const TFoodItem& f, TServingTarget field) {
    switch (field) {
    case TServingTarget::Protein:
        return finiteOr0(f.Proteins);
    case TServingTarget::Fat:
        return finiteOr0(f.Fats);
    case TServingTarget::Carbs:
        return finiteOr0(f.Carbs);
    default:
        return finiteOr0(f.Energy);
    }
}
} // namespace

// fTarget is kept only in log mode, so every meal operation does nothing for an ingredient.
// fDefaultMeal falls back to fOwnDefault, so writing the default always has a destination.
TServingEdit::TServingEdit(TWFoodItem& item, TServingMode mode, TDaysMeals* target,
                           int* defaultMeal)
    : fItem(item), fMode(mode), fTarget(mode == TServingMode::Log ? target : nullptr),
      fDefaultMeal(defaultMeal ? defaultMeal : &fOwnDefault) {
    buildUnits();
    fQuantityValid = std::isfinite(fItem.WModifier) && fItem.WModifier > 0;
    if (fTarget && !fTarget->Meals.empty()) {
        const int n = static_cast<int>(fTarget->Meals.size());
        // A default that is out of range picks the first meal; for example, a default of 5 with 3
        // meals picks meal 0.
        const int i = *fDefaultMeal >= 0 && *fDefaultMeal < n ? *fDefaultMeal : 0;
        fMeal = fTarget->Meals[i].get();
    }
}

void TServingEdit::buildUnits() {
    fUnits.clear();
    bool namedGrams = false;
    for (const auto& w : fItem.Weights) {
        fUnits << w.Name;
        namedGrams = namedGrams || w.Name == kGrams;
    }
    // A recipe never gets a grams entry. In ingredient mode a food always gets one. In log mode it
    // gets one only when none of its units is already named "grams".
    fHasGramsEntry = !fItem.HasRecipe() && (fMode == TServingMode::Ingredient || !namedGrams);
    if (fHasGramsEntry)
        fUnits << kGrams;
}

QString TServingEdit::Title() const {
    return fMode == TServingMode::Log ? QStringLiteral("Log ") + fItem.Name : fItem.Name;
}

// A WIndex equal to the unit count means the grams entry.
int TServingEdit::SelectedUnit() const {
    const int units = static_cast<int>(fItem.Weights.size());
    if (fItem.WIndex >= 0 && fItem.WIndex < units)
        return fItem.WIndex;
    if (fHasGramsEntry)
        return units;
    // Logged by grams although the choice has no grams entry: the unit named "grams" stands
    // for it, else the first unit.
    const int named = fUnits.lastIndexOf(kGrams);
    return named >= 0 ? named : (fUnits.isEmpty() ? -1 : 0);
}

// Any other index is ignored and WIndex keeps its value.
void TServingEdit::ChooseUnit(int index) {
    const int units = static_cast<int>(fItem.Weights.size());
    if (index >= 0 && index < units)
        fItem.WIndex = index;
    else if (fHasGramsEntry && index == units)
        fItem.WIndex = units;
}

bool TServingEdit::wouldWeigh(double grams) const {
    return std::isfinite(grams) && grams > 0 && grams <= kMaxServingGrams;
}

bool TServingEdit::TypeQuantity(const QString& text) {
    const double q = readNumber(text, true);
    if (!std::isfinite(q) || q <= 0)
        return false;
    const int units = static_cast<int>(fItem.Weights.size());
    double grams = q;
    if (fItem.WIndex >= 0 && fItem.WIndex < units) {
        const TWeightItem& u = fItem.Weights[fItem.WIndex];
        // A unit's Quant of 0 or a non-finite Quant counts as 1. For example, "cup" with Quant 1
        // and Grams 240, typed as 2, gives 480 g. With no unit chosen, the typed number is taken
        // as grams.
        const double quant = u.Quant > 0 && std::isfinite(u.Quant) ? u.Quant : 1;
        grams = finiteOr0(u.Grams) * q / quant;
    }
    if (!(grams <= kMaxServingGrams))
        return false;
    fItem.WModifier = q;
    fItem.WModifierString = NormalizeQuantityText(text);
    fQuantityValid = true;
    return true;
}

// A text that TypeQuantity rejects keeps the previous quantity. Only this path marks the quantity
// invalid, which empties GramsText and makes Accept refuse.
bool TServingEdit::CommitQuantity(const QString& text) {
    if (TypeQuantity(text))
        return true;
    fQuantityValid = false;
    Dialogs().Warning(QStringLiteral("Invalid serving size"));
    return false;
}

bool TServingEdit::LogByTarget(TServingTarget field, const QString& text) {
    const double target = readNumber(text, false);
    const double value = per100(fItem, field);
    // Computed before the checks, where a zero value gives a non-finite result that is rejected
    // below. For example, a protein target of 20 with 10 per 100 g gives 200 g.
    const double grams = target * 100 / value;
    if (!FieldEnabled(field) || !std::isfinite(target) || target <= 0 || value <= 0 ||
        !wouldWeigh(grams)) {
        Dialogs().Warning(targetMessage(field));
        return false;
    }
    const int units = static_cast<int>(fItem.Weights.size());
    if (fHasGramsEntry) {
        fItem.WIndex = units;
        fItem.WModifier = grams;
    } else {
        // The choice ends with the food's own unit named "grams": log in that unit the amount
        // that weighs the computed grams.
        const int named = fUnits.lastIndexOf(kGrams);
        const TWeightItem* u = named >= 0 ? &fItem.Weights[named] : nullptr;
        if (!u || !(finiteOr0(u->Grams) > 0)) {
            Dialogs().Warning(targetMessage(field));
            return false;
        }
        const double quant = u->Quant > 0 && std::isfinite(u->Quant) ? u->Quant : 1;
        fItem.WIndex = named;
        fItem.WModifier = grams * quant / u->Grams;
    }
    // The computed amount replaces whatever quantity text was shown.
    fItem.WModifierString = FormatNumber(fItem.WModifier, 2);
    fQuantityValid = true;
    return true;
}

TDietComp TServingEdit::Serving() const {
    TDietComp d = fItem.GetDietComp();
    // Every component, grams included, becomes 0 when not finite, so the texts and Accept's weight
    // check always see numbers.
    for (double* v : {&d.P, &d.F, &d.C, &d.A, &d.G, &d.Fi, &d.Calories})
        *v = finiteOr0(*v);
    return d;
}

QString TServingEdit::GramsText() const {
    return fQuantityValid ? FormatNumber(Serving().G, 2) : QString();
}

QString TServingEdit::FigureText(TServingTarget field) const {
    const TDietComp d = Serving();
    switch (field) {
    case TServingTarget::Protein:
        return FormatNumber(d.P, 2);
    case TServingTarget::Fat:
        return FormatNumber(d.F, 2);
    case TServingTarget::Carbs:
        return FormatNumber(d.C, 2);
    default:
        return FormatNumber(d.Calories, 2);
    }
}

// Calories stays enabled for a food whose energy is 0; LogByTarget then rejects the target with
// the calories message.
bool TServingEdit::FieldEnabled(TServingTarget field) const {
    if (fItem.HasRecipe())
        return false;
    return field == TServingTarget::Calories || per100(fItem, field) > 0;
}

QString TServingEdit::OkLabel() const {
    if (fMode == TServingMode::Ingredient)
        return QStringLiteral("OK");
    const int u = SelectedUnit();
    // An empty unit choice falls back to the word "grams". Long unit names are shortened to 36
    // characters.
    const QString unit = u >= 0 ? fUnits[u] : kGrams;
    return QStringLiteral("Log ") + NormalizeQuantityText(fItem.WModifierString) +
           QLatin1Char(' ') + ShortenText(unit, 36);
}

QStringList TServingEdit::MealNames() const {
    QStringList names;
    if (fTarget)
        for (const auto& m : fTarget->Meals)
            names << m->MealName;
    return names;
}

int TServingEdit::SelectedMeal() const {
    if (!fTarget || !fMeal)
        return -1;
    for (size_t i = 0; i < fTarget->Meals.size(); ++i)
        if (fTarget->Meals[i].get() == fMeal)
            return static_cast<int>(i);
    return -1;
}

// The position is looked up after any sorting and then stored as the caller's default, so the next
// dialog opens on this meal.
void TServingEdit::selectMeal(TMeal* meal) {
    fMeal = meal;
    const int i = SelectedMeal();
    if (i >= 0)
        *fDefaultMeal = i;
}

void TServingEdit::ChooseMeal(int index) {
    if (fTarget && index >= 0 && index < static_cast<int>(fTarget->Meals.size()))
        selectMeal(fTarget->Meals[index].get());
}

double TServingEdit::MealTime() const {
    return fMeal ? fMeal->TOD : 0;
}

void TServingEdit::SetMealTime(double timeOfDay) {
    if (!fTarget || !fMeal)
        return;
    // Sorting can move the meal, so its position is found again through selectMeal.
    fMeal->TOD = DayFraction(timeOfDay);
    fTarget->SortMealsByTime();
    selectMeal(fMeal);
    fMealsChanged = true;
}

void TServingEdit::AddMeal(const QString& name, double timeOfDay) {
    if (!fTarget)
        return;
    fTarget->Meals.push_back(std::make_unique<TMeal>(name, timeOfDay));
    TMeal* added = fTarget->Meals.back().get();
    fTarget->SortMealsByTime();
    selectMeal(added);
    fMealsChanged = true;
}

TWFoodItem* TServingEdit::Accept() {
    // The weight is checked again because choosing another unit after typing can raise the grams
    // past the limit without a new check.
    if (!fQuantityValid || !(Serving().G <= kMaxServingGrams)) {
        Dialogs().Warning(QStringLiteral("Invalid serving size"));
        return nullptr;
    }
    if (fMode == TServingMode::Ingredient)
        return &fItem;
    if (!fMeal) {
        Dialogs().Warning(QStringLiteral("Add a meal to log the food into."));
        return nullptr;
    }
    // The meal owns the copy, and the returned pointer points into the meal's list. The dialog's
    // item itself is not added.
    fMeal->WFL.push_back(std::make_unique<TWFoodItem>(fItem));
    return fMeal->WFL.back().get();
}
