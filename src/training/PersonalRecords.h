// Personal records: the user's best performance per exercise and side as of a day, kept per day
// in collection 121, and the look-up of the record that applies to a workout's set.
#pragma once

#include "training/Workout.h"

#include <QString>
#include <memory>
#include <vector>

class TDrillPR {
public:
    TDrillPR();
    qint32 DrillID = -1;
    TLimb PRLimb = lBiLateral;
    TWeightWrap PRWeight;
    qint32 PRReps = -1;
    double PRTime = -1; // fraction of a day
    TDistWrap PRDistance;
    QString PRNotes;
    double PRDate; // today when new

    // The exercise is known and the fields its measure needs are there; the side fits it.
    bool IsValid() const;
    // Estimated one-repetition maximum in the unit; -1 for a load that is not a number or
    // repetitions outside 1 to 20.
    double Get1RM(TWeightType unit) const;
    QString GetDrillName() const;
    QString GetRecordStr() const;

    std::unique_ptr<XMLNode> ToXML() const;
    void FromXML(const XMLNode& x);
};

class TPRWrapper : public TDBD {
public:
    std::vector<std::unique_ptr<TDrillPR>> PRList;
    // Position of the record of the same exercise and side on this day; -1 when none or when the
    // record is dated on another day.
    int GetPRIndex(const TDrillPR& pr) const;
    void CopyFromXML(const XMLNode& x) override;
    std::unique_ptr<XMLNode> CopyToXML() override;
};

// One row of the records list: the day of the collection record and the position in its list.
struct TPRIndex {
    double __date = 0;
    int __index = 0;
};

// A record time as text: mm:ss, or h:mm:ss from one hour on; empty from 24 hours on or when
// negative.
QString RecordTimeText(double t);

// Stores a copy of the record under its day, replacing that day's record of the same exercise and
// side, and saves the day record. Returns the stored object.
TDrillPR* StorePR(const TDrillPR& pr);
// Removes the record at index of day's list; an emptied day record is deleted. False when there
// is no such record.
bool RemovePR(double day, int index);
// Removes the original (day, index) and stores the edited copy under its own date.
TDrillPR* MovePR(double day, int index, const TDrillPR& edited);
// The record of day's list at index, or none (damaged days give none).
TDrillPR* PRAt(double day, int index);
// The record that the store would replace: the record of the same exercise and side on the
// edited record's day, unless that is the original (day, index) being edited; none otherwise.
const TDrillPR* RecordReplacedBy(const TDrillPR& edited, double originalDay = -1,
                                 int originalIndex = -1);

// The valid record of the exercise and side on the newest day on or before date (whole days);
// none without a date. Answered from an index rebuilt when the records or the dictionary change.
const TDrillPR* FindRecordForSet(qint32 did, TLimb limb, double date);
// Forces the index to be rebuilt at the next look-up.
void InvalidatePRIndex();
