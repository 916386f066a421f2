/*
 * Builds the "Estimate Body Fat %" dialog and runs its one calculation. The constructor pre-fills
 * weight and sex from TCalcDefaults::Current() and connects the Calculate button to calculate().
 * calculate() passes the raw weight and waist texts and the sex index to PredictBodyFatFromWaist.
 * It then either shows the outcome's first value or reports the problem against the edit it names.
 */
#include "energy/screens/WaistBodyFatForm.h"

#include "energy/screens/CalculatorKit.h"
#include "widgets/UnitEdits.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFWaistBodyFat::TFWaistBodyFat(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFWaistBodyFat"));
    setWindowTitle(QStringLiteral("Estimate Body Fat %"));
    const TCalcDefaults defaults = TCalcDefaults::Current();

    auto* heading =
        new QLabel(QStringLiteral("Estimate body fat % using weight and waist measurements"), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    auto* note = new QLabel(
        QStringLiteral("This formula is very imprecise. Use it only as a general reference."),
        this);
    note->setObjectName(QStringLiteral("noteLabel"));
    fWeight = new TWeightEdit(this);
    fWeight->setObjectName(QStringLiteral("weightEdit"));
    // The same 30 to 600 limits that the weight-goal screen names as kilograms.
    fWeight->SetMinWeight(30);
    fWeight->SetMaxWeight(600);
    // A default of zero or less counts as unknown, so the weight field starts empty.
    if (defaults.WeightKg > 0)
        fWeight->SetWeight(defaults.WeightKg);
    fWaist = new TDistEdit(this);
    fWaist->setObjectName(QStringLiteral("waistEdit"));
    fWaist->SetDistString(QStringLiteral("Waist measurement"));
    fSex = SexCombo(defaults.Sex, this);
    fResult = ResultField("bodyFatResult", this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Weight:"), fWeight);
    form->addRow(QStringLiteral("W&aist:"), fWaist);
    form->addRow(QStringLiteral("&Sex:"), fSex);
    form->addRow(QStringLiteral("Body Fat:"),
                 WithUnit(fResult, QStringLiteral("%"), "bodyFatUnit", this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(note);
    layout->addLayout(form);
    QPushButton* calc = CalculatorButtons(this, layout, QStringLiteral("&Calculate"),
                                          "calculateButton", kHelpTopic);
    connect(calc, &QPushButton::clicked, this, &TFWaistBodyFat::calculate);
}

void TFWaistBodyFat::calculate() {
    const TCalcOutcome o = PredictBodyFatFromWaist(fWeight->Edit()->text(), fWaist->Edit()->text(),
                                                   fSex->currentIndex());
    // A problem with the result itself clears any earlier estimate. A weight or waist problem
    // leaves the old estimate, and ShowCalcProblem is given the matching edit to point at.
    if (o.Problem) {
        if (o.Problem->Field == TCalcField::Result)
            fResult->clear();
        ShowCalcProblem(*o.Problem, {{TCalcField::Weight, fWeight}, {TCalcField::Waist, fWaist}});
        return;
    }
    // A successful outcome shows only its first line's value.
    fResult->setText(o.Lines[0].Value);
}
