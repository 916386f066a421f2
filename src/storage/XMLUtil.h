// The scrambled image (CRC-32 + enciphered header + enciphered payload), the stream that reads
// and writes it, and the routines that load and save one document through it.
#pragma once

#include "storage/Coder.h"
#include "storage/XMLData.h"

#include <QFile>
#include <QString>
#include <memory>

// The largest payload of a scrambled image that is read whole (a document inflates to at most
// 256 MB of text too). Larger images are refused with EInvalidXMLFile.
inline constexpr qint64 kMaxImageSize = 256 * 1024 * 1024;

// The fixed password of data files, account files and packages.
QByteArray GetDataPassword();

struct GFHeader {
    quint32 CRC32 = 0;
    uchar H[12] = {};
};

// A file stream that enciphers what it writes and deciphers what it reads, keeping a CRC-32 of
// the plain bytes. The header is written when a writing stream is finished and checked when a
// reading stream is finished.
class TGarbledStream {
public:
    enum Mode { fmCreate, fmOpenReadWrite, fmOpenRead };

    TGarbledStream(const QString& fileName, Mode mode, const QByteArray& password,
                   qint64 headerStart = 0);
    ~TGarbledStream();
    TGarbledStream(const TGarbledStream&) = delete;
    TGarbledStream& operator=(const TGarbledStream&) = delete;

    qint64 Read(void* buffer, qint64 count);
    qint64 Write(const void* buffer, qint64 count);
    qint64 Position() const { return fFile.pos(); }
    bool Seek(qint64 pos) { return fFile.seek(pos); }
    qint64 Size() const { return fFile.size(); }
    // The stream's end: a writing stream writes its header and is flushed to the disk; a reading
    // stream checks the CRC (EInvalidXMLFile on a mismatch). The file is closed either way.
    void Finish();

    GFHeader G;
    bool Garbling = false;
    qint64 HeaderIndex = 0;

private:
    QFile fFile;
    TCoder fCoder;
    bool fFinished = false;
};

// Loading: none when the payload is not a document; EInvalidXMLFile for a checksum mismatch, a
// file not longer than its header or a document beyond the reader's limits; EXMLIOError for any
// platform error. Errors name the file (EHalvoraError::fileName) and say why (detail).
std::unique_ptr<XMLNode> LoadXMLFile(const QString& fileName, const QByteArray& password);
std::unique_ptr<XMLNode> LoadXMLFileAt(const QString& fileName, const QByteArray& password,
                                       qint64 headerStart, qint64 size);
// The same for an image already in memory (16-byte header + payload).
std::unique_ptr<XMLNode> LoadXMLImage(const char* image, qint64 size, const QByteArray& password);

// Replaces or creates the file through its temporary file (flushed, synced, renamed over). The new
// file keeps the permissions of the old one; a target that is not a regular file (a symbolic
// link, a folder, a device, a pipe) is refused with EXMLIOError before anything is written.
void SaveXMLFile(const XMLNode& node, const QString& fileName, const QByteArray& password);
// Writes the image at headerStart of an existing file.
void SaveXMLFileAt(const XMLNode& node, const QString& fileName, const QByteArray& password,
                   qint64 headerStart);
// The scrambled image of a document, built in memory.
QByteArray ScrambleDocument(const XMLNode& node, const QByteArray& password);

// File replacement helpers shared by every writer of whole files.
// The temporary name: the extension, dot included, replaced by "tmp" (LI.DAT -> LItmp).
QString TempFileName(const QString& fileName);
// Writes all bytes (EXMLIOError with the system's reason when that fails).
void WriteAll(QFile& file, const char* bytes, qint64 count);
// Flushes a file's data to the disk (EXMLIOError when that fails).
void SyncFile(QFile& file);
// Makes a write beyond the process's file-size limit fail with its error (EFBIG) instead of
// ending the program by a signal, so that the writer reports it and removes its temporary file.
// Each program calls it once at start.
void IgnoreFileSizeSignal();
// EXMLIOError ("not a regular file") when something other than a regular file is at target.
void RequireRegularTarget(const QString& target);
// Renames tmp over target atomically, with target's permissions, and syncs the folder
// (EXMLIOError when that fails; tmp is removed when target is not a regular file).
void RenameOver(const QString& tmp, const QString& target);
