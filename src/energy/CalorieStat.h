// The daily energy record of the logged-in account (collection 112) and the expenditure model
// that keeps its projected weight, activity coefficient and energy per kilogram up to date.
#pragma once

#include "accounts/UsersData.h"
#include "nutrition/FoodData.h"
#include "storage/PData.h"

#include <QString>
#include <vector>

// One activity or workout entry of a day.
struct TSECERec {
    double secTime = 0;
    QString secName;
    float secMET = 0;
    qint32 secDUR = 0;
    // 0 for the activities log; for a workout its 1-based position in the day's workouts.
    qint32 secType = 0;
};

class TCalStat : public TDBD {
public:
    void CopyFromXML(const XMLNode& x) override;
    std::unique_ptr<XMLNode> CopyToXML() override;

    double E = 0, P = 0, F = 0, C = 0, A = 0, Fi = 0;
    TNutrients EN{};
    // Activity coefficient; 0 means not set.
    float AC = 0;
    qint32 CalsPerKg = 7700;
    // Projected bodyweight (kg); -1 unknown.
    double PW = -1;
    std::vector<TSECERec> SECE;

    // The record's day (its container's day).
    double Day() const;

    // The figures of the day; -1 means unknown.
    double GetCalsIn() const { return E; }
    double GetTEF() const { return 0.1 * GetCalsIn(); }
    double GetRMR();
    double GetPAL();
    double GetSECE();
    // Fills in a missing activity coefficient of a day in the estimation span (and saves it).
    double GetTDEE();
    double GetCalBalance();
    // The same figures as if the projected weight were simPW; the record keeps its own PW (a
    // coefficient filled in on the way is saved with the real projected weight).
    double GetTDEEPW(double simPW);
    double GetCalBalancePW(double simPW);
    double GetSECEPW(double simPW);

private:
    double rmrAt(double pw);
    double seceAt(double pw);
    double tdeeAt(double pw);
};

// Resting metabolic rate (kcal/day) for an age in whole years, a body fat percentage (-1 when
// unknown), a height in cm and a weight in kg.
double EstimateRMR(int age, TSex sex, double bodyFat, double heightCm, double weightKg);
// The energy of one kilogram of bodyweight change for that person.
qint32 EstimateCalsPerKg(int age, TSex sex, double bodyFat, double heightCm, double weightKg);
// The starting activity coefficient of an activity level (0 light, 1 moderate, 2 heavy).
float DefaultActivityCoefficient(TSex sex, int activityLevel);

// Projected body fat percentage of a day, or -1.
double GetProjectedBodyFat(double day);
// The same for a projected weight pw of that day (kg) instead of its record's.
double GetProjectedBodyFatAt(double day, double pw);
// Weight of the latest weigh-in dated today or earlier (or of the latest one when all are later);
// -1 without weigh-ins.
double GetCurrentWeight();
// The activity coefficient of the latest weigh-in day up to today, or the default one.
float GetCurrentAC();
// Today's projected weight (replaying the estimation when it is unknown).
double GetTodayWeight();
// Whether a day lies between the estimation's reference weigh-in and today.
bool IsInEstimationSpan(double day);
// Replays the estimation from the anchor weigh-in up to today and commits the records.
void UpdateCalorieEstimations();
// The login step: preloads the last two months, replays, and remembers the login weight.
void InitCalorieEstimations();
// Flags a weight change of 5 % or more since login (or replays when today's weight is unknown).
void CheckWeightChange();
double GetRMROnDate(double day);
double GetACOnDate(double day);

// Process-wide values of the login.
double LoginWeight();
bool WeightChangeDetected();
bool WeightChangeWarned();
void SetWeightChangeWarned(bool warned);
void ClearWeightChangeFlags();
