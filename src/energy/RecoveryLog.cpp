/*
 * Supports the recovery screen with a working copy of the daily records and an index to the
 * current entry. Open loads the list and selects a day. Shown turns the current entry into field
 * values. Store writes field values back into it. ChangeDate and Save both call Store first, so
 * edits to the shown day are kept before moving to another day or replacing the stored log.
 */
#include "energy/RecoveryLog.h"

#include "base/Formatting.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

#include <algorithm>
#include <cmath>

// Text that ParseNumber rejects with EConvertError gives -1, as does a result out of range: "7.5"
// gives 7.5, while "50" and "abc" give -1.
double ReadHoursSlept(const QString& text) {
    double v = 0;
    try {
        v = ParseNumber(text.trimmed());
    } catch (const EConvertError&) {
        return -1;
    }
    return std::isfinite(v) && v >= 0 && v <= TRecoveryLog::kMaxHours ? v : -1;
}

void TRecoveryLog::Open(double startDay) {
    // Cleared first so lines from an earlier Open do not pile up.
    fUnreadable.clear();
    fList = CopyRecoveries(&fUnreadable);
    select(WholeDay(startDay));
}

// A missing day is appended as an empty entry and the list is sorted again by day. The index is
// searched anew because sorting moves entries. Shown's look-back depends on this order.
void TRecoveryLog::select(int day) {
    for (size_t i = 0; i < fList.size(); ++i)
        if (WholeDay(fList[i].RDate) == day) {
            fCurrent = int(i);
            return;
        }
    TRecoveryStat s;
    s.RDate = day;
    fList.push_back(s);
    std::stable_sort(fList.begin(), fList.end(),
                     [](const TRecoveryStat& a, const TRecoveryStat& b) {
                         return WholeDay(a.RDate) < WholeDay(b.RDate);
                     });
    for (size_t i = 0; i < fList.size(); ++i)
        if (WholeDay(fList[i].RDate) == day)
            fCurrent = int(i);
}

double TRecoveryLog::CurrentDay() const {
    return WholeDay(Current().RDate);
}

QString TRecoveryLog::HoursText(double hours) {
    // -1 (not entered) shows as an empty field; anything else shows with one decimal.
    return hours == -1 ? QString() : FormatNumber(hours, 1);
}

TRecoveryFields TRecoveryLog::Shown() const {
    const TRecoveryStat& s = Current();
    TRecoveryFields f;
    f.HoursText = HoursText(s.HoursSlept);
    f.Colds = s.RColds == 2;
    f.Answers = s.Answers();
    if (s.RWakeUpTime != -1) {
        f.WakeUp = s.RWakeUpTime;
    } else {
        // The wake-up time of the latest earlier day that was filled in.
        for (int i = fCurrent - 1; i >= 0; --i) {
            if (fList[i].Empty())
                continue;
            if (fList[i].RWakeUpTime != -1)
                f.WakeUp = fList[i].RWakeUpTime;
            break;
        }
    }
    return f;
}

QString TRecoveryLog::ScoreText(const TRecoveryFields& f) {
    const double hours = ReadHoursSlept(f.HoursText);
    const double score = RecoveryScore(hours, f.Colds, f.Answers);
    return score == -1 ? QString() : FormatNumber(score, 2);
}

void TRecoveryLog::Store(const TRecoveryFields& f) {
    TRecoveryStat& s = fList.at(fCurrent);
    const double storedWakeUp = s.RWakeUpTime;
    s.HoursSlept = ReadHoursSlept(f.HoursText);
    s.RColds = f.Colds ? 2 : -1;
    // Answers outside 0 to 4 are stored as unanswered.
    std::array<int, TRecoveryStat::kAnswerCount> answers = f.Answers;
    for (int& a : answers)
        if (a < 0 || a > 4)
            a = -1;
    s.SetAnswers(answers);
    // The wake-up is cleared before Empty() is checked, so a wake-up time alone does not make the
    // day count as filled in.
    s.RWakeUpTime = -1;
    // A day with nothing else answered still keeps a wake-up time that was stored (the energy
    // fluctuations graph saves one alone) or that the user has just set.
    if (!s.Empty() || storedWakeUp != -1 || f.WakeUpChanged)
        s.RWakeUpTime = DayFraction(f.WakeUp);
}

void TRecoveryLog::ChangeDate(const TRecoveryFields& f, double day) {
    Store(f);
    select(WholeDay(day));
}

void TRecoveryLog::Save(const TRecoveryFields& f) {
    Store(f);
    ReplaceRecoveries(fList);
}
