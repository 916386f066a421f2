/*
 * Edits the account's list of user-defined column names in a list widget whose rows can be edited
 * in place. The constructor loads the rows from UserColumnNames, and the Add, Edit and Delete
 * buttons act on the current row; updateButtons re-enables or disables them after each change. An
 * itemChanged handler trims every edited name and, when an edit leaves it empty, puts back the
 * last accepted name kept under kNameRole. save writes the names back in row order through
 * StoreUserColumns and accepts; EditUserColumns runs the dialog and reports whether that happened.
 */
#include "training/screens/UserColumnsForm.h"

#include "base/DialogService.h"
#include "training/TrainingDialogs.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The last accepted name of an entry: an edit that leaves the name empty brings it back.
constexpr int kNameRole = Qt::UserRole;

// The item is appended to the list, which owns it; the name is also kept under kNameRole so that a
// later edit that empties it has something to fall back on.
QListWidgetItem* nameItem(const QString& name, QListWidget* list) {
    auto* item = new QListWidgetItem(name, list);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(kNameRole, name);
    return item;
}
} // namespace

TFUDC::TFUDC(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFUDC"));
    setWindowTitle(QStringLiteral("User Defined Columns Editor"));
    setProperty("helpTopic", kHelpTopic);

    auto* label = new QLabel(QStringLiteral("User Defined Column &Name"), this);
    fList = new QListWidget(this);
    fList->setObjectName(QStringLiteral("columnList"));
    // Only a double-click or the platform's edit key opens the editor, so single clicks just
    // change the current row.
    fList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    fList->setMinimumWidth(260);
    label->setBuddy(fList);
    for (const QString& name : UserColumnNames())
        nameItem(name, fList);
    // Selecting the first row leaves Edit and Delete enabled from the start whenever there is at
    // least one name.
    if (fList->count() > 0)
        fList->setCurrentRow(0);

    fAdd = NamedButton(QStringLiteral("&Add"), "addButton", this);
    fEdit = NamedButton(QStringLiteral("&Edit"), "editButton", this);
    fDelete = NamedButton(QStringLiteral("&Delete"), "deleteButton", this);
    connect(fAdd, &QPushButton::clicked, this, &TFUDC::add);
    connect(fEdit, &QPushButton::clicked, this, &TFUDC::edit);
    connect(fDelete, &QPushButton::clicked, this, &TFUDC::remove);
    auto* side = new QVBoxLayout;
    side->addWidget(fAdd);
    side->addWidget(fEdit);
    side->addWidget(fDelete);
    side->addStretch(1);

    // setText fires itemChanged again, so each correction re-enters this handler: "  Pace "
    // becomes "Pace" on the first pass and is stored on the second, and a blank edit brings back
    // the stored name, which is then checked the same way.
    connect(fList, &QListWidget::itemChanged, this, [](QListWidgetItem* item) {
        const QString name = item->text().trimmed();
        if (name.isEmpty()) {
            item->setText(item->data(kNameRole).toString());
            return;
        }
        if (name != item->text()) {
            item->setText(name); // comes back here once, trimmed
            return;
        }
        item->setData(kNameRole, name);
    });
    // Deleting an item also moves the current row, but remove still calls updateButtons itself.
    connect(fList, &QListWidget::currentRowChanged, this, &TFUDC::updateButtons);

    QPushButton* ok = NamedButton(QStringLiteral("OK"), "okButton", this);
    ok->setDefault(true);
    QPushButton* cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    connect(ok, &QPushButton::clicked, this, &TFUDC::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(HelpButton(this));

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(label);
    listColumn->addWidget(fList);
    auto* middle = new QHBoxLayout;
    middle->addLayout(listColumn, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle);
    layout->addLayout(buttons);
    updateButtons();
    fList->setFocus();
}

void TFUDC::updateButtons() {
    // Add is off once the list holds kMaxUserColumns names; Edit and Delete need a current row.
    fAdd->setEnabled(fList->count() < kMaxUserColumns);
    const bool current = fList->currentItem() != nullptr;
    fEdit->setEnabled(current);
    fDelete->setEnabled(current);
}

void TFUDC::add() {
    // A call at the limit changes nothing, even if the button state is out of date.
    if (fList->count() >= kMaxUserColumns)
        return;
    // The new row becomes current and its editor opens at once, so the placeholder name from
    // NewUserColumnName can be typed over.
    QListWidgetItem* item = nameItem(NewUserColumnName(), fList);
    fList->setCurrentItem(item);
    updateButtons();
    fList->setFocus();
    fList->editItem(item);
}

void TFUDC::edit() {
    if (QListWidgetItem* item = fList->currentItem()) {
        fList->setFocus();
        fList->editItem(item);
    }
}

void TFUDC::remove() {
    QListWidgetItem* item = fList->currentItem();
    if (!item)
        return;
    // The question names the entry; a "no" leaves the list as it is.
    if (!Dialogs().Question(QStringLiteral("Do you really want to delete ") + item->text() +
                            QLatin1Char('?')))
        return;
    // Deleting the item takes it out of the list widget; updateButtons then re-enables Add if the
    // count has dropped below the limit.
    delete item;
    updateButtons();
}

void TFUDC::save() {
    // A name still being edited counts as typed.
    if (QWidget* editor = fList->indexWidget(fList->currentIndex()))
        QMetaObject::invokeMethod(fList, "commitData", Q_ARG(QWidget*, editor));
    // Committing the editor runs the itemChanged handler first, so the texts collected here are
    // already trimmed or restored.
    QStringList names;
    for (int i = 0; i < fList->count(); ++i)
        names << fList->item(i)->text();
    StoreUserColumns(names);
    accept();
}

bool EditUserColumns(QWidget* parent) {
    TFUDC screen(parent);
    // The dialog lives on the stack; only save() accepts it, so Accepted means the names were
    // stored.
    return ExecScreen(screen) == QDialog::Accepted;
}
