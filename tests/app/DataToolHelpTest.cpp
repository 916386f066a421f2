/*
 * Checks the data tool's help command against a small Help.dat built in SetUp. It holds an
 * untitled template at 10, a Login topic at 200 with three links, and topic 75 as a link target.
 * Tests cover rendering to plain text, listing, usage and lookup errors, a missing file, and a
 * topic with corrupted bytes.
 */
#include "TestSupport.h"
#include "ToolRunner.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Each record is a Help node holding the title and HTML body as attributes.
std::unique_ptr<XMLNode> topicNode(const QString& title, const QString& content) {
    auto n = std::make_unique<XMLNode>(QStringLiteral("Help"));
    n->AddAttr(QStringLiteral("Topic"), title);
    n->AddAttr(QStringLiteral("Content"), content);
    return n;
}

class DataToolHelp : public ::testing::Test {
protected:
    TempDataFolder dir;

    void SetUp() override {
        XMLDB db(dir.file(QStringLiteral("Help.dat")), 1394257);
        // Record 10 has an empty title, and the tests expect it never to count as a topic.
        db.Save(topicNode({}, QStringLiteral("<h1>___topic</h1>___content")), 10, 0,
                GetDataPassword());
        // The links point to an existing topic, a missing one and an outside address: the three
        // kinds of Links entry.
        db.Save(topicNode(QStringLiteral("Login"),
                          QStringLiteral("<p>Pick your <b>name</b>.</p><ul><li><a href=\"#75\">"
                                         "Units</a></li><li><a href=\"#12\">gone</a></li>"
                                         "<li><a href=\"https://halvora.app\">site</a></li>"
                                         "</ul>")),
                200, 0, GetDataPassword());
        db.Save(topicNode(QStringLiteral("Localization options"), QStringLiteral("<p>x</p>")), 75,
                0, GetDataPassword());
        db.Commit();
    }

    ToolResult help(QStringList args) {
        args.prepend(QStringLiteral("help"));
        args << QStringLiteral("--data") << dir.path();
        return RunTool(args);
    }
};

} // namespace

TEST_F(DataToolHelp, PrintsATopicWithItsNumberedLinks) {
    const ToolResult r = help({QStringLiteral("200")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Markup is dropped, paragraphs end with a blank line, list items become indented dashes, and
    // links are numbered in order of appearance. Each number then resolves to a title, to no such
    // topic, or to the address.
    EXPECT_EQ(QString::fromUtf8(r.out), QStringLiteral("Login\n\n"
                                                       "Pick your name.\n\n"
                                                       "  - Units [1]\n"
                                                       "  - gone [2]\n"
                                                       "  - site [3]\n"
                                                       "\nLinks:\n"
                                                       "  [1] topic 75: Localization options\n"
                                                       "  [2] topic 12 (no such topic)\n"
                                                       "  [3] https://halvora.app\n"));
    EXPECT_TRUE(r.err.isEmpty());
}

TEST_F(DataToolHelp, ListsTopicsWithoutTheTemplate) {
    const ToolResult r = help({QStringLiteral("--list")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Topics are ordered by number, with a tab before the title, and the template is left out.
    EXPECT_EQ(r.out, QByteArray("75\tLocalization options\n200\tLogin\n"));
}

TEST_F(DataToolHelp, FailuresAndUsage) {
    const struct {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{QStringLiteral("999")}, 1, "no help topic 999"},
        {{QStringLiteral("10")}, 1, "no help topic 10"}, // the template is no topic
        {{QStringLiteral("abc")}, 2, "TOPIC is a topic number"},
        {{}, 2, "usage: halvora-data help"},
        {{QStringLiteral("75"), QStringLiteral("76")}, 2, "usage: halvora-data help"},
        {{QStringLiteral("75"), QStringLiteral("--list")}, 2, "usage: halvora-data help"},
    };
    // Failures print nothing on standard output; usage errors give 2 and missing topics 1.
    for (const auto& c : cases) {
        const ToolResult r = help(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // Without Help.dat nothing is created.
    TempDataFolder empty;
    const ToolResult r = RunTool(
        {QStringLiteral("help"), QStringLiteral("--list"), QStringLiteral("--data"), empty.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no such file"))) << r.err.toStdString();
    // A missing Help.dat is reported, not created.
    EXPECT_FALSE(QFileInfo::exists(empty.file(QStringLiteral("Help.dat"))));
    // "help" alone is still the tool's usage.
    EXPECT_EQ(RunTool({QStringLiteral("help")}).status, 0);
}

TEST_F(DataToolHelp, DamagedTopicIsReportedAndTheListGoesOn) {
    const QString file = dir.file(QStringLiteral("Help.dat"));
    qint64 at = 0, size = 0;
    {
        XMLDB db(file, 1394257);
        // The handle locates topic 75's record: where it starts and how many bytes it spans.
        const XMLHandle& h = db.Handle(db.FindXMLHandle(75, 0));
        at = h.hFilePosition;
        size = h.hXMLSize;
    }
    QByteArray bytes = ReadFileBytes(file);
    // Inverting the second half of the record corrupts it while leaving the other records' bytes
    // intact.
    for (qint64 i = at + size / 2; i < at + size; ++i)
        bytes[i] = static_cast<char>(~bytes[i]);
    WriteFileBytes(file, bytes);

    ToolResult r = help({QStringLiteral("75")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("help topic 75 is damaged"))) << r.err.toStdString();
    r = help({QStringLiteral("--list")});
    EXPECT_EQ(r.status, 1);
    // The list skips the damaged topic, prints the rest and returns 1.
    EXPECT_EQ(r.out, QByteArray("200\tLogin\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("help topic 75 is damaged")));
    r = help({QStringLiteral("200")});
    EXPECT_EQ(r.status, 0);
    // A link to the damaged topic is marked damaged, yet topic 200 prints with status 0.
    EXPECT_TRUE(r.out.contains("[1] topic 75 (damaged)"));
}
