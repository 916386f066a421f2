/*
 * Builds a BMI dialog with a weight edit, height fields in the configured unit system, a read-only
 * result and a fixed legend of ranges. The weight and height are prefilled from TCalcDefaults when
 * the user has them. Calculate passes the raw field texts to CalculateBMI. A refusal is shown with
 * the focus on its field; otherwise the value of the first result line is displayed.
 */
#include "energy/screens/BmiForm.h"

#include "energy/screens/CalculatorKit.h"
#include "widgets/UnitEdits.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFBmi::TFBmi(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFBmi"));
    setWindowTitle(QStringLiteral("Body Mass Index Calculations"));
    const TCalcDefaults defaults = TCalcDefaults::Current();

    auto* heading = new QLabel(QStringLiteral("Calculate the Body Mass Index of a Person"), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    fWeight = new TWeightEdit(this);
    fWeight->setObjectName(QStringLiteral("weightEdit"));
    // The same 30 to 600 range the bodyweight log uses for its weight edit.
    fWeight->SetMinWeight(30);
    fWeight->SetMaxWeight(600);
    // Current() returns -1 when there is no user or no usable weigh-in, and the field is then left
    // empty.
    if (defaults.WeightKg > 0)
        fWeight->SetWeight(defaults.WeightKg);
    fHeight = new THeightFields(this);
    fHeight->setObjectName(QStringLiteral("heightFields"));
    if (defaults.HeightCm > 0)
        fHeight->SetHeight(defaults.HeightCm);
    fResult = ResultField("bmiResult", this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Weight:"), fWeight);
    form->addRow(QStringLiteral("&Height:"), fHeight);
    form->addRow(QStringLiteral("BMI = "), fResult);

    auto* legend = new QGroupBox(QStringLiteral("*BMI Values Legend"), this);
    legend->setObjectName(QStringLiteral("legendGroup"));
    auto* grid = new QGridLayout(legend);
    // Display text only; calculate never reads these ranges.
    const char* rows[4][2] = {{"Below 18", "Underweight"},
                              {"18 - 25", "Normal Range"},
                              {"21 - 22", "Optimal Range"},
                              {"Over 30", "Obese"}};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QLatin1String(rows[i][0]), legend), i, 0);
        grid->addWidget(new QLabel(QLatin1String(rows[i][1]), legend), i, 1);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(legend);
    // CalculatorButtons makes Calculate the default button, so Enter runs the calculation.
    QPushButton* calc = CalculatorButtons(this, layout, QStringLiteral("&Calculate"),
                                          "calculateButton", kHelpTopic);
    connect(calc, &QPushButton::clicked, this, &TFBmi::calculate);
}

void TFBmi::calculate() {
    const TCalcOutcome o = CalculateBMI(fWeight->Edit()->text(), fHeight->Text());
    if (o.Problem) {
        // In metric mode, Field returns the cm edit for all three height keys, so any height
        // refusal focuses that single field.
        ShowCalcProblem(*o.Problem, {{TCalcField::Weight, fWeight},
                                     {TCalcField::HeightCm, fHeight->Field(THeightField::Cm)},
                                     {TCalcField::HeightFt, fHeight->Field(THeightField::Ft)},
                                     {TCalcField::HeightIn, fHeight->Field(THeightField::In)}});
        return;
    }
    // Without a Problem, the outcome is expected to carry at least one line, and its first line is
    // the BMI.
    fResult->setText(o.Lines[0].Value);
}
