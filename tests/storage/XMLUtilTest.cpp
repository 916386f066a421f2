/*
 * Tests the helpers that store a single document per file: SaveXMLFile, LoadXMLFile, their offset
 * variants, LoadXMLImage for bytes already in memory, TGarbledStream, and the TCoder cipher and
 * CRC they rest on. A saved image is a 16-byte header, whose first four bytes hold the CRC-32 of
 * the document's file bytes, followed by the enciphered payload. The cases check round trips,
 * damage detection and size and offset limits. They also check that a replacement goes through the
 * temporary name from TempFileName, never leaves it behind, keeps the permissions and only
 * replaces regular files.
 */
#include "storage/XMLUtil.h"
#include "TestSupport.h"
#include "storage/Coder.h"
#include "storage/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// The number of Food children varies between calls, so a test can tell which saved version it
// loaded.
std::unique_ptr<XMLNode> sampleDocument(int foods = 3) {
    auto root = std::make_unique<XMLNode>(QStringLiteral("LoginInformation"));
    root->AddAttr(QStringLiteral("UserName"), QStringLiteral("Ada"));
    for (int i = 0; i < foods; ++i) {
        XMLNode* f = root->AddNode(QStringLiteral("Food"));
        f->AddAttr(QStringLiteral("name"), QStringLiteral("Food number %1").arg(i));
        f->AddAttrF(QStringLiteral("E"), 100 + i);
    }
    return root;
}
} // namespace

// CRC32Of gives the standard CRC-32 check value for "123456789" and 0 for no input. StartGarbling
// fills a 12-byte header that StartUngarbling needs, with the same password, to reverse the
// cipher. UngarbleAndCRC deciphers in place and adds the plain bytes to the checksum, which
// ResetCRC32 clears first.
TEST(Coder, StandardCrcAndCipherRoundTrip) {
    EXPECT_EQ(CRC32Of("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(CRC32Of("", 0), 0u);

    TCoder writer;
    uchar header[12];
    writer.StartGarbling("3141827364", header);
    QByteArray data("The quick brown fox jumps over the lazy dog");
    const QByteArray plain = data;
    writer.GarbleBuffer(data.data(), data.size());
    EXPECT_NE(data, plain);

    TCoder reader;
    reader.StartUngarbling("3141827364", header);
    reader.ResetCRC32();
    reader.UngarbleAndCRC(data.data(), data.size());
    EXPECT_EQ(data, plain);
    EXPECT_EQ(reader.CurrentCRC32(), CRC32Of(plain.constData(), plain.size()));
}

// The text from the last dot of the file name onward is replaced by "tmp". A dot in the directory
// name does not count.
TEST(XMLUtil, TemporaryNames) {
    EXPECT_EQ(TempFileName(QStringLiteral("/d/LI.DAT")), QStringLiteral("/d/LItmp"));
    EXPECT_EQ(TempFileName(QStringLiteral("/d/CI.DAT")), QStringLiteral("/d/CItmp"));
    EXPECT_EQ(TempFileName(QStringLiteral("/d/foods.dat")), QStringLiteral("/d/foodstmp"));
    EXPECT_EQ(TempFileName(QStringLiteral("/d.x/NOEXT")), QStringLiteral("/d.x/NOEXTtmp"));
}

TEST(XMLUtil, SavesAndLoadsThroughTheScrambledForm) {
    TempDataFolder dir;
    const QString path = dir.file(QStringLiteral("LI.DAT"));
    auto doc = sampleDocument();
    SaveXMLFile(*doc, path, GetDataPassword());
    const QByteArray first = ReadFileBytes(path);
    auto back = LoadXMLFile(path, GetDataPassword());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->SaveToText(), doc->SaveToText());
    EXPECT_FALSE(first.contains("Ada")); // the payload is enciphered

    // Saving again: new random header, so other bytes, but the same checksum field.
    SaveXMLFile(*doc, path, GetDataPassword());
    const QByteArray second = ReadFileBytes(path);
    EXPECT_NE(first, second);
    // The checksum covers the plain document bytes, not the random header, so it is the same for
    // both saves.
    EXPECT_EQ(first.left(4), second.left(4));
    EXPECT_EQ(qFromLittleEndian<quint32>(first.constData()),
              CRC32Of(doc->SaveToFileBytes().constData(), doc->SaveToFileBytes().size()));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("LItmp"))));
}

// A leftover temporary file, larger than the new output, is replaced rather than reused, and the
// reloaded file holds the one-food version.
TEST(XMLUtil, StaleTemporaryFileIsReplaced) {
    TempDataFolder dir;
    const QString path = dir.file(QStringLiteral("X.DAT"));
    SaveXMLFile(*sampleDocument(), path, GetDataPassword());
    WriteFileBytes(dir.file(QStringLiteral("Xtmp")), QByteArray(5000, 'z'));
    SaveXMLFile(*sampleDocument(1), path, GetDataPassword());
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Xtmp"))));
    EXPECT_EQ(LoadXMLFile(path, GetDataPassword())->Children.size(), 1u);
}

