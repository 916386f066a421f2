// Fuzzes the readers of the exercise dictionary's forms (stored and exchange exercise,
// classification): no crash, a measure and a side within their values, and what was read
// written and read again unchanged.
#include "FuzzDocument.h"
#include "storage/Errors.h"
#include "training/ExerciseDictionary.h"

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool sameDrill(const TDrill& a, const TDrill& b) {
    return a.Name == b.Name && a.ShorterName == b.ShorterName && a.Muscles == b.Muscles &&
           a.Equipment == b.Equipment && a.TOM == b.TOM && a.DrillTDM == b.DrillTDM &&
           a.Lat == b.Lat && a.Instructions == b.Instructions && a.UD1 == b.UD1 && a.UD2 == b.UD2 &&
           a.UD3 == b.UD3 && a.UD4 == b.UD4;
}

void useDrill(const TDrill& d) {
    require(d.DrillTDM <= tdmDistance);
    require(d.Lat <= tlUnilateral);
    (void)FilterMatch(d.Name, d.Muscles);
    (void)FilterMatch(d.Muscles, d.Name);
}

template <typename Read, typename Use> void tryForm(const XMLNode& n, Read read, Use use) {
    try {
        auto item = read(n);
        use(*item);
    } catch (const EHalvoraError&) {
        // A form that misses what it requires is refused; that is not a fault.
    }
}

void readAll(const XMLNode& n) {
    tryForm(n, DrillFromXML, [](TDrill& d) {
        useDrill(d);
        auto again = DrillFromXML(*XMLNode::CreateFromBytes(DrillToXML(d)->SaveToText()));
        require(sameDrill(d, *again) && again->URLImage == d.URLImage &&
                again->Deleted == d.Deleted);
    });
    tryForm(n, DrillFromExchangeXML, [](TDrill& d) {
        useDrill(d);
        auto again =
            DrillFromExchangeXML(*XMLNode::CreateFromBytes(DrillToExchangeXML(d)->SaveToText()));
        require(sameDrill(d, *again) && again->DID == d.DID);
    });
    tryForm(n, DClassFromXML, [](TDClass& c) {
        auto again = DClassFromXML(*XMLNode::CreateFromBytes(DClassToXML(c)->SaveToText()));
        require(again->Name == c.Name && again->SubS == c.SubS);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzDocumentNodes(data, size, [](XMLNode& node) { readAll(node); });
}
