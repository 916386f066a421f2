/*
 * Implements the backup archive format. A header holds a magic number and, at offset 4, the CRC-32
 * of everything after the header. It is followed by entries, each a 6-byte head (kind byte,
 * little-endian 32-bit size, name length byte), a Latin-1 path with backslash separators and, for
 * files, the raw bytes. TBackupWriter streams entries while updating the CRC and patches it into
 * the header in Finish. TBackupReader::Verify walks the whole file, applies the same path rules
 * and parent-before-child order, and records each entry's data offset for CopyEntry, ReadEntry and
 * Find.
 */
#include "exchange/BackupArchive.h"

#include "storage/Coder.h"

#include <QSet>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// The largest signed 32-bit value, since the reader takes sizes as qint32 and rejects negative
// ones.
constexpr qint64 kMaxEntrySize = 0x7FFFFFFF;

// Table-driven CRC-32 over bytes. The reader starts from 0xFFFFFFFF, and both sides complement the
// final value.
quint32 updateCRC(quint32 crc, const char* data, qint64 count) {
    const auto* p = reinterpret_cast<const uchar*>(data);
    for (qint64 i = 0; i < count; ++i)
        crc = CRC32Table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}
// Control characters become '?', so an error message never carries them raw.
QString printable(QString text) {
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    return text;
}
} // namespace

