/*
 * Runs the data tool's storage commands and its account listing on files made in a temporary
 * folder, and checks exit status, standard output and standard error. Files are made with XMLDB,
 * with TUser or with the tool's own encode command, then read back with decode, records and
 * record. Usage mistakes end with status 2 and failures to read or write with status 1. A damaged
 * account during a listing is only a warning. Names are printed with control characters escaped,
 * so a name cannot split a row.
 */
#include "TestSupport.h"
#include "ToolRunner.h"
#include "accounts/UsersData.h"
#include "base/DataFolder.h"
#include "storage/DateTime.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(DataToolStorage, EncodeDecodeRoundTrip) {
    TempDataFolder dir;
    const QString file = dir.file(QStringLiteral("CI.DAT"));
    // A small configuration document with the line endings the tool prints, so decode must return
    // exactly these bytes.
    const QByteArray text("<ConfigInfo MetricSystem=\"1\" FloatChar=\",\">\r\n</ConfigInfo>\r\n");
    // Encode takes the document from standard input.
    auto r = RunTool({QStringLiteral("encode"), file}, text);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = RunTool({QStringLiteral("decode"), file});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, text);
    r = RunTool(
        {QStringLiteral("decode"), file, QStringLiteral("--password"), QStringLiteral("x")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("wrong password"))) << r.err.toStdString();

    // Input that does not parse as a document is refused with status 1.
    r = RunTool({QStringLiteral("encode"), file}, QByteArray("not a document"));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("not a document")));
}

TEST(DataToolStorage, RecordsAndOneRecord) {
    TempDataFolder dir;
    const QString file = dir.file(QStringLiteral("FF.DAT"));
    {
        // Two records under signature 643332: kind 10, dated 45000.5, with text, and kind 11,
        // dated 0, without any.
        XMLDB db(file, 643332);
        db.Save(std::make_unique<XMLNode>(QStringLiteral("A"), QStringLiteral("x")), 10, 45000.5,
                GetDataPassword());
        db.Save(std::make_unique<XMLNode>(QStringLiteral("B")), 11, 0, GetDataPassword());
    }
    auto r = RunTool(
        {QStringLiteral("records"), file, QStringLiteral("--signature"), QStringLiteral("643332")});
    ASSERT_EQ(r.status, 0);
    const QList<QByteArray> lines = r.out.split('\n');
    ASSERT_EQ(lines.size(), 3);
    // Each listing line starts with the record kind and date, separated by a tab.
    EXPECT_TRUE(lines[0].startsWith("10\t45000.5\t"));
    EXPECT_TRUE(lines[1].startsWith("11\t0\t"));

    const XMLDB db(file, 643332);
    // The first handle's file position and size let decode read that one record's image directly.
    const qint64 offset = db.Handle(0).hFilePosition;
    const qint64 size = db.Handle(0).hXMLSize;
    r = RunTool({QStringLiteral("record"), file, QStringLiteral("--signature"),
                 QStringLiteral("643332"), QStringLiteral("--id"), QStringLiteral("10"),
                 QStringLiteral("--date"), QStringLiteral("45000.5")});
    EXPECT_EQ(r.status, 0);
    // The record command finds the entry by kind and date and prints it as a document.
    EXPECT_EQ(r.out, QByteArray("<A>x</A>\r\n"));
    r = RunTool({QStringLiteral("decode"), file, QStringLiteral("--offset"),
                 QString::number(offset), QStringLiteral("--size"), QString::number(size)});
    EXPECT_EQ(r.status, 0);
    // Decoding the raw byte range gives the same text as the record command.
    EXPECT_EQ(r.out, QByteArray("<A>x</A>\r\n"));

    const struct {
        QStringList args;
        int status;
        const char* says;
    } failures[] = {
        {{QStringLiteral("records"), file, QStringLiteral("--signature"), QStringLiteral("666")},
         1,
         "wrong signature 643332"},
        {{QStringLiteral("records"), dir.file(QStringLiteral("none")),
          QStringLiteral("--signature"), QStringLiteral("1")},
         1,
         "no such file"},
        {{QStringLiteral("record"), file, QStringLiteral("--signature"), QStringLiteral("643332"),
          QStringLiteral("--id"), QStringLiteral("12"), QStringLiteral("--date"),
          QStringLiteral("0")},
         1,
         "no record 12"},
        {{QStringLiteral("records"), file}, 2, "--signature is required"},
        {{QStringLiteral("frobnicate")}, 2, "unknown command"},
        {{}, 2, "usage"},
    };
    // Read failures end with status 1. Usage errors end with status 2: a missing --signature, an
    // unknown command or no arguments.
    for (const auto& f : failures) {
        r = RunTool(f.args);
        EXPECT_EQ(r.status, f.status) << f.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(f.says))) << r.err.toStdString();
    }
    // Help goes to standard output with status 0.
    r = RunTool({QStringLiteral("--help")});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains("records FILE --signature N"));
}

