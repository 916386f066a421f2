/*
 * Keeps Help.dat open as one process-wide database, loads help topics from it, and turns them into
 * either a full HTML page or plain text. MakeHelpPage fills a page template's topic and content
 * markers. THelpState keeps the browsing history, reads the template once, and on Render writes
 * the current topic's page to help.htm in the data folder. HelpToPlainText walks the same topic
 * HTML tag by tag through PlainTextWriter, gathering link targets as numbered footnotes. The
 * loaders return nothing while the database is closed, so OpenHelpDatabase must run first.
 */
#include "base/HelpSystem.h"

#include "base/DataFolder.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace {

constexpr qint32 kHelpSignature = 1394257;

// Null while the help database is closed; every function that reads it checks for null first.
std::unique_ptr<XMLDB> gHelp;

// Used when Help.dat has no readable template.
const char* const kBuiltInTemplate =
    "<html><head><title>___topic</title></head><body><h1>___topic</h1>\n___content\n</body></html>";

// The template texts that MakeHelpPage replaces with the escaped title and the raw topic body.
const QString kTopicMarker = QStringLiteral("___topic");
const QString kContentMarker = QStringLiteral("___content");

// Only ASCII digits count, and an empty view is rejected, so "#" alone never reads as topic 0.
bool allDigits(QStringView s) {
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

void OpenHelpDatabase() {
    // The old database is destroyed before the new one is constructed, so the two are never open
    // together.
    gHelp.reset();
    gHelp = std::make_unique<XMLDB>(GetDataFolder() + QStringLiteral("Help.dat"), kHelpSignature);
}

void CloseHelpDatabase() {
    if (!gHelp)
        return;
    // Nothing is ever changed in Help.dat, so closing writes nothing.
    std::unique_ptr<XMLDB> db = std::move(gHelp);
    db->Close();
}

bool HelpDatabaseOpen() {
    return gHelp != nullptr;
}

// An empty result means either the database is closed or it has no record numbered n. Errors from
// Load itself are passed on to the caller.
std::optional<THelpScreen> LoadHelpScreen(int n) {
    if (!gHelp)
        return std::nullopt;
    const XMLNode* node = gHelp->Load(n, 0, GetDataPassword());
    if (!node)
        return std::nullopt;
    THelpScreen s;
    s.HelpID = n;
    s.HelpTopic = node->GetAttrS(QStringLiteral("Topic"));
    s.HelpContent = node->GetAttrS(QStringLiteral("Content"));
    return s;
}

std::vector<int> HelpTopicNumbers() {
    std::vector<int> out;
    if (!gHelp)
        return out;
    for (int i = 0; i < gHelp->Count(); ++i) {
        const XMLHandle& h = gHelp->Handle(i);
        // Lists only records with a zero date, skips the template record and records marked for
        // deletion. Sorting and removing duplicates give each topic number once, in ascending
        // order.
        if (h.hXMLDate == 0 && h.hXMLID != kHelpTemplateRecord && h.hOperation != xmlToDel)
            out.push_back(h.hXMLID);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The body is inserted unescaped because it is already HTML, while the title is escaped. The
// reserve is an estimate that allows for the title appearing several times.
QString MakeHelpPage(const QString& pageTemplate, const QString& title, const QString& body) {
    const QString escapedTitle = title.toHtmlEscaped();
    QString page;
    page.reserve(pageTemplate.size() + body.size() + 4 * escapedTitle.size());
    qsizetype from = 0;
    while (from < pageTemplate.size()) {
        const qsizetype at = pageTemplate.indexOf(QLatin1String("___"), from);
        if (at < 0)
            break;
        const QStringView rest = QStringView(pageTemplate).mid(at);
        if (rest.startsWith(kTopicMarker)) {
            page += QStringView(pageTemplate).mid(from, at - from);
            page += escapedTitle;
            from = at + kTopicMarker.size();
        } else if (rest.startsWith(kContentMarker)) {
            page += QStringView(pageTemplate).mid(from, at - from);
            page += body;
            from = at + kContentMarker.size();
        } else {
            page += QStringView(pageTemplate).mid(from, at + 1 - from);
            from = at + 1;
        }
    }
    page += QStringView(pageTemplate).mid(from);
    return page;
}

THelpLink ClassifyHelpLink(const QString& address) {
    const QString a = address.trimmed();
    const QUrl url(a);
    const QString scheme = url.scheme().toLower();
    // http, https and mailto links go to the outside browser. Any other address can only name a
    // topic through a '#' fragment.
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                          scheme == QLatin1String("mailto")))
        return {THelpLinkKind::External, 0};
    const qsizetype hash = a.indexOf(QLatin1Char('#'));
    // The first '#' decides, and everything after it must be digits: "page.htm#12" gives topic 12,
    // while "#12a" and "#" are ignored.
    if (a.size() >= 2 && hash >= 0) {
        const QStringView number = QStringView(a).mid(hash + 1);
        // Nine digits at most: every such number is a valid topic number.
        if (allDigits(number) && number.size() <= 9)
            return {THelpLinkKind::Topic, number.toInt()};
    }
    return {THelpLinkKind::Ignored, 0};
}

// --- plain text --------------------------------------------------------------------------------

namespace {

// Returns an empty string for anything that is not a known entity. The caller then prints the '&'
// literally.
QString decodeEntity(QStringView name) {
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X')
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        // Zero, values beyond the Unicode range and surrogate halves are rejected, because they do
        // not form a single character.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    static const struct {
        const char* name;
        char16_t ch;
    } kNamed[] = {{"amp", u'&'},    {"lt", u'<'},    {"gt", u'>'},     {"quot", u'"'},
                  {"apos", u'\''},  {"nbsp", u' '},  {"times", u'×'},  {"divide", u'÷'},
                  {"deg", u'°'},    {"ndash", u'–'}, {"mdash", u'—'},  {"hellip", u'…'},
                  {"plusmn", u'±'}, {"le", u'≤'},    {"ge", u'≥'},     {"middot", u'·'},
                  {"lsquo", u'‘'},  {"rsquo", u'’'}, {"ldquo", u'“'},  {"rdquo", u'”'},
                  {"bull", u'•'},   {"minus", u'−'}, {"frac12", u'½'}, {"frac14", u'¼'},
                  {"frac34", u'¾'}, {"sup2", u'²'},  {"sup3", u'³'},   {"micro", u'µ'},
                  {"copy", u'©'},   {"reg", u'®'},   {"trade", u'™'},  {"asymp", u'≈'},
                  {"rarr", u'→'},   {"larr", u'←'},  {"eacute", u'é'}, {"uuml", u'ü'}};
    for (const auto& e : kNamed)
        if (name == QLatin1String(e.name))
            return QString(QChar(e.ch));
    return {};
}

// The value of attribute `key` in the text of a start tag, or none.
std::optional<QString> attributeOf(QStringView tag, QLatin1String key) {
    qsizetype i = 0;
    while (i < tag.size() && !tag[i].isSpace())
        ++i; // the tag name
    while (i < tag.size()) {
        while (i < tag.size() && (tag[i].isSpace() || tag[i] == u'/'))
            ++i;
        const qsizetype nameStart = i;
        while (i < tag.size() && !tag[i].isSpace() && tag[i] != u'=' && tag[i] != u'/')
            ++i;
        const QStringView name = tag.mid(nameStart, i - nameStart);
        while (i < tag.size() && tag[i].isSpace())
            ++i;
        QStringView value;
        if (i < tag.size() && tag[i] == u'=') {
            ++i;
            while (i < tag.size() && tag[i].isSpace())
                ++i;
            if (i < tag.size() && (tag[i] == u'"' || tag[i] == u'\'')) {
                const QChar quote = tag[i++];
                const qsizetype start = i;
                while (i < tag.size() && tag[i] != quote)
                    ++i;
                value = tag.mid(start, i - start);
                if (i < tag.size())
                    ++i;
            } else {
                const qsizetype start = i;
                while (i < tag.size() && !tag[i].isSpace())
                    ++i;
                value = tag.mid(start, i - start);
            }
        }
        // An empty name means the scan could not move forward (for example at a stray '='), so the
        // loop stops instead of spinning.
        if (name.isEmpty())
            break;
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value.toString();
    }
    return std::nullopt;
}

class PlainTextWriter {
public:
    QString out;
    QStringList links;

    // Whitespace only sets a pending-space flag, so any run of blanks and newlines becomes at most
    // one space, placed before the next visible character.
    void text(QStringView chunk) {
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            const QChar c = chunk[i];
            if (c == u'&') {
                const qsizetype end = chunk.indexOf(u';', i + 1);
                // The ';' must lie within 12 characters of the '&', so entity names are at most 11
                // characters long. A longer or unknown name leaves the '&' as plain text.
                if (end > i + 1 && end - i <= 12) {
                    const QString decoded = decodeEntity(chunk.mid(i + 1, end - i - 1));
                    if (!decoded.isEmpty()) {
                        put(decoded);
                        i = end;
                        continue;
                    }
                }
            }
            if (c.isSpace()) {
                fSpace = true;
                continue;
            }
            put(QString(c));
        }
    }

    // Tags are mapped by name only: block tags ask for one blank line, br and list items for a
    // line break, and unknown tags are dropped.
    void tag(QStringView tagText) {
        const bool closing = tagText.startsWith(u'/');
        QStringView body = closing ? tagText.mid(1) : tagText;
        qsizetype n = 0;
        while (n < body.size() && (body[n].isLetterOrNumber()))
            ++n;
        const QString name = body.left(n).toString().toLower();
        if (name == QLatin1String("br")) {
            lineBreak(1);
        } else if (name == QLatin1String("p") || name == QLatin1String("div") ||
                   name == QLatin1String("table") || name == QLatin1String("blockquote") ||
                   (name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6')) {
            lineBreak(2);
        } else if (name == QLatin1String("hr")) {
            lineBreak(2);
        } else if (name == QLatin1String("ul") || name == QLatin1String("ol")) {
            // Only the outermost list is set off by a blank line; nested lists start on the next
            // line.
            if (closing) {
                if (!fLists.empty())
                    fLists.pop_back();
                lineBreak(fLists.empty() ? 2 : 1);
            } else {
                lineBreak(fLists.empty() ? 2 : 1);
                fLists.push_back(name == QLatin1String("ol") ? 1 : 0);
            }
        } else if (name == QLatin1String("li") && !closing) {
            lineBreak(1);
            // Indentation stops growing at a depth no real page reaches, so that deeply
            // nested lists cannot make the text grow with the square of their depth.
            const int depth = std::clamp<int>(static_cast<int>(fLists.size()), 1, 8);
            QString marker = QString(2 * depth, u' ');
            if (!fLists.empty() && fLists.back() > 0)
                marker += QString::number(fLists.back()++) + QStringLiteral(". ");
            else
                marker += QStringLiteral("- ");
            out += marker;
            fLineStart = true;
        } else if (name == QLatin1String("tr")) {
            lineBreak(1);
            fCells = 0;
        } else if ((name == QLatin1String("td") || name == QLatin1String("th")) && !closing) {
            // The first cell of a row gets no separator; each later one is preceded by " | ".
            if (fCells++ > 0)
                out += QStringLiteral(" | ");
            fLineStart = true;
        } else if (name == QLatin1String("a")) {
            if (closing) {
                if (fHref) {
                    links << *fHref;
                    // A link is numbered by its position in `links`, 1-based, when its closing tag
                    // arrives. An anchor without href, or a second closing tag, adds nothing.
                    put(QStringLiteral(" [%1]").arg(links.size()));
                    fHref.reset();
                }
            } else {
                // A new opening anchor replaces any href that is still pending.
                fHref = attributeOf(body, QLatin1String("href"));
            }
        }
    }

    // The loop on "\n\n\n" is repeated until none is left, because one pass over a run of four or
    // more newlines can leave three behind.
    QString finish() {
        QString s = out;
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        while (s.startsWith(u'\n'))
            s.remove(0, 1);
        while (s.contains(QStringLiteral("\n\n\n")))
            s.replace(QStringLiteral("\n\n\n"), QStringLiteral("\n\n"));
        return s;
    }

private:
    std::vector<int> fLists; // per open list: 0 bulleted, else the next number
    std::optional<QString> fHref;
    bool fSpace = false;
    bool fLineStart = true;
    int fCells = 0;

    // The pending space is dropped at the start of a line and of the output, so lines never begin
    // with a blank.
    void put(const QString& s) {
        if (fSpace && !fLineStart && !out.isEmpty())
            out += u' ';
        fSpace = false;
        fLineStart = false;
        out += s;
    }

    // Tops up the trailing newlines to `lines` instead of adding them, so a closing tag followed
    // by an opening tag gives one blank line, not two. Example: text ending in "abc\n" with lines
    // = 2 gets one more '\n'. Nothing is added to empty output.
    void lineBreak(int lines) {
        fSpace = false;
        fLineStart = true;
        while (out.endsWith(u' '))
            out.chop(1);
        if (out.isEmpty())
            return;
        int have = 0;
        for (qsizetype i = out.size() - 1; i >= 0 && out[i] == u'\n'; --i)
            ++have;
        for (; have < lines; ++have)
            out += u'\n';
    }
};

} // namespace