TEST(XMLUtil, DamagedOrForeignFilesAreRefused) {
    TempDataFolder dir;
    const QString path = dir.file(QStringLiteral("A.DAT"));
    SaveXMLFile(*sampleDocument(), path, GetDataPassword());
    const QByteArray good = ReadFileBytes(path);

    // Another password: either the checksum fails or the bytes do not parse.
    try {
        // A wrong password may yield either a null result or EInvalidXMLFile, so both outcomes are
        // accepted.
        EXPECT_EQ(LoadXMLFile(path, "wrong"), nullptr);
    } catch (const EInvalidXMLFile&) {
    }

    // Every single flipped payload byte is noticed.
    for (int i = 16; i < good.size(); i += 7) {
        // Starting at byte 16 skips the header, and the step of 7 samples the payload.
        QByteArray bad = good;
        bad[i] = static_cast<char>(bad[i] ^ 0x5A);
        WriteFileBytes(path, bad);
        bool refused = false;
        try {
            refused = LoadXMLFile(path, GetDataPassword()) == nullptr;
        } catch (const EInvalidXMLFile&) {
            refused = true;
        }
        EXPECT_TRUE(refused) << "byte " << i;
    }

    // A header with no payload and a zero-length file are both malformed. A missing file is an I/O
    // error instead.
    WriteFileBytes(path, good.left(16));
    EXPECT_THROW(LoadXMLFile(path, GetDataPassword()), EInvalidXMLFile);
    WriteFileBytes(path, QByteArray());
    EXPECT_THROW(LoadXMLFile(path, GetDataPassword()), EInvalidXMLFile);
    EXPECT_THROW(LoadXMLFile(dir.file(QStringLiteral("missing.DAT")), GetDataPassword()),
                 EXMLIOError);
    WriteFileBytes(path, good);
    // A size of 1 << 30 reaches far past the end of the file.
    EXPECT_THROW(LoadXMLFileAt(path, GetDataPassword(), 0, 1 << 30), EXMLIOError);
}

// Finishing a stream with nothing written gives a 16-byte file whose checksum field is 0, the CRC
// of no input. Loading still fails because empty text is not a document.
TEST(XMLUtil, EmptyPayloadMakesAHeaderOnlyFile) {
    TempDataFolder dir;
    const QString path = dir.file(QStringLiteral("E.DAT"));
    {
        TGarbledStream s(path, TGarbledStream::fmCreate, GetDataPassword());
        s.Finish();
    }
    const QByteArray bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 16);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData()), 0u);
    EXPECT_THROW(LoadXMLFile(path, GetDataPassword()), EInvalidXMLFile);
}

// SaveXMLFileAt writes the image at an offset inside an existing file and keeps the bytes before
// it. The image takes 16 bytes plus the document length, and LoadXMLFileAt or LoadXMLImage read it
// back given that offset and size.
TEST(XMLUtil, ImageInsideAFile) {
    TempDataFolder dir;
    const QString path = dir.file(QStringLiteral("B.DAT"));
    QByteArray prefix(1000, '\0');
    for (int i = 0; i < prefix.size(); ++i)
        prefix[i] = static_cast<char>(i * 7);
    WriteFileBytes(path, prefix);
    auto doc = sampleDocument();
    SaveXMLFileAt(*doc, path, GetDataPassword(), 1000);
    const QByteArray bytes = ReadFileBytes(path);
    const qint64 n = doc->SaveToFileBytes().size();
    EXPECT_EQ(bytes.size(), 1016 + n);
    EXPECT_EQ(bytes.left(1000), prefix);
    auto back = LoadXMLFileAt(path, GetDataPassword(), 1000, 16 + n);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->SaveToText(), doc->SaveToText());
    auto fromMemory = LoadXMLImage(bytes.constData() + 1000, 16 + n, GetDataPassword());
    EXPECT_EQ(fromMemory->SaveToText(), doc->SaveToText());
    // Writing at an offset into a file that does not exist fails; the file is not created.
    EXPECT_THROW(SaveXMLFileAt(*doc, dir.file(QStringLiteral("none.DAT")), GetDataPassword(), 0),
                 EXMLIOError);
}

TEST(XMLUtil, FailedReplacementKeepsTheOriginal) {
    TempDataFolder dir;
    const QString path = dir.file(QStringLiteral("F.DAT"));
    auto small = sampleDocument(2);
    SaveXMLFile(*small, path, GetDataPassword());
    const QByteArray before = ReadFileBytes(path);

    // A large document of incompressible text that cannot be written completely.
    XMLNode big(QStringLiteral("Big"));
    for (int i = 0; i < 3000; ++i)
        big.AddNode(QStringLiteral("N"))
            ->AddAttr(QStringLiteral("v"), QString::number(i * 7919.123456789, 'f', 9));
    {
        FileSizeLimit limit(4096);
        EXPECT_THROW(SaveXMLFile(big, path, GetDataPassword()), EXMLIOError);
    }
    // After the failed write, the original bytes are intact, no temporary file remains, and the
    // old two-child document still loads.
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Ftmp"))));
    auto back = LoadXMLFile(path, GetDataPassword());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Children.size(), 2u);
}

