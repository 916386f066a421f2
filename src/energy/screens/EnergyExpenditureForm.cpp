/*
 * Builds the daily energy expenditure calculator: fields for weight, height, age, sex, activity
 * level and an optional body fat, followed by four result lines. Defaults from
 * TCalcDefaults::Current fill only the fields whose default is set. The Calculate button runs
 * calculate, which packs the raw texts and combo indexes into a TEnergyCalcInput and passes it to
 * CalculateEnergyExpenditure. The outcome either reports a problem, which is shown against the
 * matching input widget, or supplies the four result values.
 */
#include "energy/screens/EnergyExpenditureForm.h"

#include "base/Configurator.h"
#include "energy/screens/CalculatorKit.h"
#include "widgets/UnitEdits.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The body fat combo starts with this entry, and calculate compares the current text against it to
// tell "no value" from a typed one. Both uses therefore depend on this one string.
const QString kUnknown = QStringLiteral("I don't know");
}

TFEnergyExpenditure::TFEnergyExpenditure(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFEnergyExpenditure"));
    setWindowTitle(QStringLiteral("Daily Energy Expenditure Calculations"));
    const TCalcDefaults defaults = TCalcDefaults::Current();

    auto* heading = new QLabel(
        QStringLiteral("Predict the total daily calorie expenditure of a person "), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    fWeight = new TWeightEdit(this);
    fWeight->setObjectName(QStringLiteral("weightEdit"));
    fWeight->SetMinWeight(30);
    fWeight->SetMaxWeight(600);
    // A weight or height default of zero or less leaves that field empty. For age only a negative
    // default does, so an age of 0 is shown.
    if (defaults.WeightKg > 0)
        fWeight->SetWeight(defaults.WeightKg);
    fHeight = new THeightFields(this);
    fHeight->setObjectName(QStringLiteral("heightFields"));
    if (defaults.HeightCm > 0)
        fHeight->SetHeight(defaults.HeightCm);
    fAge = new QLineEdit(this);
    fAge->setObjectName(QStringLiteral("ageEdit"));
    fAge->setMaximumWidth(80);
    if (defaults.Age >= 0)
        fAge->setText(QString::number(defaults.Age));
    fSex = SexCombo(defaults.Sex, this);
    fLevel = new QComboBox(this);
    fLevel->setObjectName(QStringLiteral("levelCombo"));
    fLevel->addItems({QStringLiteral("Light Activity"), QStringLiteral("Moderate Activity"),
                      QStringLiteral("Heavy Activity")});
    fBodyFat = new QComboBox(this);
    fBodyFat->setObjectName(QStringLiteral("bodyFatCombo"));
    fBodyFat->setEditable(true);
    // NoInsert keeps typed percentages out of the list, which holds only the kUnknown entry.
    fBodyFat->setInsertPolicy(QComboBox::NoInsert);
    fBodyFat->addItem(kUnknown);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Weight:"), fWeight);
    form->addRow(QStringLiteral("&Height:"), fHeight);
    form->addRow(QStringLiteral("&Age: "),
                 WithUnit(fAge, QStringLiteral("years"), "ageUnit", this));
    form->addRow(QStringLiteral("&Sex:"), fSex);
    form->addRow(QStringLiteral("Activity &Level:"), fLevel);
    form->addRow(QStringLiteral("*&Body Fat:"),
                 WithUnit(fBodyFat, QStringLiteral("%"), "bodyFatUnit", this));

    auto* results =
        new QGroupBox(QStringLiteral("Calorie Expenditure at a Maintainance Level Diet"), this);
    results->setObjectName(QStringLiteral("resultsGroup"));
    auto* resultForm = new QFormLayout(results);
    const char* names[4] = {"rmrResult", "palResult", "tefResult", "tdeeResult"};
    const char* labels[4] = {"Resting Metabolic Rate(RMR):", "Physical Activity Level(PAL):",
                             "Thermic Effect of Food(TEF):", "Total Daily Energy Expenditure:"};
    // The unit label follows the configured energy system: "kj" for eKJ, "kcals" for anything
    // else.
    const QString unit =
        Configurator().EnergySystem() == eKJ ? QStringLiteral("kj") : QStringLiteral("kcals");
    // names and labels line up by index with fResults. calculate writes o.Lines[i] into
    // fResults[i] in the same order: RMR, PAL, TEF, total.
    for (int i = 0; i < 4; ++i) {
        fResults[i] = ResultField(names[i], results);
        resultForm->addRow(QLatin1String(labels[i]),
                           WithUnit(fResults[i], unit, "energyUnit", results));
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(results);
    QPushButton* calc = CalculatorButtons(this, layout, QStringLiteral("&Calculate"),
                                          "calculateButton", kHelpTopic);
    connect(calc, &QPushButton::clicked, this, &TFEnergyExpenditure::calculate);
}

void TFEnergyExpenditure::calculate() {
    TEnergyCalcInput in;
    in.Weight = fWeight->Edit()->text();
    in.Height = fHeight->Text();
    in.Age = fAge->text();
    in.Sex = fSex->currentIndex();
    in.ActivityLevel = fLevel->currentIndex();
    // Both the flag and the text are sent: left at kUnknown, the flag is true; typing "22" gives
    // false and a BodyFat of "22".
    in.BodyFatUnknown = fBodyFat->currentText() == kUnknown;
    in.BodyFat = fBodyFat->currentText();
    const TCalcOutcome o = CalculateEnergyExpenditure(in);
    if (o.Problem) {
        // Each field the calculation can report is paired with the widget it concerns. Height has
        // three entries, for the centimetre, feet and inch fields, so the problem lands on the
        // right one.
        ShowCalcProblem(*o.Problem, {{TCalcField::Weight, fWeight},
                                     {TCalcField::HeightCm, fHeight->Field(THeightField::Cm)},
                                     {TCalcField::HeightFt, fHeight->Field(THeightField::Ft)},
                                     {TCalcField::HeightIn, fHeight->Field(THeightField::In)},
                                     {TCalcField::Age, fAge},
                                     {TCalcField::BodyFat, fBodyFat}});
        return;
    }
    // Results are written only after a problem-free run, so a failed calculation leaves the
    // previous values on screen.
    for (int i = 0; i < 4; ++i)
        fResults[i]->setText(o.Lines[i].Value);
}
