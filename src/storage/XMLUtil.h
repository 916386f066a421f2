// The scrambled image (CRC-32 + enciphered header + enciphered payload), the stream that reads
// and writes it, and the routines that load and save one document through it.
#pragma once

#include "storage/Coder.h"
#include "storage/XMLData.h"

#include <QFile>
#include <QString>
#include <memory>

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

// Loading: none when the payload is not a document; EInvalidXMLFile for a checksum mismatch or a
// file not longer than its header; EXMLIOError for any platform error.
std::unique_ptr<XMLNode> LoadXMLFile(const QString& fileName, const QByteArray& password);
std::unique_ptr<XMLNode> LoadXMLFileAt(const QString& fileName, const QByteArray& password,
                                       qint64 headerStart, qint64 size);
// The same for an image already in memory (16-byte header + payload).
std::unique_ptr<XMLNode> LoadXMLImage(const char* image, qint64 size, const QByteArray& password);

// Replaces or creates the file through its temporary file (flushed, synced, renamed over).
void SaveXMLFile(const XMLNode& node, const QString& fileName, const QByteArray& password);
// Writes the image at headerStart of an existing file.
void SaveXMLFileAt(const XMLNode& node, const QString& fileName, const QByteArray& password,
                   qint64 headerStart);
// The scrambled image of a document, built in memory.
QByteArray ScrambleDocument(const XMLNode& node, const QByteArray& password);

// File replacement helpers shared by every writer of whole files.
// The temporary name: the extension, dot included, replaced by "tmp" (LI.DAT -> LItmp).
QString TempFileName(const QString& fileName);
// Flushes a file's data to the disk (EXMLIOError when that fails).
void SyncFile(QFile& file);
// Renames tmp over target atomically and syncs the folder (EXMLIOError when that fails).
void RenameOver(const QString& tmp, const QString& target);
