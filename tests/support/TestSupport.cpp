/*
 * Implements the shared test helpers. TempDataFolder, FixedClock and FileSizeLimit each change
 * process-wide state in their constructor: the data folder, the fixed time, or the file-size limit
 * with its signal handler. Each destructor puts that state back, so the object's lifetime brackets
 * a test. The byte helpers build storage inputs: a compressed document, a scrambled record image,
 * and raw file reads and writes.
 */
#include "TestSupport.h"

#include "base/DataFolder.h"
#include "storage/Coder.h"
#include "storage/DateTime.h"
#include "storage/XMLData.h"
#include "storage/XMLUtil.h"

#include <QFile>
#include <QtEndian>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <sys/resource.h>

TempDataFolder::TempDataFolder() {
    // Throws before the data folder is touched, so a failed folder leaves the setting unchanged.
    if (!fDir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    SetDataFolder(fDir.path());
}

TempDataFolder::~TempDataFolder() {
    // Restores an empty data folder, not whatever was set before.
    SetDataFolder(QString());
}

QString TempDataFolder::file(const QString& name) const {
    return fDir.path() + QLatin1Char('/') + name;
}

FixedClock::FixedClock(const QDateTime& now) {
    Clock::SetFixedNow(now);
}
FixedClock::FixedClock(int year, int month, int day, int hour, int minute)
    : FixedClock(QDateTime(QDate(year, month, day), QTime(hour, minute))) {}
FixedClock::~FixedClock() {
    Clock::SetFixedNow(std::nullopt);
}

FileSizeLimit::FileSizeLimit(qint64 maxBytes) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    fOldSoft = old.rlim_cur;
    fOldHard = old.rlim_max;
    // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the process,
    // which is POSIX behaviour.
    fOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard limit stays as it was.
    rlimit lim = old;
    lim.rlim_cur = static_cast<rlim_t>(maxBytes);
    setrlimit(RLIMIT_FSIZE, &lim);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit lim{};
    lim.rlim_cur = fOldSoft;
    lim.rlim_max = fOldHard;
    setrlimit(RLIMIT_FSIZE, &lim);
    std::signal(SIGXFSZ, fOldHandler);
}

QByteArray DocumentBomb(qsizetype elements) {
    QByteArray text("<Bomb>\r\n");
    // Each child is 11 bytes. For example, 1000 elements reserve 8 + 11000 + 16 bytes, enough for
    // the closing tag too.
    text.reserve(text.size() + elements * 11 + 16);
    for (qsizetype i = 0; i < elements; ++i)
        text.append("<b>\r\n</b>\r\n");
    text.append("</Bomb>\r\n");
    return '#' + ZCompress(text);
}

QByteArray ScrambleBytes(const QByteArray& payload) {
    TCoder coder;
    uchar header[12];
    // Fills the 12-byte header that the image carries after its CRC.
    coder.StartGarbling(GetDataPassword(), header);
    coder.ResetCRC32();
    QByteArray body = payload;
    // The CRC covers the plain payload, taken before garbling.
    coder.UpdateCRC32(body.constData(), body.size());
    coder.GarbleBuffer(body.data(), body.size());
    // Image layout: a 4-byte little-endian CRC, then the 12 header bytes, which makes 16, then the
    // enciphered body.
    QByteArray image(16, 0);
    qToLittleEndian<quint32>(coder.CurrentCRC32(), image.data());
    std::memcpy(image.data() + 4, header, 12);
    return image + body;
}

QByteArray ReadFileBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write test file");
    f.write(bytes);
}

bool CopyShippedFile(const QString& name, const QString& folder) {
    const QString from = QStringLiteral(HALVORA_SHIPPED_DATA) + QLatin1Char('/') + name;
    if (!QFile::exists(from))
        return false;
    const QString to = folder + QLatin1Char('/') + name;
    // QFile::copy does not overwrite an existing file, so any old copy is removed first.
    QFile::remove(to);
    return QFile::copy(from, to);
}
