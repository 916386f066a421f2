/*
 * Dialog estimating the energy an activity burns, either for an average person or for entered
 * weight, height, age, sex and body fat. The filtered activity list only presets the MET and
 * duration fields when a row is clicked or activated. Every relevant field change calls recompute,
 * which gathers the raw texts into a TCalBurnInput and shows the two texts CalculateCalorieBurn
 * returns. Height is also checked when focus leaves the height fields.
 */
#include "activities/screens/CalBurnForm.h"

#include "activities/ActivityEnergy.h"
#include "activities/CalorieBurn.h"
#include "activities/screens/ActivityListKit.h"
#include "activities/screens/SportEditForm.h"
#include "base/Configurator.h"
#include "base/DialogService.h"
#include "energy/screens/CalculatorKit.h"
#include "widgets/HelpHook.h"
#include "widgets/UnitEdits.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The list shows only the activity name, with its header hidden.
QStringList nameColumn(const TSport& s) {
    return {s.Activity};
}
} // namespace

TFCalBurn::TFCalBurn(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFCalBurn"));
    setWindowTitle(QStringLiteral("How many calories does a person burn doing..?"));
    setProperty("helpTopic", kHelpTopic);
    // Saved defaults preset the attribute fields only when set: weight and height when positive,
    // age when not negative.
    const TCalcDefaults defaults = TCalcDefaults::Current();

    // The person.
    auto* person = new QGroupBox(QStringLiteral("Person"), this);
    person->setObjectName(QStringLiteral("personGroup"));
    fAverage = new QRadioButton(QStringLiteral("Assume an a&verage person"), person);
    fAverage->setObjectName(QStringLiteral("averageRadio"));
    fSpecify = new QRadioButton(QStringLiteral("S&pecify Physical Attributes"), person);
    fSpecify->setObjectName(QStringLiteral("specifyRadio"));
    fAverage->setChecked(true);
    fAttributes = new QWidget(person);
    fWeight = new TWeightEdit(fAttributes);
    fWeight->setObjectName(QStringLiteral("weightEdit"));
    // These limits bound what the weight edit accepts.
    fWeight->SetMinWeight(30);
    fWeight->SetMaxWeight(600);
    if (defaults.WeightKg > 0)
        fWeight->SetWeight(defaults.WeightKg);
    fHeight = new THeightFields(fAttributes);
    fHeight->setObjectName(QStringLiteral("heightFields"));
    if (defaults.HeightCm > 0)
        fHeight->SetHeight(defaults.HeightCm);
    fAge = DigitsEdit("ageEdit", fAttributes);
    fAge->setMaximumWidth(80);
    if (defaults.Age >= 0)
        fAge->setText(QString::number(defaults.Age));
    fSex = SexCombo(defaults.Sex, fAttributes);
    fBodyFat = new QComboBox(fAttributes);
    fBodyFat->setObjectName(QStringLiteral("bodyFatCombo"));
    // The box is editable so a percentage can be typed, and NoInsert keeps typed values out of the
    // item list. The only item is the "unknown" entry.
    fBodyFat->setEditable(true);
    fBodyFat->setInsertPolicy(QComboBox::NoInsert);
    fBodyFat->addItem(CalBurnUnknownBodyFat());
    auto* attrForm = new QFormLayout(fAttributes);
    attrForm->setContentsMargins(0, 0, 0, 0);
    attrForm->addRow(QStringLiteral("&Weight:"), fWeight);
    attrForm->addRow(QStringLiteral("&Height:"), fHeight);
    attrForm->addRow(QStringLiteral("&Age: "),
                     WithUnit(fAge, QStringLiteral("years"), "ageUnit", fAttributes));
    attrForm->addRow(QStringLiteral("&Sex:"), fSex);
    attrForm->addRow(QStringLiteral("*&Body Fat:"),
                     WithUnit(fBodyFat, QStringLiteral("%"), "bodyFatUnit", fAttributes));
    auto* personLayout = new QVBoxLayout(person);
    personLayout->addWidget(fAverage);
    personLayout->addWidget(fSpecify);
    personLayout->addWidget(fAttributes);
    personLayout->addStretch(1);

    // The activity.
    auto* activity = new QGroupBox(QStringLiteral("Activity"), this);
    activity->setObjectName(QStringLiteral("activityGroup"));
    fFilter = new QLineEdit(activity);
    fFilter->setObjectName(QStringLiteral("filterEdit"));
    auto* filterLabel = new QLabel(QStringLiteral("&Filter Activities:"), activity);
    filterLabel->setBuddy(fFilter);
    fActivities = ActivityList("activityList", {QStringLiteral("Activity")}, activity);
    fActivities->setHeaderHidden(true);
    fActivities->setSelectionMode(QAbstractItemView::SingleSelection);
    fActivities->setMinimumSize(420, 260);
    fMET = new QLineEdit(activity);
    fMET->setObjectName(QStringLiteral("metEdit"));
    fMET->setMaximumWidth(110);
    // DigitsEdit allows at most nine digits and no sign or decimal point.
    fDuration = DigitsEdit("durationEdit", activity);
    auto* actForm = new QFormLayout;
    actForm->addRow(QStringLiteral("&MET Value:"), fMET);
    actForm->addRow(QStringLiteral("D&uration:"),
                    WithUnit(fDuration, QStringLiteral("minutes"), "durationUnit", activity));
    auto* actLayout = new QVBoxLayout(activity);
    actLayout->addWidget(filterLabel);
    actLayout->addWidget(fFilter);
    actLayout->addWidget(fActivities, 1);
    actLayout->addLayout(actForm);

    // The results.
    auto* results = new QGroupBox(QStringLiteral("Results"), this);
    results->setObjectName(QStringLiteral("resultsGroup"));
    fBurned = ResultField("burnedResult", results);
    fExtra = ResultField("extraResult", results);
    auto* resultForm = new QFormLayout(results);
    resultForm->addRow(CalBurnBurnedCaption(), fBurned);
    resultForm->addRow(CalBurnExtraCaption(), fExtra);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    buttons->addButton(HelpButton(this), QDialogButtonBox::HelpRole);
    ok->setDefault(true);

    auto* groups = new QHBoxLayout;
    groups->addWidget(person);
    groups->addWidget(activity, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups, 1);
    layout->addWidget(results);
    layout->addWidget(buttons);

    connect(ok, &QPushButton::clicked, this, &TFCalBurn::accept);
    // Both radio buttons share one parent and are auto-exclusive, so fAverage toggles on every
    // switch in either direction. One connection therefore covers both.
    connect(fAverage, &QRadioButton::toggled, this, &TFCalBurn::onPersonKind);
    connect(fFilter, &QLineEdit::textChanged, this, &TFCalBurn::onFilter);
    // A click and an activation (Enter or double-click) both copy the activity's figures into the
    // fields.
    connect(fActivities, &QTreeWidget::itemClicked, this, &TFCalBurn::onActivityClicked);
    connect(fActivities, &QTreeWidget::itemActivated, this, &TFCalBurn::onActivityClicked);
    for (QLineEdit* e : {fMET, fDuration, fAge, fWeight->Edit()})
        connect(e, &QLineEdit::textChanged, this, &TFCalBurn::recompute);
    // One field in centimetres, or the feet and the inches field.
    QList<QLineEdit*> heightFields;
    // The contains check keeps an edit from being connected twice when Field returns it for more
    // than one kind. A second connection would run recompute and checkHeight twice per change.
    for (THeightField f : {THeightField::Cm, THeightField::Ft, THeightField::In})
        if (!heightFields.contains(fHeight->Field(f)))
            heightFields << fHeight->Field(f);
    for (QLineEdit* e : heightFields) {
        connect(e, &QLineEdit::textChanged, this, &TFCalBurn::recompute);
        connect(e, &QLineEdit::editingFinished, this, &TFCalBurn::checkHeight);
    }
    // Picking a body-fat item fires currentTextChanged, while typing into it fires
    // editTextChanged, so both are connected.
    connect(fSex, &QComboBox::currentIndexChanged, this, &TFCalBurn::recompute);
    connect(fBodyFat, &QComboBox::currentTextChanged, this, &TFCalBurn::recompute);
    connect(fBodyFat, &QComboBox::editTextChanged, this, &TFCalBurn::recompute);

    // The empty filter lists the whole dictionary. onPersonKind then sets the attribute enabling
    // and runs the first recompute, so results show from the start.
    onFilter();
    onPersonKind();
    fFilter->setFocus();
}

