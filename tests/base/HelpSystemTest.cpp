/*
 * Tests the help viewer: topics stored as XML records in Help.dat, a state object that shows
 * topics and keeps back and forward history, pages built by filling a template, link
 * classification, and converting topic markup to plain text. Each fixture test writes a fresh
 * Help.dat into a temporary data folder and opens the help database itself, and TearDown closes
 * it. Record 10 holds the page template and topics sit in the records above it. A missing
 * template, a closed database or a damaged record must still give a page, and Render must not
 * throw.
 */
#include "base/HelpSystem.h"
#include "TestSupport.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Passed to every XMLDB opened on the help file.
constexpr qint32 kSignature = 1394257;
// ___topic is placed in the title and the heading, and ___content where the body goes.
const char* const kTemplate = "<html><title>___topic</title><h1>___topic</h1>___content</html>";

// A null title or content leaves that attribute out; an empty but non-null string still adds it.
std::unique_ptr<XMLNode> topicNode(const QString& title, const QString& content) {
    auto n = std::make_unique<XMLNode>(QStringLiteral("Help"));
    if (!title.isNull())
        n->AddAttr(QStringLiteral("Topic"), title);
    if (!content.isNull())
        n->AddAttr(QStringLiteral("Content"), content);
    return n;
}

class HelpSystemTest : public ::testing::Test {
protected:
    TempDataFolder dir;

    QString helpFile() const { return dir.file(QStringLiteral("Help.dat")); }

    // A small Help.dat: the template and a few topics that link to each other.
    void writeHelp(bool withTemplate = true) {
        // Saves the template as record 10 and topics 72, 75, 85 and 90, where 72 links to 85 and
        // 85 to 90, plus record 91 with neither attribute.
        XMLDB db(helpFile(), kSignature);
        if (withTemplate)
            db.Save(topicNode({}, QString::fromLatin1(kTemplate)), 10, 0, GetDataPassword());
        db.Save(topicNode(QStringLiteral("Log Bodyweight and Body Fat %"),
                          QStringLiteral("<p>See <a href=\"#85\">records</a>.</p>")),
                72, 0, GetDataPassword());
        db.Save(topicNode(QStringLiteral("Localization options"), QStringLiteral("<p>Units</p>")),
                75, 0, GetDataPassword());
        db.Save(topicNode(QStringLiteral("Personal Records History"),
                          QStringLiteral("<p><a href=\"#90\">Training log</a></p>")),
                85, 0, GetDataPassword());
        db.Save(topicNode(QStringLiteral("Training Logs"), QStringLiteral("<p>Sets</p>")), 90, 0,
                GetDataPassword());
        db.Save(topicNode(QString(), QString()), 91, 0, GetDataPassword());
        db.Commit();
    }

    // The help database is global to the process; closing it here keeps it from staying open into
    // the next test's folder.
    void TearDown() override { CloseHelpDatabase(); }
};

} // namespace

TEST_F(HelpSystemTest, TopicsLoadFromTheOpenDatabaseOnly) {
    writeHelp();
    EXPECT_FALSE(LoadHelpScreen(72)); // not opened yet
    OpenHelpDatabase();
    ASSERT_TRUE(HelpDatabaseOpen());
    const auto s = LoadHelpScreen(72);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->HelpID, 72);
    EXPECT_EQ(s->HelpTopic, QStringLiteral("Log Bodyweight and Body Fat %"));
    EXPECT_TRUE(s->HelpContent.contains(QStringLiteral("#85")));
    EXPECT_FALSE(LoadHelpScreen(73));
    const auto empty = LoadHelpScreen(91); // both attributes absent
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->HelpTopic.isEmpty() && empty->HelpContent.isEmpty());
    // The list holds every record above 10 in ascending order, the empty 91 included; the template
    // record 10 is left out.
    EXPECT_EQ(HelpTopicNumbers(), (std::vector<int>{72, 75, 85, 90, 91}));
    CloseHelpDatabase();
    EXPECT_FALSE(HelpDatabaseOpen());
    EXPECT_FALSE(LoadHelpScreen(72));
}

