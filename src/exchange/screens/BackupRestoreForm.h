// "Backup / Restore Center": a two-step wizard that backs up all data into a file or restores
// all data from one. The decisions live in TBackupWizard; this class shows its state.
#pragma once

#include "exchange/BackupWizard.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class TFBackupRestoreForm : public QDialog {
    Q_OBJECT
public:
    explicit TFBackupRestoreForm(QWidget* parent = nullptr);
    bool ProgramMustEnd() const { return fWizard.ProgramMustEnd(); }

private:
    void onNext();
    void onPrevious();
    void onBrowse();
    void refresh();

    TBackupWizard fWizard;
    QLabel* fStepTitle;
    QLabel* fHint;
    QStackedWidget* fPages;
    QRadioButton* fBackupChoice;
    QRadioButton* fRestoreChoice;
    QLineEdit* fFile;
    QPushButton* fBrowse;
    QPushButton* fPrevious;
    QPushButton* fNext;
    QPushButton* fCancel;
};
