/*
 * Keeps many documents in one file: an 8-byte header (a magic number and a sub-signature, both
 * little-endian) followed by records, each a 16-byte header (ID, date bits, image size) and an
 * image. Opening maps the file and builds one handle per record at its file position; Load parses
 * a record only when asked and caches the tree in its handle. Save, Delete and AppendRawRecord
 * only mark handles as to add or to delete. Commit writes the kept and added records to a
 * temporary file, renames it over the database and replaces the handles with ones at the new
 * positions. An index from (ID, date bits) to handle position follows every change to the handle
 * list.
 */
#include "storage/XMLDatabase.h"

#include "storage/Errors.h"
#include "storage/StorageWarnings.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <QFileInfo>
#include "storage/ProgramRandom.h"
#include <QSet>
#include <QtEndian>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
// Shared by every XMLDB in the process. While it is set, Commit returns without writing, including
// the Commit in the destructor, so changes still pending when a database is destroyed are then not
// written.
bool gCommitsHeld = false;
constexpr qint64 kFileHeaderSize = 8;
// Record header layout: ID at 0 (4 bytes), date bits at 4 (8 bytes), image size at 12 (4 bytes).
constexpr qint64 kRecordHeaderSize = 16;

QByteArray fileHeader(qint32 subSign) {
    QByteArray header(kFileHeaderSize, Qt::Uninitialized);
    qToLittleEndian<quint32>(XMLDB::kMagic, header.data());
    qToLittleEndian<qint32>(subSign, header.data() + 4);
    return header;
}

// The date is stored as its exact IEEE bit pattern, so readDate gives back the same double bit for
// bit.
QByteArray recordHeader(qint32 id, double date, qint32 size) {
    QByteArray h(kRecordHeaderSize, Qt::Uninitialized);
    char* p = h.data();
    qToLittleEndian<qint32>(id, p);
    quint64 bits;
    std::memcpy(&bits, &date, 8);
    qToLittleEndian<quint64>(bits, p + 4);
    qToLittleEndian<qint32>(size, p + 12);
    return h;
}

// Reads the 8 bytes at p; the caller has checked that they lie inside the data.
double readDate(const uchar* p) {
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}
} // namespace

XMLDB::Key XMLDB::keyOf(qint32 id, double date) {
    if (date == 0.0)
        date = 0.0; // one key for both zeros
    quint64 bits;
    std::memcpy(&bits, &date, 8);
    return {id, bits};
}

// With createOnCommit and no file at the path, nothing is opened; fNotCreated makes the first
// commit write a fresh header. On failure the mapping is released before the error leaves,
// carrying the file name.
XMLDB::XMLDB(const QString& dbFileName, qint32 subSign, bool createOnCommit)
    : FileName(dbFileName), fSubSign(subSign) {
    try {
        const QFileInfo info(dbFileName);
        if (createOnCommit && !info.exists() && !info.isSymLink()) {
            fNotCreated = true;
            return;
        }
        open();
    } catch (EHalvoraError& e) {
        releaseFileBytes();
        e.setFileName(dbFileName);
        throw;
    }
}

// A missing path becomes a header-only file; NewOnly makes the open fail if a file appears after
// the check, and a file whose write or sync fails is removed. An existing file must carry the
// magic and this sub-signature.
void XMLDB::open() {
    QFileInfo info(FileName);
    if (!info.exists() && !info.isSymLink()) {
        QFile f(FileName);
        const QByteArray header = fileHeader(fSubSign);
        bool ok = f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.write(header) == 8;
        QString reason = f.errorString();
        if (ok) {
            try {
                SyncFile(f);
            } catch (const EXMLIOError& e) {
                ok = false;
                reason = e.detail();
            }
        }
        f.close();
        if (!ok) {
            QFile::remove(FileName);
            ThrowWithDetail<EXMLIOError>(reason);
        }
        return;
    }
    if (!info.isFile())
        ThrowWithDetail<EXMLIOError>(QStringLiteral("not a regular file"));
    qint64 size = 0;
    const uchar* data = fileBytes(size);
    if (size < kFileHeaderSize || qFromLittleEndian<quint32>(data) != kMagic)
        ThrowWithDetail<EXMLIOError>(QStringLiteral("not a record database"));
    if (qFromLittleEndian<qint32>(data + 4) != fSubSign)
        ThrowWithDetail<EXMLIOError>(QStringLiteral("wrong signature %1 (expected %2)")
                                         .arg(qFromLittleEndian<qint32>(data + 4))
                                         .arg(fSubSign));
    qint64 pos = kFileHeaderSize;
    // Every record needs 16 header bytes and an announced size that fits in the rest. Example:
    // file size 100, pos 8, announced 80: 100 - 8 - 16 = 76 left, so the file is refused.
    while (pos < size) {
        if (size - pos < kRecordHeaderSize)
            ThrowWithDetail<EXMLIOError>(
                QStringLiteral("truncated record header at offset %1").arg(pos));
        // Checked before each handle is added, so a file of many empty records cannot grow the
        // list past kMaxRecords.
        if (Count() >= kMaxRecords)
            ThrowWithDetail<EXMLIOError>(QStringLiteral("more than %1 records").arg(kMaxRecords));
        auto h = std::make_unique<XMLHandle>();
        h->hXMLID = qFromLittleEndian<qint32>(data + pos);
        h->hXMLDate = readDate(data + pos + 4);
        h->hXMLSize = qFromLittleEndian<qint32>(data + pos + 12);
        if (h->hXMLSize < 0 || h->hXMLSize > size - pos - kRecordHeaderSize)
            ThrowWithDetail<EXMLIOError>(
                QStringLiteral("truncated record at offset %1 (%2 bytes announced, %3 left)")
                    .arg(pos)
                    .arg(h->hXMLSize)
                    .arg(size - pos - kRecordHeaderSize));
        pos += kRecordHeaderSize;
        // The position is that of the image, past its header; RawRecord and commitChanges step
        // back 16 bytes to copy the header as well.
        h->hFilePosition = pos;
        h->hOperation = xmlToKeep;
        pos += h->hXMLSize;
        appendHandle(std::move(h));
    }
}

