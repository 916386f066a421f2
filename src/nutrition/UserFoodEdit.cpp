/*
 * Holds the food editor's state apart from its widgets. The constructor picks or creates the
 * TUserFood to write, copies it into fWork and scales its figures from per 100 g to per serving.
 * LeaveField, checkField and SetKiloJoules read field texts into fWork; energy is always kept in
 * kcal and converted to kJ only for showing and reading. Accept checks everything again, scales
 * back to per 100 g, writes into fTarget and saves it, restoring the old values if the save
 * throws. Cancel, also run by the destructor, restores the backup or drops the owned food. fDone
 * lets only the first successful Accept or the first Cancel take effect.
 */
#include "nutrition/UserFoodEdit.h"

#include "base/Configurator.h"
#include "base/Formatting.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/FrequentFoods.h"
#include "storage/Errors.h"

#include <cmath>

namespace {
// 100 kcal is shown as 418.4 kJ, and 418.4 typed in kJ is stored as 100 kcal.
constexpr double kKJPerKcal = 4.184;

// The additional nutrients: index into EN and the factor of a "%" entry (0: no % entry).
struct NutrientField {
    TFoodField field;
    int index;
    double percentFactor;
};
// Sugars has factor 0, so "%" is rejected for it. Energy and the main macronutrients are not in
// this table and cannot take "%" at all.
constexpr NutrientField kNutrientFields[] = {
    {TFoodField::SaturatedFats, 4, 0.2}, {TFoodField::Cholesterol, 5, 3},
    {TFoodField::Sugars, 0, 0},          {TFoodField::Sodium, 3, 24},
    {TFoodField::Potassium, 2, 35},      {TFoodField::Calcium, 1, 10},
};

// Returns null for any field without an entry, which checkField and value treat as "not an
// additional nutrient".
const NutrientField* nutrientField(TFoodField field) {
    for (const NutrientField& n : kNutrientFields)
        if (n.field == field)
            return &n;
    return nullptr;
}

double finiteOr0(double v) {
    return std::isfinite(v) ? v : 0;
}

// A stored serving size that cannot be one counts as 100 g.
double usableServing(double s) {
    return std::isfinite(s) && s > 0 && s <= kMaxServingSize ? s : 100;
}

// A conversion error from ParseNumber and a non-finite result both become nullopt.
std::optional<double> readNumber(const QString& text) {
    try {
        const double v = ParseNumber(text);
        if (std::isfinite(v))
            return v;
    } catch (const EConvertError&) {
    }
    return std::nullopt;
}

// Only a null message is replaced by the field's standard text; an empty but non-null message
// would be kept.
TFoodEditProblem problem(TFoodField field, const QString& message = QString()) {
    TFoodEditProblem p;
    p.Field = field;
    p.Message = message.isNull() ? FoodFieldMessage(field) : message;
    return p;
}

// Matches by pointer against the entries of "User-Added Foods", so a search hit counts only if
// StoredFood maps it to one of them. Returns null when there is no tree or no such category.
TUserFood* findStoredUserFood(const TFoodItem& food) {
    const TFoodList* users = FoodTree() ? UserFoodsCategory() : nullptr;
    if (!users)
        return nullptr;
    const TFoodItem* stored = &StoredFood(food);
    for (const auto& f : users->FList)
        if (f.get() == stored)
            return dynamic_cast<TUserFood*>(f.get());
    return nullptr;
}
} // namespace

// Gives an empty string for a value outside the enum.
QString FoodFieldMessage(TFoodField field) {
    switch (field) {
    case TFoodField::Name:
        return QStringLiteral("Food name is required!");
    case TFoodField::ServingSize:
        return QStringLiteral("Invalid Number Supplied For Portion Size");
    case TFoodField::Energy:
        return QStringLiteral("Invalid number of calories specified");
    case TFoodField::Protein:
        return QStringLiteral("Invalid protein grams");
    case TFoodField::Fat:
        return QStringLiteral("Invalid fat grams");
    case TFoodField::Carbs:
        return QStringLiteral("Invalid carb grams");
    case TFoodField::Fiber:
        return QStringLiteral("Invalid fiber grams");
    case TFoodField::Alcohol:
        return QStringLiteral("Invalid alcohol grams");
    case TFoodField::SaturatedFats:
        return QStringLiteral("Invalid saturated fats grams");
    case TFoodField::Cholesterol:
        return QStringLiteral("You have entered an invalid amount of Cholesterol miligrams");
    case TFoodField::Sugars:
        return QStringLiteral("You have entered an invalid amount of Sugar grams");
    case TFoodField::Sodium:
        return QStringLiteral("You have entered an invalid amount of Sodium miligrams");
    case TFoodField::Potassium:
        return QStringLiteral("You have entered an invalid amount of Potassium miligrams");
    case TFoodField::Calcium:
        return QStringLiteral("You have entered an invalid amount of Calcium miligrams");
    }
    return QString();
}

