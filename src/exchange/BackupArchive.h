// The backup archive: a magic number, a CRC-32 of everything after the 8-byte header, then
// entries (kind, 32-bit size, path length, path with backslashes, the file's bytes) back to
// back. The writer computes the CRC while it writes; the reader checks every entry.
#pragma once

#include "storage/Errors.h"

#include <QFile>
#include <QString>
#include <functional>
#include <vector>

// A backup archive that cannot be used; the message is the reason, for the user.
HALVORA_DECLARE_ERROR(EInvalidBackup, EHalvoraError)
// The user cancelled a long operation; nothing of the data folder was changed.
HALVORA_DECLARE_ERROR(EBackupCancelled, EHalvoraError)

constexpr quint32 kBackupMagic = 8723642;
constexpr qint64 kBackupHeaderSize = 8;
constexpr qint64 kBackupCopyChunk = 64 * 1024;

// Called now and then with the bytes done of the total; false cancels (EBackupCancelled).
using TBackupProgressFn = std::function<bool(qint64 done, qint64 total)>;

enum class TBackupEntryKind : quint8 { Folder = 0, File = 1 };

struct TBackupEntry {
    TBackupEntryKind kind = TBackupEntryKind::File;
    qint64 size = 0;
    QString path;      // backslash-separated, relative to the data folder
    qint64 offset = 0; // of the file's bytes in the archive
};

// The names the restore uses for its own work in the data folder; never archived or restored.
bool IsRestoreWorkName(const QString& name);
// Why path is not acceptable as an entry path (empty when it is).
QString CheckBackupPath(const QString& path);
// The user's message for an archive that cannot be used.
QString CorruptBackupText(const QString& fileName, const QString& reason);

class TBackupWriter {
public:
    // Creates (truncates) fileName and writes the header with a zero CRC (EXMLIOError).
    explicit TBackupWriter(const QString& fileName);
    void AddFolder(const QString& path);
    // Copies source's bytes in 64 KiB pieces; size is what the entry announces.
    void AddFile(const QString& path, QIODevice& source, qint64 size,
                 const std::function<void(qint64)>& copied = {});
    // Writes the CRC into the header, flushes, syncs and closes; returns the CRC.
    quint32 Finish();
    qint64 Entries() const { return fEntries; }
    qint64 Files() const { return fFiles; }
    qint64 Bytes() const { return fBytes; }

private:
    QFile fFile;
    quint32 fCRC = 0xFFFFFFFFu;
    qint64 fEntries = 0, fFiles = 0, fBytes = 0;
    void write(const char* data, qint64 count);
    void writeEntryHeader(TBackupEntryKind kind, qint64 size, const QString& path);
};

class TBackupReader {
public:
    // Opens the archive (EXMLIOError when it cannot be opened).
    explicit TBackupReader(const QString& fileName);
    // Reads the whole archive: the magic, every entry and its path, the CRC. EInvalidBackup with
    // the reason on the first fault; EBackupCancelled when progress says so.
    void Verify(const TBackupProgressFn& progress = {});
    const std::vector<TBackupEntry>& Entries() const { return fEntries; }
    quint32 CRC() const { return fStoredCRC; }
    qint64 FileSize() const { return fSize; }
    qint64 Files() const;
    qint64 FileBytes() const;
    // Copies a file entry's bytes to out in 64 KiB pieces (EXMLIOError on a read or write fault).
    void CopyEntry(const TBackupEntry& entry, QIODevice& out,
                   const std::function<void(qint64)>& copied = {});
    // A small file entry's bytes; empty when it is larger than maxBytes.
    QByteArray ReadEntry(const TBackupEntry& entry, qint64 maxBytes);
    // The file entry whose path equals path (letter case ignored), or none.
    const TBackupEntry* Find(const QString& path) const;

private:
    QFile fFile;
    QString fName;
    qint64 fSize = 0;
    quint32 fStoredCRC = 0;
    std::vector<TBackupEntry> fEntries;
    [[noreturn]] void corrupt(const QString& reason) const;
};
