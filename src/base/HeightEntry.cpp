/*
 * Checks the height fields of the account screens or the calculators and turns them into
 * centimetres, and splits a stored height back into field texts. ReadHeight returns the first
 * problem in field order, writing `cm` only on success; HeightForDisplay produces the fields for
 * the metric or the feet-and-inches form.
 */
#include "base/HeightEntry.h"

#include "base/Formatting.h"
#include "storage/Errors.h"

#include <cmath>

namespace {
constexpr double kCmPerInch = 2.54;

// ParseNumber's EConvertError becomes an empty result, so callers can pick the message for the
// field that failed.
std::optional<double> number(const QString& text) {
    try {
        return ParseNumber(text.trimmed());
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}
} // namespace

std::optional<THeightProblem> ReadHeight(const THeightText& in, THeightMessages messages,
                                         double& cm) {
    const bool personal = messages == THeightMessages::Personal;
    double height = 0;
    if (in.Metric) {
        const QString text = in.Cm.trimmed();
        if (text.isEmpty())
            return THeightProblem{personal ? QStringLiteral("Please, enter your height")
                                           : QStringLiteral("Please, enter height"),
                                  THeightField::Cm};
        const auto v = number(text);
        if (!v)
            return THeightProblem{QStringLiteral("You have entered an invalid height"),
                                  THeightField::Cm};
        height = *v;
    } else {
        const QString both = personal
                                 ? QStringLiteral("Please, enter your height in feet and inches")
                                 : QStringLiteral("Please, enter the height in feet and inches");
        if (in.Ft.trimmed().isEmpty())
            return THeightProblem{both, THeightField::Ft};
        const auto ft = number(in.Ft);
        if (!ft)
            return THeightProblem{
                QStringLiteral("You have entered an invalid height in the feet field"),
                THeightField::Ft};
        if (in.In.trimmed().isEmpty())
            return THeightProblem{both, THeightField::In};
        const auto inches = number(in.In);
        if (!inches)
            return THeightProblem{
                QStringLiteral("You have entered an invalid height in the inches field"),
                THeightField::In};
        // Example: 5 ft and 10 in give 10 × 2.54 + 5 × 12 × 2.54 = 25.4 + 152.4 = 177.8 cm.
        // Fractional and negative field values are accepted here and only judged by the range
        // check below.
        height = *inches * kCmPerInch + *ft * 12 * kCmPerInch;
    }
    // The range check runs on the converted value, so in feet-and-inches mode the focus goes to
    // the feet field even when the inches made it too large.
    if (!std::isfinite(height) || height < 50 || height > 250)
        return THeightProblem{QStringLiteral("Please, enter a valid height"),
                              in.Metric ? THeightField::Cm : THeightField::Ft};
    cm = height;
    return std::nullopt;
}

THeightText HeightForDisplay(double cm, bool metric) {
    THeightText t;
    t.Metric = metric;
    // A damaged stored height shows as empty fields rather than as hundreds of digits.
    if (!std::isfinite(cm) || cm < 0 || cm > 10000)
        return t;
    if (metric) {
        t.Cm = FormatNumber(cm, 0);
    } else {
        // Whole feet, with the remainder in inches: 180 cm gives trunc(5.905) = 5 ft, and (180 −
        // 152.4) / 2.54 = 10.866, shown as "10.87".
        const double feet = std::trunc(cm / 30.48);
        t.Ft = FormatNumber(feet, 0);
        t.In = FormatNumber((cm - feet * 12 * kCmPerInch) / kCmPerInch, 2);
    }
    return t;
}
