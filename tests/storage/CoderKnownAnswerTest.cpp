// Fixed bytes of the scrambled form, worked out independently of this code (a separate model of
// the CRC-32 and the stream cipher, checked against a standard library's decipher routine), so a
// mistake made the same way in both directions of our code cannot pass.
#include "storage/Coder.h"
#include "storage/XMLUtil.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// The document <UpgradeInformation RecipesUpgraded="-1" MenusUpgraded="0"> in its plain text
// form, scrambled with the data password and the plain header bytes 1, 2, ..., 12.
const char kPayload[] = "<UpgradeInformation RecipesUpgraded=\"-1\" MenusUpgraded=\"0\">\r\n"
                        "</UpgradeInformation>\r\n";
const unsigned char kImage[] = {
    0x45, 0x53, 0x4a, 0xf5, 0x73, 0x00, 0x5c, 0xf4, 0xd5, 0x65, 0x31, 0xe9, 0xdc, 0xc0, 0x07,
    0x0e, 0x06, 0x87, 0xa1, 0xff, 0x2c, 0x18, 0x75, 0x6b, 0x14, 0x3c, 0x89, 0x08, 0x76, 0xcb,
    0x80, 0xb2, 0xd6, 0xa8, 0x80, 0x51, 0x1e, 0xf1, 0x34, 0x78, 0x87, 0x1b, 0xc4, 0x81, 0xdf,
    0x8e, 0x49, 0xf8, 0x92, 0xdb, 0x64, 0xdf, 0x37, 0xba, 0x95, 0xe3, 0x76, 0xf6, 0x4b, 0x7f,
    0x31, 0x33, 0xb9, 0xb3, 0xbd, 0x49, 0x8f, 0x1a, 0xac, 0xa1, 0xfb, 0xd5, 0xed, 0x66, 0xcb,
    0x02, 0x50, 0x13, 0x3a, 0x69, 0xed, 0x92, 0xb6, 0x18, 0x1d, 0x03, 0x12, 0xe4, 0x9a, 0xa6,
    0x4b, 0x0e, 0x5b, 0xfc, 0x49, 0x51, 0x39, 0xbc, 0x8d, 0xf4};
constexpr int kHeaderEnd = 16;

QByteArray payload() {
    return QByteArray(kPayload, sizeof kPayload - 1);
}
QByteArray enciphered() {
    return QByteArray(reinterpret_cast<const char*>(kImage) + kHeaderEnd,
                      sizeof kImage - kHeaderEnd);
}
const uchar* header() {
    return kImage + 4;
}

} // namespace

TEST(CoderKnownAnswer, Checksum) {
    EXPECT_EQ(CRC32Of("123456789", 9), 0xCBF43926u); // the standard check value
    EXPECT_EQ(CRC32Of("", 0), 0u);
    const QByteArray p = payload();
    EXPECT_EQ(CRC32Of(p.constData(), p.size()), 0xF54A5345u);
    EXPECT_EQ(kImage[0] | kImage[1] << 8 | kImage[2] << 16 | quint32(kImage[3]) << 24, 0xF54A5345u);
}

TEST(CoderKnownAnswer, BothDirectionsOfTheCipher) {
    ASSERT_EQ(payload().size(), enciphered().size());
    // Deciphering the stored header leaves the keys as enciphering the plain header did.
    TCoder reader;
    reader.StartUngarbling(GetDataPassword(), header());
    QByteArray bytes = enciphered();
    reader.UngarbleBuffer(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, payload());

    TCoder writer;
    writer.StartUngarbling(GetDataPassword(), header());
    bytes = payload();
    writer.GarbleBuffer(bytes.data(), bytes.size());
    EXPECT_EQ(bytes.toHex(), enciphered().toHex());
}

TEST(CoderKnownAnswer, ImageReadsAsItsDocument) {
    auto doc =
        LoadXMLImage(reinterpret_cast<const char*>(kImage), sizeof kImage, GetDataPassword());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Name, QStringLiteral("UpgradeInformation"));
    EXPECT_EQ(doc->GetAttrS(QStringLiteral("RecipesUpgraded")), QStringLiteral("-1"));
    EXPECT_EQ(doc->GetAttrS(QStringLiteral("MenusUpgraded")), QStringLiteral("0"));

    // Our writer's plain text of that document is the payload above.
    EXPECT_EQ(doc->SaveToText(), payload());
}