THelpText HelpToPlainText(const THelpScreen& screen) {
    PlainTextWriter w;
    const QString& html = screen.HelpContent;
    qsizetype i = 0;
    while (i < html.size()) {
        const qsizetype lt = html.indexOf(u'<', i);
        if (lt < 0) {
            w.text(QStringView(html).mid(i));
            break;
        }
        w.text(QStringView(html).mid(i, lt - i));
        const qsizetype gt = html.indexOf(u'>', lt + 1);
        // A '<' with no later '>' is printed as text together with the rest of the page.
        if (gt < 0) {
            w.text(QStringView(html).mid(lt));
            break;
        }
        const QStringView tag = QStringView(html).mid(lt + 1, gt - lt - 1);
        // Style sheets and scripts carry no text for the reader.
        const QString lower = tag.left(6).toString().toLower();
        const QString skipTo = lower.startsWith(QLatin1String("style")) ? QStringLiteral("</style")
                               : lower.startsWith(QLatin1String("script"))
                                   ? QStringLiteral("</script")
                                   : QString();
        if (!skipTo.isEmpty()) {
            // Skips to the '>' of the matching closing tag, searched case-insensitively. Without
            // one, the rest of the page is dropped.
            const qsizetype end = html.indexOf(skipTo, gt + 1, Qt::CaseInsensitive);
            const qsizetype endGt = end < 0 ? -1 : html.indexOf(u'>', end);
            i = endGt < 0 ? html.size() : endGt + 1;
            continue;
        }
        // Tags that start with '!' (comments, doctype) are ignored. A comment that contains '>'
        // still ends at its first '>'.
        if (!tag.startsWith(u'!'))
            w.tag(tag);
        i = gt + 1;
    }
    THelpText t;
    t.title = screen.HelpTopic.trimmed();
    t.body = w.finish();
    t.links = w.links;
    return t;
}

