// The three side panels of the food log screen, without widgets: the energy balance of the day
// the target document stands for, the composition of what it holds, and the nutrition plan
// (diet-composition goals, weight goal, target balance). The document is taken as it is in
// memory, saved or not; the day's energy record is never created or saved here.
#pragma once

#include "energy/NutritionPlan.h"

#include <QString>
#include <array>

class TDaysMeals;

struct TPanelNutrient {
    QString Grams;     // "120 gr"
    QString Share;     // "24%"
    QString PerWeight; // "1.6 gr per kg"
};

struct TFoodLogPanels {
    // Balance panel.
    QString DateLabel;
    QString CompositionTitle;
    QString Eaten;
    QString Burned;
    QString Balance;
    QString BalanceColour; // "#FF0000" or "#0000FF"

    // Composition panel: protein, fats, carbs; all empty when the document holds no energy.
    bool CompositionShown = false;
    std::array<TPanelNutrient, 3> Nutrients;
    QString FiberGrams;

    // Nutrition plan panel.
    std::array<TGoalLine, 3> Goals;
    QString WeightGoalText;
    TTargetBalance Target;
};

// The panels of a food log or menu for the logged-in user, after the live settings.
TFoodLogPanels ComputeFoodLogPanels(const TDaysMeals& document);
