/*
 * Shows one report in a modal viewer that owns a moved-in copy of it. The colour scheme box lists
 * StyleSheets(); a choice applies that style sheet to the report and redisplays it through
 * showPage, which writes the report file and reads it back into the browser, falling back to the
 * in-memory HTML. Print and preview send the in-memory HTML to the dialog service, export writes
 * to a file the user picks, and the destructor deletes the written report file.
 */
#include "reports/screens/ShowReportForm.h"

#include "base/DialogService.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

void warnWrite(const QString& file, const QString& reason) {
    // The path is shown with the platform's separators.
    Dialogs().Warning(QStringLiteral("The report could not be written to %1: %2")
                          .arg(QDir::toNativeSeparators(file), reason));
}

}  // namespace

TFShowReport::TFShowReport(TMyReport report, QWidget* parent)
    : QDialog(parent), fReport(std::move(report)) {
    setObjectName(QStringLiteral("TFShowReport"));
    setWindowTitle(QStringLiteral("Report"));

    auto* schemeLabel = new QLabel(QStringLiteral("&Color Scheme:"), this);
    fScheme = new QComboBox(this);
    fScheme->setObjectName(QStringLiteral("colorScheme"));
    for (const TCSS& css : StyleSheets())
        fScheme->addItem(css.ColorSchemeName);
    schemeLabel->setBuddy(fScheme);
    auto* preview = NamedButton(QStringLiteral("Print Pre&view"), "printPreviewButton", this);
    auto* print = NamedButton(QStringLiteral("&Print"), "printButton", this);
    print->setToolTip(QStringLiteral("Print (Ctrl+P)"));
    auto* exportButton = NamedButton(QStringLiteral("&Export to HTML..."), "exportButton", this);
    auto* close = NamedButton(QStringLiteral("Close"), "closeButton", this);

    fBrowser = new QTextBrowser(this);
    fBrowser->setObjectName(QStringLiteral("reportBrowser"));
    // Clicking a link does not navigate the browser away from the report.
    fBrowser->setOpenLinks(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(schemeLabel);
    bar->addWidget(fScheme);
    bar->addSpacing(16);
    bar->addWidget(preview);
    bar->addWidget(print);
    bar->addWidget(exportButton);
    bar->addStretch();
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(fBrowser, 1);
    setTabOrder(fScheme, preview);
    setTabOrder(preview, print);
    setTabOrder(print, exportButton);
    setTabOrder(exportButton, close);
    setTabOrder(close, fBrowser);
    resize(820, 620);

    // Connected only after the items were added, so filling the empty box, which moves it to index
    // 0, does not run ChooseScheme.
    connect(fScheme, &QComboBox::currentIndexChanged, this, &TFShowReport::ChooseScheme);
    connect(preview, &QPushButton::clicked, this, &TFShowReport::PrintPreview);
    connect(print, &QPushButton::clicked, this, &TFShowReport::Print);
    connect(exportButton, &QPushButton::clicked, this, &TFShowReport::ExportToHtml);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* printKey = new QShortcut(QKeySequence::Print, this);
    connect(printKey, &QShortcut::activated, this, &TFShowReport::Print);

    // Starts on the first style sheet, matching the box's index 0.
    fReport.ApplyCSS(0);
    showPage();
}

TFShowReport::~TFShowReport() {
    // Deletes the file that showPage wrote, so each viewer cleans up on close.
    QFile::remove(ReportFileName());
}

void TFShowReport::ShowReport(TMyReport report, QWidget* parent) {
    // The dialog lives on the stack: once ExecScreen returns it is destroyed and its report file
    // removed.
    TFShowReport form(std::move(report), parent);
    ExecScreen(form);
}

void TFShowReport::ChooseScheme(int index) {
    // Rejects -1 (an empty box) and any index past the style sheets.
    if (index < 0 || index >= static_cast<int>(StyleSheets().size()))
        return;
    // A direct call with another index only moves the box; the signal then re-enters with the
    // matching index, so the CSS is applied and shown once.
    if (fScheme->currentIndex() != index) {
        fScheme->setCurrentIndex(index); // comes back here through the signal
        return;
    }
    fReport.ApplyCSS(index);
    showPage();
}

void TFShowReport::showPage() {
    const QString file = ReportFileName();
    QString reason;
    // Kept as the fallback when the file cannot be written or opened.
    QString html = fReport.Html();
    if (!SaveReportFile(fReport, file, &reason)) {
        warnWrite(file, reason);
    } else {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            html = QString::fromUtf8(f.readAll());
            // Drops a leading byte order mark so it is not shown as text.
            if (html.startsWith(QChar(0xFEFF)))
                html.remove(0, 1);
        }
    }
    fBrowser->setHtml(html);
}

void TFShowReport::Print() {
    // Printing uses the report in memory, not the written file.
    Dialogs().PrintHtml(windowTitle(), fReport.Html(), TPrintMode::Print);
}

void TFShowReport::PrintPreview() {
    Dialogs().PrintHtml(windowTitle(), fReport.Html(), TPrintMode::Preview);
}

void TFShowReport::ExportToHtml() {
    QString file =
        Dialogs().SaveFileName(QStringLiteral("Export report to HTML file"),
                               QStringLiteral("HTML files (*.htm *.html)"),
                               QDir::home().filePath(QStringLiteral("Exported Report.htm")));
    if (file.isEmpty())
        return;
    // Adds ".html" only when there is no suffix: "Report" becomes "Report.html", "Report.txt"
    // stays as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".html");
    // The folder is checked before writing, so this case gets its own reason in the warning.
    if (!QFileInfo(QFileInfo(file).absolutePath()).isDir()) {
        warnWrite(file, QStringLiteral("the folder does not exist"));
        return;
    }
    QString reason;
    if (!SaveReportFile(fReport, file, &reason))
        warnWrite(file, reason);
}
