// Fuzzes the scrambled image reader. The first byte chooses the mode: the input as a raw image
// (header and all), or the rest of the input enciphered into a valid image so that the deciphered
// payload reaches the document reader.
#include "storage/Errors.h"
#include "storage/XMLUtil.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {
QByteArray validImage(const QByteArray& payload) {
    TCoder coder;
    uchar header[12];
    coder.StartGarbling(GetDataPassword(), header);
    coder.ResetCRC32();
    QByteArray body = payload;
    coder.UpdateCRC32(body.constData(), body.size());
    coder.GarbleBuffer(body.data(), body.size());
    QByteArray image(16, 0);
    qToLittleEndian<quint32>(coder.CurrentCRC32(), image.data());
    memcpy(image.data() + 4, header, 12);
    return image + body;
}

QString scratchFile() {
    static const QString path =
        QStringLiteral("/tmp/halvora-fuzz-scrambled-%1.dat").arg(::getpid());
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1,
                          static_cast<qsizetype>(size - 1));
    const QByteArray image = (data[0] & 1) ? validImage(rest) : rest;
    try {
        LoadXMLImage(image.constData(), image.size(), GetDataPassword());
    } catch (const EHalvoraError&) {
    }
    // The same image through the file stream, at an offset given by the second byte.
    if (data[0] & 2) {
        const qint64 offset = size > 1 ? data[1] % 32 : 0;
        QFile f(scratchFile());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            f.write(QByteArray(offset, 'x') + image);
            f.close();
            try {
                LoadXMLFileAt(scratchFile(), GetDataPassword(), offset, image.size());
            } catch (const EHalvoraError&) {
            }
        }
    }
    return 0;
}
