// The in-memory document tree (XMLNode, XMLAttr) and its own serialized forms: the text form
// (narrow 8-bit and wide UTF-16 values, optionally zlib-compressed behind a "#") and the
// binary chunk form.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class QIODevice;

// What reading one document may cost. A document is refused (EInvalidXMLFile, with the limit as
// its detail) beyond any of these, so that a small hostile file cannot build a tree of many
// gigabytes: an element costs some hundred bytes of memory, an attribute some tens. The largest
// document the program reads, the shipped food database, has about 24 000 elements, 104 000
// attributes and 2 million characters; the limits leave room for forty times that.
inline constexpr qsizetype kMaxDocumentElements = 1000000;
inline constexpr qsizetype kMaxDocumentAttributes = 4000000;
// Characters of names, keys, values and text together (binary documents: bytes of chunks).
inline constexpr qsizetype kMaxDocumentChars = 64 * 1024 * 1024;

struct XMLAttr {
    QString Key;
    QString Value;
};

class XMLNode {
public:
    QString Name;
    QString Value;
    // Insertion order; duplicate keys are allowed, lookups return the first.
    std::vector<XMLAttr> Attrs;
    std::vector<std::unique_ptr<XMLNode>> Children;
    XMLNode* Parent = nullptr;
    // A binary document: a list of byte chunks instead of attributes and children.
    bool Binary = false;

    XMLNode() = default;
    explicit XMLNode(bool isBinary) : Binary(isBinary) {}
    explicit XMLNode(const QString& name) : Name(name) {}
    XMLNode(const QString& name, const QString& value) : Name(name), Value(value) {}
    XMLNode(const XMLNode&) = delete;
    XMLNode& operator=(const XMLNode&) = delete;
    ~XMLNode();

    // The reader: parses Size bytes of a document (text, "#"-compressed text or binary).
    // Raises EInvalidXMLFile for malformed input and EDecompressionError for a broken zlib stream.
    static std::unique_ptr<XMLNode> CreateFromBytes(const char* bytes, qsizetype size);
    static std::unique_ptr<XMLNode> CreateFromBytes(const QByteArray& bytes) {
        return CreateFromBytes(bytes.constData(), bytes.size());
    }

    // Attributes
    void AddAttr(const QString& key, const QString& value) { Attrs.push_back({key, value}); }
    void AddAttr(XMLAttr attr) { Attrs.push_back(std::move(attr)); }
    void AddAttrI(const QString& key, qint32 value);
    void AddAttrF(const QString& key, double value);
    const XMLAttr* FindAttr(const QString& byKey) const;
    XMLAttr* FindAttr(const QString& byKey);
    const XMLAttr* GetAttr(const QString& byKey) const { return FindAttr(byKey); }
    const XMLAttr* GetAttrL(const QString& byKey) const { return FindAttr(byKey); }
    QString GetAttrS(const QString& byKey) const;
    // The next three require the attribute: an absent one raises EInvalidXMLFile, so a reader
    // that relies on them treats the document as unreadable.
    QString GetAttrSL(const QString& byKey) const;
    // Leading blanks and a sign are allowed; reading stops at the first non-digit; text without
    // digits gives 0 and values beyond 32 bits are clamped.
    qint32 GetAttrI(const QString& byKey) const;
    // "." as decimal separator with an optional exponent. Malformed text, and text that names an
    // infinity or a NaN, gives 0: a stored document never feeds a non-finite number to a model.
    double GetAttrF(const QString& byKey) const;

    // Children
    XMLNode* AddNode(const QString& name);
    XMLNode* AddNode(std::unique_ptr<XMLNode> node);
    const XMLNode* FindNode(const QString& byName) const;
    XMLNode* FindNode(const QString& byName);
    const XMLNode* FindNodeWithAttr(const QString& byKey, const QString& byValue) const;

    // Binary chunks. Chunks added with AddBuffer belong to the caller; the reader's chunks are
    // copies owned by the node.
    void AddBuffer(const void* buf, qint32 size);
    void DelBuffer(const void* buf);
    bool GetBuffer(int index, const void*& buf, qint32& size) const;
    int BufferCount() const { return static_cast<int>(fChunks.size()); }

    // Writes the document: as it is to a QBuffer, compressed when smaller to anything else.
    void SaveToStream(QIODevice& stream) const;
    // The plain form (what SaveToStream writes to an in-memory buffer).
    QByteArray SaveToText() const;
    // The file form: "#" + zlib stream when that is smaller than the plain form.
    QByteArray SaveToFileBytes() const;

private:
    struct Chunk {
        const char* data;
        qint32 size;
    };
    std::vector<Chunk> fChunks;
    std::vector<std::unique_ptr<QByteArray>> fOwnedChunks;
    friend class XMLReader;
};

// Escapes & < > " ' (in that order) and undoes it; no other entity is known.
QString EscapeXMLText(const QString& s);
QString UnescapeXMLText(const QString& s);

// The fixed 23-character scientific form written by AddAttrF.
QString FormatXMLFloat(double value);
// The number reading of GetAttrF for any text.
double ParseXMLFloat(const QString& text);
// The shortest general decimal form with up to 15 significant digits ("0.5", "12", "1E-5").
QString FormatGeneralFloat(double value);
// Boolean text: "-1" for true, "0" for false. Reading takes "0" and the word False (any case) as
// false, any other integer and the word True as true; other text gives fallback.
QString BoolToText(bool value);
bool TextToBool(const QString& text, bool fallback = false);
// A double narrowed to single precision; values a float cannot hold become 0.
float ToSingle(double value);
// The zlib "compress" form and its inverse. Inflating stops with EDecompressionError at maxSize.
QByteArray ZCompress(const QByteArray& data);
QByteArray ZUncompress(const char* data, qsizetype size, qsizetype maxSize);
