/*
 * Lists the user's personal records, filtered by exercise text, and offers New, Edit and Delete on
 * them. fRows holds the index (date and position) of each listed record as PRHistoryRows returns
 * it. Each tree item stores its position in fRows, so a selection leads back to the stored record
 * through PRAt. Every change edits a local record in a TFEditPR, asks a replace question when one
 * is needed, then calls StorePR, MovePR or RemovePR and rebuilds the list from storage. Every way
 * of closing passes through done, which commits the user collections.
 */
#include "training/screens/PRsForm.h"

#include "base/DialogService.h"
#include "base/Formatting.h"
#include "storage/PData.h"
#include "training/screens/EditPRForm.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFPRs::TFPRs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFPRs"));
    setWindowTitle(QStringLiteral("Personal Records History"));
    setProperty("helpTopic", kHelpTopic);

    auto* heading = new QLabel(QStringLiteral("Personal Records History..."), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont bold = heading->font();
    bold.setBold(true);
    // The heading is drawn bold at 1.2 times the normal point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);

    auto* listBox = new QGroupBox(QStringLiteral("Personal Records"), this);
    fList = new QTreeWidget(listBox);
    fList->setObjectName(QStringLiteral("recordList"));
    fList->setRootIsDecorated(false);
    fList->setAllColumnsShowFocus(true);
    fList->setHeaderLabels({QStringLiteral("Exercise (Limb)"), QStringLiteral("Record Date"),
                            QStringLiteral("Record"), QStringLiteral("Notes")});
    fList->setColumnWidth(0, 240);
    fList->setColumnWidth(1, 110);
    fList->setColumnWidth(2, 170);
    fList->header()->setStretchLastSection(true);
    fList->setMinimumWidth(640);
    fFilter = new QLineEdit(listBox);
    fFilter->setObjectName(QStringLiteral("exerciseFilter"));
    fFilter->setClearButtonEnabled(true);
    auto* filterRow = new QFormLayout;
    filterRow->addRow(QStringLiteral("&Filter by Exercise: "), fFilter);
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->addWidget(fList, 1);
    listLayout->addLayout(filterRow);

    QPushButton* add = NamedButton(QStringLiteral("&New..."), "newButton", this);
    fEdit = NamedButton(QStringLiteral("&Edit..."), "editButton", this);
    fDelete = NamedButton(QStringLiteral("&Delete"), "deleteButton", this);
    auto* commands = new QVBoxLayout;
    for (QPushButton* b : {add, fEdit, fDelete})
        commands->addWidget(b);
    commands->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(listBox, 1);
    top->addLayout(commands);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    // With auto-default off on these two and OK as the default, Enter closes the screen through
    // OK.
    for (QPushButton* b : {ok, help})
        b->setAutoDefault(false);
    ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
    resize(860, 540);

    connect(add, &QPushButton::clicked, this, &TFPRs::onNew);
    connect(fEdit, &QPushButton::clicked, this, &TFPRs::onEdit);
    connect(fDelete, &QPushButton::clicked, this, &TFPRs::onDelete);
    connect(ok, &QPushButton::clicked, this, &TFPRs::accept);
    // Help shows its topic without closing the dialog, which a help role in the button box would
    // not do by itself.
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(fFilter, &QLineEdit::textChanged, this, &TFPRs::fillList);
    connect(fList, &QTreeWidget::itemSelectionChanged, this, &TFPRs::enableCommands);
    // A double-click edits only when exactly one row maps to a record index.
    connect(fList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (selectedRow())
            onEdit();
    });
    fillList();
    fList->setFocus();
}

void TFPRs::fillList() {
    {
        // Signals are blocked so that clearing and refilling don't run enableCommands against a
        // half-built fRows. It runs once afterwards instead.
        const QSignalBlocker block(fList);
        fList->clear();
        fRows = PRHistoryRows(fFilter->text());
        QList<QTreeWidgetItem*> items;
        for (size_t i = 0; i < fRows.size(); ++i) {
            const TDrillPR* pr = PRAt(fRows[i].__date, fRows[i].__index);
            // Rows whose record can't be found are skipped. That is why each item stores its index
            // in fRows rather than relying on its position in the tree.
            if (!pr)
                continue;
            auto* item = new QTreeWidgetItem(
                {pr->GetDrillName(), DateToShortText(pr->PRDate), pr->GetRecordStr(), pr->PRNotes});
            item->setData(0, Qt::UserRole, qulonglong(i));
            items << item;
        }
        fList->addTopLevelItems(items);
    }
    enableCommands();
}

const TPRIndex* TFPRs::selectedRow() const {
    const QList<QTreeWidgetItem*> s = fList->selectedItems();
    if (s.size() != 1)
        return nullptr;
    const size_t i = s.front()->data(0, Qt::UserRole).toULongLong();
    // An index outside fRows yields no selection, not an out-of-range access.
    return i < fRows.size() ? &fRows[i] : nullptr;
}

void TFPRs::enableCommands() {
    const bool one = selectedRow() != nullptr;
    fEdit->setEnabled(one);
    fDelete->setEnabled(one);
}

bool TFPRs::replaceConfirmed(const TDrillPR& edited, double day, int index) const {
    const TDrillPR* replaced = RecordReplacedBy(edited, day, index);
    // With no record to be replaced the change goes ahead, and otherwise the user's answer
    // decides.
    return !replaced || Dialogs().Question(ReplaceRecordQuestion(*replaced));
}

void TFPRs::onNew() {
    // A new record has no stored position, so replaceConfirmed gets its default day -1 and index
    // -1.
    TDrillPR pr;
    TFEditPR editor(pr, this);
    if (ExecScreen(editor) != QDialog::Accepted || !replaceConfirmed(pr))
        return;
    StorePR(pr);
    // Clearing fires textChanged only when the filter held text, so the explicit fillList also
    // covers a filter that was already empty.
    fFilter->clear(); // rebuilds the list
    fillList();
}

void TFPRs::onEdit() {
    const TPRIndex* row = selectedRow();
    if (!row)
        return;
    // The index is kept by value, since fillList replaces fRows and the pointer would no longer
    // point into it.
    const TPRIndex at = *row;
    const TDrillPR* original = PRAt(at.__date, at.__index);
    if (!original)
        return;
    // The editor works on a copy, so the stored record changes only through MovePR after OK and
    // confirmation.
    TDrillPR copy(*original);
    TFEditPR editor(copy, this);
    if (ExecScreen(editor) != QDialog::Accepted || !replaceConfirmed(copy, at.__date, at.__index))
        return;
    // MovePR gets the old date and position with the edited record, because the edit may change
    // the record's date.
    MovePR(at.__date, at.__index, copy);
    fFilter->clear();
    fillList();
}

void TFPRs::onDelete() {
    const TPRIndex* row = selectedRow();
    if (!row)
        return;
    const TPRIndex at = *row;
    const TDrillPR* pr = PRAt(at.__date, at.__index);
    if (!pr || !Dialogs().Question(DeleteRecordQuestion(*pr)))
        return;
    RemovePR(at.__date, at.__index);
    // Delete keeps the current filter and only rebuilds the list.
    fillList();
}

void TFPRs::done(int result) {
    // The commit runs before the base done, whatever the result code, so changes are saved on
    // Cancel and window close as well as on OK.
    UserDBFManager().CommitAll();
    QDialog::done(result);
}
