// Fuzzes the readers of the stored training forms (workout, a day's workouts, a day's personal
// records, column map, options, user column): no crash, no value outside its range or not finite,
// and what was read written and read again to the same text.
#include "FuzzDocument.h"
#include "base/Configurator.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "training/PersonalRecords.h"
#include "training/SetArithmetic.h"
#include "training/Workout.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The abort is what the fuzzer reports as a failed check.
void require(bool condition) {
    if (!condition)
        std::abort();
}

// Accepts -1 ("not set") or any finite value not below zero. For example, -1 and 0 pass, while
// -0.5 and infinity fail.
bool fine(double v) {
    return std::isfinite(v) && (v == -1 || v >= 0);
}

void useSet(const TDrillSet& s) {
    // Each stored kind must not lie beyond the last enumerator of its type.
    require(s.WLimb <= lBiLateral && s.WWeight.WMetric <= tdtKG &&
            s.WDist.DMetric <= tdtCentimeters);
    require(s.WSets >= -1 && s.WDuration >= -1 && s.WRest >= -1);
    require(fine(s.WDist.Quant));
    // Converts the distance into every unit from tdtMiles to tdtCentimeters, and each result must
    // also be -1 or finite and not negative.
    for (int u = tdtMiles; u <= tdtCentimeters; ++u)
        require(fine(s.WDist.GetQuantIn(TDistType(u))));
    (void)s.WDist.GetString();
    (void)s.ReturnWeight();
    (void)PaceText(s.WDist, s.WDuration);
    (void)SpeedText(s.WDist, s.WDuration);
    // The load text is evaluated for 1 repetition against a 1RM of 100.
    require(fine(EvalWeight(s.WWeight.Quant, 1, 100)));
    (void)ParseReps(s.WReps, 10);
}

void useWorkout(TWorkout& w) {
    require(w.WDate == -1 || IsValidDayNumber(w.WDate));
    require(std::isfinite(w.TOD) && std::isfinite(w.MET) && w.Duration >= -1);
    // Keeps ColCnt within the slots, so the loop below indexes Cols only inside its bounds.
    require(w.WCols.ColCnt >= 0 && w.WCols.ColCnt <= kColMapSlots);
    for (int i = 0; i < w.WCols.ColCnt; ++i)
        (void)ColumnHeader(w.WCols.Cols[size_t(i)]);
    for (int i = 0; i < w.RowCount(); ++i)
        if (const TDrillSet* s = w.SetAt(i))
            useSet(*s);
    require(std::isfinite(w.GetVolume(tdtKG)) && std::isfinite(w.GetIntensity()));
    (void)w.GetLifts();
    (void)w.GetTTut();
    // The first written text is the reference. Reading it back and writing again must give the
    // same bytes, and so must a copy made with the copy constructor.
    const QByteArray text = w.ToXML()->SaveToText();
    TWorkout again;
    again.FromXML(*XMLNode::CreateFromBytes(text));
    require(again.ToXML()->SaveToText() == text);
    TWorkout copy(again);
    require(copy.ToXML()->SaveToText() == text);
}

// Unlike useWorkout, the fuzzed node itself need not match. Only the text written from what was
// read must survive a second read and write unchanged.
template <class T> void roundTrip(const XMLNode& n) {
    T item;
    try {
        item.CopyFromXML(n);
    } catch (const EHalvoraError&) {
        return; // a form that misses what it requires is refused
    }
    const QByteArray text = item.CopyToXML()->SaveToText();
    T again;
    again.CopyFromXML(*XMLNode::CreateFromBytes(text));
    require(again.CopyToXML()->SaveToText() == text);
}

void readAll(const XMLNode& n) {
    // The same node is tried as each form in turn. Each attempt has its own try, so a form
    // refusing the node does not skip the forms after it.
    try {
        TWorkout w;
        w.FromXML(n);
        useWorkout(w);
    } catch (const EHalvoraError&) {
    }
    try {
        TWWrapper day;
        day.CopyFromXML(n);
        for (auto& w : day.WList)
            useWorkout(*w);
    } catch (const EHalvoraError&) {
    }
    try {
        TPRWrapper day;
        day.CopyFromXML(n);
        for (const auto& pr : day.PRList) {
            // Each personal record's limb, repetitions, time, distance and 1RM in both units must
            // stay within range.
            require(pr->PRLimb <= lBiLateral && pr->PRReps >= -1);
            require(fine(pr->PRTime) && fine(pr->PRDistance.Quant));
            require(fine(pr->Get1RM(tdtKG)) && fine(pr->Get1RM(tdtLBS)));
            (void)RecordTimeText(pr->PRTime);
            (void)day.GetPRIndex(*pr);
        }
    } catch (const EHalvoraError&) {
    }
    roundTrip<TPRWrapper>(n);
    roundTrip<TColMap>(n);
    roundTrip<TTrainOpt>(n);
    roundTrip<TUDC>(n);
}

} // namespace

// Sets up the configurator and the RM fraction table once, before any input is run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartConfigurator();
    FillRMFraction();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzDocumentNodes(data, size, [](XMLNode& node) { readAll(node); });
}
