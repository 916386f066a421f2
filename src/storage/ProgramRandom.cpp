/*
 * Draws come from the innermost live TSeededProgramRandom, or else from Qt's global generator.
 * Each scope restores the pointer it replaced, so nested scopes have to end in reverse order.
 */
#include "storage/ProgramRandom.h"

namespace {
QRandomGenerator* gSeeded = nullptr;
} // namespace

QRandomGenerator& ProgramRandom() {
    return gSeeded ? *gSeeded : *QRandomGenerator::global();
}

namespace {
QRandomGenerator seeded(quint64 seed) {
    // Both halves of the 64-bit seed feed the generator: low word first, then high word.
    const quint32 words[2] = {static_cast<quint32>(seed), static_cast<quint32>(seed >> 32)};
    return QRandomGenerator(words, 2);
}
} // namespace

TSeededProgramRandom::TSeededProgramRandom(quint64 seed)
    : fGenerator(seeded(seed)), fPrevious(gSeeded) {
    gSeeded = &fGenerator;
}

TSeededProgramRandom::~TSeededProgramRandom() {
    gSeeded = fPrevious;
}
