/*
 * Builds the minute-by-minute energy balance of one day from its food log, wake-up time, resting
 * rate, activity coefficient and logged activities. A TEnergyFluctuations object holds the loaded
 * log, the grid rows of meals with food, and the wake-up time. LoadDay or SetDay fills that state,
 * and SetWakeUp and SaveWakeUpIfChanged keep the day's recovery record in step. Calculate checks
 * the digestion cells, gathers the day's figures from the energy records and passes them to
 * ComputeBalanceSeries. Close closes the food-log files only when OpenFiles opened them, then
 * commits the record files.
 */
#include "energy/EnergyFluctuations.h"

#include "accounts/UsersData.h"
#include "base/Configurator.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "energy/RecoveryStat.h"
#include "nutrition/FoodLogs.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"

#include <algorithm>
#include <cmath>

namespace {
// Latest wake-up minute accepted, which is 16:00. It keeps 1440 - W at 480 or more, so the awake
// rate in ComputeBalanceSeries never divides by zero.
constexpr qint64 kLastWakeUpMinute = 960;

// Energies and coefficients beyond any body's: kept finite through every sum of the day.
constexpr double kEnergyLimit = 1e9;

// Non-finite values become the fallback, and finite ones are clamped to plus or minus
// kEnergyLimit, so 1e300 reads as 1e9.
double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? std::clamp(v, -kEnergyLimit, kEnergyLimit) : fallback;
}
} // namespace

qint64 MinuteOfDay(double t) {
    // A non-finite time gives minute 0, and any other result is clamped to 0 through 1439 whatever
    // the conversion yields.
    if (!std::isfinite(t))
        return 0;
    const QTime time = DayFractionToTime(t);
    return std::clamp<qint64>(qint64(time.hour()) * 60 + time.minute(), 0, kMinutesPerDay - 1);
}

void ComputeBalanceSeries(double R, double AC, qint64 W, double S,
                          const std::vector<TBalanceMeal>& meals,
                          const std::vector<TBalanceActivity>& activities, TBalanceSeries& B) {
    // Inputs are sanitised first: a bad R or S counts as 0, a bad AC counts as 1, and W is held to
    // 0 through 960.
    R = finiteOr(R, 0);
    AC = finiteOr(AC, 1);
    S = finiteOr(S, 0);
    W = std::clamp<qint64>(W, 0, kLastWakeUpMinute);
    // Spending is split so the whole day sums to R x AC: 0.9uW + u(1440 - W) + R(AC - 1) = R +
    // R(AC - 1). With R = 1440, AC = 1.5 and W = 0, u is 1 and the awake rate is 1.5 per minute,
    // 2160 in all.
    const double u = R / (kMinutesPerDay - 0.1 * double(W));
    const double asleep = 0.9 * u;
    const double awake = u + R * (AC - 1) / double(kMinutesPerDay - W);
    // B[m] is the balance at the end of minute m, starting from S and falling by each minute's
    // spending.
    double b = S;
    for (qint64 m = 0; m < kMinutesPerDay; ++m) {
        b -= m < W ? asleep : awake;
        B[m] = b;
    }
    // Each meal adds its energy as a ramp: E/D at its first minute, rising by E/D per minute to
    // the full E at minute F + D - 1, and E from then on. For example, E = 600 and D = 240 add
    // 2.5, 5, and so on up to 600. A digestion running past midnight is cut off, and its remainder
    // never enters.
    for (const TBalanceMeal& meal : meals) {
        const double E = finiteOr(meal.Energy, 0);
        const qint64 F = std::clamp<qint64>(meal.Minute, 0, kMinutesPerDay - 1);
        // A digestion of at least 1 keeps the division by D defined.
        const qint64 D = std::clamp<qint64>(meal.Digestion, 1, kMinutesPerDay);
        const qint64 end = std::min<qint64>(F + D, kMinutesPerDay);
        for (qint64 j = F; j < end; ++j)
            B[j] += double(j - F + 1) * E / double(D);
        for (qint64 j = F + D; j < kMinutesPerDay; ++j)
            B[j] += E;
    }
    for (const TBalanceActivity& a : activities) {
        // A MET at or below 1.2 adds nothing, and so does NaN, because the negated comparison is
        // true for it.
        if (!(a.MET > 1.2) || !std::isfinite(a.MET))
            continue;
        // r is the extra per-minute spending above 1.2 MET, with MET capped at 1000. During the
        // activity the balance drops by (j - H + 1) x r, and by r x D for the rest of the day.
        const double r = R / kMinutesPerDay * (std::min(a.MET, 1000.0) - 1.2);
        const qint64 H = std::clamp<qint64>(a.Minute, 0, kMinutesPerDay - 1);
        // A zero duration leaves the first loop empty and makes the second one subtract 0.
        const qint64 D = std::clamp<qint64>(a.Duration, 0, kMinutesPerDay);
        const qint64 end = std::min<qint64>(H + D, kMinutesPerDay);
        for (qint64 j = H; j < end; ++j)
            B[j] -= double(j - H + 1) * r;
        for (qint64 j = H + D; j < kMinutesPerDay; ++j)
            B[j] -= r * double(D);
    }
}