void TFCalBurn::onPersonKind() {
    // Under "average person" the attributes are disabled but keep their values, and recompute
    // still reads them.
    fAttributes->setEnabled(fSpecify->isChecked());
    recompute();
}

void TFCalBurn::onFilter() {
    ShowMatchingActivities(fActivities, fFilter->text(), nameColumn);
}

void TFCalBurn::onActivityClicked() {
    const TSport* s = SportOfItem(fActivities->currentItem());
    if (!s)
        return;
    // This overwrites any typed MET and duration, and their textChanged signals trigger recompute.
    fMET->setText(METText(s->METValue));
    fDuration->setText(QString::number(s->DefaultPeriod));
}

void TFCalBurn::checkHeight() {
    // The height is not checked while the attributes are unused.
    if (!fSpecify->isChecked())
        return;
    // Leaving one of the two imperial fields for the other is not leaving the height.
    QWidget* now = focusWidget();
    if (now && fHeight->isAncestorOf(now))
        return;
    // A reported problem names the field to return to; the warning shows first, then that field
    // gets focus.
    if (const auto p = CalBurnHeightProblem(fHeight->Text())) {
        Dialogs().Warning(p->Message);
        fHeight->Field(p->Field)->setFocus();
    }
}

void TFCalBurn::recompute() {
    TCalBurnInput in;
    // Only raw texts and the sex index are passed on; CalculateCalorieBurn parses and judges them.
    in.AveragePerson = fAverage->isChecked();
    in.MET = fMET->text();
    in.Minutes = fDuration->text();
    in.Weight = fWeight->Edit()->text();
    in.Height = fHeight->Text();
    in.Age = fAge->text();
    in.Sex = fSex->currentIndex();
    in.BodyFat = fBodyFat->currentText();
    const TCalBurnResult r = CalculateCalorieBurn(in);
    fBurned->setText(r.Burned);
    fExtra->setText(r.Extra);
}
