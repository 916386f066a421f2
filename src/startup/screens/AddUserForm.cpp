/*
 * Builds the quick setup dialog and its TYearSpin year field. The measurement and energy radio
 * buttons are bound both ways to the Configurator: a choice writes the setting, and any setting
 * change calls followSettings, which checks the buttons with signals blocked so that the update is
 * not written back. onOK gathers Input and runs ValidateQuickSetup. On a problem it warns and
 * focuses the field; otherwise it builds a TNewAccount, calls CreateAccount and keeps the result
 * for CreatedUser.
 */
#include "startup/screens/AddUserForm.h"

#include "base/Configurator.h"
#include "base/DialogService.h"
#include "startup/Session.h"
#include "widgets/UnitEdits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The starting value is shown as given and is not clamped to the range.
TYearSpin::TYearSpin(int minimum, int maximum, int value, QWidget* parent)
    : QAbstractSpinBox(parent), fMin(minimum), fMax(maximum) {
    setText(QString::number(value));
}

QString TYearSpin::text() const {
    return lineEdit()->text();
}

void TYearSpin::setText(const QString& text) {
    lineEdit()->setText(text);
}

// Text that is not a number steps from fMin, and the result is clamped to the range. With 1900 to
// 2000, "abc" stepped up once gives 1901, and "1999" stepped up by five gives 2000.
void TYearSpin::stepBy(int steps) {
    bool ok = false;
    const int v = text().trimmed().toInt(&ok);
    setText(QString::number(qBound(fMin, (ok ? v : fMin) + steps, fMax)));
}

QAbstractSpinBox::StepEnabled TYearSpin::stepEnabled() const {
    bool ok = false;
    const int v = text().trimmed().toInt(&ok);
    // Unparsable text enables both arrows, so the user can step from it to a valid year.
    if (!ok)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled e = StepNone;
    if (v < fMax)
        e |= StepUpEnabled;
    if (v > fMin)
        e |= StepDownEnabled;
    return e;
}

QValidator::State TYearSpin::validate(QString&, int&) const {
    // Accepting every input means the spin box never rejects or corrects a keystroke, and the
    // check is left to ValidateQuickSetup.
    return QValidator::Acceptable;
}

namespace {
QRadioButton* radio(const QString& text, const char* name, QWidget* parent) {
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

QLineEdit* lineEdit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}
} // namespace

