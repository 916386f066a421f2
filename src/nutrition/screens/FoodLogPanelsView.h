// The food log screen's three side panels: energy balance, composition and nutrition plan of the
// document that foods are logged into.
#pragma once

#include "energy/FoodLogPanels.h"

#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class TDaysMeals;

class TFoodLogPanelsView : public QWidget {
    Q_OBJECT
public:
    explicit TFoodLogPanelsView(QWidget* parent = nullptr);

    // Recomputes the panels of a document and shows them.
    void Recompute(const TDaysMeals& document);
    void Show(const TFoodLogPanels& panels);
    const TFoodLogPanels& Shown() const { return fShown; }

private:
    QLabel* value(const char* name, QWidget* parent);

    TFoodLogPanels fShown;
    QGroupBox* fBalanceBox;
    QGroupBox* fCompositionBox;
    QLabel *fDate, *fEaten, *fBurned, *fBalance;
    std::array<QLabel*, 3> fGrams{}, fShares{}, fPerWeight{};
    QLabel* fFiber;
    QLabel* fWeightGoal;
    std::array<QLabel*, 3> fGoalTexts{}, fGoalMarks{};
    QLabel *fTargetCaption, *fTargetText, *fTargetAdvice, *fTargetMark;
};