bool IsRestoreWorkName(const QString& name) {
    // Exact matches only, letter case ignored.
    return name.compare(QLatin1String("restore.new"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("restore.old"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("restore.journal"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("restoretmp"), Qt::CaseInsensitive) == 0;
}

// Returns an empty string for an acceptable path, otherwise the reason it is refused.
QString CheckBackupPath(const QString& path) {
    if (path.isEmpty())
        return QStringLiteral("an entry has an empty path");
    const QStringList parts = path.split(QLatin1Char('\\'));
    for (const QString& part : parts) {
        // An empty part catches leading, trailing and doubled backslashes.
        if (part.isEmpty())
            return QStringLiteral("the path \"%1\" has an empty name").arg(path);
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return QStringLiteral("the path \"%1\" leaves its folder").arg(path);
        for (const QChar c : part) {
            if (c == QLatin1Char('/') || c == QLatin1Char(':') || c.unicode() < 0x20 ||
                c.unicode() == 0x7F)
                return QStringLiteral("the path \"%1\" holds a forbidden character")
                    .arg(printable(path));
        }
        if (IsRestoreWorkName(part))
            return QStringLiteral("the path \"%1\" uses a reserved name").arg(path);
    }
    return {};
}

QString CorruptBackupText(const QString& fileName, const QString& reason) {
    return QStringLiteral("The backup file ") + fileName + QStringLiteral(" is corrupt! (") +
           reason + QStringLiteral(")");
}

// ---- writer

TBackupWriter::TBackupWriter(const QString& fileName) : fFile(fileName) {
    // Truncates any older file. The header is zero apart from the magic until Finish writes the
    // CRC.
    if (!fFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EXMLIOError();
    char header[kBackupHeaderSize] = {};
    qToLittleEndian<quint32>(kBackupMagic, header);
    // The header is written without write(), so it stays out of the CRC, as the reader expects.
    if (fFile.write(header, kBackupHeaderSize) != kBackupHeaderSize)
        throw EXMLIOError();
}

void TBackupWriter::write(const char* data, qint64 count) {
    if (fFile.write(data, count) != count)
        throw EXMLIOError();
    fCRC = updateCRC(fCRC, data, count);
}

void TBackupWriter::writeEntryHeader(TBackupEntryKind kind, qint64 size, const QString& path) {
    const QByteArray name = path.toLatin1();
    // The Latin-1 round trip, the 255-byte limit and CheckBackupPath keep the writer from storing
    // a name the reader would reject.
    if (QString::fromLatin1(name) != path || name.size() > 255 || !CheckBackupPath(path).isEmpty())
        throw EInternalError(QStringLiteral("The name cannot be stored in a backup: ") + path);
    if (size < 0 || size > kMaxEntrySize)
        throw EInternalError(QStringLiteral("The file is too large for a backup: ") + path);
    char head[6];
    head[0] = static_cast<char>(kind);
    qToLittleEndian<quint32>(static_cast<quint32>(size), head + 1);
    // One byte for the name length, which the 255 limit above keeps in range.
    head[5] = static_cast<char>(name.size());
    write(head, 6);
    write(name.constData(), name.size());
    ++fEntries;
}

void TBackupWriter::AddFolder(const QString& path) {
    writeEntryHeader(TBackupEntryKind::Folder, 0, path);
}

void TBackupWriter::AddFile(const QString& path, QIODevice& source, qint64 size,
                            const std::function<void(qint64)>& copied) {
    writeEntryHeader(TBackupEntryKind::File, size, path);
    QByteArray buffer(static_cast<int>(kBackupCopyChunk), Qt::Uninitialized);
    qint64 left = size;
    while (left > 0) {
        const qint64 n = source.read(buffer.data(), std::min(left, kBackupCopyChunk));
        // Nothing is padded, so the entry's byte count always matches its header.
        if (n <= 0) // the file shrank or cannot be read
            throw EXMLIOError();
        write(buffer.constData(), n);
        left -= n;
        if (copied)
            copied(n);
    }
    ++fFiles;
    fBytes += size;
}

quint32 TBackupWriter::Finish() {
    // Complemented as the final CRC step; the reader compares ~crc against this stored value.
    const quint32 crc = ~fCRC;
    char field[4];
    qToLittleEndian<quint32>(crc, field);
    // Seeks back to the CRC slot at offset 4 in the header.
    if (!fFile.seek(4) || fFile.write(field, 4) != 4 || !fFile.flush())
        throw EXMLIOError();
#ifdef Q_OS_UNIX
    // On Unix the data is forced to disk before the caller renames the file into place.
    if (::fsync(fFile.handle()) != 0)
        throw EXMLIOError();
#endif
    fFile.close();
    // close() reports no error itself, so a failed final write shows up here.
    if (fFile.error() != QFileDevice::NoError)
        throw EXMLIOError();
    return crc;
}

// ---- reader

TBackupReader::TBackupReader(const QString& fileName) : fFile(fileName), fName(fileName) {
    if (!fFile.open(QIODevice::ReadOnly))
        throw EXMLIOError();
    // The size is taken once at open, and every bounds check in Verify uses it.
    fSize = fFile.size();
}

void TBackupReader::corrupt(const QString& reason) const {
    // Always throws, so each check in Verify ends the walk.
    throw EInvalidBackup(reason);
}

void TBackupReader::Verify(const TBackupProgressFn& progress) {
    // Clears earlier results, so calling Verify again starts over.
    fEntries.clear();
    if (!fFile.seek(0))
        throw EXMLIOError();
    char header[kBackupHeaderSize];
    if (fSize < kBackupHeaderSize || fFile.read(header, kBackupHeaderSize) != kBackupHeaderSize)
        corrupt(QStringLiteral("the file is too short"));
    if (qFromLittleEndian<quint32>(header) != kBackupMagic)
        corrupt(QStringLiteral("it is not a backup file"));
    fStoredCRC = qFromLittleEndian<quint32>(header + 4);

    quint32 crc = 0xFFFFFFFFu;
    qint64 pos = kBackupHeaderSize;
    QSet<QString> folders, files;
    QByteArray buffer(static_cast<int>(kBackupCopyChunk), Qt::Uninitialized);
    // Size checks come first, so a short read here is an I/O failure and not corruption.
    const auto readExactly = [&](char* into, qint64 count) {
        if (fFile.read(into, count) != count)
            throw EXMLIOError();
        crc = updateCRC(crc, into, count);
        pos += count;
    };
    while (pos < fSize) {
        if (fSize - pos < 6)
            corrupt(QStringLiteral("the last entry is cut short"));
        char head[6];
        readExactly(head, 6);
        const quint8 kind = static_cast<quint8>(head[0]);
        // Read as signed: values of 2^31 and above show up as negative and are refused below.
        const qint32 size = qFromLittleEndian<qint32>(head + 1);
        const int n = static_cast<quint8>(head[5]);
        // Only kinds 0 and 1 are accepted.
        if (kind > 1)
            corrupt(QStringLiteral("an entry has the unknown kind %1").arg(kind));
        if (size < 0)
            corrupt(QStringLiteral("an entry has a negative size"));
        if (n > fSize - pos)
            corrupt(QStringLiteral("an entry's path runs past the end of the file"));
        char name[256];
        // n is at most 255, so it always fits in name.
        readExactly(name, n);
        TBackupEntry e;
        e.kind = static_cast<TBackupEntryKind>(kind);
        e.size = size;
        e.path = QString::fromLatin1(name, n);
        // After the name has been read, pos is where the entry's data starts; CopyEntry and
        // ReadEntry seek there.
        e.offset = pos;
        const QString reason = CheckBackupPath(e.path);
        if (!reason.isEmpty())
            corrupt(reason);
        if (e.kind == TBackupEntryKind::Folder && size != 0)
            corrupt(QStringLiteral("the folder \"%1\" has contents of its own").arg(e.path));
        if (size > fSize - pos)
            corrupt(QStringLiteral("the file \"%1\" runs past the end of the file").arg(e.path));
        // The sets compare paths exactly, letter case included.
        if (folders.contains(e.path) || files.contains(e.path))
            corrupt(QStringLiteral("the path \"%1\" appears twice").arg(e.path));
        const int cut = e.path.lastIndexOf(QLatin1Char('\\'));
        // Top-level entries have no parent. cut is never 0, because a leading backslash would make
        // an empty part.
        if (cut > 0) {
            const QString parent = e.path.left(cut);
            if (files.contains(parent))
                corrupt(QStringLiteral("\"%1\" is a file and a folder").arg(parent));
            if (!folders.contains(parent))
                corrupt(QStringLiteral("\"%1\" comes before its folder").arg(e.path));
        }
        (e.kind == TBackupEntryKind::Folder ? folders : files).insert(e.path);
        qint64 left = size;
        // File data is read in full so that it is included in the CRC.
        while (left > 0) {
            const qint64 chunk = std::min(left, kBackupCopyChunk);
            readExactly(buffer.data(), chunk);
            left -= chunk;
            if (progress && !progress(pos, fSize))
                throw EBackupCancelled();
        }
        fEntries.push_back(std::move(e));
        // Reports once per entry as well, so folders and empty files also move progress along.
        if (progress && !progress(pos, fSize))
            throw EBackupCancelled();
    }
    if (~crc != fStoredCRC)
        corrupt(QStringLiteral("its checksum does not match its contents"));
}

qint64 TBackupReader::Files() const {
    // Counts only file entries; folders are in fEntries too.
    return std::count_if(fEntries.begin(), fEntries.end(),
                         [](const TBackupEntry& e) { return e.kind == TBackupEntryKind::File; });
}

qint64 TBackupReader::FileBytes() const {
    qint64 total = 0;
    // Folders are verified to have size 0, so this sum is the file bytes alone.
    for (const auto& e : fEntries)
        total += e.size;
    return total;
}

void TBackupReader::CopyEntry(const TBackupEntry& entry, QIODevice& out,
                              const std::function<void(qint64)>& copied) {
    // Uses the offset recorded by Verify and checks no CRC on this copy.
    if (!fFile.seek(entry.offset))
        throw EXMLIOError();
    QByteArray buffer(static_cast<int>(kBackupCopyChunk), Qt::Uninitialized);
    qint64 left = entry.size;
    while (left > 0) {
        const qint64 chunk = std::min(left, kBackupCopyChunk);
        if (fFile.read(buffer.data(), chunk) != chunk ||
            out.write(buffer.constData(), chunk) != chunk)
            throw EXMLIOError();
        left -= chunk;
        if (copied)
            copied(chunk);
    }
}

QByteArray TBackupReader::ReadEntry(const TBackupEntry& entry, qint64 maxBytes) {
    // An entry over maxBytes, a failed seek and a short read all return an empty array, the same
    // as an empty file.
    if (entry.size > maxBytes || !fFile.seek(entry.offset))
        return {};
    QByteArray bytes = fFile.read(entry.size);
    return bytes.size() == entry.size ? bytes : QByteArray();
}

const TBackupEntry* TBackupReader::Find(const QString& path) const {
    // Matches files only, ignores letter case and returns the first match.
    for (const auto& e : fEntries)
        if (e.kind == TBackupEntryKind::File && e.path.compare(path, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}
