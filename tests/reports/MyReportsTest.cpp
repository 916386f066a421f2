/*
 * Checks the HTML report builder: the two built-in style sheets, the exact lines each building
 * call appends with its text escaped, switching the embedded sheet, the byte form of the finished
 * page, and saving or removing the report file. TMyReport keeps its page as a list of lines in
 * ReportHTML, filled by calls made in document order (headings, table, rows, cells, Finish). The
 * tests compare that list, or the bytes from Text(), with expected values. Entry 1 of the list
 * holds the style sheet, and ApplyCSS replaces that entry.
 */
#include "reports/MyReports.h"
#include "TestSupport.h"
#include "base/DataFolder.h"
#include "storage/Errors.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The style sheets as the printouts have always carried them.
QString expectedSheet(bool bordered) {
    // One font list serves h2, the table and the three header-like classes.
    const QString font = "Verdana, Arial, Helvetica, sans-serif";
    // Template shared by the header, total and sub-header classes; %1 takes the background colour,
    // black for the first two and Silver for sub-headers.
    const QString headerBody = "{ font-family: " + font +
                               ";\r\nfont-size: 12px;\r\nfont-weight: bold;\r\n"
                               "background-color: %1;\r\ncolor: white;\r\n}";
    QString s =
        "h1 { font-family: Garamond, sans-serif, Verdana, Arial, Helvetica; font-size: 25px }\r\n"
        "h2 { font-family: " + font + "; font-size: 15px }\r\n"
        ".report_table\r\n{\r\n";
    // Only the bordered sheet gives the table a border width line; the other has a two-value
    // border colour and no width.
    s += bordered ? "border-color: #000000;\r\nborder-width: 1px;\r\nborder-style: solid;\r\n"
                  : "border-color: black #000000;\r\nborder-style: solid;\r\n";
    s += "text-align: right;\r\nfont-family: " + font + ";\r\nfont-size: 12px;\r\n}\r\n";
    s += "td\r\n{\r\nborder-color: black #000000;\r\nborder-style: solid;\r\nborder-width: ";
    // The cell rule differs between the sheets only in border width: 1px bordered, 0px otherwise.
    s += bordered ? "1px" : "0px";
    s += ";\r\n}\r\n"
         ".trr\r\n{\r\ntext-align: right;\r\n}\r\n"
         ".trc\r\n{\r\ntext-align: center;\r\n}\r\n"
         ".trl\r\n{\r\ntext-align: left;\r\n}\r\n";
    s += ".table_header\r\n" + headerBody.arg("black") + "\r\n";
    s += ".table_total\r\n" + headerBody.arg("black") + "\r\n";
    // The last class has no trailing CRLF, so the sheet text ends at its closing brace.
    s += ".table_subheader\r\n" + headerBody.arg("Silver");
    return s;
}

} // namespace

TEST(MyReportsTest, StyleSheetsAreTheTwoBuiltInOnes) {
    // Index 0 is the bordered sheet and index 1 the borderless one; the ApplyCSS calls in the next
    // test rely on this order.
    ASSERT_EQ(StyleSheets().size(), 2u);
    EXPECT_EQ(StyleSheets()[0].ColorSchemeName, "Black&White #1");
    EXPECT_EQ(StyleSheets()[1].ColorSchemeName, "Black&White #2");
    EXPECT_EQ(StyleSheets()[0].CSSText, expectedSheet(true));
    EXPECT_EQ(StyleSheets()[1].CSSText, expectedSheet(false));
}

TEST(MyReportsTest, EachOperationAppendsItsLineWithTextsEscaped) {
    TMyReport r;
    r.AddH1("Tom's <b>");
    r.AddH2("A & B");
    r.StartTable();
    r.AddHeader();
    // AddCol escapes its text and writes a known class as a class attribute.
    r.AddCol("x < y & z", "trl");
    // An empty text becomes &nbsp; so the cell still renders; trc, like no class at all, is
    // written without a class attribute, as the expected lines show.
    r.AddCol("", "trc");
    r.AddCol("\"q\"");
    // AddHTMLCol writes its markup unescaped, unlike AddCol.
    r.AddHTMLCol("a<br>b", "trr");
    r.EndRow();
    // AddTotals opens a row of class table_total, and AddECol adds an &nbsp; cell.
    r.AddTotals();
    r.AddECol();
    r.EndRow();
    r.StartRow();
    r.EndRow();
    // StartRow with no argument writes a bare tr; with an argument it sets that class.
    r.StartRow("table_subheader");
    r.EndRow();
    r.EndTable();
    r.Finish();
    const QStringList expected = {
        "<html>\r\n<STYLE TYPE=\"text/css\">",
        StyleSheets()[0].CSSText,
        "</STYLE>\r\n<body>",
        "<h1>Tom&apos;s &lt;b&gt;</h1>",
        "<h2>A &amp; B</h2>",
        "<table width=\"100%\" class=\"report_table\" cellspacing=\"0\">",
        "  <tr class=\"table_header\">",
        "      <td class=\"trl\">x &lt; y &amp; z</td>",
        "      <td>&nbsp;</td>",
        "      <td>&quot;q&quot;</td>",
        "      <td class=\"trr\">a<br>b</td>",
        "  </tr>",
        "  <tr class=\"table_total\">",
        "      <td>&nbsp;</td>",
        "  </tr>",
        "  <tr>",
        "  </tr>",
        "  <tr class=\"table_subheader\">",
        "  </tr>",
        "</table>",
        "</body>\r\n</html>"};
    EXPECT_EQ(r.ReportHTML, expected);
    // A class the sheet does not know is a programming error.
    EXPECT_THROW(r.AddCol("x", "bold"), EHalvoraError);
}

// Switching sheets changes only the style entry, so returning to index 0 must give the first text
// back byte for byte.
TEST(MyReportsTest, SchemesSwitchAndTheFileIsCrLfUtf8WithBom) {
    TMyReport r;
    r.AddH2(QString::fromUtf8("Crème brûlée"));
    r.Finish();
    // Text() is the encoded page: the UTF-8 byte order mark, CRLF between lines and a CRLF after
    // the last one, as the checks below show.
    const QByteArray first = r.Text();
    r.ApplyCSS(1);
    EXPECT_EQ(r.ReportHTML[1], StyleSheets()[1].CSSText);
    r.ApplyCSS(7); // out of range: unchanged
    EXPECT_EQ(r.ReportHTML[1], StyleSheets()[1].CSSText);
    r.ApplyCSS(0);
    EXPECT_EQ(r.Text(), first);
    EXPECT_TRUE(first.startsWith("\xEF\xBB\xBF<html>\r\n<STYLE"));
    EXPECT_TRUE(first.endsWith("</body>\r\n</html>\r\n"));
    // Non-ASCII text stays as UTF-8 bytes and is not turned into entities.
    EXPECT_TRUE(first.contains(QString::fromUtf8("<h2>Crème brûlée</h2>\r\n").toUtf8()));

    TempDataFolder dir;
    QString reason;
    ASSERT_TRUE(SaveReportFile(r, ReportFileName(), &reason)) << reason.toStdString();
    // The saved file holds exactly the bytes of Text().
    EXPECT_EQ(ReadFileBytes(ReportFileName()), first);
    // RemoveStaleReportFile deletes the file at ReportFileName().
    RemoveStaleReportFile();
    EXPECT_FALSE(QFile::exists(ReportFileName()));
    // Saving into a folder that does not exist fails and fills the reason text.
    EXPECT_FALSE(SaveReportFile(r, dir.path() + "/no/such/folder/r.htm", &reason));
    EXPECT_FALSE(reason.isEmpty());
}
