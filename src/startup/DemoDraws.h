// The random draws of the demonstration account: one seeded stream, so that the same seed gives
// the same history on every run.
#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <random>

class TDemoDraws {
public:
    explicit TDemoDraws(quint64 seed) : fGen(seed) {}
    double Uniform() { return static_cast<double>(fGen() >> 11) * 0x1.0p-53; }
    double Between(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Below(int n) { return static_cast<int>(fGen() % static_cast<quint64>(n)); }
    bool Chance(double p) { return Uniform() < p; }
    // Normal, by Box-Muller.
    double Normal(double mean, double sd) {
        const double u = std::max(Uniform(), 1e-12);
        return mean + sd * std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * Uniform());
    }

private:
    std::mt19937_64 fGen;
};
