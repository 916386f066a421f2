// What the activities log screen decides without widgets: the pending days (working copies of
// the days' entry lists), the rows of the logged list, the figures and enabling of the activity
// fields, logging and unlogging an activity, and saving the pending days.
#pragma once

#include "base/Configurator.h"
#include "energy/CalorieStat.h"

#include <QString>
#include <vector>

// A pending day: a working copy of the whole entry list of that day's energy record.
struct TSaveRec {
    double LDate = 0;
    std::vector<TSECERec> SECEL;
};

// One row of the logged list: an entry of the activities log (type 0) of the day.
struct TLoggedActivityRow {
    // The entry's position in the day's whole entry list (workout entries included).
    int Entry = -1;
    QString Caption;
    QString Duration;
    QString Burned;
    QString Added;
};

// The activity fields' figures and whether "Log Activity" may run.
struct TActivityFieldState {
    QString Burned;
    QString Additional;
    bool CanLog = false;
};

class TSportsLog {
public:
    // The pending copy of a day, made on first use from the day's stored record (an empty list
    // when the day has none; no record is created before Save).
    std::vector<TSECERec>& GetPendingEntries(double day);
    bool IsPending(double day) const;
    bool HasPending() const { return !fPending.empty(); }
    const std::vector<TSaveRec>& Pending() const { return fPending; }

    // The day's entries as the list shows them: the pending copy when the day is pending, else
    // the stored record's, in stored order, activities log entries only.
    std::vector<TSECERec> DayEntries(double day) const;
    std::vector<TLoggedActivityRow> Rows(double day, double rmr, TEnergySystem energy) const;
    // The caption "Logged Activities " + the day's date text.
    static QString ListCaption(double day);

    // The figures of the activity fields: empty and not loggable unless the MET value is a number
    // from 0.9 to 23 and the duration an integer from 1 to 1440; loggable only with a name too.
    static TActivityFieldState FieldState(const QString& name, const QString& met,
                                          const QString& minutes, double rmr, TEnergySystem energy);
    // "Log Activity": appends an entry (type 0) to the day's pending copy; false (and nothing
    // changed) when the fields do not allow it.
    bool LogActivity(double day, double time, const QString& name, const QString& met,
                     const QString& minutes);
    static QString DeleteQuestion(const QString& name);
    // Removes the entry at that position of the day's whole list (a row's Entry); false when
    // there is no activities log entry there.
    bool DeleteEntry(double day, int entry);

    static QString SaveQuestion();
    // Stores every pending day in the order they became pending (creating records that are
    // missing), empties the pending list and replays the estimation.
    void Save();
    // Forgets the pending days.
    void Discard() { fPending.clear(); }

private:
    TSaveRec* find(double day);
    const TSaveRec* find(double day) const;
    std::vector<TSaveRec> fPending;
};
