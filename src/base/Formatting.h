// Display texts of numbers, dates, times and unit-bearing texts, and their reading back, after
// the live settings (decimal character, measurement system, time format) and the locale's
// day/month order.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Numbers

// Fixed notation with `decimals` digits, rounded; with decimals > 0 trailing zeros and then a
// trailing decimal character are cut, and the point becomes the configured decimal character.
QString FormatNumber(double x, int decimals);
// Reads a trimmed decimal number ('.' as point, optional sign and exponent). When the reading
// fails exactly at the configured decimal character, that character is taken as the point and
// the reading repeated once. Anything unreadable, empty or out of range raises EConvertError.
double ParseNumber(QStringView s);
// Trimmed, blank runs collapsed to one blank, no blanks around the first '/'.
QString NormalizeQuantityText(QStringView s);
// "2", "3/4", "1 1/2", "1 / 2"; any other shape, an unreadable number or a zero divisor raises
// EConvertError.
double ParseQuantity(QStringView s);

// Texts

// "+" in front unless s is empty, "0" or starts with '-'.
QString SignedText(const QString& s);
// s itself when it fits, else its first maxLen - 3 characters and "...".
QString ShortenText(const QString& s, int maxLen);
// The 1-based position of the first occurrence of subStr in s (case-sensitive) that starts s or
// follows a non-letter; 0 when there is none. Allocation-free: the food search calls it for every
// food on every keystroke.
int WordStartPos(QStringView subStr, QStringView s);

// Dates and times (day numbers; the time of day is the fraction)

QString DateToLongText(double d);  // 5 March 2024
QString DateToShortText(double d); // 5 Mar 2024
int WrapMonth(int m);
// A date typed freely ("5 3", "5/3/24", "March 5", "5 Mar 2024"), resolved near today
// (Clock::Today) with the day/month order of ShortDateFormat(); EConvertError when impossible.
double TextToDate(QStringView s);
// The locale's short date format, or the override.
QString ShortDateFormat();
// Overrides the short date format (tests); an empty optional returns to the locale's.
void SetShortDateFormatOverride(std::optional<QString> format);
// True when the short date format puts the month before the day.
bool MonthFirstDateOrder();

QString TimeToText(double t);    // 20:34 or 08:34 PM after the time-format setting
QString MinSecToText(double t);  // mm:ss
QString TimeToHMSText(double t); // hh:mm:ss
int TimeToSeconds(double t);
// The time of day of n seconds after midnight; -1 gives midnight. Other values outside one day
// raise EConvertError.
double SecondsToTime(int n);

// Unit texts of activity names and descriptions

// s in US/Imperial mode; in metric mode its speeds and then its weights converted.
QString LocalizeUnitsText(const QString& s);
// Speeds in mph (and paces in min/mile that go with them) converted to km/h (and min/km).
QString MetricSpeedText(const QString& s, bool& changed);
// Weights in pounds or lb converted to kg.
QString MetricWeightText(const QString& s, bool& changed);
