/*
 * Exercises the XMLNode text format from both sides. Nodes are built in memory, written with
 * SaveToText or SaveToFileBytes, and read back through CreateFromBytes. The reparse helper covers
 * the round trip and the parse helper covers hand-written input, both through the same parser. The
 * cases cover the fixed-width float form, lenient number reading, escaping, the choice between
 * narrow and wide character forms, malformed input, nesting and cost limits, optional compression
 * marked by a leading '#', and the binary chunk form that starts with '>'. Most assertions compare
 * exact bytes, so any change to the writer shows up as a text mismatch.
 */
#include "storage/XMLData.h"
#include "TestSupport.h"
#include "storage/Errors.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

// Writes the node out as text and parses that text again, so a test sees only what survives a full
// save-and-load cycle.
std::unique_ptr<XMLNode> reparse(const XMLNode& n) {
    return XMLNode::CreateFromBytes(n.SaveToText());
}

// QByteArray built from a C string stops at the first NUL byte, so inputs that need embedded NULs
// are built with explicit lengths elsewhere.
std::unique_ptr<XMLNode> parse(const char* text) {
    return XMLNode::CreateFromBytes(QByteArray(text));
}

} // namespace

// Pins the exact bytes. Every line ends in CRLF and a leaf with text stays on one line. A node
// with no text, or with children, puts its end tag on its own line.
TEST(XMLData, WritesTheDocumentedTextForm) {
    XMLNode leaf(QStringLiteral("X"), QStringLiteral("v"));
    EXPECT_EQ(leaf.SaveToText(), QByteArray("<X>v</X>\r\n"));

    XMLNode empty(QStringLiteral("X"));
    EXPECT_EQ(empty.SaveToText(), QByteArray("<X>\r\n</X>\r\n"));

    XMLNode root(QStringLiteral("Root"), QStringLiteral("text"));
    root.AddAttr(QStringLiteral("A"), QStringLiteral("1"));
    // 0.5 takes the fixed 23-character float form: a space stands for the plus sign and the
    // exponent has four digits.
    root.AddAttrF(QStringLiteral("TOD"), 0.5);
    root.AddNode(QStringLiteral("Kid"));
    // Element text follows the start tag directly, and the first child starts on the next line, so
    // the writer can emit text and children together.
    EXPECT_EQ(root.SaveToText(),
              QByteArray("<Root A=\"1\" TOD=\" 5.00000000000000E-0001\">text\r\n<Kid>\r\n</Kid>\r\n"
                         "</Root>\r\n"));
}

// A finite value becomes a sign character (space or minus), one digit, a point, 14 more digits, E,
// and a signed four-digit exponent: 23 characters, which the size check enforces for each case.
TEST(XMLData, FloatAttributeForm) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {70.5, " 7.05000000000000E+0001"},    {-0.25, "-2.50000000000000E-0001"},
        {0, " 0.00000000000000E+0000"},       {-0.0, " 0.00000000000000E+0000"},
        {1, " 1.00000000000000E+0000"},       {1e300, " 1.00000000000000E+0300"},
        {1.0 / 3, " 3.33333333333333E-0001"}, {123456789012345678.0, " 1.23456789012346E+0017"},
    };
    for (const auto& c : cases) {
        // -0.0 is written with a space, the same as +0. 123456789012345678 is rounded at the 15th
        // significant digit, giving 1.23456789012346E+0017.
        const QString s = FormatXMLFloat(c.v);
        EXPECT_EQ(s, QString::fromLatin1(c.text)) << c.v;
        EXPECT_EQ(s.size(), 23);
        XMLNode n(QStringLiteral("N"));
        // For 0 and -0.0 the tolerance below is zero, so those two values must read back exactly.
        n.AddAttrF(QStringLiteral("V"), c.v);
        // 15 significant digits survive the round trip.
        EXPECT_NEAR(reparse(n)->GetAttrF(QStringLiteral("V")), c.v, std::fabs(c.v) * 1e-14);
    }
    // Infinities and NaN are right-aligned in the same 23-character width as finite values.
    EXPECT_EQ(FormatXMLFloat(std::numeric_limits<double>::infinity()),
              QStringLiteral("                   +Inf"));
    EXPECT_EQ(FormatXMLFloat(-std::numeric_limits<double>::infinity()),
              QStringLiteral("                   -Inf"));
    EXPECT_EQ(FormatXMLFloat(std::nan("")), QStringLiteral("                    Nan"));
}

