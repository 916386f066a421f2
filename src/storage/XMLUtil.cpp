/*
 * Reads and writes the scrambled image: 16 header bytes (the CRC-32 of the plain payload,
 * little-endian, then the 12 bytes of G.H) followed by the enciphered payload. TGarbledStream
 * wraps a QFile. A reading stream takes the header when it is built and checks the CRC in Finish.
 * A writing stream starts 16 bytes past the header, enciphers each Write, and in Finish goes back
 * to write the header and sync. The load and save routines build on it: whole-file saves go
 * through a temporary file renamed over the target, and namingFile stamps the file name on any
 * storage error raised inside.
 */
#include "storage/XMLUtil.h"

#include "storage/Errors.h"

#include <QFileInfo>
#include <QtEndian>
#include <filesystem>
#include <system_error>

#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QByteArray GetDataPassword() {
    return QByteArrayLiteral("3141827364");
}

// ---------------------------------------------------------------------------------------------

TGarbledStream::TGarbledStream(const QString& fileName, Mode mode, const QByteArray& password,
                               qint64 headerStart)
    : HeaderIndex(headerStart), fFile(fileName) {
    // Refused before the file is opened, so no seek or size comparison ever sees a negative
    // offset.
    if (headerStart < 0)
        ThrowWithDetail<EXMLIOError>(QStringLiteral("negative offset"));
    if (mode == fmOpenRead) {
        if (!fFile.open(QIODevice::ReadOnly))
            ThrowWithDetail<EXMLIOError>(fFile.errorString());
        // Compared without adding to the offset, which may be anything up to the largest integer.
        if (HeaderIndex >= fFile.size() - 16)
            ThrowWithDetail<EInvalidXMLFile>(
                QStringLiteral("no scrambled image at offset %1 of a file of %2 bytes")
                    .arg(HeaderIndex)
                    .arg(fFile.size()));
        if (!fFile.seek(HeaderIndex))
            ThrowWithDetail<EXMLIOError>(fFile.errorString());
        // Header layout: bytes 0-3 are the stored CRC, bytes 4-15 are the H bytes the coder needs
        // to start deciphering; both are kept in G for Finish.
        uchar raw[16];
        if (fFile.read(reinterpret_cast<char*>(raw), 16) != 16)
            ThrowWithDetail<EXMLIOError>(fFile.errorString());
        G.CRC32 = qFromLittleEndian<quint32>(raw);
        std::memcpy(G.H, raw + 4, 12);
        fCoder.StartUngarbling(password, G.H);
        Garbling = false;
    } else {
        // fmCreate empties the file; fmOpenReadWrite keeps it, so an image can be rewritten in
        // place at HeaderIndex with the bytes around it left as they are.
        const QIODevice::OpenMode m =
            mode == fmCreate ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadWrite;
        // Unbuffered, so that a failing write reports the system's reason at once (a buffered
        // one fails later, in a flush or seek, without it).
        if (!fFile.open(m | QIODevice::Unbuffered))
            ThrowWithDetail<EXMLIOError>(fFile.errorString());
        // The header's 16 bytes are skipped here and written by Finish, because the CRC is known
        // only after the last payload byte; Finish writes G.H as it stands after StartGarbling.
        if (!fFile.seek(HeaderIndex + 16))
            ThrowWithDetail<EXMLIOError>(fFile.errorString());
        fCoder.StartGarbling(password, G.H);
        Garbling = true;
    }
    // Reset after the coder is started, so the CRC covers payload bytes only.
    fCoder.ResetCRC32();
}

TGarbledStream::~TGarbledStream() = default;

// A read that starts exactly at HeaderIndex returns the stored bytes unchanged, which is how the
// plain header is read; any other read is deciphered in place and counted in the CRC.
qint64 TGarbledStream::Read(void* buffer, qint64 count) {
    const qint64 p = fFile.pos();
    const qint64 n = fFile.read(static_cast<char*>(buffer), count);
    if (n < 0)
        ThrowWithDetail<EXMLIOError>(fFile.errorString());
    if (p != HeaderIndex)
        fCoder.UngarbleAndCRC(buffer, n);
    return n;
}