qint64 ReadDigestionMinutes(const QString& text) {
    // Only one to four plain decimal digits are read, so signs and spaces, which toLongLong would
    // accept, give -1. "0" is valid, and Calculate raises it to 1.
    if (text.isEmpty() || text.size() > 4)
        return -1;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    const qint64 v = text.toLongLong();
    return v <= kMinutesPerDay ? v : -1;
}

QString TEnergyFluctuations::NoFoodMessage(double day) {
    return QStringLiteral("You have logged no food for ") + DateToLongText(day) +
           QStringLiteral("! Please select another date");
}

QString TEnergyFluctuations::DigestionText(int hours, bool setAll) {
    // Set All with 0 hours gives one minute, the least digestion Calculate uses. Otherwise 2 hours
    // give "120".
    if (setAll && hours == 0)
        return QStringLiteral("1");
    return QString::number(qint64(hours) * 60);
}

void TEnergyFluctuations::Release() {
    fLog.reset();
    fRows.clear();
}

double TEnergyFluctuations::StoredWakeUp(double day) {
    // A read failure, or a stored time of -1 or a non-finite one, falls back to the default
    // wake-up.
    if (TDBC* r = FindCollectionRecord(117, day)) {
        try {
            r->Load();
            if (const TRecoveryStat* s = r->Data<TRecoveryStat>())
                if (s->RWakeUpTime != -1 && std::isfinite(s->RWakeUpTime))
                    return DayFraction(s->RWakeUpTime);
        } catch (const EHalvoraError&) {
        }
    }
    return TRecoveryStat::kDefaultWakeUp;
}

void TEnergyFluctuations::OpenFiles() {
    // When the food-log files are already open they stay with whoever opened them, and
    // fOpenedFiles stays false.
    if (FoodLogFilesOpen())
        return;
    const TUser* u = CurrentUser();
    if (!u)
        throw EInternalError(QStringLiteral("The energy balance needs a logged-in account"));
    OpenFoodLogFiles(u->UDir);
    fOpenedFiles = true;
}

void TEnergyFluctuations::Close() {
    Release();
    // Only files this object opened are closed, so files that were already open when OpenFiles ran
    // stay open.
    if (fOpenedFiles) {
        fOpenedFiles = false;
        CloseFoodLogFiles();
    }
    if (UserCollectionsOpen())
        UserDBFManager().CommitAll();
}

TEnergyFluctuations::~TEnergyFluctuations() {
    // An exception escaping a destructor would terminate the program, so storage errors of the
    // commit are caught here.
    try {
        Close();
    } catch (const EHalvoraError&) {
        // Reported by the storage warnings of the commit; nothing more to do while closing.
    }
}

