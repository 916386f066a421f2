/*
 * Turns chart values into the texts drawn for them: minutes as m:ss through MinutesText, other
 * values through FormatNumber.
 */
#include "base/ChartData.h"

#include "base/Formatting.h"

#include <cmath>

QString MinutesText(double minutes) {
    if (!std::isfinite(minutes))
        return QString();
    const bool negative = minutes < 0;
    // The sign is removed before rounding, so -1.5 gives 90 seconds and "-1:30", while 1.999
    // minutes rounds to 120 seconds and "2:00".
    const qint64 seconds = std::llround(std::fabs(minutes) * 60);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(seconds / 60) +
           QLatin1Char(':') + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ChartValueText(double value, TChartValueFormat format, int decimals) {
    return format == TChartValueFormat::Minutes ? MinutesText(value)
                                                : FormatNumber(value, decimals);
}
