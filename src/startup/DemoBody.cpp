/*
 * Builds the body logs of a demonstration account from the shared TDemoDraws stream: phases,
 * monthly tape measurements and recovery answers, each kept in a list until Save stores all three.
 * The constructor scales a table of starting lengths by one random frame. Measure moves each
 * length with the fat change and the strength gain, and reads it through length(). Measure and
 * Recover both draw from the stream, so the order of their calls decides what a seed gives.
 */
#include "startup/DemoBody.h"

#include "base/Formatting.h"
#include "energy/DietGoalStat.h"
#include "storage/DateTime.h"

#include <cmath>

namespace {

// Lengths of a person at the start (cm), in the order of TMeasureStat::Values: neck, shoulders,
// chest, biceps, forearms, waist, hips, thighs, calves (left before right).
using Lengths = std::array<double, TMeasureStat::kValueCount>;
// Thirteen entries: neck, shoulders, chest, two biceps, two forearms, waist, hips, two thighs and
// two calves.
constexpr Lengths kMan = {40, 120, 104, 35, 35.4, 29, 29.3, 96, 104, 60, 60.5, 39, 39.2};
constexpr Lengths kWoman = {33, 104, 96, 30, 30.3, 25, 25.2, 84, 106, 60, 60.4, 37, 37.1};
// Centimetres per kilogram of fat gained or lost.
constexpr Lengths kPerFatKg = {0.2, 0.3, 0.5, 0.2, 0.2, 0.07, 0.07, 1.1, 0.8, 0.45, 0.45,
                               0.12, 0.12};
// Centimetres that doubling the working loads adds.
constexpr Lengths kPerStrength = {1, 5, 4, 2.5, 2.5, 1.2, 1.2, 0, 1, 3, 3, 0.6, 0.6};
// Forearms and calves: indexes that are left out now and then.
constexpr int kSometimes[] = {5, 6, 11, 12};

// Colours of the phases (red in the lowest byte): losing, maintaining, gaining.
constexpr quint32 kLoseColour = 0x6B6BE8;
constexpr quint32 kMaintainColour = 0xD59B5B;
constexpr quint32 kGainColour = 0x6ABE6A;

} // namespace

TDemoBody::TDemoBody(TDemoDraws& draw, bool female, bool metric, double startWeightKg)
    : fDraw(draw), fMetric(metric), fStartWeight(startWeightKg) {
    const Lengths& base = female ? kWoman : kMan;
    // One draw scales every length alike, so the table's proportions stay; a frame of 1.05 makes a
    // man's neck 42 cm.
    const double frame = fDraw.Normal(1, 0.04);
    for (int i = 0; i < TMeasureStat::kValueCount; ++i)
        fBase[i] = base[i] * frame;
}

// The list always holds centimetres. In imperial units a 40.2 cm reading is 15.83 in, rounds to
// 15.75 in and is stored as 40.005 cm.
double TDemoBody::length(double cm) {
    // The tape is read to half a centimetre, or to a quarter inch.
    const double read = cm + fDraw.Normal(0, 0.3);
    if (fMetric)
        return std::round(read * 2) / 2;
    return std::round(read / 2.54 * 4) / 4 * 2.54;
}

void TDemoBody::Phase(double start, double end, int goal, double fromKg, double targetKg) {
    // Weights are given to half a kilogram, or to whole pounds at 2.2 per kilogram: 80.3 kg shows
    // as 80.5 kg or 177 lbs.
    const auto weight = [this](double kg) {
        return fMetric ? FormatNumber(std::round(kg * 2) / 2, 1) + QStringLiteral(" kg")
                       : FormatNumber(std::round(kg * 2.2), 0) + QStringLiteral(" lbs");
    };
    TPhaseStat p;
    p.StartDate = start;
    p.EndDate = end;
    if (goal == TWeightGoalStat::kLose) {
        p.PhaseName = QStringLiteral("Cutting Phase - down to ") + weight(targetKg);
        p.PhaseColor = kLoseColour;
        p.PhaseNotes = QStringLiteral("Eat below maintenance, keep the protein high and the "
                                      "lifts heavy. From ") +
                       weight(fromKg) + QStringLiteral(" to ") + weight(targetKg) +
                       QStringLiteral(" by ") + DateToLongText(end) + QLatin1Char('.');
    } else if (goal == TWeightGoalStat::kGain) {
        p.PhaseName = QStringLiteral("Bulking Phase - up to ") + weight(targetKg);
        p.PhaseColor = kGainColour;
        p.PhaseNotes = QStringLiteral("A small surplus; add a step to the lifts every session. "
                                      "From ") +
                       weight(fromKg) + QStringLiteral(" to ") + weight(targetKg) +
                       QStringLiteral(" by ") + DateToLongText(end) + QLatin1Char('.');
    } else {
        // Any goal other than lose or gain lands here, and targetKg is not used.
        p.PhaseName = QStringLiteral("Strength Phase - hold ") + weight(fromKg);
        p.PhaseColor = kMaintainColour;
        p.PhaseNotes =
            QStringLiteral("Eat at maintenance and push the main lifts while the weight holds.");
    }
    fPhases.push_back(std::move(p));
}

