// Bodyweight goals (collection 114) and diet-composition goals (collection 113), each a dated
// record so that the history of goals is kept.
#pragma once

#include "storage/PData.h"

#include <vector>

class TWeightGoalStat : public TDBD {
public:
    void CopyFromXML(const XMLNode& x) override;
    std::unique_ptr<XMLNode> CopyToXML() override;

    // True for a maintenance goal; otherwise while today is on or before the target date.
    bool GoalActive() const;
    // Whether the goal applies to day d.
    bool GoalActiveDate(double d) const;
    double AdoptionDay() const;

    enum { kLose = 0, kMaintain = 1, kGain = 2 };
    qint32 WeightGoal = -1;
    double TargetWeight = 0;
    double TargetDate = 0;
};

struct TDietConstraint {
    enum { kProtein = 0, kFats = 1, kCarbs = 2 };
    enum { kAtLeast = 0, kExactly = 1, kAtMost = 2 };
    enum { kGrams = 0, kCalories = 1, kGramsPerKg = 2, kPercent = 3 };
    qint32 Nutrient = 0;
    qint32 Qualifier = 0;
    double Quantity = 0;
    qint32 Measurement = 0;
    double ErrorAllowance = 0;
};

class TDietCompStat : public TDBD {
public:
    void CopyFromXML(const XMLNode& x) override;
    std::unique_ptr<XMLNode> CopyToXML() override;

    std::vector<TDietConstraint> DietCompList;
};

// The latest weight goal dated today or earlier (loaded), or none.
TWeightGoalStat* GetCurrentWeightGoal();
// The weight goal in force on day d: walking the goals from the newest back, the first adopted on
// or before d that still runs on d (a lose or gain goal up to its target date, a maintenance goal
// always); loaded, or none.
TWeightGoalStat* GetWeightGoalInForce(double d);
// The latest diet-composition goals dated on or before day d (loaded), or none.
TDietCompStat* GetDietGoalsOn(double d);
// The newest diet-composition goals whatever their date (loaded), or none.
TDietCompStat* GetLatestDietGoals();