// As with Read, bytes written at HeaderIndex go out plain (the header from Finish). Otherwise the
// CRC is taken over the plain bytes, and then a copy is enciphered, so the caller's buffer is
// never altered.
qint64 TGarbledStream::Write(const void* buffer, qint64 count) {
    if (fFile.pos() == HeaderIndex) {
        WriteAll(fFile, static_cast<const char*>(buffer), count);
    } else {
        QByteArray copy(static_cast<const char*>(buffer), count);
        fCoder.UpdateCRC32(copy.constData(), count);
        fCoder.GarbleBuffer(copy.data(), count);
        WriteAll(fFile, copy.constData(), count);
    }
    return count;
}

void TGarbledStream::Finish() {
    if (fFinished)
        return;
    // Set before any work, so a second call, such as one after an exception, does nothing.
    fFinished = true;
    if (Garbling) {
        G.CRC32 = fCoder.CurrentCRC32();
        uchar raw[16];
        qToLittleEndian<quint32>(G.CRC32, raw);
        std::memcpy(raw + 4, G.H, 12);
        if (!fFile.seek(HeaderIndex))
            ThrowWithDetail<EXMLIOError>(fFile.errorString());
        // The position is HeaderIndex after the seek, so Write stores these 16 bytes unenciphered.
        // The file is then synced before it is closed, so a rename that follows replaces the
        // target with data already on disk.
        Write(raw, 16);
        SyncFile(fFile);
        fFile.close();
    } else {
        // The CRC holds only what was read; a payload not read to its end gives a mismatch here.
        fFile.close();
        if (fCoder.CurrentCRC32() != G.CRC32)
            ThrowWithDetail<EInvalidXMLFile>(QStringLiteral("checksum mismatch"));
    }
}

// ---------------------------------------------------------------------------------------------

namespace {
// An EInvalidXMLFile without detail means the bytes are not a document, which with a wrong
// password is what is expected, so it becomes a null result. One with detail (a reader limit)
// propagates.
std::unique_ptr<XMLNode> parsePayload(const QByteArray& payload) {
    try {
        return XMLNode::CreateFromBytes(payload);
    } catch (const EInvalidXMLFile& e) {
        // A document beyond the reader's limits is refused, not taken for a wrong password.
        if (!e.detail().isEmpty())
            throw;
        return nullptr;
    }
}

// Example: size 16 is an empty payload and passes, size 15 is refused, and 16 + kMaxImageSize + 1
// is refused.
void checkImageSize(qint64 size) {
    if (size < 16)
        ThrowWithDetail<EInvalidXMLFile>(QStringLiteral("image shorter than its header"));
    if (size - 16 > kMaxImageSize)
        ThrowWithDetail<EInvalidXMLFile>(
            QStringLiteral("image of %1 bytes is larger than the %2 bytes a document may have")
                .arg(size - 16)
                .arg(kMaxImageSize));
}

// Runs f and names the file in any storage error it raises.
template <class F> auto namingFile(const QString& fileName, F f) {
    // Caught by reference, so setFileName marks the thrown object itself, and the bare throw
    // rethrows that same object with its full type.
    try {
        return f();
    } catch (EHalvoraError& e) {
        e.setFileName(fileName);
        throw;
    }
}
} // namespace

std::unique_ptr<XMLNode> LoadXMLFileAt(const QString& fileName, const QByteArray& password,
                                       qint64 headerStart, qint64 size) {
    return namingFile(fileName, [&] {
        if (size < 16)
            ThrowWithDetail<EInvalidXMLFile>(QStringLiteral("image shorter than its header"));
        TGarbledStream s(fileName, TGarbledStream::fmOpenRead, password, headerStart);
        const qint64 n = size - 16;
        // The stream stands at headerStart + 16 here. Example: a 1000-byte file with headerStart
        // 100 leaves 884 bytes, so size 900 passes and size 901 is refused. This check comes
        // before checkImageSize, so a truncated record is an I/O error whatever its size.
        if (n > s.Size() - s.Position())
            ThrowWithDetail<EXMLIOError>(
                QStringLiteral("the image at offset %1 runs past the end of the file")
                    .arg(headerStart));
        checkImageSize(size);
        QByteArray payload(n, Qt::Uninitialized);
        if (s.Read(payload.data(), n) != n)
            ThrowWithDetail<EXMLIOError>(QStringLiteral("short read"));
        // The whole payload has been read, so the checksum can be settled before parsing; a
        // mismatch wins over whatever the parser would say.
        s.Finish();
        return parsePayload(payload);
    });
}

