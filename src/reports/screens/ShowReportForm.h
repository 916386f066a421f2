// The report viewer: shows a finished report with a choice of style sheet, prints it, shows its
// print preview and exports it as an HTML file.
#pragma once

#include "reports/MyReports.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTextBrowser;

class TFShowReport : public QDialog {
    Q_OBJECT
public:
    TFShowReport(TMyReport report, QWidget* parent = nullptr);
    ~TFShowReport() override;

    // Shows a report modally.
    static void ShowReport(TMyReport report, QWidget* parent);

    const TMyReport& Report() const { return fReport; }
    void ChooseScheme(int index);
    void Print();
    void PrintPreview();
    void ExportToHtml();

private:
    // Writes report.htm and shows it (from memory when it cannot be written).
    void showPage();

    TMyReport fReport;
    QComboBox* fScheme = nullptr;
    QTextBrowser* fBrowser = nullptr;
};