// Existing edits the stored object itself and keeps a copy in fBackup. New and Copy build fOwned,
// and fTarget points into it until Accept hands it over.
TUserFoodEdit::TUserFoodEdit(TFoodEditMode mode, const TFoodItem* food) : fMode(mode) {
    switch (mode) {
    case TFoodEditMode::New:
        fOwned = std::make_unique<TUserFood>(QStringLiteral("A new food"));
        fTitle = QStringLiteral("New Food");
        break;
    case TFoodEditMode::Existing:
        fTarget = food ? findStoredUserFood(*food) : nullptr;
        if (!fTarget)
            throw EInternalError(QStringLiteral("The food to edit is not a stored user food"));
        fBackup = std::make_unique<TUserFood>(*fTarget);
        break;
    case TFoodEditMode::Copy: {
        if (!food)
            throw EInternalError(QStringLiteral("No food to copy"));
        // A copy of a user food keeps its category and serving size. Any other food goes through
        // TUserFood(const TFoodItem&), which takes its category from the food tree.
        if (const auto* user = dynamic_cast<const TUserFood*>(&StoredFood(*food))) {
            fOwned = std::make_unique<TUserFood>(*user);
            // -1 is the id of a food with no record, as DeleteUserFood also treats it, so saving
            // the copy does not touch the original's record.
            fOwned->FID = -1;
        } else {
            fOwned = std::make_unique<TUserFood>(*food);
        }
        fOwned->Recepta.reset();
        fOwned->Name = QStringLiteral("A Copy of ") + food->Name;
        break;
    }
    }
    if (fOwned)
        fTarget = fOwned.get();
    if (mode != TFoodEditMode::New) {
        fTitle = QStringLiteral("Editing ") + fTarget->Name;
        // Only existing foods and copies are looked up in the frequent list, so a new food has no
        // entry to update.
        if (const int i = FindFrequentFood(*fTarget); i >= 0)
            fFrequent = (*FrequentFoodList())[i].get();
    }

    // fWork holds per-100 g values here. With a 250 g serving, toServing is 2.5, so 40 kcal per
    // 100 g is shown as 100.
    fWork.Overwrite(*fTarget);
    fServing = usableServing(fTarget->ServingSize);
    // The values are shown (and typed) per serving.
    const double toServing = fServing / 100;
    // NaN or infinite stored figures become 0 before scaling.
    for (TFoodField f : {TFoodField::Energy, TFoodField::Protein, TFoodField::Fat,
                         TFoodField::Carbs, TFoodField::Fiber, TFoodField::Alcohol,
                         TFoodField::SaturatedFats, TFoodField::Cholesterol, TFoodField::Sugars,
                         TFoodField::Sodium, TFoodField::Potassium, TFoodField::Calcium})
        value(f) = finiteOr0(value(f)) * toServing;
    // The energy unit is taken from the configuration each time the editor opens.
    fKJ = Configurator().EnergySystem() == eKJ;
}

// An editor destroyed without OK or Cancel is cancelled, so an edited stored food gets its old
// values back.
TUserFoodEdit::~TUserFoodEdit() {
    if (!fDone)
        Cancel();
}

// Returns a reference into fWork, or fServing, so one switch serves both reading and storing. Name
// has no figure and throws.
double& TUserFoodEdit::value(TFoodField field) {
    switch (field) {
    case TFoodField::ServingSize:
        return fServing;
    case TFoodField::Energy:
        return fWork.Energy;
    case TFoodField::Protein:
        return fWork.Proteins;
    case TFoodField::Fat:
        return fWork.Fats;
    case TFoodField::Carbs:
        return fWork.Carbs;
    case TFoodField::Fiber:
        return fWork.Fiber;
    case TFoodField::Alcohol:
        return fWork.Alcohol;
    default:
        break;
    }
    if (const NutrientField* n = nutrientField(field))
        return fWork.EN[n->index];
    throw EInternalError(QStringLiteral("The food name has no figure"));
}

