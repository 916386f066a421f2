// "Reports": the period, the five report pages with a check box per column, the training
// options, and "Show Report", which builds the chosen page's report and shows it in the viewer.
#pragma once

#include "reports/ReportCatalogue.h"
#include "reports/screens/ExerciseChoice.h"

#include <QDialog>
#include <QHash>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class TPeriodGroup;

class TFReports : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 69;

    explicit TFReports(QWidget* parent = nullptr);

    TPeriodGroup* Period() const { return fPeriod; }
    QTabWidget* Pages() const { return fPages; }
    // The exercises of the period as last rebuilt, in order of first use.
    const std::vector<qint32>& WorkingList() const { return fWhich->Working(); }

    // The report of the current page with its checked columns and options (From not after To).
    TMyReport BuildCurrentReport() const;
    // "Show Report": the order warning, or the report in the viewer.
    void ShowReport();

private:
    void rebuildList();
    TTrainingReportOptions trainingOptions() const;

    std::vector<TReportKindInfo> fKinds;
    TPeriodGroup* fPeriod;
    QTabWidget* fPages;
    QHash<QString, QCheckBox*> fChecks;
    TExerciseChoice* fWhich;
    QComboBox* fDistance;
};
