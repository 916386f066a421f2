/*
 * Shows and edits the signed-in user's name, birth date, height and, optionally, password. The
 * constructor fills the fields from CurrentUser through PersonalInfoOpening, in metric units only
 * when the metric system is configured. input() gathers the fields back into a TPersonalInfoInput.
 * onOK validates that input against the current user, focuses the field named by any problem,
 * saves, emits PersonalInfoChanged and closes. onNameLeft warns as soon as the name field is left
 * blank.
 */
#include "energy/screens/PersonalInfoForm.h"

#include "base/Configurator.h"
#include "base/DialogService.h"
#include "energy/screens/CalculatorKit.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFPI::TFPI(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFPI"));
    setWindowTitle(QStringLiteral("View/Change Personal Information"));
    setProperty("helpTopic", kHelpTopic);
    const bool metric = Configurator().MetricSystem() == msMetric;
    const TPersonalInfoInput start =
        CurrentUser() ? PersonalInfoOpening(*CurrentUser(), metric) : TPersonalInfoInput{};

    fName = new QLineEdit(start.Name, this);
    fName->setObjectName(QStringLiteral("nameEdit"));
    fDay = new QComboBox(this);
    fDay->setObjectName(QStringLiteral("dayCombo"));
    for (int d = 1; d <= 31; ++d)
        fDay->addItem(QString::number(d));
    // The day and month combos hold 1-based values at 0-based indexes; for example, day 15 is
    // index 14. input() adds the one back.
    fDay->setCurrentIndex(start.Day - 1);
    fMonth = new QComboBox(this);
    fMonth->setObjectName(QStringLiteral("monthCombo"));
    for (int m = 1; m <= 12; ++m)
        fMonth->addItem(QLocale::c().standaloneMonthName(m, QLocale::LongFormat));
    fMonth->setCurrentIndex(start.Month - 1);
    fYear = new QSpinBox(this);
    fYear->setObjectName(QStringLiteral("yearSpin"));
    // QSpinBox clamps setValue to the range, so a year outside FirstBirthYear..LastBirthYear, or a
    // non-numeric text that toInt turns into 0, shows as the nearest bound.
    fYear->setRange(FirstBirthYear(), LastBirthYear());
    fYear->setValue(start.YearText.toInt());
    auto* birth = new QWidget(this);
    auto* birthRow = new QHBoxLayout(birth);
    birthRow->setContentsMargins(0, 0, 0, 0);
    birthRow->addWidget(fDay);
    birthRow->addWidget(fMonth);
    birthRow->addWidget(fYear);
    birthRow->addStretch(1);
    // The focus proxy sends the "born" label's mnemonic and focusOn(BirthDate) to the day combo.
    birth->setFocusProxy(fDay);
    fHeight = new THeightFields(this);
    fHeight->setObjectName(QStringLiteral("heightFields"));
    // -1 is passed when there is no current user.
    fHeight->SetHeight(CurrentUser() ? CurrentUser()->UHeight : -1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("My &name is:"), fName);
    form->addRow(QStringLiteral("I was &born:"), birth);
    form->addRow(QStringLiteral("My &height is:"), fHeight);

    fChangePassword = new QCheckBox(QStringLiteral("I want to &change my password"), this);
    fChangePassword->setObjectName(QStringLiteral("changePasswordCheck"));
    auto* passwords = new QGroupBox(this);
    passwords->setObjectName(QStringLiteral("passwordGroup"));
    auto* passwordForm = new QFormLayout(passwords);
    // Each password field starts disabled and is enabled only by the check box. The entry number
    // selects its label from PasswordText.
    const auto passwordField = [passwords, passwordForm](const char* name, int entry) {
        auto* e = new QLineEdit(passwords);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        e->setEnabled(false);
        passwordForm->addRow(PasswordText(entry), e);
        return e;
    };
    fCurrent = passwordField("currentPasswordEdit", 17);
    fNew = passwordField("newPasswordEdit", 18);
    fConfirm = passwordField("confirmPasswordEdit", 19);

    QPushButton* ok = NamedButton(QStringLiteral("OK"), "okButton", this);
    ok->setDefault(true);
    QPushButton* cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    QPushButton* help = NamedButton(QStringLiteral("Help"), "helpButton", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(fChangePassword);
    layout->addWidget(passwords);
    layout->addLayout(buttons);

    // Unchecking disables the fields but keeps their text. input() still reads them, and the
    // ChangePassword flag tells the validator whether they count.
    connect(fChangePassword, &QCheckBox::toggled, this, [this](bool on) {
        for (QLineEdit* e : {fCurrent, fNew, fConfirm})
            e->setEnabled(on);
    });
    connect(fName, &QLineEdit::editingFinished, this, &TFPI::onNameLeft);
    connect(ok, &QPushButton::clicked, this, &TFPI::onOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
}

TPersonalInfoInput TFPI::input() const {
    TPersonalInfoInput in;
    in.Name = fName->text();
    in.Day = fDay->currentIndex() + 1;
    in.Month = fMonth->currentIndex() + 1;
    in.YearText = QString::number(fYear->value());
    in.Height = fHeight->Text();
    in.ChangePassword = fChangePassword->isChecked();
    in.CurrentPassword = fCurrent->text();
    in.NewPassword = fNew->text();
    in.ConfirmPassword = fConfirm->text();
    return in;
}

void TFPI::onNameLeft() {
    // Cancel drops the name and OK checks it again, so leaving for them says nothing.
    const QWidget* to = QApplication::focusWidget();
    // focusWidget is where focus has just moved. The isVisible test skips editingFinished signals
    // raised while the dialog is hidden or closing.
    if (!fName->text().trimmed().isEmpty() || !isVisible() ||
        (to && (to->objectName() == QLatin1String("cancelButton") ||
                to->objectName() == QLatin1String("okButton"))))
        return;
    Dialogs().Warning(BlankNameMessage());
    // Focus returns to the name, so the user cannot move on with it blank except via OK or Cancel.
    fName->setFocus();
}

// Maps the field blamed by validation to its widget. Height is split by unit, so the cm, ft or in
// part is focused on its own.
void TFPI::focusOn(TPIField field) {
    switch (field) {
    case TPIField::Name:
        fName->setFocus();
        break;
    case TPIField::BirthDate:
        fDay->setFocus();
        break;
    case TPIField::HeightCm:
        fHeight->Field(THeightField::Cm)->setFocus();
        break;
    case TPIField::HeightFt:
        fHeight->Field(THeightField::Ft)->setFocus();
        break;
    case TPIField::HeightIn:
        fHeight->Field(THeightField::In)->setFocus();
        break;
    case TPIField::CurrentPassword:
        fCurrent->setFocus();
        break;
    case TPIField::NewPassword:
        fNew->setFocus();
        break;
    }
}

// Without a current user OK does nothing and the dialog stays open. A validation problem or a
// failed save shows a message and also keeps the dialog open. Otherwise PersonalInfoChanged is
// emitted before the dialog is accepted.
void TFPI::onOK() {
    const TUser* current = CurrentUser();
    if (!current)
        return;
    TUser values;
    if (const auto problem = ValidatePersonalInfo(input(), *current, values)) {
        Dialogs().Warning(problem->Message);
        focusOn(problem->Field);
        return;
    }
    if (const auto failure = SavePersonalInfo(values)) {
        Dialogs().Error(*failure);
        return;
    }
    Q_EMIT PersonalInfoChanged();
    accept();
}