// A value that is present but bad never throws. GetAttrF yields 0 for anything that is not a
// finite number, including Inf, NaN, 1e999 and junk. GetAttrI reads a leading integer after spaces
// and clamps 99999999999 to 2147483647.
TEST(XMLData, NumberReadingIsLenientAndAlwaysFinite) {
    XMLNode n(QStringLiteral("N"));
    n.AddAttr(QStringLiteral("plain"), QStringLiteral("28.35"));
    n.AddAttr(QStringLiteral("inf"), QStringLiteral("                   +Inf"));
    n.AddAttr(QStringLiteral("nan"), QStringLiteral("Nan"));
    n.AddAttr(QStringLiteral("huge"), QStringLiteral("1e999"));
    n.AddAttr(QStringLiteral("junk"), QStringLiteral("abc"));
    n.AddAttr(QStringLiteral("int"), QStringLiteral("  -42x"));
    n.AddAttr(QStringLiteral("big"), QStringLiteral("99999999999"));
    // AddAttrI stores the decimal text, so GetAttrS sees "-5".
    n.AddAttrI(QStringLiteral("i"), -5);
    EXPECT_DOUBLE_EQ(n.GetAttrF(QStringLiteral("plain")), 28.35);
    EXPECT_EQ(n.GetAttrF(QStringLiteral("inf")), 0);
    EXPECT_EQ(n.GetAttrF(QStringLiteral("nan")), 0);
    EXPECT_EQ(n.GetAttrF(QStringLiteral("huge")), 0);
    EXPECT_EQ(n.GetAttrF(QStringLiteral("junk")), 0);
    EXPECT_EQ(n.GetAttrI(QStringLiteral("int")), -42);
    EXPECT_EQ(n.GetAttrI(QStringLiteral("big")), 2147483647);
    EXPECT_EQ(n.GetAttrS(QStringLiteral("i")), QStringLiteral("-5"));
    // Only a missing attribute makes the typed readers throw. GetAttrS instead returns an empty
    // string, unlike GetAttrSL on the next line.
    EXPECT_EQ(n.GetAttrS(QStringLiteral("absent")), QString());
    EXPECT_THROW(n.GetAttrSL(QStringLiteral("absent")), EInvalidXMLFile);
    EXPECT_THROW(n.GetAttrI(QStringLiteral("absent")), EInvalidXMLFile);
    EXPECT_THROW(n.GetAttrF(QStringLiteral("absent")), EInvalidXMLFile);
}

