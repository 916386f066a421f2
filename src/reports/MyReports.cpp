#include "reports/MyReports.h"

#include "base/DataFolder.h"
#include "storage/Errors.h"
#include "storage/XMLData.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Builds a sheet from its rules: the first two on one line each, the others with the selector on
// its own line, "{", one declaration per line, "}"; the last three rules start their first
// declaration after "{ ".
QString BuildSheet(bool bordered) {
    const QString font = QStringLiteral("Verdana, Arial, Helvetica, sans-serif");
    struct Rule {
        QString selector;
        QStringList declarations;
    };
    // The header and totals rows share these declarations; the subheader's copy changes only the
    // fourth one, its background colour.
    const QStringList headerLike = {
        "font-family: " + font, QStringLiteral("font-size: 12px"),
        QStringLiteral("font-weight: bold"), QStringLiteral("background-color: black"),
        QStringLiteral("color: white")};
    QStringList subheader = headerLike;
    subheader[3] = QStringLiteral("background-color: Silver");
    // The bordered sheet gives the table a 1px solid border, while the other names a border style
    // and colour but no width.
    const QStringList table =
        bordered ? QStringList{QStringLiteral("border-color: #000000"),
                               QStringLiteral("border-width: 1px"),
                               QStringLiteral("border-style: solid"),
                               QStringLiteral("text-align: right"), "font-family: " + font,
                               QStringLiteral("font-size: 12px")}
                 : QStringList{QStringLiteral("border-color: black #000000"),
                               QStringLiteral("border-style: solid"),
                               QStringLiteral("text-align: right"), "font-family: " + font,
                               QStringLiteral("font-size: 12px")};
    const std::vector<Rule> rules = {
        {QStringLiteral(".report_table"), table},
        {QStringLiteral("td"),
         {QStringLiteral("border-color: black #000000"), QStringLiteral("border-style: solid"),
          bordered ? QStringLiteral("border-width: 1px") : QStringLiteral("border-width: 0px")}},
        {QStringLiteral(".trr"), {QStringLiteral("text-align: right")}},
        {QStringLiteral(".trc"), {QStringLiteral("text-align: center")}},
        {QStringLiteral(".trl"), {QStringLiteral("text-align: left")}},
        {QStringLiteral(".table_header"), headerLike},
        {QStringLiteral(".table_total"), headerLike},
        {QStringLiteral(".table_subheader"), subheader},
    };
    QStringList lines;
    lines << QStringLiteral(
        "h1 { font-family: Garamond, sans-serif, Verdana, Arial, Helvetica; font-size: 25px }");
    lines << "h2 { font-family: " + font + "; font-size: 15px }";
    for (size_t i = 0; i < rules.size(); ++i) {
        const Rule& r = rules[i];
        lines << r.selector;
        // With the eight rules, i + 3 >= 8 holds for i = 5, 6 and 7; first() needs each of those
        // rules to have at least one declaration.
        const bool inlineFirst = i + 3 >= rules.size();
        if (inlineFirst) {
            lines << "{ " + r.declarations.first() + ";";
            for (qsizetype d = 1; d < r.declarations.size(); ++d)
                lines << r.declarations[d] + ";";
        } else {
            lines << QStringLiteral("{");
            for (const QString& d : r.declarations)
                lines << d + ";";
        }
        lines << QStringLiteral("}");
    }
    // Sheet lines are joined with CR LF, like the rest of the page.
    return lines.join(QStringLiteral("\r\n"));
}

// An empty class is allowed and means no class attribute; any other name has to be one of these
// seven.
void CheckClass(const QString& cls) {
    static const QStringList known = {
        QStringLiteral("trl"),          QStringLiteral("trc"),
        QStringLiteral("trr"),          QStringLiteral("table_subheader"),
        QStringLiteral("table_header"), QStringLiteral("table_total"),
        QStringLiteral("report_table")};
    if (!cls.isEmpty() && !known.contains(cls))
        throw EHalvoraError(QStringLiteral("Unknown report class: ") + cls);
}

}  // namespace