// These two checks sit outside namingFile, so they set the file name themselves.
std::unique_ptr<XMLNode> LoadXMLFile(const QString& fileName, const QByteArray& password) {
    const QFileInfo info(fileName);
    if (!info.exists()) {
        EXMLIOError e;
        e.setFileName(fileName);
        e.setDetail(QStringLiteral("no such file"));
        throw e;
    }
    if (!info.isFile()) {
        EXMLIOError e;
        e.setFileName(fileName);
        e.setDetail(QStringLiteral("not a regular file"));
        throw e;
    }
    // A standalone file is one image starting at offset 0 and spanning the whole file.
    return LoadXMLFileAt(fileName, password, 0, info.size());
}

std::unique_ptr<XMLNode> LoadXMLImage(const char* image, qint64 size, const QByteArray& password) {
    // Unlike LoadXMLFileAt, exactly 16 bytes is refused here: an image must have at least one
    // payload byte.
    if (image == nullptr || size <= 16)
        ThrowWithDetail<EInvalidXMLFile>(QStringLiteral("image shorter than its header"));
    checkImageSize(size);
    GFHeader g;
    g.CRC32 = qFromLittleEndian<quint32>(image);
    std::memcpy(g.H, image + 4, 12);
    TCoder coder;
    coder.StartUngarbling(password, g.H);
    coder.ResetCRC32();
    // Deciphering works on a copy, so the caller's image (for example a mapped file) stays
    // untouched.
    QByteArray payload(image + 16, size - 16);
    coder.UngarbleAndCRC(payload.data(), payload.size());
    if (coder.CurrentCRC32() != g.CRC32)
        ThrowWithDetail<EInvalidXMLFile>(QStringLiteral("checksum mismatch"));
    return parsePayload(payload);
}

// Gives the same bytes a writing TGarbledStream would leave in a file: the CRC is taken over the
// plain payload before it is enciphered.
QByteArray ScrambleDocument(const XMLNode& node, const QByteArray& password) {
    QByteArray payload = node.SaveToFileBytes();
    TCoder coder;
    GFHeader g;
    coder.StartGarbling(password, g.H);
    coder.ResetCRC32();
    coder.UpdateCRC32(payload.constData(), payload.size());
    coder.GarbleBuffer(payload.data(), payload.size());
    QByteArray image(16, Qt::Uninitialized);
    qToLittleEndian<quint32>(coder.CurrentCRC32(), image.data());
    std::memcpy(image.data() + 4, g.H, 12);
    image.append(payload);
    return image;
}

void SaveXMLFile(const XMLNode& node, const QString& fileName, const QByteArray& password) {
    namingFile(fileName, [&] {
        RequireRegularTarget(fileName);
        const QByteArray payload = node.SaveToFileBytes();
        const QString tmp = TempFileName(fileName);
        // A leftover temporary file, or a dangling link (which exists() does not report), is
        // removed so that the stream creates a new file instead of opening what was there.
        if (QFileInfo(tmp).exists() || QFileInfo(tmp).isSymLink()) {
            if (!QFile::remove(tmp))
                ThrowWithDetail<EXMLIOError>(
                    QStringLiteral("the temporary file %1 cannot be removed").arg(tmp));
        }
        // On any failure the partial temporary file is removed and the target is never touched.
        try {
            TGarbledStream s(tmp, TGarbledStream::fmCreate, password);
            s.Write(payload.constData(), payload.size());
            s.Finish();
        } catch (...) {
            QFile::remove(tmp);
            throw;
        }
        RenameOver(tmp, fileName);
    });
}