TFAddUserForm::TFAddUserForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFAddUserForm"));
    setWindowTitle(QStringLiteral("Quick User Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("I am a new user. Set up basic information and start using Halvora."));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    fName = lineEdit("userNameEdit", this);
    form->addRow(QStringLiteral("My name is:"), fName);

    auto* born = new QHBoxLayout;
    fDay = new QComboBox(this);
    fDay->setObjectName(QStringLiteral("birthDayCombo"));
    // The day list always runs from 1 to 31, whatever the month, and Input turns the index into
    // the day by adding one.
    for (int d = 1; d <= 31; ++d)
        fDay->addItem(QString::number(d));
    fMonth = new QComboBox(this);
    fMonth->setObjectName(QStringLiteral("birthMonthCombo"));
    // English month names regardless of the system locale. Index 0 is January, so currentIndex() +
    // 1 is the month number.
    const QLocale english(QLocale::English);
    for (int m = 1; m <= 12; ++m)
        fMonth->addItem(english.monthName(m));
    // The arrows keep the year between 1900 and 2000, but typed text is not limited to that range.
    fYear = new TYearSpin(1900, 2000, 1980, this);
    fYear->setObjectName(QStringLiteral("birthYearSpin"));
    born->addWidget(fDay);
    born->addWidget(fMonth);
    born->addWidget(fYear);
    form->addRow(QStringLiteral("I was born:"), born);
    layout->addLayout(form);

    auto* systemBox = new QGroupBox(QStringLiteral(" My preferred measurement system is: "), this);
    auto* systemRow = new QHBoxLayout(systemBox);
    fImperial = radio(QStringLiteral("US/Imperial (inch/lbs)"), "imperialRadio", systemBox);
    fMetric = radio(QStringLiteral("Metric (cm/kg)"), "metricRadio", systemBox);
    systemRow->addWidget(fImperial);
    systemRow->addWidget(fMetric);
    layout->addWidget(systemBox);

    auto* energyBox = new QGroupBox(QStringLiteral(" I want to measure energy in: "), this);
    auto* energyRow = new QHBoxLayout(energyBox);
    fCalories = radio(QStringLiteral("Calories (kcal)"), "caloriesRadio", energyBox);
    fKilojoules = radio(QStringLiteral("Kilojoules (kj)"), "kilojoulesRadio", energyBox);
    energyRow->addWidget(fCalories);
    energyRow->addWidget(fKilojoules);
    layout->addWidget(energyBox);

    auto* body = new QGroupBox(QStringLiteral(" Physical Attributes "), this);
    auto* bodyForm = new QFormLayout(body);
    fWeight = new TWeightEdit(body);
    fWeight->setObjectName(QStringLiteral("weightEdit"));
    // The same range as the bodyweight log: the energy model cannot start from less.
    fWeight->SetMinWeight(30);
    fWeight->SetMaxWeight(600);
    bodyForm->addRow(QStringLiteral("My weight is:"), fWeight);

    // Both height rows are built. followSettings shows only the one for the current system, while
    // Input reads all three fields and passes Metric to tell the validation which ones count.
    auto* height = new QWidget(body);
    auto* heightRow = new QHBoxLayout(height);
    heightRow->setContentsMargins(0, 0, 0, 0);
    fMetricHeight = new QWidget(height);
    auto* cmRow = new QHBoxLayout(fMetricHeight);
    cmRow->setContentsMargins(0, 0, 0, 0);
    fHeightCm = lineEdit("heightCmEdit", fMetricHeight);
    cmRow->addWidget(fHeightCm);
    cmRow->addWidget(new QLabel(QStringLiteral("cm"), fMetricHeight));
    fImperialHeight = new QWidget(height);
    auto* ftRow = new QHBoxLayout(fImperialHeight);
    ftRow->setContentsMargins(0, 0, 0, 0);
    fHeightFt = lineEdit("heightFtEdit", fImperialHeight);
    fHeightIn = lineEdit("heightInEdit", fImperialHeight);
    ftRow->addWidget(fHeightFt);
    ftRow->addWidget(new QLabel(QStringLiteral("ft"), fImperialHeight));
    ftRow->addWidget(fHeightIn);
    ftRow->addWidget(new QLabel(QStringLiteral("inches"), fImperialHeight));
    heightRow->addWidget(fMetricHeight);
    heightRow->addWidget(fImperialHeight);
    bodyForm->addRow(QStringLiteral("My height is:"), height);

    fActivity = new QComboBox(body);
    fActivity->setObjectName(QStringLiteral("activityCombo"));
    fActivity->addItems({QStringLiteral("Light Activity"), QStringLiteral("Moderate Activity"),
                         QStringLiteral("Heavy Activity")});
    bodyForm->addRow(QStringLiteral("My daily activity is:"), fActivity);

    auto* sexRow = new QHBoxLayout;
    fMale = radio(QStringLiteral("Male"), "maleRadio", body);
    fFemale = radio(QStringLiteral("Female"), "femaleRadio", body);
    fSexGroup = new QButtonGroup(this);
    // Male is id 0 and female is id 1. checkedId() returns -1 when neither is checked, and that
    // value is what the validation sees.
    fSexGroup->addButton(fMale, 0);
    fSexGroup->addButton(fFemale, 1);
    sexRow->addWidget(fMale);
    sexRow->addWidget(fFemale);
    sexRow->addStretch();
    bodyForm->addRow(QStringLiteral("I am:"), sexRow);
    layout->addWidget(body);

    fProtect =
        new QCheckBox(QStringLiteral(" I want to protect my information with a password "), this);
    fProtect->setObjectName(QStringLiteral("protectCheck"));
    layout->addWidget(fProtect);
    auto* passForm = new QFormLayout;
    fPassword = lineEdit("passwordEdit", this);
    fConfirm = lineEdit("confirmEdit", this);
    fPassword->setEchoMode(QLineEdit::Password);
    fConfirm->setEchoMode(QLineEdit::Password);
    passForm->addRow(QStringLiteral("Password:"), fPassword);
    passForm->addRow(QStringLiteral("I confirm my password:"), fConfirm);
    layout->addLayout(passForm);
    // The password fields start disabled and follow the checkbox. Text typed before unchecking is
    // dropped by onOK.
    auto enablePasswords = [this](bool on) {
        fPassword->setEnabled(on);
        fConfirm->setEnabled(on);
    };
    enablePasswords(false);
    connect(fProtect, &QCheckBox::toggled, this, enablePasswords);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFAddUserForm::onOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Runs before the toggled connections are made, so the first checks send nothing to the
    // Configurator.
    followSettings();
    connect(fImperial, &QRadioButton::toggled, this, &TFAddUserForm::onSystemChosen);
    connect(fCalories, &QRadioButton::toggled, this, &TFAddUserForm::onEnergyChosen);
    // The radio buttons and height fields follow the live settings, whoever changes them.
    Configurator().SubscribeAll(this, [this] { followSettings(); });
}

TFAddUserForm::~TFAddUserForm() {
    // Uses ConfiguratorIfStarted, so a dialog destroyed after the configurator has stopped skips
    // unsubscribing instead of reaching a stopped configurator.
    if (TConfigurator* c = ConfiguratorIfStarted())
        c->UnsubscribeAll(this);
}

void TFAddUserForm::followSettings() {
    const bool metric = Configurator().MetricSystem() == msMetric;
    // The blockers keep the toggled handlers from writing the setting back while the buttons are
    // made to mirror it.
    const QSignalBlocker b1(fImperial), b2(fMetric), b3(fCalories), b4(fKilojoules);
    fMetric->setChecked(metric);
    fImperial->setChecked(!metric);
    const bool kj = Configurator().EnergySystem() == eKJ;
    fKilojoules->setChecked(kj);
    fCalories->setChecked(!kj);
    fMetricHeight->setVisible(metric);
    fImperialHeight->setVisible(!metric);
}

void TFAddUserForm::onSystemChosen() {
    // Connected only to fImperial. The two buttons share a parent and are auto-exclusive, so a
    // click on either one toggles fImperial.
    Configurator().SetMetricSystem(fImperial->isChecked() ? msUS_Imperial : msMetric);
}

void TFAddUserForm::onEnergyChosen() {
    Configurator().SetEnergySystem(fKilojoules->isChecked() ? eKJ : eCalories);
}

TQuickSetupInput TFAddUserForm::Input() const {
    TQuickSetupInput in;
    in.Name = fName->text().trimmed();
    in.Day = fDay->currentIndex() + 1;
    in.Month = fMonth->currentIndex() + 1;
    in.YearText = fYear->text();
    // Read from the Configurator rather than the radio buttons; the two agree because
    // followSettings keeps them in step.
    in.Metric = Configurator().MetricSystem() == msMetric;
    in.HeightCm = fHeightCm->text();
    in.HeightFt = fHeightFt->text();
    in.HeightIn = fHeightIn->text();
    in.Protect = fProtect->isChecked();
    in.Password = fPassword->text();
    in.Confirm = fConfirm->text();
    in.Sex = fSexGroup->checkedId();
    in.ActivityLevel = fActivity->currentIndex();
    return in;
}

void TFAddUserForm::focusField(TSetupField field) {
    switch (field) {
    case TSetupField::Name:
        fName->setFocus();
        break;
    case TSetupField::BirthDate:
        fYear->setFocus();
        break;
    case TSetupField::HeightCm:
        fHeightCm->setFocus();
        break;
    case TSetupField::HeightFt:
        fHeightFt->setFocus();
        break;
    case TSetupField::HeightIn:
        fHeightIn->setFocus();
        break;
    case TSetupField::Password:
        fPassword->setFocus();
        break;
    case TSetupField::Sex:
        fMale->setFocus();
        break;
    case TSetupField::Weight:
        break; // the weight field has taken the focus itself
    }
}

void TFAddUserForm::onOK() {
    const TQuickSetupInput in = Input();
    TValidAccount valid;
    // The weight check is passed as a callback, so the validation decides when to run it. A
    // problem with an empty message only moves the focus, without a dialog.
    const auto problem = ValidateQuickSetup(
        in, [this] { return fWeight->Check(); }, valid);
    if (problem) {
        if (!problem->Message.isEmpty())
            Dialogs().Warning(problem->Message);
        focusField(problem->Field);
        return;
    }
    TNewAccount account;
    account.Name = in.Name;
    // An unprotected account gets an empty password even if text was typed.
    account.Password = in.Protect ? in.Password : QString();
    account.BirthDate = valid.BirthDate;
    account.HeightCm = valid.HeightCm;
    // The weight comes from the edit itself, not from the validated values.
    account.WeightKg = fWeight->Weight();
    account.Sex = in.Sex == 1 ? sexFemale : sexMale;
    account.ActivityLevel = in.ActivityLevel;
    // If CreateAccount throws, the exception leaves onOK before accept(), so the dialog stays open
    // and fCreated stays null.
    fCreated = CreateAccount(account);
    accept();
}