QString TEnergyFluctuations::LoadDay(double day) {
    // Release comes first so that a failed or empty day never keeps the previous day's log or
    // rows.
    Release();
    fDay = WholeDay(day);
    fWakeUpChanged = false;
    try {
        fLog = LoadFoodLog(fDay);
    } catch (const EHalvoraError&) {
        fLog.reset();
        return QStringLiteral("The food log of %1 is damaged and cannot be opened.")
            .arg(DateToLongText(fDay));
    }
    if (!fLog)
        return NoFoodMessage(fDay);
    buildRows();
    // The wake-up time is read only for a day with a log. On the early returns it keeps its
    // previous value.
    fWakeUp = StoredWakeUp(fDay);
    fWakeUpChanged = false;
    return {};
}

void TEnergyFluctuations::buildRows() {
    fRows.clear();
    if (!fLog)
        return;
    // MealIndex keeps the position in Meals rather than in the row list, because empty meals are
    // skipped and Calculate indexes Meals through it.
    for (size_t i = 0; i < fLog->Meals.size(); ++i) {
        const TMeal& m = *fLog->Meals[i];
        if (m.WFL.empty())
            continue;
        fRows.push_back({int(i), TimeToText(m.TOD) + QLatin1Char(' ') + m.MealName});
    }
}

void TEnergyFluctuations::SetDay(double day, std::unique_ptr<TDaysMeals> log, double wakeUp) {
    Release();
    fDay = WholeDay(day);
    fLog = std::move(log);
    buildRows();
    fWakeUp = DayFraction(wakeUp);
    fWakeUpChanged = false;
}

void TEnergyFluctuations::SetWakeUp(double timeOfDay) {
    fWakeUp = DayFraction(timeOfDay);
    fWakeUpChanged = true;
}

void TEnergyFluctuations::SaveWakeUpIfChanged() {
    if (!fWakeUpChanged)
        return;
    // On a load failure the payload is replaced by a fresh recovery payload, so only the wake-up
    // time gets written.
    TDBC* r = GetCollectionRecord(117, fDay);
    try {
        r->Load();
    } catch (const EHalvoraError&) {
        // An unreadable record is replaced by one that holds the wake-up time alone.
        r->SetData(CreateCollectionPayload(117));
    }
    if (TRecoveryStat* s = r->Data<TRecoveryStat>()) {
        s->RWakeUpTime = DayFraction(fWakeUp);
        r->Save();
    }
    // The flag is cleared even when the record holds no recovery payload and nothing was saved.
    fWakeUpChanged = false;
}

