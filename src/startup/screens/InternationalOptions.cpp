/*
 * Runs the localization options screen, which offers four pairs of exclusive radio buttons and a
 * first-day combo box. The constructor builds the controls, then checks one button in each pair
 * and selects the day to match CurrentLocalizationChoice. Choice reads the controls back into a
 * TLocalizationChoice. On OK, onOK passes that choice and the configuration path to
 * ApplyLocalizationChoice, reports any project error it raises, and closes the screen either way.
 */
#include "startup/screens/InternationalOptions.h"
#include "base/DialogService.h"
#include "storage/Errors.h"
#include "widgets/HelpHook.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// A titled group of two exclusive choices.
QGroupBox* choiceGroup(QWidget* parent, const QString& name, const QString& title,
                       QRadioButton* first, QRadioButton* second) {
    // The radio buttons are added to the box's layout, which reparents them into the box even
    // though they were created with the screen as parent.
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(first);
    layout->addWidget(second);
    // Each pair gets its own button group, owned by the box, so choosing one button clears only
    // its partner and not the buttons of the other groups.
    auto* group = new QButtonGroup(box);
    group->addButton(first);
    group->addButton(second);
    return box;
}

QRadioButton* radio(QWidget* parent, const QString& name, const QString& text) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(name);
    return button;
}
} // namespace

TFInternationalOptions::TFInternationalOptions(const QString& configFilePath, QWidget* parent)
    : QDialog(parent), fConfigFilePath(configFilePath) {
    setObjectName(QStringLiteral("TFInternationalOptions"));
    setWindowTitle(QStringLiteral("Localization options"));
    // The help topic is kept as a property, so code that looks it up generically can find it.
    setProperty("helpTopic", kHelpTopic);

    fCalories = radio(this, QStringLiteral("caloriesRadio"), QStringLiteral("Calories (kcal)"));
    fKilojoules = radio(this, QStringLiteral("kilojoulesRadio"), QStringLiteral("Kilojoules (kj)"));
    fImperial =
        radio(this, QStringLiteral("imperialRadio"), QStringLiteral("US/Imperial (inch/lbs)"));
    fMetric = radio(this, QStringLiteral("metricRadio"), QStringLiteral("Metric (cm/kg)"));
    f12Hour = radio(this, QStringLiteral("hour12Radio"),
                    QStringLiteral("12 hour format  (example: 08:34 PM)"));
    f24Hour = radio(this, QStringLiteral("hour24Radio"),
                    QStringLiteral("24 hour format  (example: 20:34)"));
    fPoint = radio(this, QStringLiteral("pointRadio"), QStringLiteral("Point  (example: 3.14)"));
    fComma = radio(this, QStringLiteral("commaRadio"), QStringLiteral("Comma  (example: 3,14)"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(choiceGroup(this, QStringLiteral("energyGroup"),
                                  QStringLiteral(" I want to measure energy in: "), fCalories,
                                  fKilojoules));
    layout->addWidget(choiceGroup(this, QStringLiteral("measurementGroup"),
                                  QStringLiteral("  Measurement system  "), fImperial, fMetric));
    layout->addWidget(choiceGroup(this, QStringLiteral("timeFormatGroup"),
                                  QStringLiteral("  Time format  "), f12Hour, f24Hour));
    layout->addWidget(choiceGroup(this, QStringLiteral("floatingGroup"),
                                  QStringLiteral("  Floating point character  "), fPoint, fComma));

    auto* dayBox = new QGroupBox(QStringLiteral("    First Day of Week    "), this);
    dayBox->setObjectName(QStringLiteral("firstDayGroup"));
    fFirstDay = new QComboBox(dayBox);
    fFirstDay->setObjectName(QStringLiteral("firstDayCombo"));
    // The item order gives the index, Monday 0 to Sunday 6, which is used directly as the
    // TWeekDays value in both directions.
    fFirstDay->addItems({QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                         QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
                         QStringLiteral("Friday"), QStringLiteral("Saturday"),
                         QStringLiteral("Sunday")});
    auto* dayLayout = new QVBoxLayout(dayBox);
    dayLayout->addWidget(fFirstDay);
    layout->addWidget(dayBox);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttons"));
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    // OK is the default button, so Enter applies the choices.
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, &TFInternationalOptions::onOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });

    // Each pair tests for a single value and falls back to the other button; for example, any
    // energy system other than eKJ checks Calories.
    const TLocalizationChoice c = CurrentLocalizationChoice();
    (c.EnergySystem == eKJ ? fKilojoules : fCalories)->setChecked(true);
    (c.MetricSystem == msMetric ? fMetric : fImperial)->setChecked(true);
    (c.TimeFormat == hr24 ? f24Hour : f12Hour)->setChecked(true);
    (c.FloatChar == QLatin1Char(',') ? fComma : fPoint)->setChecked(true);
    fFirstDay->setCurrentIndex(c.FirstDOW);
}

TLocalizationChoice TFInternationalOptions::Choice() const {
    TLocalizationChoice c;
    c.FloatChar = fComma->isChecked() ? QLatin1Char(',') : QLatin1Char('.');
    // Each field is read from a single button of its pair; the group's exclusivity makes the
    // partner's state the opposite.
    c.MetricSystem = fImperial->isChecked() ? msUS_Imperial : msMetric;
    c.TimeFormat = f12Hour->isChecked() ? hr12 : hr24;
    c.EnergySystem = fKilojoules->isChecked() ? eKJ : eCalories;
    // The index is clamped to 0..6, so an index of -1 (no current item) becomes 0, Monday.
    c.FirstDOW = static_cast<TWeekDays>(std::clamp(fFirstDay->currentIndex(), 0, 6));
    return c;
}

// The choices are live as soon as they are applied; a file that cannot be written is reported
// and the screen still closes, since nothing more can be done about it here.
void TFInternationalOptions::onOK() {
    try {
        // Choice is read before applying, so the values saved are exactly those the controls show
        // at the moment OK is pressed.
        ApplyLocalizationChoice(Choice(), fConfigFilePath);
    } catch (const EHalvoraError& e) {
        QString text = QStringLiteral("The localization options could not be saved.");
        // The error's own message is added on a second line only when it has one; storage errors
        // carry none.
        if (!e.message().isEmpty())
            text += QLatin1Char('\n') + e.message();
        Dialogs().Error(text);
    }
    // The screen closes as accepted even after an error, so the caller cannot tell from the result
    // whether the file was written.
    accept();
}
