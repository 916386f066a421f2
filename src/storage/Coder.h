// CRC-32 and the traditional PKWARE stream cipher used by scrambled files.
#pragma once

#include <QByteArray>
#include <QtGlobal>

// The 256-entry table of the reflected polynomial 0xEDB88320.
extern const quint32 CRC32Table[256];

// One cipher and checksum state. Each scrambled stream owns one, so nothing is shared between
// streams; the file format is the same as with a single process-wide state.
class TCoder {
public:
    void ResetCRC32() { fCRC = 0xFFFFFFFFu; }
    void UpdateCRC32(const void* buffer, qint64 count);
    quint32 CurrentCRC32() const { return ~fCRC; }

    void GarbleBuffer(void* buffer, qint64 count);
    void UngarbleBuffer(void* buffer, qint64 count);
    // Deciphers and checksums in one pass (the reading direction of a stream).
    void UngarbleAndCRC(void* buffer, qint64 count);
    // Initialises the keys and fills header with 12 fresh random bytes, enciphered.
    void StartGarbling(const QByteArray& password, uchar header[12]);
    // Initialises the keys and runs a copy of the stored header through the decipher step.
    void StartUngarbling(const QByteArray& password, const uchar header[12]);

private:
    quint32 fKey0 = 0, fKey1 = 0, fKey2 = 0;
    quint32 fCRC = 0xFFFFFFFFu;

    void initKeys(const QByteArray& password);
    inline void updateKeys(uchar c) {
        fKey0 = CRC32Table[(fKey0 ^ c) & 0xFF] ^ (fKey0 >> 8);
        fKey1 = (fKey1 + (fKey0 & 0xFF)) * 134775813u + 1;
        fKey2 = CRC32Table[(fKey2 ^ (fKey1 >> 24)) & 0xFF] ^ (fKey2 >> 8);
    }
    inline uchar keyStream() const {
        const quint32 t = fKey2 | 2;
        return static_cast<uchar>(((t * (t ^ 1)) >> 8) & 0xFF);
    }
};

// CRC-32 of a whole buffer.
quint32 CRC32Of(const void* buffer, qint64 count);