TEST(DataToolStorage, TruncatedDatabaseIsReported) {
    TempDataFolder dir;
    const QString file = dir.file(QStringLiteral("FF.DAT"));
    {
        XMLDB db(file, 643332);
        db.Save(std::make_unique<XMLNode>(QStringLiteral("A")), 10, 0, GetDataPassword());
    }
    const QByteArray bytes = ReadFileBytes(file);
    // Cutting the last 3 bytes leaves the only record short.
    WriteFileBytes(file, bytes.left(bytes.size() - 3));
    auto r = RunTool(
        {QStringLiteral("records"), file, QStringLiteral("--signature"), QStringLiteral("643332")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("truncated record")));
}

TEST(DataToolAccounts, ListsEveryReadableAccount) {
    TempDataFolder dir;
    auto u = TUser::Create();
    u->UName = QStringLiteral("Ada Lovelace");
    u->UPass = QStringLiteral("x");
    // A height with two decimals must come back unrounded as 175.26. The creation date is a leap
    // day.
    u->UHeight = 175.26;
    u->UCreationDate = DateToDays(QDate(2024, 2, 29));
    u->USex = sexFemale;
    u->UActivityLevel = 2;
    u->SaveLogFile();
    const QString folder = QFileInfo(u->UDir).fileName();
    // An account folder with no files in it. It is named on standard error, while the good account
    // is still listed.
    QDir(dir.path()).mkdir(QStringLiteral("usrBroken"));
    SetDataFolder(QString());

    auto r = RunTool({QStringLiteral("accounts"), QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(r.status, 0);
    // The columns are folder, name, whether a password is set, creation date, height, sex and
    // activity level.
    EXPECT_EQ(
        r.out,
        (folder + QStringLiteral("\tAda Lovelace\tyes\t2024-02-29\t175.26\tfemale\t2\n")).toUtf8());
    EXPECT_TRUE(r.err.contains(QStringLiteral("usrBroken")));
    r = RunTool(
        {QStringLiteral("accounts"), QStringLiteral("--data"), dir.file(QStringLiteral("none"))});
    // A data folder that does not exist ends with status 1.
    EXPECT_EQ(r.status, 1);
}

TEST(DataToolStorage, OffsetsBeyondTheFileAreRefused) {
    TempDataFolder dir;
    const QString file = dir.file(QStringLiteral("CI.DAT"));
    ASSERT_EQ(RunTool({QStringLiteral("encode"), file}, QByteArray("<A>\r\n</A>\r\n")).status, 0);
    const struct {
        const char* offset;
        const char* size;
    } cases[] = {{"9223372036854775800", "10"},
                 {"0", "9223372036854775800"},
                 {"9223372036854775807", "9223372036854775807"},
                 {"1000", "0"}};
    for (const auto& c : cases) {
        const auto r =
            RunTool({QStringLiteral("decode"), file, QStringLiteral("--offset"),
                     QLatin1String(c.offset), QStringLiteral("--size"), QLatin1String(c.size)});
        EXPECT_EQ(r.status, 1) << c.offset;
        EXPECT_TRUE(r.err.contains(QStringLiteral("beyond the end of the file")))
            << r.err.toStdString();
    }
}

TEST(DataToolStorage, EncodeRefusesWhatIsNotARegularFile) {
    TempDataFolder dir;
    const QString real = dir.file(QStringLiteral("real.DAT"));
    ASSERT_EQ(RunTool({QStringLiteral("encode"), real}, QByteArray("<A>\r\n</A>\r\n")).status, 0);
    const QString link = dir.file(QStringLiteral("link.DAT"));
    // A symbolic link to a good file, a named pipe and a directory are the three targets encode
    // must refuse.
    ASSERT_TRUE(QFile::link(real, link));
    const QString fifo = dir.file(QStringLiteral("fifo.DAT"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& target : {link, fifo, dir.path()}) {
        const auto r = RunTool({QStringLiteral("encode"), target}, QByteArray("<B>\r\n</B>\r\n"));
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(
            r.err.contains(target + QStringLiteral(": cannot be written: not a regular file")))
            << r.err.toStdString();
    }
    // The link is still a link, and the real file keeps its first content, so nothing was written
    // through the link.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(RunTool({QStringLiteral("decode"), real}).out, QByteArray("<A>\r\n</A>\r\n"));
}

TEST(DataToolAccounts, ControlCharactersCannotForgeRows) {
    TempDataFolder dir;
    auto u = TUser::Create();
    // A name holding a tab, a newline, a backslash and byte 1, shaped to look like extra fields
    // and a second account.
    u->UName = QStringLiteral("Eve\tyes\n usr1\tMallory\\\x01");
    u->UHeight = 170;
    u->UCreationDate = DateToDays(QDate(2024, 1, 1));
    u->SaveLogFile();
    const QString folder = QFileInfo(u->UDir).fileName();
    SetDataFolder(QString());
    const auto r = RunTool({QStringLiteral("accounts"), QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(r.status, 0);
    // Each character is escaped: tab as backslash-t, newline as backslash-n, the backslash
    // doubled, and byte 1 as backslash-x01. With no password the column reads no, and sex and
    // activity level print as male and 0.
    EXPECT_EQ(r.out, (folder + QStringLiteral("\tEve\\tyes\\n usr1\\tMallory\\\\\\x01\tno\t"
                                              "2024-01-01\t170\tmale\t0\n"))
                         .toUtf8());
}

TEST(DataToolAccounts, AnAccountThatCannotBeReadLeavesTheOthersListed) {
    TempDataFolder dir;
    auto u = TUser::Create();
    u->UName = QStringLiteral("Ada");
    u->UHeight = 170;
    u->UCreationDate = DateToDays(QDate(2024, 1, 1));
    u->SaveLogFile();
    QDir(dir.path()).mkdir(QStringLiteral("usrBomb"));
    // 1 000 001 empty elements in a file of some kilobytes.
    const QByteArray bomb = ScrambleBytes(DocumentBomb(kMaxDocumentElements + 1));
    // The file is small, although its element count is over the limit.
    EXPECT_LT(bomb.size(), 64 * 1024);
    WriteFileBytes(dir.file(QStringLiteral("usrBomb/LI.DAT")), bomb);
    SetDataFolder(QString());
    const auto r = RunTool({QStringLiteral("accounts"), QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains("\tAda\t"));
    // Only Ada's row is printed.
    EXPECT_EQ(r.out.count('\n'), 1);
    // The skipped folder is named with the platform's native separators.
    EXPECT_TRUE(r.err.contains(QStringLiteral("skipped ") +
                               QDir::toNativeSeparators(dir.file(QStringLiteral("usrBomb")))))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("usrBomb/LI.DAT: document too large (more than "
                                              "1000000 elements)")))
        << r.err.toStdString();
}

TEST(DataToolStorage, EncodeSaysWhyADocumentIsRefused) {
    TempDataFolder dir;
    const QString file = dir.file(QStringLiteral("X.DAT"));
    const auto r =
        RunTool({QStringLiteral("encode"), file}, DocumentBomb(kMaxDocumentElements + 1));
    EXPECT_EQ(r.status, 1);
    // The source is named as standard input, and the message gives the element limit.
    EXPECT_EQ(r.err, QStringLiteral("halvora-data: standard input: document too large (more than "
                                    "1000000 elements)\n"));
    // Nothing is written when the input is refused.
    EXPECT_FALSE(QFileInfo::exists(file));
}
