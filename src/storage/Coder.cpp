/*
 * Computes CRC-32 and runs the byte-wise stream cipher used on scrambled files. The CRC table is
 * built at compile time and exported as CRC32Table, which both the checksum and the cipher's key
 * update use. A TCoder is first set up with StartGarbling or StartUngarbling, which derive the
 * three keys from the password and pass the 12-byte header through the cipher. Bytes are then
 * processed in stream order, and each plaintext byte advances the keys. Because of this, the bytes
 * must be handled in the same order in both directions.
 */
#include "storage/Coder.h"

#include "storage/ProgramRandom.h"
#include <cstring>

namespace {
// The table is computed by a constexpr constructor, so kTable is a compile-time constant: bit by
// bit, the value is shifted right and, when the low bit was set, XORed with the reflected
// polynomial.
struct Table {
    quint32 v[256];
    constexpr Table() : v() {
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            v[i] = c;
        }
    }
};
constexpr Table kTable;
} // namespace

// The macros expand to R(0) through R(255), one entry each, copying kTable into the exported
// array.
const quint32 CRC32Table[256] = {
#define R(i) kTable.v[i]
#define R8(i) R(i), R(i + 1), R(i + 2), R(i + 3), R(i + 4), R(i + 5), R(i + 6), R(i + 7)
#define R64(i)                                                                                     \
    R8(i), R8(i + 8), R8(i + 16), R8(i + 24), R8(i + 32), R8(i + 40), R8(i + 48), R8(i + 56)
    R64(0), R64(64), R64(128), R64(192)
#undef R64
#undef R8
#undef R
};

// This is the byte-at-a-time update for the reflected CRC; it continues from fCRC, so ResetCRC32
// must come before the first call and CurrentCRC32 gives the final inverted value.
void TCoder::UpdateCRC32(const void* buffer, qint64 count) {
    const uchar* b = static_cast<const uchar*>(buffer);
    quint32 crc = fCRC;
    for (qint64 i = 0; i < count; ++i)
        crc = CRC32Table[(crc ^ b[i]) & 0xFF] ^ (crc >> 8);
    fCRC = crc;
}

void TCoder::GarbleBuffer(void* buffer, qint64 count) {
    uchar* b = static_cast<uchar*>(buffer);
    for (qint64 i = 0; i < count; ++i) {
        const uchar plain = b[i];
        b[i] = plain ^ keyStream();
        // The keys advance with the plaintext byte, not the ciphertext, which is what lets
        // UngarbleBuffer keep the same key state while deciphering.
        updateKeys(plain);
    }
}

void TCoder::UngarbleBuffer(void* buffer, qint64 count) {
    uchar* b = static_cast<uchar*>(buffer);
    for (qint64 i = 0; i < count; ++i) {
        const uchar plain = b[i] ^ keyStream();
        b[i] = plain;
        updateKeys(plain);
    }
}

// The checksum is taken over the deciphered bytes, the same bytes UpdateCRC32 would see on the
// writing side before garbling.
void TCoder::UngarbleAndCRC(void* buffer, qint64 count) {
    uchar* b = static_cast<uchar*>(buffer);
    quint32 crc = fCRC;
    for (qint64 i = 0; i < count; ++i) {
        const uchar plain = b[i] ^ keyStream();
        b[i] = plain;
        updateKeys(plain);
        crc = CRC32Table[(crc ^ plain) & 0xFF] ^ (crc >> 8);
    }
    fCRC = crc;
}

// The keys start from fixed values and then absorb each password byte, so the same password always
// gives the same starting state.
void TCoder::initKeys(const QByteArray& password) {
    fKey0 = 0x12345678u;
    fKey1 = 0x23456789u;
    fKey2 = 0x34567890u;
    for (char c : password)
        updateKeys(static_cast<uchar>(c));
}

void TCoder::StartGarbling(const QByteArray& password, uchar header[12]) {
    initKeys(password);
    quint32 words[3];
    // Three random words supply the 12 header bytes, which are copied byte for byte and then
    // enciphered in place; enciphering advances the keys 12 steps.
    ProgramRandom().fillRange(words, 3);
    std::memcpy(header, words, 12);
    GarbleBuffer(header, 12);
}

void TCoder::StartUngarbling(const QByteArray& password, const uchar header[12]) {
    initKeys(password);
    uchar copy[12];
    // The stored header is deciphered in a copy only to advance the keys by the same 12 steps; the
    // result is not compared to anything, and the caller's header stays unchanged.
    std::memcpy(copy, header, 12);
    UngarbleBuffer(copy, 12);
}

// A local TCoder keeps this one-shot checksum separate from any stream's state.
quint32 CRC32Of(const void* buffer, qint64 count) {
    TCoder c;
    c.ResetCRC32();
    c.UpdateCRC32(buffer, count);
    return c.CurrentCRC32();
}