// Showing a topic, following links, going back and forward: the topic shown, its title and
// the state of the two history buttons after each step.
TEST_F(HelpSystemTest, NavigationThroughLinksAndHistory) {
    writeHelp();
    OpenHelpDatabase();
    enum Action { Show, Link, Back, Forward };
    // Each step gives an action and its argument, then the topic, title and history-button states
    // expected after rendering.
    const struct {
        Action action;
        const char* arg;
        int topic;
        const char* title;
        bool back, forward;
    } steps[] = {
        {Show, "72", 72, "Log Bodyweight and Body Fat %", false, false},
        {Link, "#85", 85, "Personal Records History", true, false},
        {Back, "", 72, "Log Bodyweight and Body Fat %", false, true},
        {Forward, "", 85, "Personal Records History", true, false},
        {Link, "#90", 90, "Training Logs", true, false},
        {Back, "", 85, "Personal Records History", true, true},
        {Back, "", 72, "Log Bodyweight and Body Fat %", false, true},
        {Back, "", 72, "Log Bodyweight and Body Fat %", false, true}, // nothing further back
        // A link after going back drops the forward entries.
        {Link, "#75", 75, "Localization options", true, false},
        {Link, "#5", 5, "No Help Found", true, false},     // up to 10: no topic
        {Link, "#999", 999, "No Help Found", true, false}, // no such record
        {Link, "https://example.com/#20", 999, "No Help Found", true, false},
        {Link, "notes.htm", 999, "No Help Found", true, false},
        {Show, "0", 0, "No Help Found", false, false}, // a screen without a topic
    };
    // Show starts a new history, so after the final Show 0 only 0 is left. A topic link is pushed
    // even when nothing is found, while external and unknown links leave the topic and history as
    // they were.
    THelpState state;
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.arg) + " -> " + std::to_string(s.topic));
        switch (s.action) {
        case Show:
            state.ShowTopic(QString::fromLatin1(s.arg).toInt());
            break;
        case Link:
            state.FollowLink(QString::fromLatin1(s.arg));
            break;
        case Back:
            state.Back();
            break;
        case Forward:
            state.Forward();
            break;
        }
        // Render runs after every step, and LastRendered must equal the requested topic even when
        // no help was found.
        state.Render();
        EXPECT_EQ(state.TopicToShow(), s.topic);
        EXPECT_EQ(state.LastRendered(), s.topic);
        EXPECT_EQ(state.Title(), QString::fromUtf8(s.title));
        EXPECT_EQ(state.CanGoBack(), s.back);
        EXPECT_EQ(state.CanGoForward(), s.forward);
        // Every page, found or not, comes from the template, with the escaped title in its
        // heading.
        EXPECT_TRUE(state.Page().contains(QStringLiteral("<h1>") +
                                          QString::fromUtf8(s.title).toHtmlEscaped() +
                                          QStringLiteral("</h1>")));
    }
    EXPECT_EQ(state.History(), (std::vector<int>{0}));
}

TEST_F(HelpSystemTest, PageIsWrittenToHelpHtmOncePerTopic) {
    writeHelp();
    OpenHelpDatabase();
    THelpState state;
    state.ShowTopic(85);
    EXPECT_TRUE(state.Render());
    EXPECT_TRUE(state.PageWritten());
    const QString page = dir.file(QStringLiteral("help.htm"));
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(page)), state.Page());
    // The template from writeHelp, with the topic in title and heading and the stored body in
    // place of ___content.
    EXPECT_EQ(state.Page(), QStringLiteral("<html><title>Personal Records History</title><h1>"
                                           "Personal Records History</h1><p><a href=\"#90\">"
                                           "Training log</a></p></html>"));

    // The same topic again, even through a new request: help.htm is not written again.
    QFile::remove(page);
    // Render returns false for the topic it rendered last, even after a fresh ShowTopic, and does
    // not write help.htm again though the file was deleted.
    state.ShowTopic(85);
    EXPECT_FALSE(state.Render());
    EXPECT_FALSE(QFileInfo::exists(page));
    state.ShowTopic(72);
    EXPECT_TRUE(state.Render());
    EXPECT_TRUE(QFileInfo::exists(page));
}

