// The daily energy record of the logged-in account (collection 112) and the expenditure model
// that keeps its projected weight, activity coefficient and energy per kilogram up to date.
#pragma once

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
};