// A destructor must not throw, so a failed commit becomes a warning and its pending changes are
// lost.
XMLDB::~XMLDB() {
    if (fClosed)
        return;
    try {
        Commit();
    } catch (const std::exception& e) {
        StorageWarning(QStringLiteral("Pending changes of %1 could not be written: %2")
                           .arg(QDir::toNativeSeparators(FileName), ErrorReason(e)));
    }
    releaseFileBytes();
}

// If Commit throws, the error leaves before fClosed is set and the database stays open with its
// pending changes.
void XMLDB::Close() {
    if (fClosed)
        return;
    Commit();
    FreeComitted();
    fHandles.clear();
    fIndex.clear();
    releaseFileBytes();
    fClosed = true;
}

void XMLDB::Discard() {
    if (fClosed)
        return;
    Abandon();
}

// Drops pending changes without writing them, whether or not the database is already closed.
void XMLDB::Abandon() {
    fHandles.clear();
    fIndex.clear();
    releaseFileBytes();
    fClosed = true;
}

// The first call opens and maps the whole file; later calls return the same mapping or in-memory
// copy until releaseFileBytes. Pointers it gave out are invalid after that call.
const uchar* XMLDB::fileBytes(qint64& size) {
    if (fMap) {
        size = fMapSize;
        return fMap;
    }
    if (!fFallback.isEmpty()) {
        size = fFallback.size();
        return reinterpret_cast<const uchar*>(fFallback.constData());
    }
    fReadFile.setFileName(FileName);
    if (!fReadFile.open(QIODevice::ReadOnly))
        ThrowWithDetail<EXMLIOError>(fReadFile.errorString());
    fMapSize = fReadFile.size();
    if (fMapSize > 0)
        fMap = fReadFile.map(0, fMapSize);
    if (!fMap) {
        // Without a mapping the file is read into memory, which a file of any size must not do.
        if (fMapSize > kMaxUnmappedSize) {
            fReadFile.close();
            ThrowWithDetail<EXMLIOError>(
                QStringLiteral("file of %1 bytes cannot be mapped").arg(fMapSize));
        }
        fFallback = fReadFile.readAll();
        fReadFile.close();
        // A copy shorter than the size reported at opening is refused rather than parsed as a
        // shorter file.
        if (fFallback.size() != fMapSize)
            ThrowWithDetail<EXMLIOError>(QStringLiteral("short read"));
        size = fFallback.size();
        return reinterpret_cast<const uchar*>(fFallback.constData());
    }
    size = fMapSize;
    return fMap;
}

// Must run before the file is replaced or closed for good, since the mapping holds the old file
// open.
void XMLDB::releaseFileBytes() {
    if (fMap) {
        fReadFile.unmap(const_cast<uchar*>(fMap));
        fMap = nullptr;
    }
    fMapSize = 0;
    if (fReadFile.isOpen())
        fReadFile.close();
    fFallback.clear();
}

