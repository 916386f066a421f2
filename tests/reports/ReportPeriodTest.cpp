/*
 * Checks PeriodForPreset, which turns a period preset, today's day number and a first weekday into
 * a From/To pair of day numbers, against a table of expected ISO date ranges. Weeks are whole
 * weeks starting on Monday or else Sunday, months are whole calendar months, and the "last"
 * presets end before the current week or month begins.
 */
#include "reports/ReportPeriod.h"
#include "storage/DateTime.h"

#include <gtest/gtest.h>

namespace {

// Prints a period as From/To in ISO dates, so a failing case shows both ends.
QString periodText(const TPeriod& p) {
    return DaysToDate(p.From).toString(Qt::ISODate) + QLatin1Char('/') +
           DaysToDate(p.To).toString(Qt::ISODate);
}

TEST(ReportPeriod, PresetsAroundADayWithEitherWeekStart) {
    // 15 June 2025 is a Sunday, so it ends a Monday week but starts a Sunday one.
    const double sunday = DateToDays(QDate(2025, 6, 15));
    const double wednesday = DateToDays(QDate(2025, 1, 8));
    const struct {
        TPeriodPreset preset;
        double today;
        TWeekDays first;
        const char* period;
    } cases[] = {
        {TPeriodPreset::ThisWeek, sunday, Monday, "2025-06-09/2025-06-15"},
        {TPeriodPreset::ThisWeek, sunday, Sunday, "2025-06-15/2025-06-21"},
        // Any first day other than Monday starts the week on Sunday.
        {TPeriodPreset::ThisWeek, sunday, Saturday, "2025-06-15/2025-06-21"},
        {TPeriodPreset::LastWeek, sunday, Monday, "2025-06-02/2025-06-08"},
        {TPeriodPreset::LastTwoWeeks, sunday, Monday, "2025-05-26/2025-06-08"},
        {TPeriodPreset::LastTwoWeeks, wednesday, Sunday, "2024-12-22/2025-01-04"},
        {TPeriodPreset::ThisMonth, sunday, Monday, "2025-06-01/2025-06-30"},
        {TPeriodPreset::LastMonth, sunday, Monday, "2025-05-01/2025-05-31"},
        {TPeriodPreset::LastMonth, wednesday, Monday, "2024-12-01/2024-12-31"},
        {TPeriodPreset::LastThreeMonths, sunday, Monday, "2025-03-01/2025-05-31"},
        {TPeriodPreset::LastSixMonths, sunday, Monday, "2024-12-01/2025-05-31"},
        {TPeriodPreset::LastSixMonths, DateToDays(QDate(2024, 3, 31)), Monday,
         "2023-09-01/2024-02-29"},
    };
    // Each failure names the preset and today; the 31 March 2024 case needs a range ending on the
    // leap day 29 February.
    for (const auto& c : cases)
        EXPECT_EQ(periodText(PeriodForPreset(c.preset, c.today, c.first)), QLatin1String(c.period))
            << PeriodPresetNames()[int(c.preset)].toStdString() << " from "
            << DaysToDate(c.today).toString(Qt::ISODate).toStdString();
    // One name for each preset, so indexing the names by the preset value in the loop stays in
    // range.
    EXPECT_EQ(PeriodPresetNames().size(), kPeriodPresetCount);
}

} // namespace
