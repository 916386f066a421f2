// The body composition and energy calculators without widgets: typed texts in, the first problem
// (message and field) or the result lines out. Nothing is stored.
#pragma once

#include "base/HeightEntry.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

enum class TCalcField {
    Weight,
    Weight2,
    HeightCm,
    HeightFt,
    HeightIn,
    Age,
    BodyFat,
    BodyFat2,
    Waist,
    Skinfold,
    Result
};

struct TCalcProblem {
    QString Message;
    TCalcField Field = TCalcField::Result;
    // The skinfold's position for TCalcField::Skinfold.
    int Index = 0;
};

struct TCalcLine {
    QString Label;
    QString Value;
    QString Unit;
};

struct TCalcOutcome {
    // A refusal, or (field Result) a warning about the result, whose field is then emptied.
    std::optional<TCalcProblem> Problem;
    std::vector<TCalcLine> Lines;
    // The comparison: LBM #1, Fat Mass #1, LBM #2, Fat Mass #2 in the shown unit, and its text.
    std::array<double, 4> Bars{};
    QString Text;
};

struct TEnergyCalcInput {
    QString Weight;
    THeightText Height;
    QString Age;
    int Sex = 0;           // 0 male, 1 female
    int ActivityLevel = 0; // 0 light, 1 moderate, 2 heavy
    bool BodyFatUnknown = true;
    QString BodyFat;
};

// Units of the results follow the live settings (kg or lbs, kcal or kJ).
TCalcOutcome CalculateEnergyExpenditure(const TEnergyCalcInput& in);
TCalcOutcome CalculateBMI(const QString& weight, const THeightText& height);
TCalcOutcome CalculateLeanMass(const QString& weight, const QString& bodyFat);
TCalcOutcome CompareBodyCompositions(const QString& weight1, const QString& bodyFat1,
                                     const QString& weight2, const QString& bodyFat2);
// The waist in the shown distance unit (cm or inches).
TCalcOutcome PredictBodyFatFromWaist(const QString& weight, const QString& waist, int sex);
TCalcOutcome CalculateSkinfoldBodyFat(bool sevenSites, const QString& age, int sex,
                                      const QStringList& skinfolds);

// The site names in field order: 3-site after the sex, or the seven sites.
QStringList SkinfoldSites(bool sevenSites, int sex);
QString NegativeBodyFatMessage();
// The energy calculator's factor of total expenditure over resting rate.
double ExpenditureFactor(int sex, int activityLevel);
