// What the recovery screen decides without widgets: the working list and its current day, what
// the fields show, the live score text and what the fields store.
#pragma once

#include "energy/RecoveryStat.h"

#include <QString>
#include <QStringList>
#include <array>

// The fields of the recovery screen.
struct TRecoveryFields {
    QString HoursText;
    // Time of day (fraction).
    double WakeUp = TRecoveryStat::kDefaultWakeUp;
    bool Colds = false;
    // -1 for an answer group without selection.
    std::array<int, TRecoveryStat::kAnswerCount> Answers{-1, -1, -1, -1, -1, -1};
    // The wake-up field was changed since the entry was shown.
    bool WakeUpChanged = false;
};

class TRecoveryLog {
public:
    static constexpr double kMaxHours = 48;

    explicit TRecoveryLog(TRecoveryList list = {}) : fList(std::move(list)) {}
    // Copies the stored log; the entry of startDay becomes current (appended when missing).
    void Open(double startDay);
    const QStringList& Unreadable() const { return fUnreadable; }
    const TRecoveryList& List() const { return fList; }
    const TRecoveryStat& Current() const { return fList.at(fCurrent); }
    double CurrentDay() const;

    // What the fields show for the current entry.
    TRecoveryFields Shown() const;
    // The score text for the fields: empty when the hours are no number of 0 to 48 or an answer
    // is missing; otherwise the score with at most two decimals.
    static QString ScoreText(const TRecoveryFields& f);
    static QString HoursText(double hours);

    // Stores the fields into the current entry.
    void Store(const TRecoveryFields& f);
    // Stores the fields, then makes the entry of day current (appended when missing).
    void ChangeDate(const TRecoveryFields& f, double day);
    // Stores the fields and replaces the stored log by the working list.
    void Save(const TRecoveryFields& f);

private:
    void select(int day);

    TRecoveryList fList;
    int fCurrent = 0;
    QStringList fUnreadable;
};

// The typed hours of sleep: -1 unless a finite number of 0 to 48.
double ReadHoursSlept(const QString& text);
