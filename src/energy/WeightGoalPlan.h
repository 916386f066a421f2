// What the weight goal screen decides without widgets: the goal chosen for a target weight, the
// days to the target, the daily balance, the intake that balances expenditure, the generated diet
// description, the chart's arrow and title, and the adoption of a goal.
#pragma once

#include "base/Configurator.h"
#include "energy/DietGoalStat.h"

#include <QString>

// The unit factors and words of the texts: u (1 kg, 2.2 lbs), f (1 kcal, 4.184 kJ).
struct TGoalUnits {
    double u = 1;
    double f = 1;
    QString UnitWord;
    // " calorie " / " kilojoule "
    QString E1;
    // " calories " / " kilojoules "
    QString E2;

    static TGoalUnits Of(TMetricSystem metric, TEnergySystem energy);
    static TGoalUnits Current();
};

// What the model says about today.
struct TGoalBasis {
    QString UserName;
    double Today = 0;
    // Today's weight, kg.
    double W = 0;
    // kcal per kg of bodyweight change.
    double k = 7700;
    // The daily intake that balances expenditure, kcal.
    double B = 0;
};

// Today's basis for the weight W: k from today's day record (replaying the estimation when today
// has none yet, estimated as a last resort) and B = AC x RMR / 0.9.
TGoalBasis GoalBasisToday(double W);

// The arrow of the "Bodyweight" chart: weights in the shown unit.
struct TGoalArrow {
    double StartDay = 0;
    double StartWeight = 0;
    double EndDay = 0;
    double EndWeight = 0;
    QString Title;
};

struct TGoalPlan {
    // Days up to and including the target day, and the daily balance (kcal, negative for a loss).
    int N = 0;
    double d = 0;
    QString Description;
    TGoalArrow Arrow;
};

// "Gain weight" for a target above W, otherwise "Lose weight".
qint32 GoalForTarget(double targetKg, double W);
// The whole days between two days (never negative).
int DaysBetween(double a, double b);
// N: the days from today to the target day, both counted.
int GoalDays(double targetDay, double today);
double DailyBalance(double targetKg, double W, int N, double k);
// The day one calendar month after a day.
double OneMonthAfter(double day);

TGoalPlan MaintainPlan(const TGoalBasis& basis, const TGoalUnits& units);
// goal: TWeightGoalStat::kLose or kGain.
TGoalPlan ChangePlan(qint32 goal, const TGoalBasis& basis, double targetKg, double targetDay,
                     const TGoalUnits& units);

// How the screen opens.
struct TGoalScreenStart {
    qint32 Goal = TWeightGoalStat::kMaintain;
    double TargetDay = 0;
    // kg; -1 leaves the field empty.
    double TargetWeight = -1;
    // The calculation runs at once (an active goal).
    bool Calculate = false;
    TGoalArrow Arrow;
};
TGoalScreenStart GoalScreenStart(const TWeightGoalStat* current, double W, double today,
                                 const TGoalUnits& units);

QString FutureTargetDateMessage();
// A lose or gain goal needs a target day after today.
bool TargetDayAcceptable(double targetDay, double today);

// Stores today's goal record (maintenance: W and no target day) and commits it.
void AdoptWeightGoal(qint32 goal, double W, double targetKg, double targetDay);