void TDemoBody::Measure(double day, double weightKg, double strength) {
    const QDate date = DaysToDate(day);
    // year * 12 + month differs for every month, so only one Sunday (Qt's 7) is measured in a
    // month.
    const int month = date.year() * 12 + date.month();
    if (month == fMeasuredMonth || date.dayOfWeek() != 7)
        return;
    fMeasuredMonth = month;
    // Three quarters of a weight change is fat; the lifts tell how much muscle came.
    const double fat = 0.75 * (weightKg - fStartWeight);
    const double muscle = std::clamp(strength - 1, 0.0, 1.2);
    TMeasureStat m;
    m.MDate = day;
    Lengths values{};
    for (int i = 0; i < TMeasureStat::kValueCount; ++i)
        values[i] = length(fBase[i] + kPerFatKg[i] * fat + kPerStrength[i] * muscle);
    // On about three measuring days in ten, the forearms and calves are all left out together.
    if (fDraw.Chance(0.3))
        for (int i : kSometimes)
            values[i] = -1;
    m.SetValues(values);
    fMeasurements.push_back(std::move(m));
}

void TDemoBody::Recover(double day, const TDemoTrainingDay& yesterday, bool cutting) {
    // A skipped day makes no further draws.
    if (!fDraw.Chance(0.6))
        return;
    const QDate date = DaysToDate(day);
    const bool weekend = date.dayOfWeek() >= 6;
    const bool winter = date.month() <= 2 || date.month() == 12;
    const bool hard = yesterday.Workout && !yesterday.Light;
    TRecoveryStat r;
    r.RDate = day;
    // Longer on Saturday and Sunday, shorter after a hard workout; a draw of 6.3 rounds to 6.5.
    const double hours = fDraw.Normal(weekend ? 8 : 7.1, 0.6) - (hard ? 0.2 : 0);
    r.HoursSlept = std::clamp(std::round(hours * 2) / 2, 4.5, 10.0);
    const bool cold = fDraw.Chance(winter ? 0.07 : 0.025);
    r.RColds = cold ? 2 : -1;
    // Mostly "normal" (index 1); better or worse with sleep, training and colds.
    const auto answer = [this](double better, double worse, int worst) {
        const double u = fDraw.Uniform();
        if (u < better)
            return 0;
        if (u < better + worse)
            return 2 + (worst > 2 && fDraw.Chance(0.2) ? 1 : 0);
        return 1;
    };
    r.RSleep = r.HoursSlept < 6.5 ? 2 : answer(r.HoursSlept >= 8 ? 0.3 : 0.08, 0.08, 3);
    r.RApetite = answer(cutting ? 0.35 : 0.15, cold ? 0.4 : 0.05, 3);
    // A quarter of days answer 0. Otherwise the answer is 3 with a cold, or now and then after a
    // hard workout, and else 1.
    r.RPulse = fDraw.Chance(0.25) ? 0 : cold ? 3 : hard && fDraw.Chance(0.12) ? 3 : 1;
    r.REnergy = answer(0.1, (hard ? 0.3 : 0.1) + (cold ? 0.4 : 0) + (cutting ? 0.1 : 0), 4);
    r.RPerformance = yesterday.Light ? 2
                     : yesterday.Missed && fDraw.Chance(0.5)
                         ? 3
                         : answer(0.12, cold ? 0.4 : 0.04, 3);
    r.RDesire = answer(0.15, r.REnergy >= 2 ? 0.4 : 0.06, 3);
    // Minutes after midnight, in steps of five.
    const double wake = weekend ? 465 + 5 * fDraw.Below(12) : 375 + 5 * fDraw.Below(7);
    r.RWakeUpTime = wake / 1440;
    fRecoveries.push_back(std::move(r));
}

void TDemoBody::Save() {
    ReplaceMeasurements(fMeasurements);
    ReplacePhases(fPhases);
    ReplaceRecoveries(fRecoveries);
}