// Reuses the non-const overload, which only hands back a reference; this overload only reads it.
double TUserFoodEdit::value(TFoodField field) const {
    return const_cast<TUserFoodEdit*>(this)->value(field);
}

// Energy is stored in kcal, so in kJ mode the text shows v * 4.184.
QString TUserFoodEdit::FieldText(TFoodField field) const {
    if (field == TFoodField::Name)
        return fWork.Name;
    const double v = value(field);
    return FormatNumber(field == TFoodField::Energy && fKJ ? v * kKJPerKcal : v, 2);
}

// The last category of the tree is left out. The list is empty when there is no tree.
QStringList TUserFoodEdit::Categories() const {
    QStringList names;
    if (const TFoodTree* tree = FoodTree())
        for (size_t i = 0; i + 1 < tree->Categories.size(); ++i)
            names << tree->Categories[i]->Category;
    return names;
}

// A CategoryID outside [0, RecipesCategoryIndex) is shown as the user foods category. Without a
// tree the result is -1.
int TUserFoodEdit::SelectedCategory() const {
    if (!FoodTree())
        return -1;
    const int id = fWork.CategoryID;
    return id >= 0 && id < RecipesCategoryIndex() ? id : UserFoodsCategoryIndex();
}

// Indexes outside that range are ignored.
void TUserFoodEdit::ChooseCategory(int index) {
    if (FoodTree() && index >= 0 && index < RecipesCategoryIndex())
        fWork.CategoryID = index;
}

// Switching units keeps the typed number and reads it in the new unit. For example, "100" in kcal
// switched to kJ stores 100 / 4.184, about 23.9 kcal. An untouched field uses the exact stored
// energy, not its rounded text. fKJ switches even when the figure then fails.
std::optional<TFoodEditProblem> TUserFoodEdit::SetKiloJoules(bool kj, const QString& energyText) {
    if (kj == fKJ)
        return LeaveField(TFoodField::Energy, energyText);
    // The figure in the field, exact when the field still shows the stored energy.
    std::optional<double> figure;
    if (energyText == FieldText(TFoodField::Energy))
        figure = fKJ ? fWork.Energy * kKJPerKcal : fWork.Energy;
    else
        figure = readNumber(energyText);
    fKJ = kj;
    if (!figure || *figure < 0 || *figure > kMaxFoodFigure)
        return problem(TFoodField::Energy);
    fWork.Energy = kj ? *figure / kKJPerKcal : *figure;
    return std::nullopt;
}

std::optional<TFoodEditProblem> TUserFoodEdit::LeaveField(TFoodField field, const QString& text) {
    return checkField(field, text, true);
}

// A text equal to the shown text keeps the exact value, so 33.333 shown as "33.33" stays 33.333.
// The range check applies to the typed number before the "%" factor: "10%" of cholesterol passes
// as 10 and becomes 30.
std::optional<TFoodEditProblem> TUserFoodEdit::checkField(TFoodField field, const QString& text,
                                                          bool store) {
    if (field == TFoodField::Name) {
        const QString name = text.trimmed();
        if (name.isEmpty())
            return problem(field);
        if (store)
            fWork.Name = name;
        return std::nullopt;
    }

    double v = 0;
    if (text == FieldText(field)) {
        // Unchanged: the exact value, not its rounded text.
        v = value(field);
    } else {
        const NutrientField* n = nutrientField(field);
        QString t = text.trimmed();
        double factor = 1;
        if (n && t.endsWith(QLatin1Char('%'))) {
            if (n->percentFactor == 0)
                return problem(field);
            t.chop(1);
            factor = n->percentFactor;
        }
        const std::optional<double> typed = readNumber(t);
        if (!typed || *typed < 0 || *typed > kMaxFoodFigure)
            return problem(field);
        v = *typed * factor;
        // An energy typed in kJ is stored in kcal, so 418.4 becomes 100.
        if (field == TFoodField::Energy && fKJ)
            v /= kKJPerKcal;
    }
    // The serving size must lie in (0, kMaxServingSize]; this also keeps the division in Accept
    // above 0.
    if (field == TFoodField::ServingSize && (v <= 0 || v > kMaxServingSize))
        return problem(field);
    // Both cross-field rules compare with the current fWork values. In Accept's field order, Fat
    // and Carbs are stored before SaturatedFats and Sugars are checked.
    if (field == TFoodField::SaturatedFats && v > fWork.Fats)
        return problem(field, QStringLiteral("Error: the amount of Saturated Fats must be lower "
                                             "than the amount of Total Fats"));
    if (field == TFoodField::Sugars && v > fWork.Carbs)
        return problem(field, QStringLiteral("Error: the amount of Total Sugars must be lower "
                                             "than the amount of Total Carbs"));
    if (store)
        value(field) = v;
    return std::nullopt;
}

