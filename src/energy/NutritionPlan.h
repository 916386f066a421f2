// The nutrition plan of a day shared by the main screen and the food log's panels: the lines of
// the diet-composition goals with their checks, and the target calorie balance of the weight
// goal.
#pragma once

#include <QString>

class TCalStat;
class TWeightGoalStat;
struct TDietConstraint;

enum class TGoalMark { Hidden, Positive, Negative, NotAvailable };

struct TGoalLine {
    bool Visible = false;
    QString Text;
    TGoalMark Mark = TGoalMark::Hidden;
};

// Energy in kilojoules and weights in pounds, as the live settings say.
struct TPlanUnits {
    bool kj = false;
    bool lbs = false;
    static TPlanUnits Current();
    // Energy (kcal in) in the shown unit with 0 decimals, "N/A" when not a showable number.
    QString Energy(double kcal) const;
};

// A number with the given decimals, or "N/A" for what is not finite or beyond 1e9.
QString PlanNumber(double x, int decimals);
bool PlanNumberShown(double x);

// Whether a stored constraint can be shown (its nutrient, qualifier and measurement are known).
bool DietGoalShown(const TDietConstraint& c);
// "Eat more than 120.0 grams of protein" and the like.
QString DietGoalText(const TDietConstraint& c, const TPlanUnits& units);
// Whether an intake of p, f, c grams and e kcal meets the constraint for a bodyweight pw (kg,
// not above 0 when unknown: grams per kg then count 0).
bool DietGoalMet(const TDietConstraint& c, double p, double f, double carbs, double e, double pw);

// The three target-balance lines and their mark.
struct TTargetBalance {
    bool Visible = false;
    QString Caption;
    QString Text;
    QString Colour; // "#FF0000" or "#0000FF"
    QString Advice;
    TGoalMark Mark = TGoalMark::Hidden;
};

// The target balance of day d from an active weight goal and the day's record r, taken with
// the record's intake as it stands. Hidden without a goal active on d, without a record, outside
// the estimation span or without a projected weight.
TTargetBalance TargetBalance(const TWeightGoalStat* goal, TCalStat* r, double d,
                             const TPlanUnits& units);
