// The food editor ("New Food" / "Editing " + name): creates and edits user-added foods, their
// values per serving and their serving units.
#pragma once

#include "nutrition/UnitsGrid.h"
#include "nutrition/UserFoodEdit.h"

#include <QDialog>
#include <map>
#include <memory>

class QComboBox;
class QLineEdit;
class TUnitsTable;

// Opens the food editor modally over parent and returns the stored food after OK (owned by the
// "User-Added Foods" category of the food tree), or nullptr after Cancel.
// - TFoodEditMode::New: a new food; food is not used. On OK it is appended to "User-Added Foods".
// - TFoodEditMode::Existing: food is a user food of "User-Added Foods" (or a search hit standing
//   for one); it is edited in place, and Cancel gives it its values back.
// - TFoodEditMode::Copy: food is any food without recipe (or a hit); the editor edits the copy
//   "A Copy of " + name as an existing food with one owner: it is appended to "User-Added Foods"
//   once, on OK, and Cancel just drops it (it never reaches the category).
// Search hits keep copies of the values of the food they stand for: run the search again after OK.
// Without a food database nothing opens and nullptr is returned.
TUserFood* EditUserFood(QWidget* parent, TFoodEditMode mode, const TFoodItem* food = nullptr);

class TFFoodEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 41;
    TFFoodEditor(TFoodEditMode mode, const TFoodItem* food, QWidget* parent = nullptr);
    ~TFFoodEditor() override;

    // The stored food after OK, else nullptr.
    TUserFood* Result() const { return fEdit->Result(); }
    const TUserFoodEdit& Edit() const { return *fEdit; }

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addField(TFoodField field, const char* name);
    void showFields();
    void onFieldLeft(TFoodField field);
    void onEnergyUnit(int index);
    void onOK();
    void focusProblem(const TFoodEditProblem& p);
    void newUnit();
    void copyUnit();
    void deleteUnit();
    void moveUnit(bool up);

    std::unique_ptr<TUserFoodEdit> fEdit;
    TUnitsGrid fUnits{TUnitsGridKind::FoodUnits};
    TUnitsGrid fDictionary{TUnitsGridKind::Library};
    std::vector<TWeightItem> fDictionaryUnits;
    std::map<TFoodField, QLineEdit*> fFields;
    QComboBox* fCategory = nullptr;
    QComboBox* fEnergyUnit = nullptr;
    TUnitsTable* fUnitsTable = nullptr;
    TUnitsTable* fDictionaryTable = nullptr;
    // Set while a field's warning is up or OK runs: the focus moves, and no other field speaks.
    bool fBusy = false;
};
