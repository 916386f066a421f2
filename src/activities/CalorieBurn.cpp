/*
 * Computes the calorie-burn calculator's two results from the screen's texts. Each field has its
 * own reader that returns nothing for unreadable or out-of-range text. Any missing value makes
 * CalculateCalorieBurn return empty texts, which the screen treats as nothing to show. For the
 * average person the rate is 1 energy unit per minute per MET; otherwise it is the person's
 * EstimateRMR divided by 1440. The captions and the kilojoule factor follow the configured energy
 * system.
 */
#include "activities/CalorieBurn.h"

#include "activities/ActivityEnergy.h"
#include "base/Configurator.h"
#include "base/Formatting.h"
#include "base/UnitFields.h"
#include "energy/CalorieStat.h"
#include "storage/Errors.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMinWeightKg = 30;
constexpr double kMaxWeightKg = 600;
constexpr double kRestingMET = 1.2;

// The limits are set in kilograms, 30 to 600. A value counts only when the unit field's check
// passes and the value it holds is above 0.
std::optional<double> readWeight(const QString& text) {
    TUnitFieldLogic logic(TUnitFieldLogic::Weight);
    logic.SetMin(kMinWeightKg);
    logic.SetMax(kMaxWeightKg);
    const TUnitFieldLogic::CheckResult r = logic.Check(text, true, true);
    if (!r.Valid || !(logic.Value() > 0))
        return std::nullopt;
    return logic.Value();
}

// One to three digits only, so signs and decimals fail; the accepted range is 10 to 100.
std::optional<int> readAge(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 3)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int age = t.toInt();
    if (age < 10 || age > 100)
        return std::nullopt;
    return age;
}

// -1 for "Don't know"; none for anything but a number from 1 to 60.
std::optional<double> readBodyFat(const QString& text) {
    const QString t = text.trimmed();
    // The -1 for the "Don't know" item is passed to EstimateRMR unchanged.
    if (t == CalBurnUnknownBodyFat())
        return -1.0;
    double v = 0;
    try {
        v = ParseNumber(t);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    if (!std::isfinite(v) || v < 1 || v > 60)
        return std::nullopt;
    return v;
}

} // namespace

QString CalBurnUnknownBodyFat() {
    return QStringLiteral("Don't know");
}

QString CalBurnBurnedCaption() {
    return Configurator().EnergySystem() == eKJ
               ? QStringLiteral("Total kilojoules burned *while doing* the activity")
               : QStringLiteral("Total calories burned *while doing* the activity");
}

QString CalBurnExtraCaption() {
    return Configurator().EnergySystem() == eKJ
               ? QStringLiteral("Extra (compared to normal activities) kilojoules burned")
               : QStringLiteral("Extra (compared to normal activities) calories burned");
}

std::optional<THeightProblem> CalBurnHeightProblem(const THeightText& height) {
    double cm = 0;
    // Only the problem matters here; the height in centimetres is discarded.
    return ReadHeight(height, THeightMessages::Calculator, cm);
}

TCalBurnResult CalculateCalorieBurn(const TCalBurnInput& in) {
    const auto met = ReadActivityMET(in.MET);
    const auto minutes = ReadActivityMinutes(in.Minutes);
    if (!met || !minutes)
        return {};
    // Stays 1 for the average person, which makes the results MET x minutes, as in CalculateMET.
    double perMinute = 1;
    if (!in.AveragePerson) {
        const auto weight = readWeight(in.Weight);
        const auto age = readAge(in.Age);
        const auto bodyFat = readBodyFat(in.BodyFat);
        double cm = 0;
        // ReadHeight returns a problem when the height is invalid, so a non-empty result cancels
        // the calculation.
        if (!weight || !age || !bodyFat || ReadHeight(in.Height, THeightMessages::Calculator, cm))
            return {};
        const double rmr =
            EstimateRMR(*age, in.Sex == 1 ? sexFemale : sexMale, *bodyFat, cm, *weight);
        if (!std::isfinite(rmr) || rmr <= 0)
            return {};
        perMinute = rmr / 1440;
    }
    const double f = ActivityEnergyFactor(Configurator().EnergySystem());
    // Example: MET 8 for 30 minutes as the average person gives 240 burned and 204 extra in
    // calories, or 1004 and 854 in kilojoules once rounded to whole numbers.
    const double d = *minutes;
    const double burned = *met * d * perMinute * f;
    const double extra = std::max(*met - kRestingMET, 0.0) * d * perMinute * f;
    return {FormatNumber(burned, 0), FormatNumber(extra, 0)};
}
