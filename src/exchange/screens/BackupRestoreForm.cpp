/*
 * Dialog for a two-step wizard that backs up all data or restores it over the current data.
 * fWizard, built on the data folder, holds the state and does the work; page 1 picks the operation
 * and page 2 shows the chosen file with a Browse button. Each button handler calls the wizard and
 * then refresh, which copies the step title, hint, file name and button visibility onto the
 * widgets. When Next returns true, the dialog closes with accept.
 */
#include "exchange/screens/BackupRestoreForm.h"

#include "base/DataFolder.h"
#include "widgets/ScreenKit.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Word-wrapped label. A warning label is shown in bold dark red.
QLabel* note(const QString& text, QWidget* parent, bool warning = false) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    if (warning) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: #a00000;"));
    }
    return l;
}
} // namespace

TFBackupRestoreForm::TFBackupRestoreForm(QWidget* parent)
    : QDialog(parent), fWizard(GetDataFolder()) {
    setObjectName(QStringLiteral("TFBackupRestoreForm"));
    setWindowTitle(QStringLiteral("Backup / Restore Center"));
    auto* layout = new QVBoxLayout(this);

    auto* header = new QLabel(QStringLiteral("Backup / Restore All Data Wizard"), this);
    QFont big = header->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    header->setFont(big);
    layout->addWidget(header);
    fStepTitle = new QLabel(this);
    fStepTitle->setObjectName(QStringLiteral("stepTitle"));
    QFont bold = fStepTitle->font();
    bold.setBold(true);
    fStepTitle->setFont(bold);
    layout->addWidget(fStepTitle);

    // Pages are added in step order: the choice page is index 0 for step 1 and the file page is
    // index 1 for step 2. refresh relies on this order.
    fPages = new QStackedWidget(this);
    auto* choose = new QWidget(fPages);
    auto* chooseLayout = new QVBoxLayout(choose);
    chooseLayout->setContentsMargins(0, 0, 0, 0);
    fBackupChoice =
        new QRadioButton(QStringLiteral("&Backup All My Data Into a Halvora Backup File"), choose);
    fBackupChoice->setObjectName(QStringLiteral("backupChoice"));
    fRestoreChoice = new QRadioButton(
        QStringLiteral("&Restore and Overwrite All My Data From a Halvora Backup File"), choose);
    fRestoreChoice->setObjectName(QStringLiteral("restoreChoice"));
    chooseLayout->addWidget(fBackupChoice);
    chooseLayout->addWidget(note(QStringLiteral("NOTE: All current data for ALL users (food, "
                                                "exercise logs...) will be saved into a backup "
                                                "file"),
                                 choose));
    chooseLayout->addSpacing(8);
    chooseLayout->addWidget(fRestoreChoice);
    chooseLayout->addWidget(note(QStringLiteral("WARNING: Restoring Data From a Halvora Backup "
                                                "Will Overwrite ALL your current Data!"),
                                 choose, true));
    chooseLayout->addWidget(note(QStringLiteral("ALL of your current data will be Lost and "
                                                "replaced by the one in the backup!"),
                                 choose, true));
    chooseLayout->addStretch();
    fPages->addWidget(choose);

    auto* file = new QWidget(fPages);
    auto* fileLayout = new QVBoxLayout(file);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fHint = note(QString(), file);
    fHint->setObjectName(QStringLiteral("stepHint"));
    fileLayout->addWidget(fHint);
    auto* fileRow = new QHBoxLayout;
    fFile = new QLineEdit(file);
    fFile->setObjectName(QStringLiteral("fileEdit"));
    // Read-only: the file name comes only from the wizard, through Browse.
    fFile->setReadOnly(true);
    fFile->setMinimumWidth(380);
    fBrowse = NamedButton(QStringLiteral("B&rowse..."), "browseButton", file);
    fileRow->addWidget(fFile, 1);
    fileRow->addWidget(fBrowse);
    fileLayout->addLayout(fileRow);
    fileLayout->addStretch();
    fPages->addWidget(file);
    layout->addWidget(fPages, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    fPrevious = NamedButton(QStringLiteral("< &Previous Step"), "previousButton", this);
    fNext = NamedButton(QStringLiteral("&Next Step >"), "nextButton", this);
    fCancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    // Enter triggers Next.
    fNext->setDefault(true);
    for (QPushButton* b : {fPrevious, fNext, fCancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(fNext, &QPushButton::clicked, this, &TFBackupRestoreForm::onNext);
    connect(fPrevious, &QPushButton::clicked, this, &TFBackupRestoreForm::onPrevious);
    connect(fBrowse, &QPushButton::clicked, this, &TFBackupRestoreForm::onBrowse);
    connect(fCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only the button being turned on sets the operation, since switching radio buttons also emits
    // toggled(false) for the other one.
    connect(fBackupChoice, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            fWizard.SetOperation(TWizardOperation::Backup);
    });
    connect(fRestoreChoice, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            fWizard.SetOperation(TWizardOperation::Restore);
    });
    // Tab order follows the screen: choices, file, Browse, then the three buttons.
    setTabOrder(fBackupChoice, fRestoreChoice);
    setTabOrder(fRestoreChoice, fFile);
    setTabOrder(fFile, fBrowse);
    setTabOrder(fBrowse, fPrevious);
    setTabOrder(fPrevious, fNext);
    setTabOrder(fNext, fCancel);
    resize(640, 280);
    refresh();
}

void TFBackupRestoreForm::refresh() {
    fStepTitle->setText(fWizard.StepTitle());
    fHint->setText(fWizard.StepHint());
    // Step() starts at 1, so it maps directly to the page index by subtracting 1.
    fPages->setCurrentIndex(fWizard.Step() - 1);
    fFile->setText(fWizard.FileName());
    fPrevious->setVisible(fWizard.PreviousVisible());
    fNext->setVisible(fWizard.NextVisible());
    // On the file step, focus goes to Browse until a file is chosen, and to Next after that.
    if (fWizard.Step() == 2)
        (fWizard.FileName().isEmpty() ? fBrowse : fNext)->setFocus();
}

void TFBackupRestoreForm::onNext() {
    const int step = fWizard.Step();
    bool close = false;
    if (step == 2) {
        // On the file step Next may take a long time, so a wait cursor is shown. The local
        // struct's destructor restores the cursor even if Next throws.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } cursor;
        close = fWizard.Next();
    } else {
        close = fWizard.Next();
    }
    // A true result from Next ends the wizard.
    if (close) {
        accept();
        return;
    }
    refresh();
}

void TFBackupRestoreForm::onPrevious() {
    // Focus returns to the radio button of the operation that is currently chosen.
    fWizard.Previous();
    refresh();
    (fWizard.Operation() == TWizardOperation::Restore ? fRestoreChoice : fBackupChoice)->setFocus();
}

void TFBackupRestoreForm::onBrowse() {
    // The wizard handles the file choice; refresh shows the new name and moves focus to Next once
    // a file is set.
    fWizard.Browse();
    refresh();
}
