/*
 * Turns MET values and durations into energy figures and checks the activity editor's text fields.
 * Every figure uses the same formula: the daily RMR divided by 1440 gives energy per minute, which
 * is multiplied by the MET value, the minutes and 4.184 under kilojoules. The "added" figure uses
 * the MET value minus the resting 1.2 instead. ReadActivityMinutes and ReadActivityMET enforce the
 * shared ranges, and the editor functions go through them, so nothing is computed from invalid
 * text. The RMR comes either from the logged-in user's estimate or from a day's stored value.
 */
#include "activities/ActivityEnergy.h"

#include "accounts/UsersData.h"
#include "activities/Activities.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kKilojoulesPerKcal = 4.184;
constexpr double kRestingMET = 1.2;

bool metInRange(double met) {
    return met >= kMinActivityMET && met <= kMaxActivityMET;
}

bool minutesInRange(qint64 minutes) {
    return minutes >= kMinActivityMinutes && minutes <= kMaxActivityMinutes;
}

} // namespace

double ActivityEnergyFactor(TEnergySystem energy) {
    return energy == eKJ ? kKilojoulesPerKcal : 1;
}

QString ActivityEnergyUnit(TEnergySystem energy) {
    return energy == eKJ ? QStringLiteral("kj") : QStringLiteral("cal");
}

// Example: MET 8, 30 minutes and an RMR of 1440 kcal give 1 cal per minute. That means 240 burned
// and (8 - 1.2) x 30 = 204 added; under kilojoules the results are 1004.16 and 853.536. The
// isfinite check also rejects a NaN RMR, which would pass rmr <= 0.
std::optional<TActivityEnergy> ActivityEnergyFigures(double met, qint64 minutes, double rmr,
                                                     TEnergySystem energy) {
    if (!metInRange(met) || !minutesInRange(minutes) || !std::isfinite(rmr) || rmr <= 0)
        return std::nullopt;
    const double perMinute = rmr / 1440 * ActivityEnergyFactor(energy);
    const double d = static_cast<double>(minutes);
    return TActivityEnergy{met * d * perMinute, std::max(met - kRestingMET, 0.0) * d * perMinute};
}

TActivityEnergyTexts ActivityEnergyTexts(double met, qint64 minutes, double rmr,
                                         TEnergySystem energy) {
    const auto e = ActivityEnergyFigures(met, minutes, rmr, energy);
    if (!e)
        return {};
    return {FormatNumber(e->Burned, 0), FormatNumber(e->Added, 0)};
}

// !(weight > 0) also rejects a NaN weight. The -1 result makes ActivityEnergyFigures return none,
// so the screens show empty figures.
double TodayActivityRMR() {
    const TUser* u = CurrentUser();
    if (!u)
        return -1;
    const double weight = GetTodayWeight();
    if (!(weight > 0))
        return -1;
    return EstimateRMR(u->GetUserAge(), u->USex, GetProjectedBodyFat(Clock::Today()), u->UHeight,
                       weight);
}

double DayActivityRMR(double day) {
    // Any result that is not above 0, NaN included, falls back to today's estimate.
    const double rmr = GetRMROnDate(day);
    return rmr > 0 ? rmr : TodayActivityRMR();
}

QString METText(double met) {
    return FormatNumber(met, 2);
}

// Signs, inner spaces and decimals are all rejected. Leading zeros are allowed ("0030" reads as
// 30), while "0" and "1441" fail the range check.
std::optional<qint32> ReadActivityMinutes(const QString& text) {
    const QString t = text.trimmed();
    // Nine digits at most: no overflow before the range check.
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const qint32 minutes = t.toInt();
    if (!minutesInRange(minutes))
        return std::nullopt;
    return minutes;
}

std::optional<double> ReadActivityMET(const QString& text) {
    double met = 0;
    try {
        // Unreadable text surfaces as EConvertError. A NaN would fail metInRange anyway, because
        // every comparison with it is false.
        met = ParseNumber(text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    if (!metInRange(met))
        return std::nullopt;
    return met;
}

TActivityEnergyTexts SportEditorFigures(const QString& minutes, const QString& met, double rmr,
                                        TEnergySystem energy) {
    const auto d = ReadActivityMinutes(minutes);
    const auto m = ReadActivityMET(met);
    if (!d || !m)
        return {};
    return ActivityEnergyTexts(*m, *d, rmr, energy);
}

// Checks run in the order name, duration, MET, so only the first bad field is reported. sport is
// written only after all three have passed.
TSportCheck CheckSportEditor(const QString& name, const QString& minutes, const QString& met,
                             TSport& sport) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {TSportField::Name, QStringLiteral("Please, provide a Name for the acitivity!")};
    const auto d = ReadActivityMinutes(minutes);
    if (!d)
        return {TSportField::Duration, QStringLiteral("Invalid duration!")};
    const auto m = ReadActivityMET(met);
    if (!m)
        return {TSportField::MET, QStringLiteral("Invalid MET value!")};
    sport.Activity = trimmed;
    sport.DefaultPeriod = *d;
    sport.METValue = *m;
    return {};
}

// The average person burns 1 energy unit per minute per MET in kcal. For example, 300 kcal in 30
// minutes gives MET 10, and 1255.2 kJ in 30 minutes gives 1255.2 / 4.184 / 30 = 10. The result
// must lie above 0 and at most 23; the 0.9 lower bound of ReadActivityMET is not applied here.
TMETCalculation CalculateMET(const QString& energy, const QString& minutes, TEnergySystem unit) {
    TMETCalculation out;
    double burned = 0;
    bool readable = true;
    try {
        burned = ParseNumber(energy);
    } catch (const EConvertError&) {
        readable = false;
    }
    if (!readable || !(burned > 0)) {
        out.Check = {TSportField::Energy, unit == eKJ
                                              ? QStringLiteral("Invalid Kilojoules Burned Number!")
                                              : QStringLiteral("Invalid Calories Burned Number!")};
        return out;
    }
    // Digits only, above 0; no upper bound, but more than nine digits cannot be a duration.
    const QString t = minutes.trimmed();
    bool digits = !t.isEmpty() && t.size() <= 9;
    for (QChar c : t)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const qint32 d = digits ? t.toInt() : 0;
    if (d <= 0) {
        out.Check = {TSportField::Duration, QStringLiteral("Invalid Duration!")};
        return out;
    }
    // d is at least 1 here, so the division is by a positive whole number; a huge energy value can
    // still yield infinity, which the next check rejects.
    const double met = burned / ActivityEnergyFactor(unit) / d;
    if (!(met > 0) || met > kMaxActivityMET || !std::isfinite(met)) {
        out.Check = {
            TSportField::Energy,
            QStringLiteral("The resulting MET value is impossible. Please, provide correct data!")};
        return out;
    }
    out.MET = met;
    out.Text = METText(met);
    return out;
}
