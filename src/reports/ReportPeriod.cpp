/*
 * Works out the day range of each period preset. Weeks count from the configured first day of the
 * week, and months follow calendar month boundaries through QDate.
 */
#include "reports/ReportPeriod.h"

#include "storage/DateTime.h"

QStringList PeriodPresetNames() {
    return {QStringLiteral("This week"),    QStringLiteral("Last week"),
            QStringLiteral("Last 2 weeks"), QStringLiteral("This month"),
            QStringLiteral("Last month"),   QStringLiteral("Last 3 months"),
            QStringLiteral("Last 6 months")};
}

namespace {
double dayOf(const QDate& d) {
    return DateToDays(d);
}
} // namespace

TPeriod PeriodForPreset(TPeriodPreset preset, double today, TWeekDays firstDay) {
    const QDate t = DaysToDate(today);
    // Qt counts Monday as 1 and Sunday as 7.
    const int sinceStart = firstDay == Monday ? t.dayOfWeek() - 1 : t.dayOfWeek() % 7;
    const double weekStart = WholeDay(today) - sinceStart;
    const QDate monthStart(t.year(), t.month(), 1);
    const auto monthBack = [&](int n) {
        return monthStart.addMonths(-n);
    };
    const auto lastDayOf = [](const QDate& first) {
        return first.addMonths(1).addDays(-1);
    };
    switch (preset) {
    case TPeriodPreset::ThisWeek:
        return {weekStart, weekStart + 6};
    case TPeriodPreset::LastWeek:
        return {weekStart - 7, weekStart - 1};
    case TPeriodPreset::LastTwoWeeks:
        return {weekStart - 14, weekStart - 1};
    case TPeriodPreset::ThisMonth:
        return {dayOf(monthStart), dayOf(lastDayOf(monthStart))};
    case TPeriodPreset::LastMonth:
        return {dayOf(monthBack(1)), dayOf(lastDayOf(monthBack(1)))};
    case TPeriodPreset::LastThreeMonths:
        // Three or six whole months that end on the last day of the previous month; the current
        // month is left out.
        return {dayOf(monthBack(3)), dayOf(lastDayOf(monthBack(1)))};
    case TPeriodPreset::LastSixMonths:
        return {dayOf(monthBack(6)), dayOf(lastDayOf(monthBack(1)))};
    }
    // Reached only for a value outside the enum; it falls back to this week.
    return {weekStart, weekStart + 6};
}

TPeriod PeriodForPreset(TPeriodPreset preset, double today) {
    return PeriodForPreset(preset, today, Configurator().FirstDOW());
}

QString PeriodOrderWarning() {
    return QStringLiteral("Please, select a \"From Date\" that is before \"To Date\"");
}

bool PeriodInOrder(double from, double to) {
    return WholeDay(from) <= WholeDay(to);
}
