// The period choice of the report and graph screens: the seven presets, the first day of the
// week they start from, and the check of a chosen period.
#pragma once

#include "base/Configurator.h"

#include <QString>
#include <QStringList>

enum class TPeriodPreset {
    ThisWeek = 0,
    LastWeek,
    LastTwoWeeks,
    ThisMonth,
    LastMonth,
    LastThreeMonths,
    LastSixMonths,
};
inline constexpr int kPeriodPresetCount = 7;

struct TPeriod {
    double From = 0;
    double To = 0;
};

// "This week", "Last week", ... in preset order.
QStringList PeriodPresetNames();
// The period of a preset around today: weeks start on Monday when firstDay is Monday, otherwise
// on Sunday.
TPeriod PeriodForPreset(TPeriodPreset preset, double today, TWeekDays firstDay);
// The same with the live first day of the week.
TPeriod PeriodForPreset(TPeriodPreset preset, double today);

// The warning when From is after To.
QString PeriodOrderWarning();
// Whole days, from not after to.
bool PeriodInOrder(double from, double to);
