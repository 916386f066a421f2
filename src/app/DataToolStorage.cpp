// halvora-data commands on the storage formats: decode, encode, records, record.
#include "app/DataTool.h"

#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QFile>
#include <QFileInfo>
#include <charconv>

namespace {

// An explicit --password is converted with toLatin1, so characters outside Latin-1 become '?'.
// Without the option, GetDataPassword() supplies the bytes.
QByteArray passwordOf(const ToolArgs& a) {
    return a.has(QStringLiteral("password")) ? a.value(QStringLiteral("password")).toLatin1()
                                             : GetDataPassword();
}

// Callers check a.has first, except decode's --size, which the parse already pairs with --offset.
qint64 integerOption(const ToolArgs& a, const QString& name) {
    bool ok = false;
    const qint64 v = a.value(name).toLongLong(&ok);
    if (!ok)
        throw ToolUsageError{QStringLiteral("--%1 needs an integer").arg(name)};
    return v;
}

// Separate messages for a path that does not exist and one that exists but is not a regular file,
// such as a directory.
void requireFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw ToolDataError{QStringLiteral("no such file: %1").arg(path)};
    if (!info.isFile())
        throw ToolDataError{QStringLiteral("not a file: %1").arg(path)};
}

// std::to_chars with no format gives the shortest text that reads back as the same double, without
// regard to locale. For example 45000.5 prints as "45000.5", so records shows dates exactly as
// stored. 64 bytes hold any such text.
QString dateText(double d) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return QString::fromLatin1(buf, r.ptr - buf);
}

// Loads one scrambled image and explains every way it can fail.
std::unique_ptr<XMLNode> loadImage(const QString& path, const QByteArray& password, qint64 offset,
                                   qint64 size) {
    try {
        // A null result and a checksum mismatch both point to a wrong password or a damaged file.
        // The mismatch is recognised only by its detail text, so a change to that text would send
        // it to the general branch.
        auto node = LoadXMLFileAt(path, password, offset, size);
        if (!node)
            throw ToolDataError{
                QStringLiteral("%1: not a document (wrong password or damaged file)").arg(path)};
        return node;
    } catch (const EInvalidXMLFile& e) {
        if (e.detail() == QLatin1String("checksum mismatch"))
            throw ToolDataError{
                QStringLiteral("%1: checksum mismatch (wrong password or damaged file)").arg(path)};
        throw ToolDataError{QStringLiteral("%1: %2").arg(path, ErrorReason(e))};
    } catch (const EDecompressionError&) {
        // Exceptions of other types are not caught here and leave unchanged.
        throw ToolDataError{QStringLiteral("%1: corrupt compressed document").arg(path)};
    } catch (const EXMLIOError& e) {
        throw ToolDataError{QStringLiteral("%1: cannot be read: %2").arg(path, ErrorReason(e))};
    }
}

void printDocument(const XMLNode& node, DataToolIO& io) {
    const QByteArray text = node.SaveToText();
    // A short write counts as failure, so a closed or full output is not mistaken for success.
    if (io.out.write(text) != text.size())
        throw ToolDataError{QStringLiteral("cannot write to standard output")};
}

int decode(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    // --offset and --size must come together: giving one without the other makes the two has()
    // results differ, which is a usage error.
    if (!a.parse(args,
                 {QStringLiteral("password"), QStringLiteral("offset"), QStringLiteral("size")}) ||
        a.positional.size() != 1 ||
        a.has(QStringLiteral("offset")) != a.has(QStringLiteral("size")))
        throw ToolUsageError{};
    const QString path = a.positional[0];
    requireFile(path);
    qint64 offset = 0;
    // Without the options, the whole file is decoded from byte 0.
    qint64 size = QFileInfo(path).size();
    if (a.has(QStringLiteral("offset"))) {
        offset = integerOption(a, QStringLiteral("offset"));
        size = integerOption(a, QStringLiteral("size"));
        if (offset < 0 || size < 0)
            throw ToolUsageError{QStringLiteral("--offset and --size cannot be negative")};
        // Compared by subtraction: the options may be as large as the integers go.
        const qint64 fileSize = QFileInfo(path).size();
        // offset + size could overflow qint64, so the check subtracts instead. For example, with a
        // 1000-byte file, offset 900 and size 200, 200 is greater than 100 and the request is
        // refused. An empty image at the exact end, offset 1000 and size 0, passes.
        if (offset > fileSize || size > fileSize - offset)
            throw ToolDataError{
                QStringLiteral(
                    "%1: --offset %2 --size %3 lie beyond the end of the file (%4 bytes)")
                    .arg(path)
                    .arg(offset)
                    .arg(size)
                    .arg(fileSize)};
    }
    printDocument(*loadImage(path, passwordOf(a), offset, size), io);
    return 0;
}

