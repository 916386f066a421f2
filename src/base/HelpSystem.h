// The help topics of Help.dat and the help state behind the help window: the topic to show, the
// history of topics followed through links, and the page made from the template of record 10.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One help topic: the record of Help.dat numbered HelpID.
class THelpScreen {
public:
    qint32 HelpID = 0;
    QString HelpTopic;
    QString HelpContent;
};

// Help.dat, opened at start-up (creating it empty when missing) and kept open until shutdown.
// EXMLIOError when the file cannot be opened or is not a help database.
void OpenHelpDatabase();
void CloseHelpDatabase();
bool HelpDatabaseOpen();

// The topic numbered n; none when there is no such record or Help.dat is not open.
// EInvalidXMLFile (or EDecompressionError) when the record is damaged.
std::optional<THelpScreen> LoadHelpScreen(int n);
// The numbers of the stored topics (the template record excluded), in order.
std::vector<int> HelpTopicNumbers();

// The record holding the page template, and the title of every topic that has no help.
constexpr int kHelpTemplateRecord = 10;
inline const char* const kNoHelpFound = "No Help Found";

// The template with every ___topic replaced by the (escaped) title and every ___content by the
// body, in one pass: a title or body holding a marker does not feed the replacement again.
QString MakeHelpPage(const QString& pageTemplate, const QString& title, const QString& body);

// What a link of a help page leads to: another topic (shown in the help window), an address
// for the platform (web pages and e-mail) or nothing.
enum class THelpLinkKind { Topic, External, Ignored };
struct THelpLink {
    THelpLinkKind kind = THelpLinkKind::Ignored;
    int topic = 0;
};
THelpLink ClassifyHelpLink(const QString& address);

// A topic as plain text for a terminal: the body without markup, each link followed by its
// number in brackets, and the links' addresses in that order.
struct THelpText {
    QString title;
    QString body;
    QStringList links;
};
THelpText HelpToPlainText(const THelpScreen& screen);

// The state of the help window (one per process): the topic to show, the history with its
// position, and the page last rendered.
class THelpState {
public:
    // The history becomes the single entry `topic`.
    void ShowTopic(int topic);
    // A link clicked in the page. A topic link drops the history after the current position,
    // appends the topic and makes it current; the caller renders and opens external links.
    THelpLink FollowLink(const QString& address);
    void Back();
    void Forward();
    bool CanGoBack() const { return fPosition > 0; }
    bool CanGoForward() const { return fPosition + 1 < static_cast<int>(fHistory.size()); }

    // Makes the page of the topic to show and writes it to help.htm in the data folder; false
    // (nothing done) when that topic is the one last rendered. A page that cannot be written is
    // still made: Page() holds it.
    bool Render();

    int TopicToShow() const { return fTopicToShow; }
    int LastRendered() const { return fLastRendered; }
    const std::vector<int>& History() const { return fHistory; }
    int Position() const { return fPosition; }
    const QString& Title() const { return fTitle; }
    const QString& Body() const { return fBody; }
    const QString& Page() const { return fPage; }
    // Whether the last render reached help.htm.
    bool PageWritten() const { return fWritten; }
    // The template in use (read from record 10 on the first render, then kept).
    const QString& Template() const { return fTemplate; }

private:
    std::vector<int> fHistory;
    int fPosition = -1;
    int fTopicToShow = 0;
    int fLastRendered = kNothingRendered;
    bool fTemplateRead = false;
    bool fWritten = false;
    QString fTemplate;
    QString fTitle;
    QString fBody;
    QString fPage;

    static constexpr int kNothingRendered = -2147483647 - 1;
    void moveTo(int position);
    void readTemplate();
};