// --- help state --------------------------------------------------------------------------------

void THelpState::ShowTopic(int topic) {
    // Opening a topic directly starts a fresh history containing only that topic.
    fHistory.assign(1, topic);
    fPosition = 0;
    fTopicToShow = topic;
}

THelpLink THelpState::FollowLink(const QString& address) {
    const THelpLink link = ClassifyHelpLink(address);
    // Other links are handed back unchanged so the caller can open external ones.
    if (link.kind != THelpLinkKind::Topic)
        return link;
    if (fPosition < 0) {
        ShowTopic(link.topic);
        return link;
    }
    // Following a link after going back drops the forward entries, as in a web browser.
    fHistory.resize(fPosition + 1);
    fHistory.push_back(link.topic);
    moveTo(fPosition + 1);
    return link;
}

void THelpState::Back() {
    if (CanGoBack())
        moveTo(fPosition - 1);
}

void THelpState::Forward() {
    if (CanGoForward())
        moveTo(fPosition + 1);
}

// Only selects the topic. The page is built on the next Render.
void THelpState::moveTo(int position) {
    fPosition = position;
    fTopicToShow = fHistory[position];
}

void THelpState::readTemplate() {
    // The flag is set first, so a failed read is not retried on every render; the built-in
    // template stays in use.
    fTemplateRead = true;
    fTemplate = QString::fromLatin1(kBuiltInTemplate);
    try {
        if (const auto t = LoadHelpScreen(kHelpTemplateRecord); t && !t->HelpContent.isEmpty())
            fTemplate = t->HelpContent;
    } catch (const EHalvoraError&) {
        // A damaged template record: the built-in template shows the topics just as well.
    }
}