// A key already indexed now points at the new handle, so lookups reach the newest handle for a
// key, such as the addition Save appends after marking the old record for deletion.
void XMLDB::appendHandle(std::unique_ptr<XMLHandle> h) {
    fIndex[keyOf(h->hXMLID, h->hXMLDate)] = static_cast<int>(fHandles.size());
    fHandles.push_back(std::move(h));
}

// Later handles win for a repeated key, as in appendHandle.
void XMLDB::rebuildIndex() {
    fIndex.clear();
    for (int i = 0; i < Count(); ++i)
        fIndex[keyOf(fHandles[i]->hXMLID, fHandles[i]->hXMLDate)] = i;
}

int XMLDB::FindXMLHandle(qint32 xmlID, double xmlDate) const {
    // NaN never equals itself, so a NaN date finds no record.
    if (std::isnan(xmlDate))
        return -1;
    auto it = fIndex.find(keyOf(xmlID, xmlDate));
    return it == fIndex.end() ? -1 : it->second;
}

bool XMLDB::HasPendingChanges() const {
    for (const auto& h : fHandles)
        if (h->hOperation != xmlToKeep)
            return true;
    return false;
}

// Returns a tree owned by the handle. It stays cached only for the password it was read with;
// another password parses the image again and replaces the cached tree. A record marked for
// deletion reads as absent.
XMLNode* XMLDB::Load(qint32 xmlID, double xmlDate, const QByteArray& xmlPassword) {
    const int i = FindXMLHandle(xmlID, xmlDate);
    if (i < 0)
        return nullptr;
    XMLHandle& h = *fHandles[i];
    if (h.hOperation == xmlToDel)
        return nullptr;
    if (h.hXMLNode && h.hPassword == xmlPassword)
        return h.hXMLNode.get();
    try {
        std::unique_ptr<XMLNode> node;
        // Handles added since the last commit have no file position; an added tree, on a second
        // password, is read from its raw image only if it has one.
        if (h.hFilePosition == XMLHandle::kNotInFile) {
            // A raw pending addition, or a pending document asked for with another password.
            if (h.hRawImage.isEmpty())
                ThrowWithDetail<EInvalidXMLFile>(QStringLiteral("no image"));
            node = LoadXMLImage(h.hRawImage.constData(), h.hRawImage.size(), xmlPassword);
        } else {
            qint64 size = 0;
            const uchar* data = fileBytes(size);
            // The handle's position and size are checked against the current file length before
            // any byte is read.
            if (h.hFilePosition + h.hXMLSize > size)
                ThrowWithDetail<EXMLIOError>(QStringLiteral("the file has shrunk"));
            node = LoadXMLImage(reinterpret_cast<const char*>(data) + h.hFilePosition, h.hXMLSize,
                                xmlPassword);
        }
        if (!node)
            ThrowWithDetail<EInvalidXMLFile>(QStringLiteral("not a document"));
        h.hXMLNode = std::move(node);
        h.hPassword = xmlPassword;
        return h.hXMLNode.get();
    } catch (EHalvoraError& e) {
        e.setFileName(FileName);
        e.prefixDetail(RecordName(xmlID, xmlDate));
        throw;
    }
}

QString XMLDB::RecordName(qint32 xmlID, double xmlDate) {
    char buf[64];
    // std::to_chars gives the shortest form that reads back exactly, e.g. 45000.5 becomes
    // "45000.5".
    const auto r = std::to_chars(buf, buf + sizeof buf, xmlDate);
    return QStringLiteral("record %1 dated %2")
        .arg(xmlID)
        .arg(QString::fromLatin1(buf, r.ptr - buf));
}

// Takes the tree. A pending addition is replaced in place; a kept record with identical text stays
// as it is; otherwise a kept record is marked for deletion and a new addition appended. For a
// record already marked for deletion, an addition is appended beside it.
void XMLDB::Save(std::unique_ptr<XMLNode> node, qint32 xmlID, double xmlDate,
                 const QByteArray& xmlPassword) {
    if (!node)
        throw EInternalError(QStringLiteral("XMLDB: no document to save"));
    const int i = FindXMLHandle(xmlID, xmlDate);
    if (i >= 0) {
        XMLHandle& h = *fHandles[i];
        if (h.hOperation == xmlToAdd) {
            h.hXMLNode = std::move(node);
            h.hPassword = xmlPassword;
            h.hRawImage.clear();
            return;
        }
        if (h.hOperation == xmlToKeep) {
            // A record saved with the content it already has leaves its file as it is.
            if (holdsDocument(i, *node, xmlPassword))
                return;
            h.hOperation = xmlToDel;
        }
    }
    auto h = std::make_unique<XMLHandle>();
    h->hXMLID = xmlID;
    h->hXMLDate = xmlDate;
    h->hXMLNode = std::move(node);
    h->hOperation = xmlToAdd;
    h->hPassword = xmlPassword;
    h->hFilePosition = XMLHandle::kNotInFile;
    appendHandle(std::move(h));
}

