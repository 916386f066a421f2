// What the diet-composition goal screen decides without widgets: the texts of its choices, the
// quantities shown for stored goals, and the checks, messages and unit conversions of adopting.
#pragma once

#include "base/Configurator.h"
#include "energy/DietGoalStat.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// One nutrient row as the screen holds it.
struct TDietGoalRow {
    bool On = false;
    qint32 Qualifier = TDietConstraint::kAtLeast;
    QString QuantityText;
    qint32 Measurement = TDietConstraint::kGrams;
};

// The rows in the order protein, fats, carbohydrates, and the common allowance.
struct TDietGoalInput {
    std::array<TDietGoalRow, 3> Rows;
    QString AllowanceText;
};

struct TDietGoalProblem {
    QString Message;
    // The row whose quantity field takes the focus; -1 for the allowance field.
    int Row = -1;
};

// The two items of a row's switch ("No Protein Goals Set", "Set Protein Goals to").
QStringList DietGoalSwitchItems(int nutrient);
QStringList DietGoalQualifierItems();
// "grams", "calories", "grams per kg", "% of the calories" after the units.
QStringList DietGoalMeasurementItems(TMetricSystem metric, TEnergySystem energy);

// A stored quantity in the unit the screen shows, and back.
double DietQuantityForDisplay(double stored, qint32 measurement, TMetricSystem metric,
                              TEnergySystem energy);
double DietQuantityForStorage(double shown, qint32 measurement, TMetricSystem metric,
                              TEnergySystem energy);

// The rows as the screen opens: all off with their default measurements, or the stored goals.
TDietGoalInput DietGoalsForDisplay(const TDietCompStat* goals, TMetricSystem metric,
                                   TEnergySystem energy);

// Checks the rows in the order protein, fats, carbohydrates and then the allowance, stopping at
// the first problem. On success `out` holds one constraint per switched-on row, for storage.
std::optional<TDietGoalProblem> ValidateDietGoals(const TDietGoalInput& in, TMetricSystem metric,
                                                  TEnergySystem energy,
                                                  std::vector<TDietConstraint>& out);

// Replaces today's diet-composition goals by the constraints and commits them.
void AdoptDietGoals(const std::vector<TDietConstraint>& constraints);