bool THelpState::Render() {
    // Returns false without touching any file when the selected topic is already on display, so
    // repeated calls cost nothing.
    if (fTopicToShow == fLastRendered)
        return false;
    if (!fTemplateRead)
        readTemplate();
    fTitle = QString::fromLatin1(kNoHelpFound);
    fBody.clear();
    // Numbers up to the template record number are not topics; they show the no-help title with an
    // empty body.
    if (fTopicToShow > kHelpTemplateRecord) {
        try {
            if (const auto s = LoadHelpScreen(fTopicToShow)) {
                fTitle = s->HelpTopic;
                fBody = s->HelpContent;
            }
        } catch (const EHalvoraError&) {
            fBody = QStringLiteral("<p>Help topic %1 cannot be read: its record in Help.dat is "
                                   "damaged. Installing Halvora again restores the help "
                                   "topics.</p>")
                        .arg(fTopicToShow);
        }
    }
    fPage = MakeHelpPage(fTemplate, fTitle, fBody);

    // QSaveFile writes a temporary file and replaces help.htm only on commit, so a failed write
    // leaves the previous page intact.
    QSaveFile file(GetDataFolder() + QStringLiteral("help.htm"));
    const QByteArray bytes = fPage.toUtf8();
    fWritten =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    // The topic counts as rendered even when writing failed; fWritten reports the failure, and the
    // write is not retried until another topic is selected.
    fLastRendered = fTopicToShow;
    return true;
}
