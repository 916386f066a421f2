// Fuzzes the reader of the stored activity form and the figures computed from what it reads: no
// crash, a figure is either absent or finite, and what was read writes and reads back.
#include "FuzzDocument.h"
#include "activities/Activities.h"
#include "activities/ActivityEnergy.h"
#include "storage/Errors.h"
#include "storage/XMLData.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void readSport(const XMLNode& n) {
    TSport s;
    try {
        s.CopyFromXML(n);
    } catch (const EHalvoraError&) {
        return; // a form that misses what it requires is refused; that is not a fault
    }
    for (double rmr : {1440.0, 1e300, -1.0})
        for (TEnergySystem unit : {eCalories, eKJ})
            if (const auto e = ActivityEnergyFigures(s.METValue, s.DefaultPeriod, rmr, unit))
                if (!std::isfinite(e->Burned) || !std::isfinite(e->Added) || e->Added < 0)
                    std::abort();
    // The stored MET keeps 15 digits: from the first rewrite on, the form reads back the same.
    TSport again;
    again.CopyFromXML(*s.CopyToXML());
    TSport third;
    third.CopyFromXML(*again.CopyToXML());
    if (again.Activity != s.Activity || again.DefaultPeriod != s.DefaultPeriod ||
        !(third.METValue == again.METValue))
        std::abort();
    (void)ActivityWordsMatch(s.Activity, s.Activity);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzDocumentNodes(data, size, [](XMLNode& node) { readSport(node); });
}