// Loading here also caches the stored tree in the handle under this password. Documents are equal
// when their plain text forms are.
bool XMLDB::holdsDocument(int index, const XMLNode& node, const QByteArray& password) {
    const XMLHandle& h = *fHandles[index];
    const XMLNode* stored = nullptr;
    try {
        stored = Load(h.hXMLID, h.hXMLDate, password);
    } catch (const EHalvoraError&) {
        return false; // an unreadable record is replaced
    }
    return stored && stored->SaveToText() == node.SaveToText();
}

void XMLDB::Delete(qint32 xmlID, double xmlDate) {
    const int i = FindXMLHandle(xmlID, xmlDate);
    if (i < 0)
        return;
    // An uncommitted handle is removed outright, and the index is rebuilt because every later
    // position shifts by one; a committed one is only marked. An absent record is ignored.
    if (fHandles[i]->hFilePosition == XMLHandle::kNotInFile) {
        fHandles.erase(fHandles.begin() + i);
        rebuildIndex();
    } else {
        fHandles[i]->hOperation = xmlToDel;
    }
}

// IDs of records marked for deletion still count as used. With highRange not above lowRange no
// draw is made and the call fails; after 1000 used draws it fails too.
qint32 XMLDB::GetFreeID(qint32 lowRange, qint32 highRange) {
    QSet<qint32> used;
    used.reserve(Count());
    for (const auto& h : fHandles)
        used.insert(h->hXMLID);
    qint32 candidate = 0;
    bool found = false;
    if (highRange > lowRange) {
        for (int draw = 0; draw < 1000 && !found; ++draw) {
            candidate = ProgramRandom().bounded(lowRange, highRange);
            found = !used.contains(candidate);
        }
    }
    if (!found)
        throw EInternalError(
            QStringLiteral("XMLDB: cannot allocated a free ID in the specified range"));
    if (candidate == 0 || candidate == -1)
        throw EInternalError(QStringLiteral("XMLDB: invalid database ID allocated"));
    return candidate;
}

// Returns header and image bytes as they lie in the file, the form AppendRawRecord accepts; the
// index must be a valid handle position.
QByteArray XMLDB::RawRecord(int index) {
    const XMLHandle& h = *fHandles[index];
    if (h.hFilePosition == XMLHandle::kNotInFile)
        throw EInternalError(QStringLiteral("XMLDB: record is not in the file"));
    qint64 size = 0;
    const uchar* data = fileBytes(size);
    const qint64 start = h.hFilePosition - kRecordHeaderSize;
    if (start < kFileHeaderSize || h.hFilePosition + h.hXMLSize > size) {
        EXMLIOError e;
        e.setFileName(FileName);
        e.setDetail(QStringLiteral("the file has shrunk"));
        throw e;
    }
    return QByteArray(reinterpret_cast<const char*>(data) + start, kRecordHeaderSize + h.hXMLSize);
}

// The image is written back unchanged at commit and parsed only when loaded with a password. The
// size field of the given header is not used; the size is that of the bytes after the header. A
// kept record with the same key is marked for deletion.
void XMLDB::AppendRawRecord(const QByteArray& rawRecord) {
    if (rawRecord.size() < kRecordHeaderSize)
        throw EXMLIOError();
    const uchar* p = reinterpret_cast<const uchar*>(rawRecord.constData());
    auto h = std::make_unique<XMLHandle>();
    h->hXMLID = qFromLittleEndian<qint32>(p);
    h->hXMLDate = readDate(p + 4);
    h->hRawImage = rawRecord.mid(kRecordHeaderSize);
    h->hXMLSize = static_cast<qint32>(h->hRawImage.size());
    h->hOperation = xmlToAdd;
    h->hFilePosition = XMLHandle::kNotInFile;
    const int i = FindXMLHandle(h->hXMLID, h->hXMLDate);
    if (i >= 0 && fHandles[i]->hOperation == xmlToKeep)
        fHandles[i]->hOperation = xmlToDel;
    appendHandle(std::move(h));
}

void XMLDB::HoldCommits(bool held) {
    gCommitsHeld = held;
}

bool XMLDB::CommitsHeld() {
    return gCommitsHeld;
}

// Does nothing when closed, when commits are held or when no handle is marked.
void XMLDB::Commit() {
    if (fClosed || gCommitsHeld || !HasPendingChanges())
        return;
    try {
        commitChanges();
    } catch (EHalvoraError& e) {
        e.setFileName(FileName);
        throw;
    }
}

