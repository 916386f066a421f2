/*
 * Shows two training options, full or short exercise names and whether exercise information prints
 * with the workout, starting from the values LoadTrainingOptions gives. OK writes both choices
 * through the reference it returns, calls SaveTrainingOptions and closes the dialog as accepted.
 * Cancel closes it without writing anything. EditTrainingOptions runs the dialog and reports
 * whether OK was used.
 */
#include "training/screens/TrainingOptionsForm.h"

#include "training/TrainingOptions.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFTOF::TFTOF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFTOF"));
    setWindowTitle(QStringLiteral("Training Options"));
    setProperty("helpTopic", kHelpTopic);
    const TTrainOpt& options = LoadTrainingOptions();

    auto* names = new QGroupBox(QStringLiteral("Exercise Names"), this);
    names->setObjectName(QStringLiteral("namesGroup"));
    fFullNames = new QRadioButton(
        QStringLiteral("Show &full exercise names (example: Barbell Bench Press)"), names);
    fFullNames->setObjectName(QStringLiteral("fullNamesRadio"));
    fShortNames = new QRadioButton(
        QStringLiteral("Show &shorter exercise names where set (example: BP)"), names);
    fShortNames->setObjectName(QStringLiteral("shortNamesRadio"));
    (options.UseShortNames ? fShortNames : fFullNames)->setChecked(true);
    auto* namesLayout = new QVBoxLayout(names);
    namesLayout->addWidget(fFullNames);
    namesLayout->addWidget(fShortNames);

    auto* printing = new QGroupBox(QStringLiteral("Printing"), this);
    printing->setObjectName(QStringLiteral("printingGroup"));
    fPrintDrills = new QCheckBox(
        QStringLiteral("&Print exercise information together with the workout"), printing);
    fPrintDrills->setObjectName(QStringLiteral("printDrillsCheck"));
    fPrintDrills->setChecked(options.PrintDrills);
    auto* printingLayout = new QVBoxLayout(printing);
    printingLayout->addWidget(fPrintDrills);

    QPushButton* ok = NamedButton(QStringLiteral("OK"), "okButton", this);
    ok->setDefault(true);
    QPushButton* cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    connect(ok, &QPushButton::clicked, this, &TFTOF::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(HelpButton(this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(names);
    layout->addWidget(printing);
    layout->addStretch(1);
    layout->addLayout(buttons);
    (options.UseShortNames ? fShortNames : fFullNames)->setFocus();
}

// The fields are set before SaveTrainingOptions is called, and the dialog is accepted only after
// saving.
void TFTOF::save() {
    TTrainOpt& options = LoadTrainingOptions();
    options.UseShortNames = fShortNames->isChecked();
    options.PrintDrills = fPrintDrills->isChecked();
    SaveTrainingOptions();
    accept();
}

// Returns true only when the dialog closed through OK, and so only after the options were saved.
bool EditTrainingOptions(QWidget* parent) {
    TFTOF screen(parent);
    return ExecScreen(screen) == QDialog::Accepted;
}
