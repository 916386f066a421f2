// Day numbers (days since 30 December 1899, time of day as the fraction) and the clock.
// Every conversion between day numbers and QDate/QDateTime goes through this header.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <optional>

namespace DayNumbers {
// Julian day of 30 December 1899, day number 0.
inline constexpr qint64 kJulianDayOfZero = 2415019;
} // namespace DayNumbers

// The whole day of a day number (the fraction cut off).
inline int WholeDay(double d) {
    if (!std::isfinite(d))
        return 0;
    if (d > 2147483647.0)
        return 2147483647;
    if (d < -2147483647.0)
        return -2147483647;
    return static_cast<int>(std::trunc(d));
}

// The time-of-day fraction of a day number, always in [0, 1).
inline double DayFraction(double d) {
    if (!std::isfinite(d))
        return 0;
    double f = std::fabs(d - std::trunc(d));
    return f >= 1.0 ? 0.0 : f;
}

// The days a stored date may fall on: 1 January 1900 to 31 December 9999. A date outside them
// (or not a number at all) can only come from a damaged file.
namespace DayNumbers {
inline constexpr double kFirstValidDay = 2;      // 1900-01-01
inline constexpr double kLastValidDay = 2958465; // 9999-12-31
} // namespace DayNumbers

inline bool IsValidDayNumber(double d) {
    return std::isfinite(d) && d >= DayNumbers::kFirstValidDay && d < DayNumbers::kLastValidDay + 1;
}

inline double DateToDays(const QDate& date) {
    return static_cast<double>(date.toJulianDay() - DayNumbers::kJulianDayOfZero);
}

inline QDate DaysToDate(double d) {
    return QDate::fromJulianDay(DayNumbers::kJulianDayOfZero + WholeDay(d));
}

inline double TimeToDayFraction(const QTime& t) {
    return t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0.0;
}

inline QTime DayFractionToTime(double d) {
    qint64 ms = std::llround(DayFraction(d) * 86400000.0);
    if (ms >= 86400000)
        ms = 86399999;
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

inline double DateTimeToDays(const QDateTime& dt) {
    return DateToDays(dt.date()) + TimeToDayFraction(dt.time());
}

inline QDateTime DaysToDateTime(double d) {
    return QDateTime(DaysToDate(d), DayFractionToTime(d));
}

// The program's clock. Tests fix "now" so that everything that depends on today is repeatable.
namespace Clock {
// The current local date and time, or the fixed one.
QDateTime Now();
// Today's whole day number.
int Today();
// Now as a day number with the time of day as the fraction.
double NowDays();
// Fixes the clock (tests); an empty value returns to the system clock.
void SetFixedNow(std::optional<QDateTime> now);
// The fixed time, or none while the system clock runs.
std::optional<QDateTime> FixedNow();
} // namespace Clock
