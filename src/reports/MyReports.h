// Printable pages: a report is built line by line as HTML with one of two built-in style sheets,
// then shown, printed or exported by the report viewer.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A built-in style sheet: its name in the viewer and its text.
struct TCSS {
    QString ColorSchemeName;
    QString CSSText;
};

// The two style sheets, "Black&White #1" and "Black&White #2", in that order.
const std::vector<TCSS>& StyleSheets();

// An HTML page in the making. Every text argument is escaped; class names are the style sheet's
// ("trl", "trc", "trr", "table_subheader") and a class not in the sheet is an internal error.
class TMyReport {
public:
    // Starts the page with the head and style sheet 0 (line 1 always holds the sheet).
    TMyReport();

    QStringList ReportHTML;
    QString ReportTitle;

    void AddH1(const QString& s);
    void AddH2(const QString& s);
    void StartTable();
    void AddHeader();
    void AddTotals();
    void StartRow(const QString& cls = QString());
    void AddCol(const QString& text, const QString& cls = QString());
    // A cell holding markup the caller has built (line breaks, images): the caller escapes every
    // piece of user text in it. An empty text gives an empty cell.
    void AddHTMLCol(const QString& html, const QString& cls = QString());
    void AddECol();
    void EndRow();
    void EndTable();
    void Finish();
    // Replaces the style sheet (line 1) by sheet `cssIndex` (ignored when out of range).
    void ApplyCSS(int cssIndex);
    // The page as written to disk: each line followed by CR LF, UTF-8 with a byte-order mark
    // (the page declares no character set).
    QByteArray Text() const;
    // The page as one string (lines joined by CR LF), for an HTML view.
    QString Html() const;
};

// Writes the page to a file through a temporary file; false with the reason when that fails.
bool SaveReportFile(const TMyReport& report, const QString& fileName, QString* reason);
// "report.htm" in the data folder, the viewer's working copy.
QString ReportFileName();
// Removes a working copy a crash may have left (it can hold a protected account's data).
void RemoveStaleReportFile();