std::optional<TFoodEditProblem> TUserFoodEdit::Accept(const TFoodFieldTexts& texts,
                                                      const TUnitsGrid& units) {
    // A second Accept after OK or Cancel does nothing and reports no problem.
    if (fDone)
        return std::nullopt;
    // Every field again, in screen order: a value typed but never left, or made invalid by a
    // later change of another field (fat below saturated fats), is caught here.
    for (int i = 0; i < kFoodFieldCount; ++i) {
        const auto field = static_cast<TFoodField>(i);
        const auto it = texts.find(field);
        // A field missing from texts gets its own shown text, so it keeps its exact value.
        const QString text = it != texts.end() ? it->second : FieldText(field);
        // Each valid field is stored as the loop goes, so a later failure leaves the earlier
        // fields already updated in fWork.
        if (auto p = checkField(field, text, true))
            return p;
    }
    // Fiber is not counted, so energy with fiber as the only nutrient is still rejected.
    if (fWork.Proteins == 0 && fWork.Fats == 0 && fWork.Carbs == 0 && fWork.Alcohol == 0 &&
        fWork.Energy > 0)
        return problem(TFoodField::Energy,
                       QStringLiteral("You cannot save a food that has calories but has no carbs, "
                                      "fats, protein and alcohol. "));
    std::vector<TWeightItem> weights;
    // A grid problem carries its row and column, and Field stays at its default, Name.
    if (const auto p = units.CheckFoodUnits(weights)) {
        TFoodEditProblem gp;
        gp.Message = p->Message;
        gp.Row = p->Row;
        gp.Column = p->Column;
        return gp;
    }

    TUserFood saved(fWork);
    saved.Weights = std::move(weights);
    // With a 250 g serving, the factor is 0.4, so 100 kcal per serving is saved as 40 per 100 g.
    const double toPer100 = 100 / fServing;
    saved.Energy *= toPer100;
    saved.Proteins *= toPer100;
    saved.Fats *= toPer100;
    saved.Carbs *= toPer100;
    saved.Alcohol *= toPer100;
    saved.Fiber *= toPer100;
    for (double& e : saved.EN)
        e *= toPer100;
    saved.ServingSize = fServing;
    saved.CategoryID = SelectedCategory();
    saved.FID = fTarget->FID;

    // This copy is what the catch below restores if the save throws.
    const TUserFood before(*fTarget);
    fTarget->Overwrite(saved);
    try {
        SaveUserFood(*fTarget);
    } catch (const EHalvoraError& e) {
        fTarget->Overwrite(before);
        TFoodEditProblem p;
        p.Message = QStringLiteral("The food could not be saved.\n") + ErrorText(e);
        p.Field = TFoodField::Name;
        p.Error = true;
        return p;
    }
    if (fFrequent)
        fFrequent->Update(*fTarget);
    // Ownership moves to the category list. fTarget still points at the food, so Result stays
    // valid, and the now-empty fOwned is never freed by Cancel.
    if (fOwned)
        UserFoodsCategory()->FList.push_back(std::move(fOwned));
    fBackup.reset();
    fAccepted = true;
    fDone = true;
    return std::nullopt;
}

// Once OK or Cancel has run, this does nothing. fTarget is cleared, so Result is null afterwards.
void TUserFoodEdit::Cancel() {
    if (fDone)
        return;
    if (fBackup)
        fTarget->Overwrite(*fBackup);
    fOwned.reset();
    fTarget = nullptr;
    fDone = true;
}
