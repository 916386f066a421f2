/*
 * Builds a calculator dialog that reads a weight and a body-fat percentage and shows the resulting
 * lean body mass and fat mass. The constructor prefills the weight from the stored calculator
 * defaults, labels both results with the configured weight unit, and connects the Calculate button
 * to calculate. calculate passes the raw field texts to CalculateLeanMass. It then either reports
 * the outcome's problem against the field it names, or copies the first two result lines into the
 * two result fields.
 */
#include "energy/screens/LeanMassForm.h"

#include "base/UnitFields.h"
#include "energy/screens/CalculatorKit.h"
#include "widgets/UnitEdits.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFLeanMass::TFLeanMass(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFLeanMass"));
    setWindowTitle(QStringLiteral("Lean Body Mass and Fat Mass Calculator"));
    const TCalcDefaults defaults = TCalcDefaults::Current();

    auto* heading = new QLabel(
        QStringLiteral("Calculate the Lean Body Mass and the Fat Mass of a person "), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    fWeight = new TWeightEdit(this);
    fWeight->setObjectName(QStringLiteral("weightEdit"));
    fWeight->SetMinWeight(30);
    fWeight->SetMaxWeight(600);
    // Only a positive default weight is applied; otherwise the weight edit is left as the widget
    // created it.
    if (defaults.WeightKg > 0)
        fWeight->SetWeight(defaults.WeightKg);
    fBodyFat = new QLineEdit(this);
    fBodyFat->setObjectName(QStringLiteral("bodyFatEdit"));
    fBodyFat->setMaximumWidth(80);
    // One unit label is placed beside both results, because both masses are shown in the weight
    // unit currently configured.
    const QString unit = TUnitFieldLogic(TUnitFieldLogic::Weight).UnitLabel();
    fLeanMass = ResultField("leanMassResult", this);
    fFatMass = ResultField("fatMassResult", this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Weight:"), fWeight);
    form->addRow(QStringLiteral("&Body Fat:"),
                 WithUnit(fBodyFat, QStringLiteral("%"), "bodyFatUnit", this));
    form->addRow(QStringLiteral("Lean Body Mass:"), WithUnit(fLeanMass, unit, "leanUnit", this));
    form->addRow(QStringLiteral("Fat Mass:"), WithUnit(fFatMass, unit, "fatUnit", this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    QPushButton* calc = CalculatorButtons(this, layout, QStringLiteral("&Calculate"),
                                          "calculateButton", kHelpTopic);
    connect(calc, &QPushButton::clicked, this, &TFLeanMass::calculate);
}

void TFLeanMass::calculate() {
    const TCalcOutcome o = CalculateLeanMass(fWeight->Edit()->text(), fBodyFat->text());
    if (o.Problem) {
        // The pairs tie each field the outcome can blame to its widget, so ShowCalcProblem can
        // point the user at it. Returning here leaves the results of any earlier run untouched.
        ShowCalcProblem(*o.Problem,
                        {{TCalcField::Weight, fWeight}, {TCalcField::BodyFat, fBodyFat}});
        return;
    }
    // The results are taken by position: Lines[0] is lean mass and Lines[1] is fat mass. This
    // relies on the outcome holding at least two lines whenever Problem is empty.
    fLeanMass->setText(o.Lines[0].Value);
    fFatMass->setText(o.Lines[1].Value);
}
