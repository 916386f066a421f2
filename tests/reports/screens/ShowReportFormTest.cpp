// The report viewer offscreen: the working copy, colour schemes, printing and export.
#include "reports/screens/ShowReportForm.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "base/DataFolder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// A one-cell report whose heading holds characters that HTML must escape.
TMyReport sample() {
    TMyReport r;
    r.AddH2(QStringLiteral("Food Log for <today> & Tom's"));
    r.StartTable();
    r.StartRow();
    r.AddCol(QStringLiteral("Oats"), QStringLiteral("trl"));
    r.EndRow();
    r.EndTable();
    r.Finish();
    return r;
}

// Finds a named child; when it is missing, a non-fatal failure naming it is recorded.
template <class T> T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

} // namespace

TEST(ShowReportFormTest, WorkingCopySchemesPrintExportAndClose) {
    TempDataFolder dir;
    ScriptedDialogs dialogs;
    const TMyReport report = sample();
    const QString working = ReportFileName();
    {
        TFShowReport form(report);
        EXPECT_EQ(form.windowTitle(), "Report");
        // Building the form writes the report to the working copy.
        const QByteArray first = ReadFileBytes(working);
        EXPECT_EQ(first, report.Text());
        auto* browser = child<QTextBrowser>(form, "reportBrowser");
        // The browser shows the heading as text, with its markup characters unescaped.
        EXPECT_TRUE(browser->toPlainText().contains("Food Log for <today> & Tom's"));

        auto* scheme = child<QComboBox>(form, "colorScheme");
        ASSERT_EQ(scheme->count(), 2);
        EXPECT_EQ(scheme->itemText(1), "Black&White #2");
        // The second scheme rewrites the working copy; choosing the first scheme again restores
        // the exact first bytes.
        scheme->setCurrentIndex(1);
        EXPECT_TRUE(ReadFileBytes(working).contains("border-width: 0px"));
        scheme->setCurrentIndex(0);
        EXPECT_EQ(ReadFileBytes(working), first);

        child<QPushButton>(form, "printButton")->click();
        child<QPushButton>(form, "printPreviewButton")->click();
        // Both buttons go through the scripted dialogs; the printed text keeps the heading
        // escaped.
        ASSERT_EQ(dialogs.printed.size(), 2);
        EXPECT_TRUE(dialogs.printed[0].contains("Food Log for &lt;today&gt;"));
        ASSERT_GE(dialogs.shown.size(), 2u);
        EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Print_);
        EXPECT_EQ(dialogs.shown[1].kind, ScriptedDialogs::PrintPreview_);

        // Export: ".html" added to a name without extension; equals the working copy.
        dialogs.answerFile(dir.file("Exported Report"));
        child<QPushButton>(form, "exportButton")->click();
        EXPECT_EQ(ReadFileBytes(dir.file("Exported Report.html")), ReadFileBytes(working));
        // Cancelled: nothing.
        dialogs.clear();
        // An empty reply stands for a cancelled dialog: no file is written and no error appears.
        dialogs.answerFile(QString());
        child<QPushButton>(form, "exportButton")->click();
        EXPECT_TRUE(dialogs.texts().filter("could not be written").isEmpty());
        // Refused: a folder that does not exist.
        dialogs.answerFile(dir.file("missing/out.htm"));
        child<QPushButton>(form, "exportButton")->click();
        EXPECT_EQ(dialogs.texts().filter("could not be written").size(), 1);
        EXPECT_FALSE(QFile::exists(dir.file("missing/out.htm")));
    }
    EXPECT_FALSE(QFile::exists(working)); // closing removes the working copy
}

TEST(ShowReportFormTest, AnUnwritableWorkingCopyWarnsAndShowsThePage) {
    TempDataFolder dir;
    ScriptedDialogs dialogs;
    // A folder where the working copy should be: it cannot be written.
    ASSERT_TRUE(QDir().mkpath(ReportFileName()));
    TFShowReport form(sample());
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith("The report could not be written to "));
    EXPECT_TRUE(child<QTextBrowser>(form, "reportBrowser")->toPlainText().contains("Oats"));
}