TEST_F(HelpSystemTest, UnwritablePageIsStillShown) {
    writeHelp();
    OpenHelpDatabase();
    // A folder named help.htm makes writing the page fail, yet Render still returns true and the
    // title and page are kept in memory; only PageWritten reports the failure.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("help.htm"))); // a folder in the way
    THelpState state;
    state.ShowTopic(75);
    EXPECT_TRUE(state.Render());
    EXPECT_FALSE(state.PageWritten());
    EXPECT_EQ(state.Title(), QStringLiteral("Localization options"));
    EXPECT_TRUE(state.Page().contains(QStringLiteral("<p>Units</p>")));
}

TEST_F(HelpSystemTest, MarkersAreReplacedInOnePassAndTheTitleIsEscaped) {
    // All markers are replaced in one pass, so ___content inside the title and ___topic inside the
    // body stay literal. The title is HTML-escaped while the body goes in as is. An unknown marker
    // such as ___x stays, and an empty template gives an empty page.
    EXPECT_EQ(MakeHelpPage(QStringLiteral("<t>___topic</t>___content|___topic|___x"),
                           QStringLiteral("A ___content <b> & \"q\""),
                           QStringLiteral("<p>body with ___topic</p>")),
              QStringLiteral("<t>A ___content &lt;b&gt; &amp; &quot;q&quot;</t><p>body with "
                             "___topic</p>|A ___content &lt;b&gt; &amp; &quot;q&quot;|___x"));
    // The marker is found after the first underscore, leaving one underscore before the title and
    // two after it.
    EXPECT_EQ(MakeHelpPage(QStringLiteral("____topic__"), QStringLiteral("T"), QString()),
              QStringLiteral("_T__"));
    EXPECT_EQ(MakeHelpPage(QString(), QStringLiteral("T"), QStringLiteral("B")), QString());
}

TEST_F(HelpSystemTest, WithoutTemplateOrDatabaseTopicsStillShow) {
    // Without a template the page still has the topic as a heading, plus the body. With the
    // database closed the topic is not found and the body is empty.
    writeHelp(false);
    OpenHelpDatabase();
    THelpState state;
    state.ShowTopic(75);
    state.Render();
    EXPECT_TRUE(state.Page().contains(QStringLiteral("<h1>Localization options</h1>")));
    EXPECT_TRUE(state.Page().contains(QStringLiteral("<p>Units</p>")));

    CloseHelpDatabase();
    THelpState closed;
    closed.ShowTopic(75);
    closed.Render();
    EXPECT_EQ(closed.Title(), QStringLiteral("No Help Found"));
    EXPECT_TRUE(closed.Body().isEmpty());
}

