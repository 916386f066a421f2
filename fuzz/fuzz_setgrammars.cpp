// Fuzzes the load and repetitions grammars: any text gives -1 or a finite value not below 0 (a
// load) and never overflows; the load's kinds agree with its values.
#include "base/Configurator.h"
#include "training/SetArithmetic.h"

#include <QString>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartConfigurator();
    FillRMFraction();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the decimal character, the rest is the text.
    Configurator().SetFloatingChar(data[0] & 1 ? QLatin1Char(',') : QLatin1Char('.'));
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    for (int n : {0, 1, 2, 5, 20, 21, -3})
        for (double oneRM : {-1.0, 0.0, 100.0, 1e300}) {
            const double v = EvalWeight(text, n, oneRM);
            require(v == -1 || (std::isfinite(v) && v >= 0));
        }
    const bool absolute = IsAbsoluteLoad(text);
    require(!(absolute && IsRelativeLoad(text)));
    require(absolute == (EvalWeight(text, 0, -1) != -1));
    for (int base : {-1, 0, 1, 21, INT_MAX}) {
        const int r = ParseReps(text, base);
        require(r >= INT_MIN + 1);
    }
    (void)TempoSeconds(text);
    TDrillSet s;
    s.WWeight.Quant = text;
    (void)s.ReturnWeight();
    s.FixMetrics();
    return 0;
}
