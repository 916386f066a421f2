// What the main screen shows for one day, without widgets: the calorie balance, the composition,
// the activity zone, the nutrition plan with its goal checks and calorie target, the weight
// profile and whether to ask for a weigh-in; and the flags and icons of a calendar day.
#pragma once

#include "energy/NutritionPlan.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <utility>
#include <vector>

// One value of the balance group: its caption and text, and whether the energy unit follows it.
struct TDashboardRow {
    QString Caption;
    QString Value;
    bool ShowUnit = false;
};

// Grams, share of the energy and grams per bodyweight of one nutrient.
struct TCompositionCells {
    QString Nutrient;
    QString Grams;
    QString Percent;
    QString PerWeight;
};

struct TDayDashboard {
    // Pixels of the zone scale: the pointer runs from kZoneScaleLeft to kZoneScaleLeft +
    // kZoneScaleWidth.
    static constexpr int kZoneScaleLeft = 16;
    static constexpr int kZoneScaleWidth = 208;

    double Day = 0;
    QString UserName;
    // "15 January, 2008": the titles of the balance and composition groups.
    QString DayCaption;
    // "15 Jan 2008": the activity profile and the weight profile heading.
    QString ShortDayCaption;

    QString BalanceTitle;     // "Calorie Balance" / "Energy Balance"
    QString CompositionTitle; // "Calorie Composition" / "Energy Composition"
    QString UnitCaption;      // "cal" / "kj"
    bool BalanceUnitVisible = true;
    QString PlanHeading; // "(no weight goal set)", "(lose weight)" ...

    // Calories Eaten, Thermic Effect of Food, Resting Metabolic Rate, Daily Physical Activity,
    // Exercise, Total Daily Expenditure, Net Calorie Balance.
    enum { kEaten, kTEF, kRMR, kPAL, kExercise, kTDEE, kBalance, kRowCount };
    std::array<TDashboardRow, kRowCount> Rows;

    // Protein, Fats, Carbs, Fiber; all texts empty when the group is emptied.
    std::array<TCompositionCells, 4> Composition;

    QString ZoneText;
    bool ZoneHintsVisible = false;
    QString ZoneHint1;
    QString ZoneHint2;
    bool PointerVisible = false;
    int PointerX = kZoneScaleLeft;
    // -1 when there is no ratio.
    double ZoneRatio = -1;

    std::array<TGoalLine, 3> Goals;

    bool TargetVisible = false;
    QString TargetCaption;
    QString TargetText;
    QString TargetColour; // "#FF0000" or "#0000FF"
    QString TargetAdvice;
    TGoalMark TargetMark = TGoalMark::Hidden;

    QString LastWeighIn;
    QString ProjectedWeight;
    QString TargetWeight;
    QString TargetDate;
    QString Remaining;

    // The weigh-in question is to be asked now (it has been marked as asked).
    bool AskWeighIn = false;
    // A record that cannot be read: one warning naming its day each.
    QStringList Warnings;
};

// Recomputes the dashboard of day d for the logged-in user, after the live settings. Sets the
// weigh-in question as asked when AskWeighIn is true. Creates no record for d.
TDayDashboard CalendarChange(double d);

// The shown values as ordered label/value pairs; hidden lines are left out.
std::vector<std::pair<QString, QString>> DashboardLines(const TDayDashboard& dash);

QString GoalMarkName(TGoalMark mark); // "positive", "negative", "not available"

// The question asked when the model has seen the weight drift.
QString WeighInQuestion();

// Calendar marks of one day.
struct TDayMarks {
    // Colours (red lowest byte) of the phases covering the day, in collection order.
    std::vector<quint32> PhaseColours;
    // 0 weigh-in, 1 measurements, 2 workouts, 3 activities.
    std::array<bool, 4> Icons{};
};

// Fills what other subsystems know about a day: each subsystem installs its own source (phase
// flags, workout days), called in this order; an empty hook removes it.
using TDayMarksHook = std::function<void(double day, TDayMarks& marks)>;
enum class TDayMarksSource { Phases, Workouts, Count };
void SetDayMarksHook(TDayMarksSource source, TDayMarksHook hook);

// The flags and icons of day d; nothing without a logged-in user. Creates no record.
TDayMarks CalendarDrawFlags(double d);
inline TDayMarks DayMarks(double d) {
    return CalendarDrawFlags(d);
}