// A record whose bytes were damaged on disk: the topic reads as an error, the help state shows
// a page that says so, and the other topics and the template keep working.
TEST_F(HelpSystemTest, DamagedRecordGivesAClearPage) {
    writeHelp();
    // The record's position and size come from a separate XMLDB, whose block closes before the
    // file is rewritten.
    qint64 at = 0, size = 0;
    {
        XMLDB db(helpFile(), kSignature);
        const XMLHandle& h = db.Handle(db.FindXMLHandle(85, 0));
        at = h.hFilePosition;
        size = h.hXMLSize;
    }
    QByteArray bytes = ReadFileBytes(helpFile());
    // Each byte in the second half of the record is XORed with a nonzero mask, so the stored XML
    // no longer reads back.
    for (qint64 i = at + size / 2; i < at + size; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    WriteFileBytes(helpFile(), bytes);

    OpenHelpDatabase();
    // Loading the damaged topic throws directly. Render turns the same failure into a No Help
    // Found page whose body names topic 85, still built from the template.
    EXPECT_THROW(LoadHelpScreen(85), EHalvoraError);
    THelpState state;
    state.ShowTopic(72);
    state.FollowLink(QStringLiteral("#85"));
    EXPECT_NO_THROW(state.Render());
    EXPECT_EQ(state.Title(), QStringLiteral("No Help Found"));
    EXPECT_TRUE(state.Body().contains(QStringLiteral("Help topic 85 cannot be read")));
    EXPECT_TRUE(state.Page().startsWith(QStringLiteral("<html><title>"))); // the template
    // Going back renders 72 as usual, so the bad record does not disturb the history.
    state.Back();
    state.Render();
    EXPECT_EQ(state.Title(), QStringLiteral("Log Bodyweight and Body Fat %"));
}

TEST(HelpLinks, OnlyTopicsWebAndMailLeadAnywhere) {
    const struct {
        const char* address;
        THelpLinkKind kind;
        int topic;
    } cases[] = {
        {"#85", THelpLinkKind::Topic, 85},
        {" #20 ", THelpLinkKind::Topic, 20},
        {"help.htm#300", THelpLinkKind::Topic, 300},
        {"#0", THelpLinkKind::Topic, 0},
        {"#", THelpLinkKind::Ignored, 0},
        {"#abc", THelpLinkKind::Ignored, 0},
        {"#85x", THelpLinkKind::Ignored, 0},
        {"#-5", THelpLinkKind::Ignored, 0},
        {"#12345678901", THelpLinkKind::Ignored, 0},
        {"https://example.com/page#12", THelpLinkKind::External, 0},
        {"http://example.com", THelpLinkKind::External, 0},
        {"MAILTO:support@halvora.app", THelpLinkKind::External, 0},
        {"file:///etc/passwd", THelpLinkKind::Ignored, 0},
        {"javascript:alert(1)", THelpLinkKind::Ignored, 0},
        {"C:\\Windows\\notepad.exe", THelpLinkKind::Ignored, 0},
        {"notes.htm", THelpLinkKind::Ignored, 0},
        {"", THelpLinkKind::Ignored, 0},
    };
    for (const auto& c : cases) {
        const THelpLink l = ClassifyHelpLink(QString::fromLatin1(c.address));
        EXPECT_EQ(l.kind, c.kind) << c.address;
        EXPECT_EQ(l.topic, c.topic) << c.address;
    }
}

TEST(HelpText, MarkupBecomesReadableText) {
    THelpScreen s;
    s.HelpTopic = QStringLiteral("  Title  ");
    s.HelpContent = QStringLiteral(
        "<p>Eat   <b>less</b>\nthan 5 &times; 2 &lt; 11 &amp; more.</p>"
        "<h2>Steps</h2><ol><li>One <a href=\"#85\">records</a></li><li>Two<ul><li>sub</li>"
        "</ul></li></ol><table><tr><th>A</th><th>B</th></tr><tr><td>1</td><td>2</td></tr>"
        "</table><p>Mail <a href='mailto:x@y.z'>us</a>&#33; &bogus; &#0;<br>next</p>"
        "<style>p { color: red }</style>unclosed <");
    // Whitespace runs collapse and the title is trimmed. Paragraphs, headings and lists end with a
    // blank line. Ordered items are numbered with a two-space indent, and nested bullets get a
    // dash two spaces deeper. Table cells are joined with ' | ', one row per line. Each link keeps
    // its text, gains a bracketed number and is listed in links in order. Known entities become
    // characters, while an unknown name and &#0; stay as written. br breaks the line, style
    // contents are dropped, and a trailing unclosed '<' is kept.
    const THelpText t = HelpToPlainText(s);
    EXPECT_EQ(t.title, QStringLiteral("Title"));
    EXPECT_EQ(t.body, QStringLiteral("Eat less than 5 × 2 < 11 & more.\n\n"
                                     "Steps\n\n"
                                     "  1. One records [1]\n"
                                     "  2. Two\n"
                                     "    - sub\n\n"
                                     "A | B\n"
                                     "1 | 2\n\n"
                                     "Mail us [2]! &bogus; &#0;\n"
                                     "next\n\n"
                                     "unclosed <"));
    EXPECT_EQ(t.links, (QStringList{QStringLiteral("#85"), QStringLiteral("mailto:x@y.z")}));
}
