#include "storage/XMLUtil.h"

#include "storage/Errors.h"

#include <QFileInfo>
#include <QtEndian>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

QByteArray GetDataPassword() {
    return QByteArrayLiteral("3141827364");
}

// ---------------------------------------------------------------------------------------------

TGarbledStream::TGarbledStream(const QString& fileName, Mode mode, const QByteArray& password,
                               qint64 headerStart)
    : HeaderIndex(headerStart), fFile(fileName) {
    if (headerStart < 0)
        throw EXMLIOError();
    if (mode == fmOpenRead) {
        if (!fFile.open(QIODevice::ReadOnly))
            throw EXMLIOError();
        if (HeaderIndex + 16 >= fFile.size())
            throw EInvalidXMLFile();
        if (!fFile.seek(HeaderIndex))
            throw EXMLIOError();
        uchar raw[16];
        if (fFile.read(reinterpret_cast<char*>(raw), 16) != 16)
            throw EXMLIOError();
        G.CRC32 = qFromLittleEndian<quint32>(raw);
        std::memcpy(G.H, raw + 4, 12);
        fCoder.StartUngarbling(password, G.H);
        Garbling = false;
    } else {
        const QIODevice::OpenMode m =
            mode == fmCreate ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadWrite;
        if (!fFile.open(m))
            throw EXMLIOError();
        if (!fFile.seek(HeaderIndex + 16))
            throw EXMLIOError();
        fCoder.StartGarbling(password, G.H);
        Garbling = true;
    }
    fCoder.ResetCRC32();
}

TGarbledStream::~TGarbledStream() = default;

qint64 TGarbledStream::Read(void* buffer, qint64 count) {
    const qint64 p = fFile.pos();
    const qint64 n = fFile.read(static_cast<char*>(buffer), count);
    if (n < 0)
        throw EXMLIOError();
    if (p != HeaderIndex)
        fCoder.UngarbleAndCRC(buffer, n);
    return n;
}

qint64 TGarbledStream::Write(const void* buffer, qint64 count) {
    qint64 n;
    if (fFile.pos() == HeaderIndex) {
        n = fFile.write(static_cast<const char*>(buffer), count);
    } else {
        QByteArray copy(static_cast<const char*>(buffer), count);
        fCoder.UpdateCRC32(copy.constData(), count);
        fCoder.GarbleBuffer(copy.data(), count);
        n = fFile.write(copy);
    }
    if (n != count)
        throw EXMLIOError();
    return n;
}

void TGarbledStream::Finish() {
    if (fFinished)
        return;
    fFinished = true;
    if (Garbling) {
        G.CRC32 = fCoder.CurrentCRC32();
        uchar raw[16];
        qToLittleEndian<quint32>(G.CRC32, raw);
        std::memcpy(raw + 4, G.H, 12);
        if (!fFile.seek(HeaderIndex))
            throw EXMLIOError();
        Write(raw, 16);
        SyncFile(fFile);
        fFile.close();
    } else {
        fFile.close();
        if (fCoder.CurrentCRC32() != G.CRC32)
            throw EInvalidXMLFile();
    }
}

// ---------------------------------------------------------------------------------------------

namespace {
std::unique_ptr<XMLNode> parsePayload(const QByteArray& payload) {
    try {
        return XMLNode::CreateFromBytes(payload);
    } catch (const EInvalidXMLFile&) {
        return nullptr;
    }
}
} // namespace

std::unique_ptr<XMLNode> LoadXMLFileAt(const QString& fileName, const QByteArray& password,
                                       qint64 headerStart, qint64 size) {
    if (size < 16)
        throw EInvalidXMLFile();
    TGarbledStream s(fileName, TGarbledStream::fmOpenRead, password, headerStart);
    const qint64 n = size - 16;
    if (n > s.Size() - s.Position())
        throw EXMLIOError(); // the image runs past the end of the file
    QByteArray payload(n, Qt::Uninitialized);
    if (s.Read(payload.data(), n) != n)
        throw EXMLIOError();
    // The whole payload has been read, so the checksum can be settled before parsing; a
    // mismatch wins over whatever the parser would say.
    s.Finish();
    return parsePayload(payload);
}

std::unique_ptr<XMLNode> LoadXMLFile(const QString& fileName, const QByteArray& password) {
    const QFileInfo info(fileName);
    if (!info.exists() || !info.isFile())
        throw EXMLIOError();
    return LoadXMLFileAt(fileName, password, 0, info.size());
}

std::unique_ptr<XMLNode> LoadXMLImage(const char* image, qint64 size, const QByteArray& password) {
    if (image == nullptr || size <= 16)
        throw EInvalidXMLFile();
    GFHeader g;
    g.CRC32 = qFromLittleEndian<quint32>(image);
    std::memcpy(g.H, image + 4, 12);
    TCoder coder;
    coder.StartUngarbling(password, g.H);
    coder.ResetCRC32();
    QByteArray payload(image + 16, size - 16);
    coder.UngarbleAndCRC(payload.data(), payload.size());
    if (coder.CurrentCRC32() != g.CRC32)
        throw EInvalidXMLFile();
    return parsePayload(payload);
}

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
    const QByteArray payload = node.SaveToFileBytes();
    const QString tmp = TempFileName(fileName);
    if (QFile::exists(tmp) && !QFile::remove(tmp))
        throw EXMLIOError();
    try {
        TGarbledStream s(tmp, TGarbledStream::fmCreate, password);
        s.Write(payload.constData(), payload.size());
        s.Finish();
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    RenameOver(tmp, fileName);
}

void SaveXMLFileAt(const XMLNode& node, const QString& fileName, const QByteArray& password,
                   qint64 headerStart) {
    if (!QFileInfo::exists(fileName))
        throw EXMLIOError();
    const QByteArray payload = node.SaveToFileBytes();
    TGarbledStream s(fileName, TGarbledStream::fmOpenReadWrite, password, headerStart);
    s.Write(payload.constData(), payload.size());
    s.Finish();
}

// ---------------------------------------------------------------------------------------------

QString TempFileName(const QString& fileName) {
    const qsizetype slash =
        qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot > slash)
        return fileName.left(dot) + QStringLiteral("tmp");
    return fileName + QStringLiteral("tmp");
}

void SyncFile(QFile& file) {
    if (!file.flush())
        throw EXMLIOError();
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        throw EXMLIOError();
#endif
}

void RenameOver(const QString& tmp, const QString& target) {
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tmp.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), ec);
    if (ec)
        throw EXMLIOError();
#ifdef Q_OS_UNIX
    // Make the rename itself durable.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}