TFluctuationResult TEnergyFluctuations::Calculate(const QStringList& digestion,
                                                  TStartBalance start) const {
    TFluctuationResult out;
    // 1.
    std::vector<qint64> minutes;
    // Step 1: every meal row needs a readable digestion cell. A missing cell reads as empty, and
    // the row is rejected with BadRow naming it.
    for (int i = 0; i < int(fRows.size()); ++i) {
        const qint64 d = ReadDigestionMinutes(i < digestion.size() ? digestion[i] : QString());
        if (d < 0) {
            out.Message = QStringLiteral("Invalid Digestion Time!");
            out.BadRow = i;
            return out;
        }
        minutes.push_back(std::max<qint64>(d, 1));
    }
    // 2.-3.
    CheckWeightChange();
    // The day's own resting rate is preferred, together with the day's coefficient or else the
    // current one. Without a rate for the day, today's rate and the current coefficient are used.
    double R = GetRMROnDate(fDay);
    double AC = -1;
    if (R != -1) {
        AC = GetACOnDate(fDay);
        if (AC == -1)
            AC = GetCurrentAC();
    } else {
        R = GetRMROnDate(Clock::Today());
        AC = GetCurrentAC();
    }
    // An activity coefficient below 1 (0 is "not set") would spend less than resting.
    if (!(AC >= 1) || !std::isfinite(AC))
        AC = GetCurrentAC();
    // When the coefficient is still unusable after trying the current one, the account's default
    // is used, or the male default at level 0 when nobody is logged in.
    if (!(AC >= 1) || !std::isfinite(AC)) {
        const TUser* u = CurrentUser();
        AC = u ? DefaultActivityCoefficient(u->USex, u->UActivityLevel)
               : DefaultActivityCoefficient(sexMale, 0);
    }
    out.R = R;
    out.AC = AC;
    // R and AC are filled in before this check, so they are reported even when the day cannot be
    // drawn.
    if (R == -1 || !std::isfinite(R) || R <= 0) {
        out.Message = QStringLiteral("The resting metabolic rate of this day is not known, so its "
                                     "energy balance cannot be calculated. Please, log your food "
                                     "or your bodyweight first.");
        return out;
    }
    // 4.
    const qint64 W = MinuteOfDay(fWakeUp);
    // A late wake-up is refused here, although ComputeBalanceSeries would only clamp it.
    if (W > kLastWakeUpMinute) {
        out.Message = QStringLiteral("Wake up time is too late during the day to calculate "
                                     "properly daily energy balance fluctuations.");
        return out;
    }
    // 6.
    double S = 0;
    // The starting balance is the previous day's calorie balance, halved for sbHalfPrevious. A
    // missing, unreadable or non-finite balance counts as 0.
    if (start != sbZero) {
        if (TDBC* prev = FindCollectionRecord(112, fDay - 1)) {
            try {
                prev->Load();
                if (TCalStat* p = prev->Data<TCalStat>()) {
                    const double balance = p->GetCalBalance();
                    S = std::isfinite(balance) ? balance : 0;
                    if (start == sbHalfPrevious)
                        S /= 2;
                }
            } catch (const EHalvoraError&) {
                S = 0;
            }
        }
    }
    // 8.-9.
    std::vector<TBalanceMeal> meals;
    if (fLog)
        for (size_t i = 0; i < fRows.size(); ++i) {
            // Row i pairs with minutes[i]. Only 0.9 of each meal's calories enters, as
            // TBalanceMeal expects.
            const TMeal& m = *fLog->Meals[fRows[i].MealIndex];
            TDietComp c;
            m.GetDietComp(c);
            meals.push_back({MinuteOfDay(m.TOD), 0.9 * finiteOr(c.Calories, 0), minutes[i]});
        }
    std::vector<TBalanceActivity> activities;
    // Activities come from the entries of the day's own energy record, and an unreadable record
    // means no activities.
    if (TDBC* day = FindCollectionRecord(112, fDay)) {
        try {
            day->Load();
            if (const TCalStat* s = day->Data<TCalStat>())
                for (const TSECERec& e : s->SECE)
                    activities.push_back({MinuteOfDay(e.secTime), e.secMET, e.secDUR});
        } catch (const EHalvoraError&) {
        }
    }
    ComputeBalanceSeries(R, AC, W, S, meals, activities, out.B);
    // 10.-12.
    const bool kj = Configurator().EnergySystem() == eKJ;
    // The series stays in kcal. Factor scales only the displayed numbers, by 4.184 for kJ.
    out.Factor = kj ? 4.184 : 1;
    const QString unit = kj ? QStringLiteral(" kj") : QStringLiteral(" cal");
    out.Title = QStringLiteral("Daily Energy Balance Fluctuations ") + DateToShortText(fDay);
    // Strict comparisons keep the earliest minute on ties, and both indexes start at 0.
    for (int m = 1; m < kMinutesPerDay; ++m) {
        if (out.B[m] > out.B[out.MaxIndex])
            out.MaxIndex = m;
        if (out.B[m] < out.B[out.MinIndex])
            out.MinIndex = m;
    }
    auto label = [&](const char* what, int index) {
        // B[index] is the balance after that minute, so the time shown is the minute's end: index
        // 0 is labelled one minute past midnight.
        return QLatin1String(what) + SignedText(FormatNumber(out.B[index] * out.Factor, 0)) + unit +
               QStringLiteral("  at ") + TimeToText(fDay + double(index + 1) / kMinutesPerDay);
    };
    out.Highest = label("Highest Energy Balance = ", out.MaxIndex);
    out.Lowest = label("Lowest Energy Balance = ", out.MinIndex);
    out.Drawn = true;
    return out;
}