int encode(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("password")}) || a.positional.size() != 1)
        throw ToolUsageError{};
    // No document that could be stored is larger than an image may be; read in pieces, so that
    // nothing is set aside for more than arrives.
    QByteArray input;
    for (;;) {
        // Reads at most 1 MiB at a time until an empty read. The check after each piece aborts
        // once the total passes kMaxImageSize, so at most that limit plus one piece is held.
        const QByteArray piece = io.in.read(1 << 20);
        if (piece.isEmpty())
            break;
        input += piece;
        if (input.size() > kMaxImageSize)
            throw ToolDataError{QStringLiteral("standard input is larger than the %1 bytes a "
                                               "document may have")
                                    .arg(kMaxImageSize)};
    }
    std::unique_ptr<XMLNode> node;
    try {
        // Errors derived from EHalvoraError become data errors. An empty detail gives the generic
        // "not a document" text.
        node = XMLNode::CreateFromBytes(input);
    } catch (const EHalvoraError& e) {
        // The reader says why only for a document beyond its limits.
        throw ToolDataError{e.detail().isEmpty()
                                ? QStringLiteral("standard input is not a document")
                                : QStringLiteral("standard input: ") + e.detail()};
    }
    try {
        // Only EXMLIOError is turned into a message naming the target path. Other exceptions from
        // saving pass through.
        SaveXMLFile(*node, a.positional[0], passwordOf(a));
    } catch (const EXMLIOError& e) {
        throw ToolDataError{
            QStringLiteral("%1: cannot be written: %2").arg(a.positional[0], ErrorReason(e))};
    }
    return 0;
}

// Opens a record database read-only, with a precise reason when it is not one.
std::unique_ptr<XMLDB> openDatabase(const QString& path, qint32 signature) {
    // Checked first so that a missing path gives "no such file" rather than a database error.
    requireFile(path);
    try {
        return std::make_unique<XMLDB>(path, signature);
    } catch (const EXMLIOError& e) {
        throw ToolDataError{QStringLiteral("%1: %2").arg(path, ErrorReason(e))};
    }
}

qint32 signatureOf(const ToolArgs& a) {
    if (!a.has(QStringLiteral("signature")))
        throw ToolUsageError{QStringLiteral("--signature is required")};
    const qint64 v = integerOption(a, QStringLiteral("signature"));
    // The option is read as 64 bits and then narrowed, so values such as 4294967295 are rejected
    // instead of wrapping.
    if (v < INT32_MIN || v > INT32_MAX)
        throw ToolUsageError{QStringLiteral("--signature is out of range")};
    return static_cast<qint32>(v);
}

int records(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("signature")}) || a.positional.size() != 1)
        throw ToolUsageError{};
    auto db = openDatabase(a.positional[0], signatureOf(a));
    QByteArray out;
    // One tab-separated line per handle, in the database's handle order: ID, date as to_chars
    // text, and size in bytes.
    for (int i = 0; i < db->Count(); ++i) {
        const XMLHandle& h = db->Handle(i);
        out += QByteArray::number(h.hXMLID) + '\t' + dateText(h.hXMLDate).toLatin1() + '\t' +
               QByteArray::number(h.hXMLSize) + '\n';
    }
    io.out.write(out);
    return 0;
}

int record(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("signature"), QStringLiteral("id"), QStringLiteral("date"),
                        QStringLiteral("password")}) ||
        a.positional.size() != 1 || !a.has(QStringLiteral("id")) || !a.has(QStringLiteral("date")))
        throw ToolUsageError{};
    const qint64 id = integerOption(a, QStringLiteral("id"));
    bool ok = false;
    const double date = a.value(QStringLiteral("date")).toDouble(&ok);
    // Both the parse result of --date and the 32-bit range of --id are checked, with one message
    // covering both.
    if (!ok || id < INT32_MIN || id > INT32_MAX)
        throw ToolUsageError{QStringLiteral("--id needs an integer and --date a number")};
    const QString path = a.positional[0];
    auto db = openDatabase(path, signatureOf(a));
    // A negative index means no handle matched. The message repeats --date as typed, not the
    // parsed number.
    const int i = db->FindXMLHandle(static_cast<qint32>(id), date);
    if (i < 0)
        throw ToolDataError{QStringLiteral("%1: no record %2 with date %3")
                                .arg(path)
                                .arg(id)
                                .arg(a.value(QStringLiteral("date")))};
    const XMLHandle& h = db->Handle(i);
    // The handle's file position and size feed the same loadImage path that decode --offset --size
    // uses.
    printDocument(*loadImage(path, passwordOf(a), h.hFilePosition, h.hXMLSize), io);
    return 0;
}

} // namespace

// Registers the four storage commands with their usage lines.
void AddStorageCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back({QStringLiteral("decode"),
                        QStringLiteral("decode FILE [--password P] [--offset N --size N]"),
                        decode});
    commands.push_back({QStringLiteral("encode"),
                        QStringLiteral("encode FILE [--password P]  (document on standard input)"),
                        encode});
    commands.push_back(
        {QStringLiteral("records"), QStringLiteral("records FILE --signature N"), records});
    commands.push_back({QStringLiteral("record"),
                        QStringLiteral("record FILE --signature N --id ID --date D [--password P]"),
                        record});
}
