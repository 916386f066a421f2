// The log-food dialog ("Log " + food) and the ingredient dialog on a TServingEdit: the serving
// by quantity and unit or by a nutrient target, its figures and pie, and (when logging) the meal
// the food goes into.
#pragma once

#include "nutrition/ServingEdit.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TEnergyPie;
class TTimeOfDay;

class TFLogFood : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLogHelpTopic = 37;
    static constexpr int kIngredientHelpTopic = 36;

    explicit TFLogFood(TServingEdit& edit, QWidget* parent = nullptr);
    // After OK: the logged food (log mode: the copy appended to the meal; ingredient mode: the
    // item); nullptr after Cancel.
    TWFoodItem* Result() const { return fResult; }

    void accept() override;

Q_SIGNALS:
    // A meal was added or a meal's time changed.
    void MealsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshFigures();
    void refreshMeals();
    void onUnitChosen(int index);
    void onMealChosen(int index);
    void onMealTime();
    void onNewMeal();
    bool commitQuantity();
    bool commitTarget(QLineEdit* field);

    TServingEdit& fEdit;
    TWFoodItem* fResult = nullptr;
    bool fFilling = false;
    bool fChecking = false;
    QComboBox* fMeal = nullptr;
    TTimeOfDay* fMealTime = nullptr;
    QLineEdit* fQuantity;
    QComboBox* fUnit;
    QLabel* fGrams;
    QLabel* fGramsCaption;
    QLineEdit* fTargets[4];
    TEnergyPie* fPie;
    QPushButton* fOK;
    QPushButton* fCancel;
};