const std::vector<TCSS>& StyleSheets() {
    // Built once, on first use; the constructor and ApplyCSS both take sheets from this vector by
    // index.
    static const std::vector<TCSS> sheets = {
        {QStringLiteral("Black&White #1"), BuildSheet(true)},
        {QStringLiteral("Black&White #2"), BuildSheet(false)},
    };
    return sheets;
}

TMyReport::TMyReport() {
    ReportHTML << QStringLiteral("<html>\r\n<STYLE TYPE=\"text/css\">");
    // The whole sheet is a single list entry, so it stays at index 1 however many text lines it
    // holds, which ApplyCSS relies on.
    ReportHTML << StyleSheets()[0].CSSText;
    ReportHTML << QStringLiteral("</STYLE>\r\n<body>");
}

void TMyReport::AddH1(const QString& s) { ReportHTML << "<h1>" + EscapeXMLText(s) + "</h1>"; }

void TMyReport::AddH2(const QString& s) { ReportHTML << "<h2>" + EscapeXMLText(s) + "</h2>"; }

void TMyReport::StartTable() {
    ReportHTML << QStringLiteral(
        "<table width=\"100%\" class=\"report_table\" cellspacing=\"0\">");
}

void TMyReport::AddHeader() { ReportHTML << QStringLiteral("  <tr class=\"table_header\">"); }

void TMyReport::AddTotals() { ReportHTML << QStringLiteral("  <tr class=\"table_total\">"); }

void TMyReport::StartRow(const QString& cls) {
    CheckClass(cls);
    // The class goes into the attribute as given, after CheckClass has limited it to the known
    // names.
    ReportHTML << (cls.isEmpty() ? QStringLiteral("  <tr>") : "  <tr class=\"" + cls + "\">");
}

void TMyReport::AddCol(const QString& text, const QString& cls) {
    // The text is escaped before AddHTMLCol sees it, so an empty text still ends up as the
    // non-breaking-space cell.
    AddHTMLCol(EscapeXMLText(text), cls);
}

void TMyReport::AddHTMLCol(const QString& html, const QString& cls) {
    CheckClass(cls);
    // An empty cell is written by AddECol with no class attribute, even when a valid cls was
    // passed.
    if (html.isEmpty())
        AddECol();
    else if (cls.isEmpty())
        ReportHTML << "      <td>" + html + "</td>";
    else
        ReportHTML << "      <td class=\"" + cls + "\">" + html + "</td>";
}

void TMyReport::AddECol() { ReportHTML << QStringLiteral("      <td>&nbsp;</td>"); }

void TMyReport::EndRow() { ReportHTML << QStringLiteral("  </tr>"); }

void TMyReport::EndTable() { ReportHTML << QStringLiteral("</table>"); }

void TMyReport::Finish() { ReportHTML << QStringLiteral("</body>\r\n</html>"); }

void TMyReport::ApplyCSS(int cssIndex) {
    const auto& sheets = StyleSheets();
    if (cssIndex < 0 || cssIndex >= static_cast<int>(sheets.size()) || ReportHTML.size() < 2)
        return;
    ReportHTML[1] = sheets[static_cast<size_t>(cssIndex)].CSSText;
}

QByteArray TMyReport::Text() const {
    // Unlike Html, which puts CR LF only between lines, this output also ends the last line with
    // CR LF after the byte-order mark that starts it.
    QByteArray out("\xEF\xBB\xBF");
    for (const QString& line : ReportHTML) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

QString TMyReport::Html() const { return ReportHTML.join(QStringLiteral("\r\n")); }

bool SaveReportFile(const TMyReport& report, const QString& fileName, QString* reason) {
    QSaveFile file(fileName);
    const QByteArray bytes = report.Text();
    // QSaveFile replaces fileName only on commit, so a failed open, a short write or a failed
    // commit leaves any earlier file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return true;
}

QString ReportFileName() { return GetDataFolder() + QStringLiteral("report.htm"); }

void RemoveStaleReportFile() {
    // The existence check makes this do nothing when no working copy is there.
    if (QFile::exists(ReportFileName()))
        QFile::remove(ReportFileName());
}