void SaveXMLFileAt(const XMLNode& node, const QString& fileName, const QByteArray& password,
                   qint64 headerStart) {
    // Written in place without a temporary file, and nothing is truncated, so the bytes after the
    // image stay as they were.
    namingFile(fileName, [&] {
        if (!QFileInfo::exists(fileName))
            ThrowWithDetail<EXMLIOError>(QStringLiteral("no such file"));
        const QByteArray payload = node.SaveToFileBytes();
        TGarbledStream s(fileName, TGarbledStream::fmOpenReadWrite, password, headerStart);
        s.Write(payload.constData(), payload.size());
        s.Finish();
    });
}

// ---------------------------------------------------------------------------------------------

QString TempFileName(const QString& fileName) {
    // Either separator counts, and only a dot after the last separator is an extension. Example:
    // "a.b/LI" has its dot before the slash, so the result is "a.b/LItmp".
    const qsizetype slash =
        qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot > slash)
        return fileName.left(dot) + QStringLiteral("tmp");
    return fileName + QStringLiteral("tmp");
}

void WriteAll(QFile& file, const char* bytes, qint64 count) {
    qint64 done = 0;
    // Loops because a write may store fewer bytes than asked; zero or negative bytes written ends
    // the loop with the file's error.
    while (done < count) {
        // A short write says nothing about why; the next one fails with the reason.
        const qint64 n = file.write(bytes + done, count - done);
        if (n <= 0)
            ThrowWithDetail<EXMLIOError>(file.errorString());
        done += n;
    }
}

void SyncFile(QFile& file) {
    // Without flush, bytes still in Qt's buffer would not reach fsync. Outside Unix only the flush
    // is done.
    if (!file.flush())
        ThrowWithDetail<EXMLIOError>(file.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        ThrowWithDetail<EXMLIOError>(QString::fromLocal8Bit(std::strerror(errno)));
#endif
}

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void RequireRegularTarget(const QString& target) {
#ifdef Q_OS_UNIX
    // lstat does not follow links, so a symbolic link is reported as a link and not as what it
    // points to. Any failure of lstat is taken as an empty path.
    struct stat st {};
    if (::lstat(QFile::encodeName(target).constData(), &st) != 0)
        return; // nothing there yet
    if (!S_ISREG(st.st_mode)) {
        EXMLIOError e;
        e.setFileName(target);
        e.setDetail(S_ISLNK(st.st_mode) ? QStringLiteral("not a regular file (a symbolic link)")
                                        : QStringLiteral("not a regular file"));
        throw e;
    }
#else
    const QFileInfo info(target);
    // isSymLink also catches dangling links, which exists() misses.
    if ((info.exists() || info.isSymLink()) && (!info.isFile() || info.isSymLink())) {
        EXMLIOError e;
        e.setFileName(target);
        e.setDetail(QStringLiteral("not a regular file"));
        throw e;
    }
#endif
}

void RenameOver(const QString& tmp, const QString& target) {
    try {
        // The target is checked again right before the rename; a refused target also takes the
        // temporary file with it.
        RequireRegularTarget(target);
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
#ifdef Q_OS_UNIX
    // The new file keeps the permissions of the one it replaces.
    struct stat st {};
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits of st_mode.
    if (::stat(QFile::encodeName(target).constData(), &st) == 0)
        ::chmod(QFile::encodeName(tmp).constData(), st.st_mode & 07777);
#endif
    std::error_code ec;
    // This rename replaces an existing target. UTF-16 paths keep non-ASCII names intact on every
    // platform.
    std::filesystem::rename(std::filesystem::path(tmp.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), ec);
    if (ec) {
        EXMLIOError e;
        e.setFileName(target);
        e.setDetail(QString::fromLocal8Bit(ec.message().c_str()));
        throw e;
    }
#ifdef Q_OS_UNIX
    // Make the rename itself durable.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    // Syncing the folder is best effort: a folder that cannot be opened or synced is not reported.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}
