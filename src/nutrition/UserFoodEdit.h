// The logic of the food editor without widgets: opening a new, an existing or a copied user food,
// the per-serving figures it shows, the check of every field, the kcal/kJ switch, saving (units,
// per-100 g values, the record and the frequent-food entry) and undoing.
#pragma once

#include "nutrition/UnitsGrid.h"
#include "nutrition/UserFoods.h"

#include <QStringList>
#include <map>
#include <memory>
#include <optional>

class TFrequentFood;

enum class TFoodEditMode {
    New,      // a new food "A new food", added to "User-Added Foods" on OK
    Existing, // a stored user food, edited in place and restored on Cancel
    Copy,     // "A Copy of " + name of any food without recipe, added on OK
};

// The editor's fields in their order on the screen.
enum class TFoodField {
    Name,
    ServingSize,
    Energy,
    Protein,
    Fat,
    Carbs,
    Fiber,
    Alcohol,
    SaturatedFats,
    Cholesterol,
    Sugars,
    Sodium,
    Potassium,
    Calcium,
};
constexpr int kFoodFieldCount = 14;

// The first problem found: its message and the field (or units grid cell, Row >= 0) to focus.
struct TFoodEditProblem {
    QString Message;
    TFoodField Field = TFoodField::Name;
    int Row = -1;
    int Column = -1;
    // A failed write (an error box) rather than invalid input (a warning).
    bool Error = false;
};

// The texts of the fields as the screen holds them; a field left out counts as showing its value.
using TFoodFieldTexts = std::map<TFoodField, QString>;

// The largest figure a nutrient or energy field takes (per serving).
constexpr double kMaxFoodFigure = 1000000;
// The largest serving size, in grams.
constexpr double kMaxServingSize = 100000;

class TUserFoodEdit {
public:
    // New: food is not used. Existing: food is the stored user food (a TUserFood of the
    // "User-Added Foods" category, or a search hit standing for one). Copy: food is any food
    // without recipe (a user food's copy keeps its category and serving size). Throws
    // EInternalError for an Existing food that is not a stored user food.
    TUserFoodEdit(TFoodEditMode mode, const TFoodItem* food = nullptr);
    ~TUserFoodEdit();
    TUserFoodEdit(const TUserFoodEdit&) = delete;
    TUserFoodEdit& operator=(const TUserFoodEdit&) = delete;

    TFoodEditMode Mode() const { return fMode; }
    // "New Food" or "Editing " + name.
    QString Title() const { return fTitle; }
    // The food being edited, with its values per serving while the editor is open.
    const TUserFood& Work() const { return fWork; }
    double ServingSize() const { return fServing; }

    // The text a field shows: the name, or the figure per serving with 2 decimals (energy in the
    // chosen unit).
    QString FieldText(TFoodField field) const;

    // "Food Category:": every category of the food tree but "Recipes".
    QStringList Categories() const;
    int SelectedCategory() const;
    void ChooseCategory(int index);

    // "calories" / "kj".
    bool KiloJoules() const { return fKJ; }
    // Switches the energy unit and reads the energy field's text again in it (the figure is not
    // converted); a text that is not a valid energy gives the energy field's message.
    std::optional<TFoodEditProblem> SetKiloJoules(bool kj, const QString& energyText);

    // Leaving a field: stores its value, or gives its message (nothing stored). A text equal to
    // what the field shows keeps the exact value behind it.
    std::optional<TFoodEditProblem> LeaveField(TFoodField field, const QString& text);

    // OK: checks every field again (with both cross-field rules), then the energy without
    // macronutrients, then the unit rows; on success stores the food (units, values per 100 g,
    // serving size), saves its record, updates its frequent-food entry (edited foods) or adds it
    // to "User-Added Foods" (new foods and copies). The first problem stops saving; a failed
    // write leaves the stored food as it was and gives an error message.
    std::optional<TFoodEditProblem> Accept(const TFoodFieldTexts& texts, const TUnitsGrid& units);
    // Cancel: an edited food gets its backup back; a new food or copy is dropped.
    void Cancel();
    bool Accepted() const { return fAccepted; }
    // The stored food after OK (owned by "User-Added Foods"), else nullptr.
    TUserFood* Result() const { return fAccepted ? fTarget : nullptr; }

private:
    double& value(TFoodField field);
    double value(TFoodField field) const;
    std::optional<TFoodEditProblem> checkField(TFoodField field, const QString& text, bool store);

    TFoodEditMode fMode;
    QString fTitle;
    TUserFood fWork;
    double fServing = 100;
    bool fKJ = false;
    // The food that OK writes: the stored food (Existing) or fOwned (New, Copy).
    TUserFood* fTarget = nullptr;
    std::unique_ptr<TUserFood> fOwned;
    std::unique_ptr<TUserFood> fBackup;
    TFrequentFood* fFrequent = nullptr;
    bool fAccepted = false;
    bool fDone = false;
};

// The message a field gives for an invalid value.
QString FoodFieldMessage(TFoodField field);
