/*
 * Dialog listing the activities dictionary with MET values, narrowed by a filter. Exactly one
 * selected row is needed to accept. Selection changes refresh the two labels and OK's enabling. OK
 * and double-click accept only when Selected() yields a value, and SelectMET runs the dialog
 * modally and reads Selected() once it closes.
 */
#include "activities/screens/SelectMETForm.h"

#include "activities/Activities.h"
#include "activities/screens/ActivityListKit.h"
#include "base/Formatting.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenRunner.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QStringList metColumns(const TSport& s) {
    // The MET is shown with two decimals, as in the selected-value label.
    return {s.Activity, FormatNumber(s.METValue, 2)};
}
} // namespace

TFSelectMET::TFSelectMET(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFSelectMET"));
    setWindowTitle(QStringLiteral("Select MET"));
    setProperty("helpTopic", kHelpTopic);

    fFilter = new QLineEdit(this);
    fFilter->setObjectName(QStringLiteral("filterEdit"));
    auto* filterLabel = new QLabel(QStringLiteral("&Filter METs by Activity"), this);
    filterLabel->setBuddy(fFilter);
    fList =
        ActivityList("metList", {QStringLiteral("Activity"), QStringLiteral("MET Value")}, this);
    // Several rows may be selected, but only a single selection counts; more than one disables OK
    // and blanks the labels.
    fList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fList->setMinimumSize(560, 360);

    auto* chosen = new QGroupBox(QStringLiteral("Selected MET for the workout"), this);
    chosen->setObjectName(QStringLiteral("selectedGroup"));
    fName = new QLabel(chosen);
    fName->setObjectName(QStringLiteral("selectedName"));
    fName->setWordWrap(true);
    fMET = new QLabel(chosen);
    fMET->setObjectName(QStringLiteral("selectedMET"));
    auto* chosenForm = new QFormLayout(chosen);
    chosenForm->addRow(QStringLiteral("Activity:"), fName);
    chosenForm->addRow(QStringLiteral("MET Value:"), fMET);

    auto* buttons = new QDialogButtonBox(this);
    fOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    fOK->setObjectName(QStringLiteral("okButton"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addButton(HelpButton(this), QDialogButtonBox::HelpRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filterLabel);
    layout->addWidget(fFilter);
    layout->addWidget(fList, 1);
    layout->addWidget(chosen);
    layout->addWidget(buttons);

    connect(fFilter, &QLineEdit::textChanged, this, &TFSelectMET::onFilter);
    connect(fList, &QTreeWidget::itemSelectionChanged, this, &TFSelectMET::onSelection);
    // Double-clicking a row selects it first, but the check still blocks accepting while several
    // rows stay selected.
    connect(fList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (Selected())
            accept();
    });
    connect(fOK, &QPushButton::clicked, this, [this] {
        if (Selected())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &TFSelectMET::reject);
    fOK->setDefault(true);
    onFilter();
    fFilter->setFocus();
}

void TFSelectMET::onFilter() {
    ShowMatchingActivities(fList, fFilter->text(), metColumns);
    // The list is refilled with signals blocked, so no itemSelectionChanged arrives. Calling
    // onSelection directly clears the labels and disables OK for the new rows.
    onSelection();
}

void TFSelectMET::onSelection() {
    const std::optional<TSelectedMET> s = Selected();
    fOK->setEnabled(s.has_value());
    fName->setText(s ? s->Name : QString());
    fMET->setText(s ? FormatNumber(s->MET, 2) : QString());
}

std::optional<TSelectedMET> TFSelectMET::Selected() const {
    const std::vector<TSport*> s = SelectedSports(fList);
    if (s.size() != 1)
        return std::nullopt;
    // The figures are copied out, so the result does not depend on the list rows afterwards.
    return TSelectedMET{s.front()->METValue, s.front()->Activity};
}

std::optional<TSelectedMET> SelectMET(QWidget* parent) {
    TFSelectMET screen(parent);
    if (ExecScreen(screen) != QDialog::Accepted)
        return std::nullopt;
    // The selection is read from the dialog's widgets after exec returns, while the screen object
    // still exists.
    return screen.Selected();
}