// The old file stays mapped while the temporary file is written, because kept records are copied
// from it; a failure removes the temporary file and leaves the database untouched.
void XMLDB::commitChanges() {
    RequireRegularTarget(FileName);
    const QString tmp = TempFileName(FileName);
    if ((QFileInfo(tmp).exists() || QFileInfo(tmp).isSymLink()) && !QFile::remove(tmp))
        ThrowWithDetail<EXMLIOError>(
            QStringLiteral("the temporary file %1 cannot be removed").arg(tmp));

    std::vector<std::unique_ptr<XMLHandle>> next;
    next.reserve(fHandles.size());
    {
        QFile out(tmp);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ThrowWithDetail<EXMLIOError>(out.errorString());
        try {
            auto put = [&out](const char* bytes, qint64 n) {
                WriteAll(out, bytes, n);
            };
            // A file not created yet has only pending additions.
            const QByteArray newHeader = fNotCreated ? fileHeader(fSubSign) : QByteArray();
            qint64 size = kFileHeaderSize;
            const uchar* data = fNotCreated ? reinterpret_cast<const uchar*>(newHeader.constData())
                                            : fileBytes(size);
            if (size < kFileHeaderSize)
                ThrowWithDetail<EXMLIOError>(QStringLiteral("the file has shrunk"));
            put(reinterpret_cast<const char*>(data), kFileHeaderSize);
            qint64 end = kFileHeaderSize;
            // next gets one handle per surviving handle, in the same order, which the second loop
            // relies on to pair them by j.
            for (const auto& h : fHandles) {
                if (h->hOperation == xmlToDel)
                    continue;
                auto n = std::make_unique<XMLHandle>();
                n->hXMLID = h->hXMLID;
                n->hXMLDate = h->hXMLDate;
                n->hOperation = xmlToKeep;
                // A kept record's header and image are copied in one piece from the mapping.
                if (h->hOperation == xmlToKeep) {
                    const qint64 start = h->hFilePosition - kRecordHeaderSize;
                    if (h->hFilePosition + h->hXMLSize > size)
                        ThrowWithDetail<EXMLIOError>(QStringLiteral("the file has shrunk"));
                    put(reinterpret_cast<const char*>(data) + start,
                        kRecordHeaderSize + h->hXMLSize);
                    n->hXMLSize = h->hXMLSize;
                    n->hPassword = h->hPassword;
                } else {
                    QByteArray image;
                    if (!h->hRawImage.isEmpty())
                        image = h->hRawImage;
                    else if (h->hXMLNode)
                        image = ScrambleDocument(*h->hXMLNode, h->hPassword);
                    else
                        throw EInternalError(QStringLiteral("XMLDB: record without document"));
                    // Keeps image plus header within the 32-bit size field.
                    if (image.size() > 2147483647 - kRecordHeaderSize)
                        ThrowWithDetail<EXMLIOError>(QStringLiteral("record too large"));
                    n->hXMLSize = static_cast<qint32>(image.size());
                    put(recordHeader(h->hXMLID, h->hXMLDate, n->hXMLSize).constData(),
                        kRecordHeaderSize);
                    put(image.constData(), image.size());
                    n->hPassword = h->hPassword;
                }
                // Positions follow from the sizes written. Example: first image of 100 bytes sits
                // at 8 + 16 = 24 and ends at 124; the next image sits at 140.
                n->hFilePosition = end + kRecordHeaderSize;
                end = n->hFilePosition + n->hXMLSize;
                next.push_back(std::move(n));
            }
            SyncFile(out);
            out.close();
        } catch (...) {
            out.close();
            QFile::remove(tmp);
            throw;
        }
    }
    // The mapping of the old file is released before the rename, and it is mapped again by the
    // next read.
    releaseFileBytes();
    RenameOver(tmp, FileName);
    fNotCreated = false;

    // The documents move to the new handles.
    size_t j = 0;
    // Parsed trees move to their new handles; a handle without a tree keeps no password.
    for (auto& h : fHandles) {
        if (h->hOperation == xmlToDel)
            continue;
        next[j]->hXMLNode = std::move(h->hXMLNode);
        if (!next[j]->hXMLNode)
            next[j]->hPassword.clear();
        ++j;
    }
    fHandles = std::move(next);
    rebuildIndex();
}

// Pending additions keep their trees, which exist nowhere else; other handles drop theirs, and
// pointers from Load to them become invalid.
void XMLDB::FreeComitted() {
    for (auto& h : fHandles) {
        if (h->hOperation != xmlToAdd) {
            h->hXMLNode.reset();
            h->hPassword.clear();
        }
    }
}
