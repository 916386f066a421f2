/*
 * Dialog editing one TSport's name, default duration and MET value. It shows the energy burned and
 * added to TDEE for those figures and offers a MET calculator working from burned energy and
 * minutes. Every change to duration or MET goes through SportEditorFigures. At OK,
 * CheckSportEditor is given the three texts and the sport itself, and the dialog accepts only when
 * it passes. The file also provides DigitsEdit, the digits-only edit shared by other activity
 * screens.
 */
#include "activities/screens/SportEditForm.h"

#include "activities/Activities.h"
#include "activities/ActivityEnergy.h"
#include "base/Configurator.h"
#include "base/DialogService.h"
#include "base/Formatting.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// With an empty unit no label is added. The trailing stretch keeps the field at its width on the
// left.
QWidget* withUnit(QWidget* field, const QString& unit, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(field);
    if (!unit.isEmpty())
        h->addWidget(new QLabel(unit, row));
    h->addStretch(1);
    return row;
}

// The result fields are read-only and take no focus, so Tab skips them.
QLineEdit* readOnly(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMaximumWidth(110);
    return e;
}
} // namespace

QLineEdit* DigitsEdit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Up to nine digits are accepted, and the empty text is allowed so the field can be cleared.
    // Nine digits, at most 999,999,999, still fit in an int.
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), e));
    e->setMaximumWidth(110);
    return e;
}

TAESportForm::TAESportForm(TSport& sport, bool isNew, double rmr, QWidget* parent)
    : QDialog(parent), fSport(sport), fRMR(rmr) {
    setObjectName(QStringLiteral("TAESportForm"));
    setWindowTitle(isNew ? QStringLiteral("New Physical Activity")
                         : QStringLiteral("Edit Physical Activity "));
    setProperty("helpTopic", kHelpTopic);
    // The unit labels follow the configured energy system.
    const bool kj = Configurator().EnergySystem() == eKJ;
    const QString unit = kj ? QStringLiteral("kilojoules") : QStringLiteral("calories");

    fName = new QLineEdit(this);
    fName->setObjectName(QStringLiteral("nameEdit"));
    fName->setMinimumWidth(380);
    // A new activity starts with a name meant to be typed over. An existing name is passed through
    // LocalizeUnitsText.
    fName->setText(isNew ? QStringLiteral("New Activity...") : LocalizeUnitsText(sport.Activity));
    fDuration = DigitsEdit("durationEdit", this);
    fMET = new QLineEdit(this);
    fMET->setObjectName(QStringLiteral("metEdit"));
    fMET->setMaximumWidth(110);
    // An existing activity always shows its duration and MET. A new one shows them only when a
    // positive default period was preset; otherwise both fields stay empty.
    if (!isNew || sport.DefaultPeriod > 0) {
        fDuration->setText(QString::number(sport.DefaultPeriod));
        fMET->setText(METText(sport.METValue));
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Activity:"), fName);
    form->addRow(QStringLiteral("Default &Duration:"),
                 withUnit(fDuration, QStringLiteral("minutes"), this));
    form->addRow(QStringLiteral("&MET Value:"), fMET);

    auto* energy =
        new QGroupBox(QStringLiteral("How does this activity contribute to your Total Daily Energy "
                                     "Expenditure?"),
                      this);
    energy->setObjectName(QStringLiteral("energyGroup"));
    fBurned = readOnly("burnedResult", energy);
    fAdded = readOnly("addedResult", energy);
    auto* energyForm = new QFormLayout(energy);
    energyForm->addRow(QStringLiteral("Burned:"), withUnit(fBurned, unit, energy));
    energyForm->addRow(QStringLiteral("Added to TDEE:"), withUnit(fAdded, unit, energy));

    auto* calc = new QGroupBox(QStringLiteral("Calculate MET? (assuming an average person)"), this);
    calc->setObjectName(QStringLiteral("calcGroup"));
    fCalcGroup = calc;
    fCalcEnergy = new QLineEdit(calc);
    fCalcEnergy->setObjectName(QStringLiteral("calcEnergyEdit"));
    fCalcEnergy->setMaximumWidth(110);
    fCalcMinutes = DigitsEdit("calcMinutesEdit", calc);
    fCalculate = NamedButton(QStringLiteral("&Calculate"), "calculateButton", calc);
    fResultMET = readOnly("resultMetEdit", calc);
    auto* calcForm = new QFormLayout(calc);
    calcForm->addRow(QStringLiteral("&Burned:"), withUnit(fCalcEnergy, unit, calc));
    calcForm->addRow(QStringLiteral("&For a duration of:"),
                     withUnit(fCalcMinutes, QStringLiteral("minutes"), calc));
    calcForm->addRow(QString(), withUnit(fCalculate, QString(), calc));
    calcForm->addRow(QStringLiteral("Resulting MET:"), fResultMET);

    auto* buttons = new QDialogButtonBox(this);
    fOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    fOK->setObjectName(QStringLiteral("okButton"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    // With autoDefault off, focusing a button does not make it the default, so Enter goes only to
    // the explicit default set below.
    for (QPushButton* b : {fOK, cancel, help})
        b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(energy);
    layout->addWidget(calc);
    layout->addWidget(buttons);

    connect(fDuration, &QLineEdit::textChanged, this, &TAESportForm::recompute);
    connect(fMET, &QLineEdit::textChanged, this, &TAESportForm::recompute);
    connect(fCalculate, &QPushButton::clicked, this, &TAESportForm::onCalculate);
    connect(fOK, &QPushButton::clicked, this, &TAESportForm::onOK);
    connect(cancel, &QPushButton::clicked, this, &TAESportForm::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    // Enter calculates inside the MET calculator and means OK elsewhere.
    fOK->setDefault(true);
    // The connection is made in the context of this dialog, so it ends when the dialog is
    // destroyed. Focus changes in other windows are ignored.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this)
            (fCalcGroup->isAncestorOf(now) ? fCalculate : fOK)->setDefault(true);
    });
    // Fills the figures for any preset duration and MET before the dialog shows.
    recompute();
    fName->setFocus();
    // Selecting all lets typing replace the preset name at once.
    fName->selectAll();
}

void TAESportForm::recompute() {
    const TActivityEnergyTexts t =
        SportEditorFigures(fDuration->text(), fMET->text(), fRMR, Configurator().EnergySystem());
    fBurned->setText(t.Burned);
    fAdded->setText(t.Added);
}

void TAESportForm::onCalculate() {
    const TMETCalculation c =
        CalculateMET(fCalcEnergy->text(), fCalcMinutes->text(), Configurator().EnergySystem());
    // The result text is shown even when the check fails, before the warning appears.
    fResultMET->setText(c.Text);
    if (c.Check.Passed())
        return;
    Dialogs().Warning(c.Check.Message);
    (c.Check.Field == TSportField::Duration ? fCalcMinutes : fCalcEnergy)->setFocus();
}

void TAESportForm::onOK() {
    const TSportCheck c = CheckSportEditor(fName->text(), fDuration->text(), fMET->text(), fSport);
    if (!c.Passed()) {
        Dialogs().Warning(c.Message);
        // Any field other than name or duration leads to the MET edit.
        QLineEdit* field = c.Field == TSportField::Name       ? fName
                           : c.Field == TSportField::Duration ? fDuration
                                                              : fMET;
        field->setFocus();
        return;
    }
    accept();
}
