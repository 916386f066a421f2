/*
 * Edits a TRoundParams: minimal weight and increment in editable combo boxes with preset values,
 * the unit, and whether only the selected row is rounded. The dialog holds its own copy of the
 * params. round parses the two numbers into a working copy with ReadRoundParams and, only when
 * that succeeds, adds the unit and row choice, stores the copy and accepts. EditRoundWeights
 * writes the result back to the caller's params only when the dialog was accepted.
 */
#include "training/screens/RoundWeightsForm.h"

#include "base/DialogService.h"
#include "base/Formatting.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Builds an editable combo of preset numbers formatted to 3 decimals and shows value as its text
// even when value is not one of the presets.
QComboBox* numberCombo(const char* name, std::initializer_list<double> presets, double value,
                       QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    // NoInsert keeps typed numbers out of the preset list; the typed text is read back through
    // currentText.
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (double p : presets)
        combo->addItem(FormatNumber(p, 3));
    combo->setCurrentText(FormatNumber(value, 3));
    return combo;
}
} // namespace

TFRO::TFRO(const TRoundParams& params, QWidget* parent) : QDialog(parent), fParams(params) {
    setObjectName(QStringLiteral("TFRO"));
    setWindowTitle(QStringLiteral("Round Weights..."));
    setProperty("helpTopic", kHelpTopic);

    fMinWeight = numberCombo("minWeightCombo", {10, 20, 45}, params.MinWeight, this);
    fIncrement = numberCombo("incrementCombo", {1, 2, 2.5, 5, 10}, params.Increment, this);
    fUnit = new QComboBox(this);
    fUnit->setObjectName(QStringLiteral("unitCombo"));
    fUnit->addItems({QStringLiteral("pound(s)"), QStringLiteral("kilogram(s)")});
    // Index 1 is kilograms; any unit other than tdtKG shows as pounds, matching the mapping back
    // in round.
    fUnit->setCurrentIndex(params.Unit == tdtKG ? 1 : 0);
    fRows = new QComboBox(this);
    fRows->setObjectName(QStringLiteral("rowsCombo"));
    fRows->addItems({QStringLiteral("All rows"), QStringLiteral("Only the selected row")});
    fRows->setCurrentIndex(params.OnlySelectedRow ? 1 : 0);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Minimal Weight:"), fMinWeight);
    form->addRow(QStringLiteral("Minimal &Increment:"), fIncrement);
    form->addRow(QStringLiteral("&Unit of measurement:"), fUnit);
    form->addRow(QStringLiteral("Round &which rows?"), fRows);

    QPushButton* roundButton = NamedButton(QStringLiteral("&Round"), "roundButton", this);
    roundButton->setDefault(true);
    QPushButton* cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    connect(roundButton, &QPushButton::clicked, this, &TFRO::round);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(roundButton);
    buttons->addWidget(cancel);
    buttons->addWidget(HelpButton(this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    fMinWeight->setFocus();
    // Selecting the whole text lets the first keystroke replace the shown minimal weight.
    fMinWeight->lineEdit()->selectAll();
}

void TFRO::round() {
    // The working copy keeps fParams unchanged when validation fails and the user then cancels.
    TRoundParams p = fParams;
    if (auto problem = ReadRoundParams(fMinWeight->currentText(), fIncrement->currentText(), p)) {
        Dialogs().Warning(problem->Message);
        // A problem with any field other than MinWeight is reported against the increment.
        QComboBox* field = problem->Field == TRoundField::MinWeight ? fMinWeight : fIncrement;
        field->setFocus();
        field->lineEdit()->selectAll();
        return;
    }
    // The index mapping must mirror the constructor: index 1 means kilograms and means only the
    // selected row.
    p.Unit = fUnit->currentIndex() == 1 ? tdtKG : tdtLBS;
    p.OnlySelectedRow = fRows->currentIndex() == 1;
    fParams = p;
    accept();
}

bool EditRoundWeights(QWidget* parent, TRoundParams& params) {
    TFRO screen(params, parent);
    // On cancel the caller's params stay as they were, so they can be passed in again next time.
    if (ExecScreen(screen) != QDialog::Accepted)
        return false;
    params = screen.Params();
    return true;
}
