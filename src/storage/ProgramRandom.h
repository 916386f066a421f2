// The random numbers the program draws (free record numbers, account folder numbers, the
// scrambled files' header bytes). They come from the system's generator, unless a seed is set:
// then the same seed draws the same numbers, so that generated data is reproducible byte for byte.
#pragma once

#include <QRandomGenerator>
#include <optional>

QRandomGenerator& ProgramRandom();

// While it lives, ProgramRandom() draws from a generator seeded with `seed`; the previous source
// comes back after it.
class TSeededProgramRandom {
public:
    explicit TSeededProgramRandom(quint64 seed);
    ~TSeededProgramRandom();
    TSeededProgramRandom(const TSeededProgramRandom&) = delete;
    TSeededProgramRandom& operator=(const TSeededProgramRandom&) = delete;

private:
    QRandomGenerator fGenerator;
    QRandomGenerator* fPrevious;
};
