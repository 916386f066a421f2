/*
 * Holds a weight or distance field's value in kg or cm and converts it to and from the unit on
 * screen after the measurement setting, which is read again on every call. Check turns typed text
 * into the stored value or a message. DisplayText, UnitLabel and the messages all derive from that
 * stored value and the bounds, so a change of setting between calls changes what they show.
 */
#include "base/UnitFields.h"
#include "base/Formatting.h"
#include "storage/Errors.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kLbsPerKg = 2.2;
constexpr double kCmPerInch = 2.54;

bool imperial() {
    return Configurator().MetricSystem() == msUS_Imperial;
}
} // namespace

// Weight fields default to 0..600 kg and distance fields to 0..250 cm; fMin takes its 0 from the
// member initializer.
TUnitFieldLogic::TUnitFieldLogic(Kind kind)
    : fKind(kind), fMax(kind == Weight ? 600 : 250),
      fFieldName(kind == Weight ? QStringLiteral("Weight") : QStringLiteral("Height")) {}

QString TUnitFieldLogic::UnitLabel() const {
    if (fKind == Weight)
        return imperial() ? QStringLiteral("lbs") : QStringLiteral("kg");
    return imperial() ? QStringLiteral("inches") : QStringLiteral("cm");
}

double TUnitFieldLogic::ToDisplay(double metric) const {
    if (!imperial())
        return metric;
    return fKind == Weight ? metric * kLbsPerKg : metric / kCmPerInch;
}

double TUnitFieldLogic::FromDisplay(double shown) const {
    if (!imperial())
        return shown;
    return fKind == Weight ? shown / kLbsPerKg : shown * kCmPerInch;
}

// In imperial, 180 cm is shown as 180 / 2.54, about 70.87 inches.
QString TUnitFieldLogic::DisplayText() const {
    return fValue == -1 ? QString() : FormatNumber(ToDisplay(fValue), 2);
}

// The weight text is fixed; the distance text uses the field name, so SetFieldName changes it.
QString TUnitFieldLogic::EmptyMessage() const {
    return fKind == Weight ? QStringLiteral("Please enter a weight")
                           : QStringLiteral("Please enter a ") + fFieldName;
}

QString TUnitFieldLogic::RangeMessage() const {
    const QString prefix = fKind == Weight ? QStringLiteral("This Weight") : fFieldName;
    return prefix + QStringLiteral(" field requires values between ") +
           FormatNumber(ToDisplay(fMin), 2) + QStringLiteral(" and ") +
           FormatNumber(ToDisplay(fMax), 2) + QLatin1Char(' ') + UnitLabel();
}

TUnitFieldLogic::CheckResult TUnitFieldLogic::Check(const QString& text, bool edited,
                                                    bool explicitCheck) {
    CheckResult result;
    // Blank text always clears the value; only an explicit check turns that into a warning, so
    // leaving an emptied field just empties it.
    if (text.trimmed().isEmpty()) {
        fValue = -1;
        if (explicitCheck) {
            result.Valid = false;
            result.Message = EmptyMessage();
        }
        return result;
    }
    // Unchanged text keeps the stored value, which is not replaced by its two-decimal display
    // rounding.
    if (!edited)
        return result;
    double value = 0;
    bool readable = true;
    try {
        value = FromDisplay(ParseNumber(text));
    } catch (const EConvertError&) {
        readable = false;
    }
    // The bounds are compared with a little slack: the maximum shown in the other unit
    // (600 kg = 1320 lbs) reads back a hair above or below it, and typing what the message
    // offers must be accepted.
    const double slack = 1e-9 * std::max({1.0, std::fabs(fMin), std::fabs(fMax)});
    if (!readable || !std::isfinite(value) || value < fMin - slack || value > fMax + slack) {
        fValue = -1;
        result.Valid = false;
        result.Message = RangeMessage();
        return result;
    }
    // The clamp pulls a value inside the slack back onto its bound; max(fMin, fMax) keeps the
    // clamp's range valid if the bounds were set crossed.
    fValue = std::clamp(value, fMin, std::max(fMin, fMax));
    result.Redisplay = true;
    return result;
}

QString TimeOfDayDisplayFormat(TTimeFormat format) {
    return format == hr24 ? QStringLiteral("HH:mm") : QStringLiteral("hh:mm AP");
}
