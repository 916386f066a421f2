/*
 * Lets the user pick exactly one exercise. The dialog hosts a TDrillFilterPanel and lays out the
 * panel's list above the panel's filter fields. SelectedDID turns the panel's selection into one
 * DID, or -1 when none or several are selected. The OK button, double-click and the OK enabling
 * all test SelectedDID, so the dialog is accepted only with a single exercise. SelectExercise
 * returns -1 on cancel as well.
 */
#include "training/screens/SelectDrillForm.h"

#include "training/screens/DrillFilterPanel.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenRunner.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFSelectDrill::TFSelectDrill(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFSelectDrill"));
    setWindowTitle(QStringLiteral("Select Exercise"));
    setProperty("helpTopic", kHelpTopic);

    auto* caption =
        new QLabel(QStringLiteral("Select exercise. Use filters below to search"), this);
    caption->setObjectName(QStringLiteral("captionLabel"));
    fPanel = new TDrillFilterPanel(false, this);
    // The list belongs to the panel, but this dialog places it above the panel and gives it all
    // the spare height.
    QTreeWidget* list = fPanel->List();

    auto* buttons = new QDialogButtonBox(this);
    fOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    fOK->setObjectName(QStringLiteral("okButton"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    for (QPushButton* b : {fOK, cancel, help})
        b->setAutoDefault(false);
    fOK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(list, 1);
    layout->addWidget(fPanel);
    layout->addWidget(buttons);
    resize(900, 580);

    // OK starts enabled, because enableOK runs only on selection changes, so the click itself must
    // also check for a single selection.
    connect(fOK, &QPushButton::clicked, this, [this] {
        if (SelectedDID() != -1)
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &TFSelectDrill::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(list, &QTreeWidget::itemSelectionChanged, this, &TFSelectDrill::enableOK);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (SelectedDID() != -1)
            accept();
    });

    // The exercises are sorted and the panel's filters cleared before the first filter field takes
    // the focus.
    SortExercises();
    fPanel->Clear();
    fPanel->Field(0)->setFocus();
}

qint32 TFSelectDrill::SelectedDID() const {
    const QList<TDrill*> s = fPanel->Selected();
    // Several selected exercises count the same as none and give -1.
    return s.size() == 1 ? s.front()->DID : -1;
}

void TFSelectDrill::enableOK() {
    fOK->setEnabled(SelectedDID() != -1);
}

qint32 SelectExercise(QWidget* parent) {
    TFSelectDrill picker(parent);
    if (ExecScreen(picker) != QDialog::Accepted)
        return -1;
    return picker.SelectedDID();
}
