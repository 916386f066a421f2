/*
 * Provides the program's clock: Now returns either the fixed time or the system's local time, and
 * Today and NowDays turn it into day numbers through the header's conversions. SetFixedNow sets or
 * clears the fixed time that every caller sees.
 */
#include "storage/DateTime.h"

namespace {
std::optional<QDateTime> gFixedNow;
}

namespace Clock {
QDateTime Now() {
    return gFixedNow ? *gFixedNow : QDateTime::currentDateTime();
}
// The whole day number of the current date, for example 2 for 1 January 1900.
int Today() {
    return static_cast<int>(DateToDays(Now().date()));
}
double NowDays() {
    return DateTimeToDays(Now());
}
std::optional<QDateTime> FixedNow() {
    return gFixedNow;
}
void SetFixedNow(std::optional<QDateTime> now) {
    gFixedNow = std::move(now);
}
} // namespace Clock
