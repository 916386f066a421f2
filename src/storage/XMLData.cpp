/*
 * Converts XMLNode trees to and from their stored byte forms. A text document is compact markup.
 * Each attribute value or element text is written as Latin-1 in quotes, or, when it holds wider
 * characters, as an apostrophe followed by zero-terminated 16-bit little-endian units.
 * SaveToFileBytes deflates text with zlib behind a '#' when that is shorter. A binary document is
 * instead a run of '>'-prefixed, length-sized chunks. XMLReader parses either form with limits on
 * depth, elements, attributes and characters, and the helpers escape entities, format and parse
 * numbers, and run zlib.
 */
#include "storage/XMLData.h"

#include "storage/Errors.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <zlib.h>

namespace {

// Deeper documents are refused: no document of the program nests more than a few levels, and
// the limit keeps recursive destruction and writing of a hostile tree within the stack.
constexpr int kMaxDepth = 1000;
// A compressed document may not inflate beyond this.
constexpr qsizetype kMaxInflatedSize = 256 * 1024 * 1024;

// The reader accepts only ASCII letters and underscore in names, so a name with a digit, hyphen or
// colon cannot be read back.
bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
// Tab is not counted, so a tab between attributes makes the reader fail.
bool isSpace(char c) {
    return c == ' ' || c == '\r' || c == '\n';
}

// True when every character fits in one Latin-1 byte; this decides between the quoted and the wide
// form.
bool fitsNarrow(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// Writes the low byte of each UTF-16 unit, which is the Latin-1 byte for text that fitsNarrow.
void appendNarrow(QByteArray& out, const QString& s) {
    const qsizetype n = s.size();
    const qsizetype at = out.size();
    out.resize(at + n);
    char* dst = out.data() + at;
    const QChar* src = s.constData();
    for (qsizetype i = 0; i < n; ++i)
        dst[i] = static_cast<char>(src[i].unicode());
}

// Two bytes per UTF-16 unit plus a zero terminator unit: "ab" becomes 61 00 62 00 00 00.
void appendWide(QByteArray& out, const QString& s) {
    const qsizetype n = s.size();
    const qsizetype at = out.size();
    out.resize(at + 2 * n + 2);
    uchar* dst = reinterpret_cast<uchar*>(out.data() + at);
    const QChar* src = s.constData();
    for (qsizetype i = 0; i < n; ++i)
        qToLittleEndian<quint16>(src[i].unicode(), dst + 2 * i);
    dst[2 * n] = 0;
    dst[2 * n + 1] = 0;
}

// Writes <Name attrs>, the value, the children and </Name>, each end tag followed by CRLF. The
// root is depth 0, so at most 1001 nested levels are written, the same as the reader accepts.
void writeNode(const XMLNode& node, QByteArray& out, int depth) {
    if (depth > kMaxDepth)
        throw EInternalError(QStringLiteral("XML document nested too deeply"));
    out.append('<');
    appendNarrow(out, node.Name);
    // Attribute keys go out unescaped; only values are escaped.
    for (const XMLAttr& a : node.Attrs) {
        out.append(' ');
        appendNarrow(out, a.Key);
        const QString escaped = EscapeXMLText(a.Value);
        if (fitsNarrow(escaped)) {
            out.append("=\"", 2);
            appendNarrow(out, escaped);
            out.append('"');
        } else {
            // A wide value has no closing quote, because the zero unit written by appendWide ends
            // it.
            out.append("='", 2);
            appendWide(out, escaped);
        }
    }
    out.append('>');
    // An element without a value gets CRLF after its start tag. With a value, CRLF follows only
    // when children do, so a leaf comes out as <a>x</a> on one line.
    if (!node.Value.isEmpty()) {
        const QString escaped = EscapeXMLText(node.Value);
        if (fitsNarrow(escaped)) {
            appendNarrow(out, escaped);
        } else {
            // A wide element value is marked by one apostrophe and ends at its zero unit, just
            // before the next '<'.
            out.append('\'');
            appendWide(out, escaped);
        }
        if (!node.Children.empty())
            out.append("\r\n", 2);
    } else {
        out.append("\r\n", 2);
    }
    for (const auto& child : node.Children)
        writeNode(*child, out, depth + 1);
    out.append("</", 2);
    appendNarrow(out, node.Name);
    out.append(">\r\n", 3);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Reader

class XMLReader {
public:
    // Parses one document from [begin, end). The bytes must stay valid while the reader is used;
    // every string built is a copy.
    XMLReader(const char* begin, const char* end) : p(begin), e(end) {}

    // Iterative rather than recursive: current follows Parent pointers back up, so depth bounds
    // the tree but not the stack. Returns as soon as the root's end tag is read, and bytes after
    // it are not examined.
    std::unique_ptr<XMLNode> readDocument() {
        skipSpace();
        expect('<');
        auto root = std::make_unique<XMLNode>();
        root->Name = readName();
        countElement(root->Name);
        XMLNode* current = root.get();
        int depth = 0;
        for (;;) {
            readAttributes(*current);
            // After the start tag: an optional value, then child elements or the end tag.
            skipSpace();
            // Anything other than '<' after the start tag is the element's value. An apostrophe
            // starts a wide value; otherwise it is a Latin-1 run trimmed of surrounding whitespace
            // and control bytes.
            if (peek() != '<') {
                if (peek() == '\'') {
                    ++p;
                    current->Value = UnescapeXMLText(readWide());
                } else {
                    current->Value = UnescapeXMLText(readNarrowValue(true));
                }
                countChars(current->Value.size());
                skipSpace();
            }
            expect('<');
            // At '<' comes either the current element's end tag, after which parsing continues in
            // the parent, or a child's start tag. The child becomes current, and the outer loop
            // reads its attributes.
            for (;;) {
                if (peek() == '/') {
                    ++p;
                    const char* nameStart = p;
                    while (p < e && isNameChar(*p))
                        ++p;
                    // The end tag must name the current element exactly, so mismatched nesting
                    // fails.
                    if (!sameName(current->Name, nameStart, p - nameStart))
                        fail();
                    skipSpace();
                    expect('>');
                    if (current == root.get())
                        return root;
                    current = current->Parent;
                    --depth;
                    skipSpace();
                    expect('<');
                    continue;
                }
                if (!isNameChar(peek()))
                    fail();
                if (++depth > kMaxDepth)
                    fail();
                XMLNode* child = current->AddNode(readName());
                countElement(child->Name);
                current = child;
                break;
            }
        }
    }

    // Layout: '>' followed by a little-endian 32-bit size and that many bytes, repeated. A size of
    // -1 marks an empty binary document and is accepted only as the whole input, five bytes.
    static std::unique_ptr<XMLNode> readBinary(const char* p, const char* e) {
        auto node = std::make_unique<XMLNode>(true);
        const qsizetype total = e - p;
        if (total > kMaxDocumentChars)
            tooLarge(QStringLiteral("more than %1 bytes").arg(kMaxDocumentChars));
        while (p < e) {
            if (node->BufferCount() >= kMaxDocumentElements)
                tooLarge(QStringLiteral("more than %1 chunks").arg(kMaxDocumentElements));
            if (e - p < 5 || *p != '>')
                throw EInvalidXMLFile();
            const qint32 size = qFromLittleEndian<qint32>(p + 1);
            p += 5;
            if (size == -1) {
                if (total != 5)
                    throw EInvalidXMLFile();
                return node;
            }
            // A negative size, or one running past the input, is refused; e - p is measured after
            // the 5-byte header is skipped.
            if (size < 0 || size > e - p)
                throw EInvalidXMLFile();
            // Each chunk is copied into fOwnedChunks, so the node no longer depends on the input
            // bytes.
            auto copy = std::make_unique<QByteArray>(p, size);
            node->AddBuffer(copy->constData(), size);
            node->fOwnedChunks.push_back(std::move(copy));
            p += size;
        }
        return node;
    }

private:
    const char* p;
    const char* e;
    // Names and keys repeat throughout a document; sharing one QString per distinct name saves
    // most of the allocations of a large document.
    struct Interned {
        QByteArray bytes;
        QString text;
    };
    std::vector<Interned> fNames;

    // Running totals over the whole document, checked against kMaxDocumentElements,
    // kMaxDocumentAttributes and kMaxDocumentChars.
    qsizetype fElements = 0;
    qsizetype fAttributes = 0;
    qsizetype fChars = 0;

    [[noreturn]] static void fail() { throw EInvalidXMLFile(); }
    [[noreturn]] static void tooLarge(const QString& what) {
        ThrowWithDetail<EInvalidXMLFile>(QStringLiteral("document too large (%1)").arg(what));
    }

    void countChars(qsizetype n) {
        fChars += n;
        if (fChars > kMaxDocumentChars)
            tooLarge(QStringLiteral("more than %1 characters").arg(kMaxDocumentChars));
    }
    // Refuses a string before it is built when it alone would pass the limit.
    void checkRoom(qsizetype n) const {
        // fChars never exceeds the limit, because countChars throws first, so the subtraction
        // cannot go negative or overflow.
        if (n > kMaxDocumentChars - fChars)
            tooLarge(QStringLiteral("more than %1 characters").arg(kMaxDocumentChars));
    }
    void countElement(const QString& name) {
        if (++fElements > kMaxDocumentElements)
            tooLarge(QStringLiteral("more than %1 elements").arg(kMaxDocumentElements));
        countChars(name.size());
    }
    void countAttribute(const QString& key, const QString& value) {
        if (++fAttributes > kMaxDocumentAttributes)
            tooLarge(QStringLiteral("more than %1 attributes").arg(kMaxDocumentAttributes));
        countChars(key.size() + value.size());
    }

    char peek() const {
        if (p >= e)
            fail();
        return *p;
    }
    void expect(char c) {
        if (p >= e || *p != c)
            fail();
        ++p;
    }
    void skipSpace() {
        while (p < e && isSpace(*p))
            ++p;
    }

    // Compares the Latin-1 code of each character of name with the raw bytes.
    static bool sameName(const QString& name, const char* s, qsizetype n) {
        if (name.size() != n)
            return false;
        for (qsizetype i = 0; i < n; ++i)
            if (name[i].unicode() != static_cast<uchar>(s[i]))
                return false;
        return true;
    }

    // Up to 64 distinct names are interned; names first seen after that are built on each use.
    // Example: a document of 10000 <r> elements converts "r" once.
    QString readName() {
        const char* start = p;
        while (p < e && isNameChar(*p))
            ++p;
        const qsizetype n = p - start;
        if (n == 0)
            fail();
        for (const Interned& i : fNames)
            if (i.bytes.size() == n && std::memcmp(i.bytes.constData(), start, n) == 0)
                return i.text;
        QString text = QString::fromLatin1(start, n);
        if (fNames.size() < 64)
            fNames.push_back({QByteArray(start, n), text});
        return text;
    }

    void readAttributes(XMLNode& node) {
        for (;;) {
            skipSpace();
            const char c = peek();
            if (c == '>') {
                ++p;
                return;
            }
            if (!isNameChar(c))
                fail();
            QString key = readName();
            skipSpace();
            expect('=');
            skipSpace();
            // The quote decides the form: '"' starts a Latin-1 run closed by a second '"', and an
            // apostrophe starts a wide run closed by its zero unit.
            const char q = peek();
            ++p;
            QString value;
            if (q == '"') {
                // Unescaping happens after reading. The writer turns quotes into entities, so an
                // escaped quote never ends the value early.
                QString raw = readNarrowValue(false);
                expect('"');
                value = UnescapeXMLText(raw);
            } else if (q == '\'') {
                value = UnescapeXMLText(readWide());
            } else {
                fail();
            }
            countAttribute(key, value);
            node.AddAttr(std::move(key), std::move(value));
        }
    }

    // The run of bytes up to the next double quote, apostrophe, < or >, which is left in place.
    QString readNarrowValue(bool trim) {
        const char* start = p;
        while (p < e && *p != '"' && *p != '\'' && *p != '<' && *p != '>')
            ++p;
        // Reaching the end of input without a delimiter is malformed.
        if (p >= e)
            fail();
        const char* stop = p;
        // Checked on the untrimmed length, before the string is built.
        checkRoom(stop - start);
        if (trim) {
            // Only element values are trimmed; attribute values keep their surrounding spaces.
            while (start < stop && static_cast<uchar>(*start) <= ' ')
                ++start;
            while (stop > start && static_cast<uchar>(stop[-1]) <= ' ')
                --stop;
        }
        return QString::fromLatin1(start, stop - start);
    }

    // 16-bit little-endian units up to a zero unit, which is consumed.
    QString readWide() {
        const char* start = p;
        for (;;) {
            if (e - p < 2)
                fail();
            // Units are taken in pairs from start, so only a zero pair on an even offset ends the
            // run.
            if (p[0] == 0 && p[1] == 0)
                break;
            p += 2;
        }
        const qsizetype n = (p - start) / 2;
        checkRoom(n);
        QString s(n, Qt::Uninitialized);
        QChar* dst = s.data();
        for (qsizetype i = 0; i < n; ++i)
            dst[i] = QChar(qFromLittleEndian<quint16>(start + 2 * i));
        p += 2;
        return s;
    }
};

// The first byte selects the format: '>' for binary chunks, '#' for zlib-deflated text, anything
// else for plain text. Inflated text is capped at kMaxInflatedSize, and text that inflates to
// nothing is refused.
std::unique_ptr<XMLNode> XMLNode::CreateFromBytes(const char* bytes, qsizetype size) {
    if (bytes == nullptr || size <= 0)
        throw EInvalidXMLFile();
    if (bytes[0] == '>')
        return XMLReader::readBinary(bytes, bytes + size);
    if (bytes[0] == '#') {
        const QByteArray text = ZUncompress(bytes + 1, size - 1, kMaxInflatedSize);
        if (text.isEmpty())
            throw EInvalidXMLFile();
        XMLReader reader(text.constData(), text.constData() + text.size());
        return reader.readDocument();
    }
    XMLReader reader(bytes, bytes + size);
    return reader.readDocument();
}

// ---------------------------------------------------------------------------------------------
// Node operations

XMLNode::~XMLNode() = default;

void XMLNode::AddAttrI(const QString& key, qint32 value) {
    AddAttr(key, QString::number(value));
}

void XMLNode::AddAttrF(const QString& key, double value) {
    AddAttr(key, FormatXMLFloat(value));
}

// Returns the first attribute with that key; later duplicates are not reached.
const XMLAttr* XMLNode::FindAttr(const QString& byKey) const {
    for (const XMLAttr& a : Attrs)
        if (a.Key == byKey)
            return &a;
    return nullptr;
}

XMLAttr* XMLNode::FindAttr(const QString& byKey) {
    for (XMLAttr& a : Attrs)
        if (a.Key == byKey)
            return &a;
    return nullptr;
}

// Gives an empty string both for a missing attribute and for an empty one; GetAttrSL tells them
// apart by throwing.
QString XMLNode::GetAttrS(const QString& byKey) const {
    const XMLAttr* a = FindAttr(byKey);
    return a ? a->Value : QString();
}

QString XMLNode::GetAttrSL(const QString& byKey) const {
    const XMLAttr* a = FindAttr(byKey);
    if (!a)
        ThrowWithDetail<EInvalidXMLFile>(
            QStringLiteral("element %1 lacks its attribute %2").arg(Name, byKey));
    return a->Value;
}

// Reads leading spaces, an optional sign and then digits, stopping at the first non-digit. "
// 42abc" gives 42, and "" or "x" gives 0. The magnitude is capped at 2147483648 while
// accumulating, so "-9999999999" gives -2147483648 and "9999999999" gives 2147483647.
qint32 XMLNode::GetAttrI(const QString& byKey) const {
    const QString text = GetAttrSL(byKey);
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 v = 0;
    for (; i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        v = v * 10 + (text[i].unicode() - '0');
        if (v > 2147483648LL)
            v = 2147483648LL;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        v = 2147483647LL;
    return static_cast<qint32>(v);
}

// A missing attribute throws through GetAttrSL; text that does not parse gives 0 through
// ParseXMLFloat.
double XMLNode::GetAttrF(const QString& byKey) const {
    return ParseXMLFloat(GetAttrSL(byKey));
}

XMLNode* XMLNode::AddNode(const QString& name) {
    return AddNode(std::make_unique<XMLNode>(name));
}

// Takes ownership and sets Parent. The returned pointer stays valid while the node is in Children,
// because the vector moves only the unique_ptrs.
XMLNode* XMLNode::AddNode(std::unique_ptr<XMLNode> node) {
    node->Parent = this;
    Children.push_back(std::move(node));
    return Children.back().get();
}

// Returns the first child with that name; later duplicates are not reached.
const XMLNode* XMLNode::FindNode(const QString& byName) const {
    for (const auto& c : Children)
        if (c->Name == byName)
            return c.get();
    return nullptr;
}

XMLNode* XMLNode::FindNode(const QString& byName) {
    for (auto& c : Children)
        if (c->Name == byName)
            return c.get();
    return nullptr;
}

const XMLNode* XMLNode::FindNodeWithAttr(const QString& byKey, const QString& byValue) const {
    for (const auto& c : Children) {
        const XMLAttr* a = c->FindAttr(byKey);
        if (a && a->Value == byValue)
            return c.get();
    }
    return nullptr;
}

// Records the address and size without copying the bytes, so buf must outlive the node or be
// removed with DelBuffer first.
void XMLNode::AddBuffer(const void* buf, qint32 size) {
    fChunks.push_back({static_cast<const char*>(buf), size});
}

// Removes only the first chunk with that exact address; an unknown pointer is ignored.
void XMLNode::DelBuffer(const void* buf) {
    for (auto it = fChunks.begin(); it != fChunks.end(); ++it) {
        if (it->data == buf) {
            fChunks.erase(it);
            return;
        }
    }
}

bool XMLNode::GetBuffer(int index, const void*& buf, qint32& size) const {
    if (index < 0 || index >= BufferCount())
        return false;
    buf = fChunks[index].data;
    size = fChunks[index].size;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Writer

QByteArray XMLNode::SaveToText() const {
    // A binary node with no chunks is written as the lone -1 size marker, which readBinary accepts
    // only on its own.
    QByteArray out;
    if (Binary) {
        if (fChunks.empty()) {
            out.append('>');
            out.append(4, static_cast<char>(0xFF));
            return out;
        }
        for (const Chunk& c : fChunks) {
            char header[5];
            header[0] = '>';
            qToLittleEndian<qint32>(c.size, header + 1);
            out.append(header, 5);
            out.append(c.data, c.size);
        }
        return out;
    }
    out.reserve(256);
    writeNode(*this, out, 0);
    return out;
}

// Text is deflated and stored behind '#' only when that is strictly shorter. A 300-byte text
// packing to 180 bytes is stored as 181 bytes; a text whose packed form plus '#' is not smaller
// stays plain. Binary documents are never compressed.
QByteArray XMLNode::SaveToFileBytes() const {
    QByteArray text = SaveToText();
    if (Binary)
        return text;
    QByteArray packed = ZCompress(text);
    if (packed.size() + 1 < text.size()) {
        packed.prepend('#');
        return packed;
    }
    return text;
}

void XMLNode::SaveToStream(QIODevice& stream) const {
    // A QBuffer receives plain text, and any other device receives the file form, which may be
    // compressed. A short write raises EXMLIOError.
    const QByteArray bytes = qobject_cast<QBuffer*>(&stream) ? SaveToText() : SaveToFileBytes();
    if (stream.write(bytes) != bytes.size())
        throw EXMLIOError();
}

// ---------------------------------------------------------------------------------------------
// Helpers

QString EscapeXMLText(const QString& s) {
    // The first pass sizes the output. Each entity replaces one character, adding 4 for &amp;, 3
    // for &lt; and &gt;, and 5 for &quot; and &apos;. Text with none of them is returned as it is.
    qsizetype extra = 0;
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&':
            extra += 4;
            break;
        case '<':
        case '>':
            extra += 3;
            break;
        case '"':
        case '\'':
            extra += 5;
            break;
        default:
            break;
        }
    }
    if (extra == 0)
        return s;
    QString out;
    out.reserve(s.size() + extra);
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

QString UnescapeXMLText(const QString& s) {
    if (!s.contains(QLatin1Char('&')))
        return s;
    // The five entities all start with "&" and hold no other "&", so no replacement can create
    // or break another match: one left-to-right pass equals the replacements in their order.
    static const struct {
        QLatin1String entity;
        QChar ch;
    } kEntities[] = {{QLatin1String("&apos;"), QLatin1Char('\'')},
                     {QLatin1String("&quot;"), QLatin1Char('"')},
                     {QLatin1String("&gt;"), QLatin1Char('>')},
                     {QLatin1String("&lt;"), QLatin1Char('<')},
                     {QLatin1String("&amp;"), QLatin1Char('&')}};
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    // An '&' that starts none of the five entities is copied as it is, so "&x;" survives
    // unchanged.
    for (qsizetype i = 0; i < n;) {
        if (s[i] == QLatin1Char('&')) {
            bool replaced = false;
            for (const auto& ent : kEntities) {
                if (QStringView(s).mid(i).startsWith(ent.entity)) {
                    out += ent.ch;
                    i += ent.entity.size();
                    replaced = true;
                    break;
                }
            }
            if (replaced)
                continue;
        }
        out += s[i];
        ++i;
    }
    return out;
}

// Writes a sign column (space or '-'), 15 significant digits and a four-digit signed exponent.
// 1234.5 gives " 1.23450000000000E+0003", and -0.001 gives "-1.00000000000000E-0003". NaN and the
// infinities are right-aligned with leading spaces.
QString FormatXMLFloat(double value) {
    if (std::isnan(value))
        return QStringLiteral("                    Nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("                   +Inf")
                         : QStringLiteral("                   -Inf");
    if (value == 0.0)
        value = 0.0; // a negative zero is written as zero
    // to_chars rounds exactly as printf does, without its cost: d.ddddddddddddddde+xx.
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const char* epos = std::find(buf, r.ptr, 'e');
    int exponent = 0;
    // from_chars refuses a leading '+', so it is skipped; a '-' is parsed together with the
    // digits.
    std::from_chars(epos + (epos[1] == '+' ? 2 : 1), r.ptr, exponent);
    char out[32];
    out[0] = value < 0 ? '-' : ' ';
    const qsizetype mantissa = epos - buf;
    std::memcpy(out + 1, buf, mantissa);
    char* p = out + 1 + mantissa;
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    const int e = std::abs(exponent);
    *p++ = static_cast<char>('0' + e / 1000);
    *p++ = static_cast<char>('0' + e / 100 % 10);
    *p++ = static_cast<char>('0' + e / 10 % 10);
    *p++ = static_cast<char>('0' + e % 10);
    return QString::fromLatin1(out, p - out);
}

// Skips leading spaces and one '+', then parses up to 127 ASCII characters as far as they form a
// number, ignoring trailing text. It reads FormatXMLFloat's output back. Nan, Inf, unparsable text
// and overflow all give 0.
double ParseXMLFloat(const QString& text) {
    char buf[128];
    qsizetype n = 0;
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    if (i < text.size() && text[i] == QLatin1Char('+'))
        ++i;
    for (; i < text.size() && n < static_cast<qsizetype>(sizeof buf) - 1; ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7F)
            break;
        buf[n++] = static_cast<char>(c);
    }
    double v = 0;
    // The general format accepts both fixed and scientific notation, so "12.5" and "1.25E+0001"
    // both parse.
    const auto res = std::from_chars(buf, buf + n, v, std::chars_format::general);
    if (res.ec != std::errc() || !std::isfinite(v))
        return 0;
    return v;
}

// Up to 15 significant digits in printf's %G form, with the exponent stripped of '+' and leading
// zeros. 1e-5 gives "1E-5", 1e20 gives "1E20", and 0.5 gives "0.5". Non-finite values and zero
// give "0".
QString FormatGeneralFloat(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0.0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    // printf writes E-05 or E+15; the general form writes E-5 and E15.
    QString s = QString::fromLatin1(buf);
    const qsizetype epos = s.indexOf(QLatin1Char('E'));
    if (epos < 0)
        return s;
    QString mantissa = s.left(epos);
    QString exp = s.mid(epos + 1);
    bool negative = exp.startsWith(QLatin1Char('-'));
    if (exp.startsWith(QLatin1Char('-')) || exp.startsWith(QLatin1Char('+')))
        exp.remove(0, 1);
    while (exp.size() > 1 && exp.startsWith(QLatin1Char('0')))
        exp.remove(0, 1);
    return mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exp;
}

QByteArray ZCompress(const QByteArray& data) {
    // The zlib stream of compress() at the default level. Small documents (most records) get a
    // window and hash sized to them: setting up and clearing the default ones costs far more
    // than compressing a few hundred bytes.
    int windowBits = 15, memLevel = 8;
    // Halves the window while half of it still covers the data, down to 9 bits. 300 bytes give
    // windowBits 9 and memLevel 2; 5000 bytes give 13 and 6.
    while (windowBits > 9 && (qsizetype(1) << (windowBits - 1)) >= data.size())
        --windowBits;
    if (windowBits < 15)
        memLevel = qMax(1, windowBits - 7);
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, memLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw EInternalError(QStringLiteral("zlib compression failed"));
    // deflateBound leaves room for the whole stream, so a single Z_FINISH call must end it; any
    // other result is an error.
    const uLong bound = deflateBound(&zs, static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(bound), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(bound);
    const int rc = deflate(&zs, Z_FINISH);
    const qsizetype produced = static_cast<qsizetype>(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw EInternalError(QStringLiteral("zlib compression failed"));
    out.resize(produced);
    return out;
}

// Inflates a zlib stream into at most maxSize bytes. For 1000 input bytes the buffer starts at
// 6000 and doubles to 12000, 24000 and so on until the stream ends. A stream that needs more than
// maxSize, or that is truncated or corrupt, throws EDecompressionError.
QByteArray ZUncompress(const char* data, qsizetype size, qsizetype maxSize) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw EDecompressionError();
    QByteArray out;
    // Start from a guess well above the usual ratio, grow as needed, never past maxSize.
    qsizetype capacity = qMin<qsizetype>(qMax<qsizetype>(size * 6, 4096), maxSize);
    out.resize(capacity);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    zs.avail_in = static_cast<uInt>(size);
    qsizetype produced = 0;
    int rc = Z_OK;
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        zs.avail_out = static_cast<uInt>(capacity - produced);
        rc = inflate(&zs, Z_NO_FLUSH);
        produced = capacity - zs.avail_out;
        if (rc == Z_STREAM_END)
            break;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break; // input ended before the stream did
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            break;
        if (zs.avail_out == 0) {
            if (capacity >= maxSize)
                break;
            capacity = qMin(capacity * 2, maxSize);
            out.resize(capacity);
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw EDecompressionError();
    out.resize(produced);
    return out;
}

// True is written as -1; TextToBool reads any non-zero integer as true.
QString BoolToText(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

// Accepts "true" or "false" in any case, or any integer, where non-zero is true. Anything else,
// including empty text, gives fallback.
bool TextToBool(const QString& text, bool fallback) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    return ok ? v != 0 : fallback;
}

// Non-finite values and those beyond ±3.0e38, just under float's maximum, become 0 rather than
// infinity.
float ToSingle(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 3.0e38)
        return 0.0f;
    return static_cast<float>(value);
}