// The general form drops trailing zeros and the point for integers. It uses a bare capital-E
// exponent for 1e-5 and 1e15 but not for 0.0001. It rounds 0.1 + 0.2 to 0.3, so the binary error
// far below the printed digits disappears.
TEST(XMLData, GeneralFloatForm) {
    const struct {
        double v;
        const char* text;
    } cases[] = {{0.5, "0.5"},       {12, "12"},         {1e-5, "1E-5"},
                 {0.0001, "0.0001"}, {0, "0"},           {-3.25, "-3.25"},
                 {1e15, "1E15"},     {0.1 + 0.2, "0.3"}, {123.456, "123.456"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneralFloat(c.v), QString::fromLatin1(c.text)) << c.v;
}

TEST(XMLData, EscapingRoundTripsAndFollowsTheOrder) {
    // Each of the five special characters maps to its named entity, and & is handled so that its
    // own output is not escaped again.
    EXPECT_EQ(EscapeXMLText(QStringLiteral("a&b\"c'd<e>")),
              QStringLiteral("a&amp;b&quot;c&apos;d&lt;e&gt;"));
    // Unescaping decodes one level only: &amp;lt; becomes &lt;, not <. Entities outside the five,
    // such as &copy; and &#65;, stay as written.
    EXPECT_EQ(UnescapeXMLText(QStringLiteral("&amp;lt; &copy; &#65;")),
              QStringLiteral("&lt; &copy; &#65;"));

    XMLNode n(QStringLiteral("N"), QStringLiteral("Tom & \"Jerry's\" <show>"));
    n.AddAttr(QStringLiteral("Q"), QStringLiteral("A & \"B\" 'C'"));
    const QByteArray text = n.SaveToText();
    // Inside a double-quoted attribute both quote kinds are still escaped.
    EXPECT_TRUE(text.contains("Q=\"A &amp; &quot;B&quot; &apos;C&apos;\""));
    auto back = XMLNode::CreateFromBytes(text);
    EXPECT_EQ(back->GetAttrS(QStringLiteral("Q")), n.GetAttrS(QStringLiteral("Q")));
    EXPECT_EQ(back->Value, n.Value);
}

// Text that fits the narrow form is written one byte per character, as the 0xE8 for è in the
// expected bytes shows. An attribute with Greek letters switches to the wide form, which opens
// with a single quote instead of a double one. Both forms read back to the same QString.
TEST(XMLData, WideFormOnlyWhereTheCodePageFails) {
    XMLNode n(QStringLiteral("Food"), QStringLiteral("Ωmega-3 café"));
    n.AddAttr(QStringLiteral("Greek"), QStringLiteral("λάδι"));
    n.AddAttr(QStringLiteral("Latin"), QStringLiteral("crème brûlée"));
    const QByteArray text = n.SaveToText();
    EXPECT_TRUE(text.contains("Latin=\"cr\xE8me br\xFBl\xE9"
                              "e\""));
    EXPECT_TRUE(text.contains("Greek='"));
    auto back = XMLNode::CreateFromBytes(text);
    EXPECT_EQ(back->GetAttrS(QStringLiteral("Greek")), QStringLiteral("λάδι"));
    EXPECT_EQ(back->GetAttrS(QStringLiteral("Latin")), QStringLiteral("crème brûlée"));
    // The element value contains Ω, and it also survives the round trip unchanged.
    EXPECT_EQ(back->Value, n.Value);
}

// The parser strips surrounding spaces from narrow element text but keeps attribute values as
// written. So "  padded  " returns as "padded", while "  kept  " is kept.
TEST(XMLData, TrimsNarrowElementTextButNotAttributes) {
    XMLNode n(QStringLiteral("N"), QStringLiteral("  padded  "));
    n.AddAttr(QStringLiteral("A"), QStringLiteral("  kept  "));
    auto back = reparse(n);
    EXPECT_EQ(back->Value, QStringLiteral("padded"));
    EXPECT_EQ(back->GetAttrS(QStringLiteral("A")), QStringLiteral("  kept  "));
}

TEST(XMLData, ReadsNestedDocumentsAndIgnoresTrailingBytes) {
    // Leading whitespace, spaces around = and before >, and any bytes after the root's end tag are
    // all accepted. Parsing stops once the root closes.
    auto doc = parse(
        " \r\n<A k=\"1\"  j = \"2\" >\r\n<B>b text</B>\r\n<C>\r\n<D x=\"\">\r\n</D>\r\n</C>\r\n"
        "</A>\r\ngarbage after the root");
    ASSERT_EQ(doc->Name, QStringLiteral("A"));
    EXPECT_EQ(doc->GetAttrS(QStringLiteral("j")), QStringLiteral("2"));
    ASSERT_EQ(doc->Children.size(), 2u);
    EXPECT_EQ(doc->FindNode(QStringLiteral("B"))->Value, QStringLiteral("b text"));
    const XMLNode* c = doc->FindNode(QStringLiteral("C"));
    ASSERT_NE(c, nullptr);
    // Parent links are set at every level, not only on the root's children.
    EXPECT_EQ(c->Parent, doc.get());
    EXPECT_EQ(c->Children[0]->Parent, c);
    // An empty QString matches the attribute written as x="".
    EXPECT_NE(c->FindNodeWithAttr(QStringLiteral("x"), QString()), nullptr);
    EXPECT_EQ(doc->FindNode(QStringLiteral("b")), nullptr); // names are case-sensitive
}

// Each input must raise EInvalidXMLFile instead of yielding a partial tree. The list covers empty
// input, forms the narrow syntax forbids, a declaration, a self-closing tag, and truncation at
// several points.
TEST(XMLData, RejectsMalformedText) {
    const char* bad[] = {
        "",
        "   ",
        "<A></B>",            // end tag mismatch
        "<A1></A1>",          // digit in a name
        "<A><B></B>text</A>", // text after a child
        "<A x=\"a\"b\"></A>", // quote inside a narrow attribute
        "<A x=\"a>b\"></A>",  // > inside a narrow attribute
        "<A>say \"hi\"</A>",  // quote in narrow element text
        "<A/>",               // self-closing
        "<?xml version=\"1.0\"?><A></A>",
        "<A x=1></A>",   // unquoted value
        "<A><B></B>",    // ends before the root is complete
        "<A x=\"1\"",    // truncated start tag
        "<A>\tvalue</A", // truncated end tag
        "<A\t></A>",     // a tab is not whitespace
    };
    for (const char* text : bad)
        EXPECT_THROW(XMLNode::CreateFromBytes(QByteArray(text)), EInvalidXMLFile) << text;

    // The single quote opens a wide-form value, so the odd byte count that follows cannot end on a
    // complete unit.
    QByteArray odd("<A k='");
    odd.append("\x41\x00\x42", 3); // an odd number of bytes before the end: no terminating unit
    EXPECT_THROW(XMLNode::CreateFromBytes(odd), EInvalidXMLFile);
}

// 1100 nested levels are refused while 100 parse, so a depth limit lies between the two.
TEST(XMLData, RefusesAbsurdNesting) {
    QByteArray deep;
    for (int i = 0; i < 1100; ++i)
        deep += "<A>";
    for (int i = 0; i < 1100; ++i)
        deep += "</A>";
    EXPECT_THROW(XMLNode::CreateFromBytes(deep), EInvalidXMLFile);
    QByteArray fine;
    for (int i = 0; i < 100; ++i)
        fine += "<A>";
    for (int i = 0; i < 100; ++i)
        fine += "</A>";
    EXPECT_NO_THROW(XMLNode::CreateFromBytes(fine));
}

// SaveToFileBytes keeps plain text unless compression makes it smaller; otherwise it writes '#'
// followed by ZCompress output. CreateFromBytes sees the '#' and inflates the rest before parsing.
TEST(XMLData, CompressesOnlyWhenSmaller) {
    XMLNode small(QStringLiteral("S"), QStringLiteral("x"));
    // A one-character document is smaller uncompressed, so the file bytes equal the plain text.
    EXPECT_EQ(small.SaveToFileBytes(), small.SaveToText());

    XMLNode big(QStringLiteral("Foods"));
    // 200 identical Food nodes repeat heavily, which makes the compressed form clearly shorter.
    for (int i = 0; i < 200; ++i) {
        XMLNode* f = big.AddNode(QStringLiteral("Food"));
        f->AddAttr(QStringLiteral("name"), QStringLiteral("Apples, raw, with skin"));
        f->AddAttrF(QStringLiteral("E"), 52);
    }
    const QByteArray packed = big.SaveToFileBytes();
    ASSERT_TRUE(packed.startsWith('#'));
    EXPECT_LT(packed.size(), big.SaveToText().size());
    auto back = XMLNode::CreateFromBytes(packed);
    EXPECT_EQ(back->SaveToText(), big.SaveToText());

    // A memory stream gets the plain text, a file the compressed form.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    big.SaveToStream(buffer);
    EXPECT_EQ(buffer.data(), big.SaveToText());
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    big.SaveToStream(file);
    // The same QTemporaryFile handle did the writing, so it is flushed and rewound before readAll.
    file.flush();
    file.seek(0);
    EXPECT_EQ(file.readAll(), packed);

    // The inflated bytes are text even when they look binary.
    QByteArray looksBinary = "#" + ZCompress(QByteArray(">\x00\x00\x00\x00", 5));
    // After '#', the inflated bytes go to the text parser even though they start with '>'. Since
    // they are not valid text, EInvalidXMLFile is raised.
    EXPECT_THROW(XMLNode::CreateFromBytes(looksBinary), EInvalidXMLFile);
    // Data after '#' that is not a zlib stream, or a stream cut in half, raises
    // EDecompressionError rather than EInvalidXMLFile.
    EXPECT_THROW(XMLNode::CreateFromBytes(QByteArray("#not zlib at all")), EDecompressionError);
    QByteArray truncated = packed.left(packed.size() / 2);
    EXPECT_THROW(XMLNode::CreateFromBytes(truncated), EDecompressionError);
}

// A binary node holds a list of byte buffers. Each buffer is written as '>', a 4-byte
// little-endian length and the bytes themselves. SaveToFileBytes writes this form without
// compression.
TEST(XMLData, BinaryChunks) {
    XMLNode bin(true);
    const char three[] = {1, 2, 3};
    const char none[] = {0};
    bin.AddBuffer(three, 3);
    bin.AddBuffer(none, 0);
    const QByteArray bytes = bin.SaveToFileBytes(); // never compressed
    // 13 bytes: 1 + 4 + 3 for the three-byte buffer, then 1 + 4 + 0 for the empty one.
    EXPECT_EQ(bytes, QByteArray(">\x03\x00\x00\x00\x01\x02\x03>\x00\x00\x00\x00", 13));
    auto back = XMLNode::CreateFromBytes(bytes);
    ASSERT_TRUE(back->Binary);
    ASSERT_EQ(back->BufferCount(), 2);
    const void* buf = nullptr;
    // size starts at -5, so the checks prove that GetBuffer actually wrote it.
    qint32 size = -5;
    ASSERT_TRUE(back->GetBuffer(0, buf, size));
    EXPECT_EQ(size, 3);
    EXPECT_EQ(QByteArray(static_cast<const char*>(buf), 3), QByteArray(three, 3));
    ASSERT_TRUE(back->GetBuffer(1, buf, size));
    EXPECT_EQ(size, 0);
    // DelBuffer removes the buffer by the same pointer that AddBuffer was given.
    bin.DelBuffer(three);
    EXPECT_EQ(bin.BufferCount(), 1);

    XMLNode emptyBin(true);
    // With no buffers at all, the output is a single '>' with length -1, which differs from one
    // empty buffer with length 0.
    EXPECT_EQ(emptyBin.SaveToText(), QByteArray(">\xFF\xFF\xFF\xFF", 5));
    auto e = XMLNode::CreateFromBytes(emptyBin.SaveToText());
    EXPECT_TRUE(e->Binary);
    EXPECT_EQ(e->BufferCount(), 0);

    const QByteArray bad[] = {
        QByteArray(">\xFF\xFF\xFF\xFF>\x00\x00\x00\x00", 10), // -1 that is not the whole input
        QByteArray(">\x05\x00\x00\x00\x01", 6),               // runs past the input
        QByteArray(">\xFE\xFF\xFF\xFF", 5),                   // negative size
        QByteArray(">\x00\x00\x00\x00X", 6),                  // header byte other than >
        QByteArray(">\x00\x00", 3),                           // short header
    };
    for (const QByteArray& b : bad)
        EXPECT_THROW(XMLNode::CreateFromBytes(b), EInvalidXMLFile) << b.toHex().constData();
}

// Each compressed input stays under 200 KB but inflates to one more element, attribute or
// character than the matching limit allows. The error detail must name the limit that was hit.
TEST(XMLData, RefusesDocumentsBeyondTheirCost) {
    // Each document passes one limit by one; what it names is what was refused.
    const QByteArray manyAttributes = [] {
        QByteArray t("<A");
        t.reserve(kMaxDocumentAttributes * 5 + 16);
        // The loop runs kMaxDocumentAttributes + 1 times because the bound is inclusive.
        for (qsizetype i = 0; i <= kMaxDocumentAttributes; ++i)
            t.append(" a=\"\"");
        // The '#' marks the compressed form, so the file stays small while its inflated text is
        // large.
        return '#' + ZCompress(t + ">\r\n</A>\r\n");
    }();
    const QByteArray longValue =
        '#' + ZCompress("<A v=\"" + QByteArray(kMaxDocumentChars + 1, 'x') + "\">\r\n</A>\r\n");
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"elements", DocumentBomb(kMaxDocumentElements), "elements"},
        {"attributes", manyAttributes, "attributes"},
        {"characters", longValue, "characters"},
    };
    for (const auto& c : cases) {
        EXPECT_LT(c.bytes.size(), 200 * 1024) << c.name; // small files, all of them
        try {
            XMLNode::CreateFromBytes(c.bytes);
            // ADD_FAILURE records the failure without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << c.name << " accepted";
        } catch (const EInvalidXMLFile& e) {
            EXPECT_TRUE(e.detail().contains(QLatin1String(c.says))) << e.detail().toStdString();
        }
    }
    // One element fewer is read.
    auto doc = XMLNode::CreateFromBytes(DocumentBomb(kMaxDocumentElements - 1));
    EXPECT_EQ(doc->Children.size(), static_cast<size_t>(kMaxDocumentElements - 1));
}