TEST(XMLUtil, ErrorsNameTheFileAndTheReason) {
    TempDataFolder dir;
    const QString path = dir.file(QStringLiteral("A.DAT"));
    SaveXMLFile(*sampleDocument(), path, GetDataPassword());
    QByteArray bad = ReadFileBytes(path);
    // Byte 20 lies in the payload, so the damage shows up as a checksum mismatch.
    bad[20] = static_cast<char>(bad[20] ^ 1);
    WriteFileBytes(path, bad);
    try {
        LoadXMLFile(path, GetDataPassword());
        ADD_FAILURE();
    } catch (const EInvalidXMLFile& e) {
        EXPECT_EQ(e.fileName(), path);
        // ErrorText joins the file name with the detail, and message stays empty for this kind of
        // error.
        EXPECT_EQ(ErrorText(e), path + QStringLiteral(": checksum mismatch"));
        EXPECT_TRUE(e.message().isEmpty());
    }
    // An offset near the largest integer is compared, not added to.
    try {
        LoadXMLFileAt(path, GetDataPassword(), 9223372036854775800LL, 100);
        ADD_FAILURE();
    } catch (const EInvalidXMLFile& e) {
        EXPECT_TRUE(e.detail().contains(QLatin1String("no scrambled image")))
            << e.detail().toStdString();
    }
}

// A sparse 64 GB file is refused with a detail that mentions "larger than", without its contents
// being read.
TEST(XMLUtil, HugeImagesAreRefusedWithoutReadingThem) {
    TempDataFolder dir;
    const QString path = dir.file(QStringLiteral("LI.DAT"));
    {
        // Sparse: 64 GB of nothing on a disk that holds a few bytes.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(16, 'x'));
        ASSERT_TRUE(f.resize(64LL * 1024 * 1024 * 1024));
    }
    try {
        LoadXMLFile(path, GetDataPassword());
        ADD_FAILURE();
    } catch (const EInvalidXMLFile& e) {
        EXPECT_TRUE(e.detail().contains(QLatin1String("larger than"))) << e.detail().toStdString();
    }
}

// Saving to a symbolic link, a FIFO or a directory raises EXMLIOError, and its detail starts with
// "not a regular file". Each target keeps its kind, the file behind the link is untouched, and no
// temporary file remains.
TEST(XMLUtil, OnlyRegularFilesAreReplaced) {
    TempDataFolder dir;
    const QString real = dir.file(QStringLiteral("real.DAT"));
    SaveXMLFile(*sampleDocument(), real, GetDataPassword());
    const QString link = dir.file(QStringLiteral("link.DAT"));
    ASSERT_TRUE(QFile::link(real, link));
    const QString fifo = dir.file(QStringLiteral("fifo.DAT"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.file(QStringLiteral("folder.DAT"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QByteArray realBytes = ReadFileBytes(real);

    for (const QString& target : {link, fifo, folder}) {
        try {
            SaveXMLFile(*sampleDocument(1), target, GetDataPassword());
            ADD_FAILURE() << target.toStdString();
        } catch (const EXMLIOError& e) {
            EXPECT_EQ(e.fileName(), target);
            EXPECT_TRUE(e.detail().startsWith(QLatin1String("not a regular file")));
        }
        // The target must not have been turned into a plain regular file.
        EXPECT_FALSE(QFileInfo(target).isFile() && !QFileInfo(target).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(TempFileName(target)));
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFileBytes(real), realBytes);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Each permission set survives a replacing save, whether or not group and others have read access.
TEST(XMLUtil, ReplacementKeepsThePermissions) {
    TempDataFolder dir;
    const QString path = dir.file(QStringLiteral("CI.DAT"));
    SaveXMLFile(*sampleDocument(), path, GetDataPassword());
    for (const QFile::Permissions p :
         {QFile::ReadOwner | QFile::WriteOwner,
          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther}) {
        ASSERT_TRUE(QFile::setPermissions(path, p));
        SaveXMLFile(*sampleDocument(2), path, GetDataPassword());
        // Owner, group and others (the "user" flags depend on who runs the test).
        EXPECT_EQ(QFile::permissions(path) & QFile::Permissions(0x7077), p);
    }
}

TEST(XMLUtil, FailedWriteSaysWhy) {
    TempDataFolder dir;
    const QString path = dir.file(QStringLiteral("F.DAT"));
    XMLNode big(QStringLiteral("Big"));
    for (int i = 0; i < 3000; ++i)
        big.AddNode(QStringLiteral("N"))
            ->AddAttr(QStringLiteral("v"), QString::number(i * 7919.123456789, 'f', 9));
    // The limit stays in force for the rest of the test.
    FileSizeLimit limit(4096);
    try {
        SaveXMLFile(big, path, GetDataPassword());
        ADD_FAILURE();
    } catch (const EXMLIOError& e) {
        EXPECT_EQ(e.fileName(), path);
        // What the system said about the write (EFBIG), not only that it failed.
        EXPECT_EQ(e.detail(), QString::fromLocal8Bit(std::strerror(EFBIG)));
    }
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Ftmp"))));
}
