// Fuzzes the readers of the stored measurements, phase and recovery forms: no crash, every value
// read is either "not set" or within its range, the score is -1 or finite, and what was read
// writes and reads back the same.
#include "FuzzDocument.h"
#include "energy/MeasureStat.h"
#include "energy/PhasesStat.h"
#include "energy/RecoveryStat.h"
#include "storage/DateTime.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Numbers are stored with 15 digits: from the first rewrite on, a form reads back the same.
template <class T> void rewrite(T& from, T& to) {
    to.CopyFromXML(*XMLNode::CreateFromBytes(from.CopyToXML()->SaveToText()));
}

void readMeasurements(const XMLNode& n) {
    TMeasureStat m;
    m.CopyFromXML(n);
    for (double v : m.ValuesCopy())
        if (v != -1 && !(std::isfinite(v) && v > 0))
            std::abort();
    TMeasureStat back, third;
    rewrite(m, back);
    rewrite(back, third);
    if (third.ValuesCopy() != back.ValuesCopy())
        std::abort();
}

void readPhase(const XMLNode& n) {
    TPhaseStat p;
    p.CopyFromXML(n);
    if (p.EndDate != -1 && !IsValidDayNumber(p.EndDate))
        std::abort();
    if (p.HasColor() && p.PhaseColor > 0xFFFFFF)
        std::abort();
    TPhaseStat back, third;
    rewrite(p, back);
    rewrite(back, third);
    if (!(back == p) || !(third == back))
        std::abort();
}

void readRecovery(const XMLNode& n) {
    TRecoveryStat s;
    s.CopyFromXML(n);
    if (s.HoursSlept != -1 && !(s.HoursSlept >= 0 && s.HoursSlept <= 48))
        std::abort();
    for (int a : s.Answers())
        if (a < -1 || a > 4)
            std::abort();
    if (s.RWakeUpTime != -1 && !(s.RWakeUpTime >= 0 && s.RWakeUpTime < 1))
        std::abort();
    const double score = s.GetRecScore();
    if (score != -1 && !std::isfinite(score))
        std::abort();
    TRecoveryStat back, third;
    rewrite(s, back);
    rewrite(back, third);
    if (!third.SameValues(back))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzDocumentNodes(data, size, [](XMLNode& node) {
        readMeasurements(node);
        readPhase(node);
        readRecovery(node);
    });
}
