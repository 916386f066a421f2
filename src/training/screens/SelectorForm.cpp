/*
 * Edits one classification's item list and builds a Result string from the items the user selects.
 * Each list item keeps its last committed text under kCommittedText, so an edit that leaves it
 * blank can be reverted. onSelectionChanged compares the current selection, in list order, with
 * fSelected and adds or removes only the text of the items that changed. Moves and deletes block
 * the list's signals and then resync fSelected themselves. onOK validates the name, writes the
 * name and every item's text into the classification through ApplySelector, and accepts;
 * RunSelector reads Result afterwards.
 */
#include "training/screens/SelectorForm.h"

#include "base/DialogService.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The text an item had when its edit started (it comes back when the edit leaves it empty).
constexpr int kCommittedText = Qt::UserRole;

// Marks the item editable and stores its starting text as the committed value that onItemChanged
// falls back to.
QListWidgetItem* newItem(const QString& text) {
    auto* item = new QListWidgetItem(text);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(kCommittedText, text);
    return item;
}
} // namespace

TSelector::TSelector(TDClass& classification, QWidget* parent)
    : QDialog(parent), fClass(classification) {
    setObjectName(QStringLiteral("TSelector"));
    setWindowTitle(QStringLiteral("Selector"));

    fName = new QLineEdit(classification.Name, this);
    fName->setObjectName(QStringLiteral("classificationEdit"));
    // The name can be changed only where ClassificationNameEditable allows it for this CID.
    fName->setReadOnly(!ClassificationNameEditable(classification.CID));
    // The filter lets eventFilter react when the name field loses the focus.
    fName->installEventFilter(this);
    fItems = new QListWidget(this);
    fItems->setObjectName(QStringLiteral("itemList"));
    fItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only the edit key, or onNew and onEdit, starts an edit, so clicks and Ctrl-clicks just
    // select.
    fItems->setEditTriggers(QAbstractItemView::EditKeyPressed);
    for (const QString& s : classification.SubS)
        fItems->addItem(newItem(s));
    auto* note = new QLabel(QStringLiteral("* Hold the CTRL key for multiple selections"), this);
    note->setObjectName(QStringLiteral("multiSelectNote"));
    fResult = new QLineEdit(this);
    fResult->setObjectName(QStringLiteral("resultEdit"));
    fResult->setReadOnly(true);

    fUp = NamedButton(QStringLiteral("&Up"), "upButton", this);
    fDown = NamedButton(QStringLiteral("&Down"), "downButton", this);
    QPushButton* add = NamedButton(QStringLiteral("&New"), "newButton", this);
    fEdit = NamedButton(QStringLiteral("&Edit"), "editButton", this);
    fDelete = NamedButton(QStringLiteral("De&lete"), "deleteButton", this);
    auto* commands = new QVBoxLayout;
    for (QPushButton* b : {fUp, fDown, add, fEdit, fDelete})
        commands->addWidget(b);
    commands->addStretch(1);

    auto* itemsLabel = new QLabel(QStringLiteral("&Items"), this);
    itemsLabel->setBuddy(fItems);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(fItems, 1);
    listRow->addLayout(commands);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Classification"), fName);
    auto* resultLabel = new QLabel(QStringLiteral("&Result"), this);
    resultLabel->setBuddy(fResult);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    fCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    fCancel->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* b : {ok, fCancel})
        b->setAutoDefault(false);
    ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(itemsLabel);
    layout->addLayout(listRow, 1);
    layout->addWidget(note);
    layout->addWidget(resultLabel);
    layout->addWidget(fResult);
    layout->addWidget(buttons);
    resize(420, 460);

    connect(fItems, &QListWidget::itemSelectionChanged, this, &TSelector::onSelectionChanged);
    connect(fItems, &QListWidget::itemChanged, this, &TSelector::onItemChanged);
    connect(fUp, &QPushButton::clicked, this, [this] { moveItems(-1); });
    connect(fDown, &QPushButton::clicked, this, [this] { moveItems(1); });
    connect(add, &QPushButton::clicked, this, &TSelector::onNew);
    connect(fEdit, &QPushButton::clicked, this, &TSelector::onEdit);
    connect(fDelete, &QPushButton::clicked, this, &TSelector::onDelete);
    connect(ok, &QPushButton::clicked, this, &TSelector::onOK);
    connect(fCancel, &QPushButton::clicked, this, &TSelector::reject);
    // With nothing selected yet, this leaves Up, Down, Delete and Edit disabled.
    enableCommands();
    fItems->setFocus();
}

QString TSelector::Result() const {
    return fResult->text();
}

// Returns selected items in list order rather than the order they were selected in; moveItems and
// the Result diff both depend on it.
QList<QListWidgetItem*> TSelector::selectedInOrder() const {
    QList<QListWidgetItem*> out;
    for (int i = 0; i < fItems->count(); ++i)
        if (fItems->item(i)->isSelected())
            out << fItems->item(i);
    return out;
}

void TSelector::enableCommands() {
    const int n = int(fItems->selectedItems().size());
    fUp->setEnabled(n > 0);
    fDown->setEnabled(n > 0);
    fDelete->setEnabled(n > 0);
    // Edit needs exactly one selected item, while moving and deleting work on any non-empty
    // selection.
    fEdit->setEnabled(n == 1);
}

void TSelector::onSelectionChanged() {
    const QList<QListWidgetItem*> now = selectedInOrder();
    QString result = fResult->text();
    // Only the difference is applied. For example, with fSelected {A, B} and now {B, C}, A's text
    // is removed, C's is added, and B's stays where it was in Result.
    for (QListWidgetItem* item : fSelected)
        if (!now.contains(item))
            result = SelectorResultRemove(result, item->text());
    for (QListWidgetItem* item : now)
        if (!fSelected.contains(item))
            result = SelectorResultAdd(result, item->text());
    // An empty selection clears Result completely, whatever the removals left behind.
    if (now.isEmpty())
        result.clear();
    fResult->setText(result);
    fSelected = now;
    enableCommands();
}

void TSelector::onItemChanged(QListWidgetItem* item) {
    // itemChanged fires for any data change, so text equal to the committed value means there is
    // nothing to commit.
    const QString old = item->data(kCommittedText).toString();
    if (item->text() == old)
        return;
    // The blocker stops the setText and setData below from calling this slot again.
    const QSignalBlocker block(fItems);
    // Blank or whitespace-only text reverts to the committed text rather than leaving an empty
    // item.
    if (item->text().trimmed().isEmpty()) {
        item->setText(old);
        return;
    }
    item->setData(kCommittedText, item->text());
    // A committed edit replaces Result with the item's new text.
    fResult->setText(item->text());
}

void TSelector::moveItems(int step) {
    const QList<QListWidgetItem*> selected = selectedInOrder();
    if (selected.isEmpty())
        return;
    {
        const QSignalBlocker block(fItems);
        // Downwards from the bottom of the list up, so that neighbours keep their order.
        QList<QListWidgetItem*> order = selected;
        // Moving down is done from the bottom up. With A, B, C, D and B and C selected, C moves
        // first to give A, B, D, C, then B gives A, D, B, C; in the other order, C would block B
        // and the pair would split.
        if (step > 0)
            std::reverse(order.begin(), order.end());
        for (QListWidgetItem* item : order) {
            const int row = fItems->row(item);
            const int to = row + step;
            // The selected check means an item never jumps over another selected item, so a block
            // stuck at an end stays whole.
            if (to < 0 || to >= fItems->count() || fItems->item(to)->isSelected())
                continue; // the first (or last) item, or blocked by a selected neighbour
            // takeItem and insertItem drop the item's selection, which is why every selected item
            // is reselected afterwards.
            fItems->takeItem(row);
            fItems->insertItem(to, item);
        }
        for (QListWidgetItem* item : selected)
            item->setSelected(true);
    }
    // The signals were blocked, so fSelected is resynced here; the set of items is unchanged, so
    // Result needs no update.
    fSelected = selectedInOrder();
    enableCommands();
}

void TSelector::onNew() {
    QListWidgetItem* item = newItem(QStringLiteral("new..."));
    // NoUpdate makes the new item current without selecting it, so the selection and fSelected
    // stay unchanged.
    fItems->addItem(item);
    // The new item is not picked into Result; only its edit is.
    fItems->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    fItems->editItem(item);
}

void TSelector::onEdit() {
    const QList<QListWidgetItem*> selected = selectedInOrder();
    if (selected.size() != 1)
        return;
    // NoUpdate keeps the existing selection while the item becomes current for editing.
    fItems->setCurrentItem(selected.front(), QItemSelectionModel::NoUpdate);
    fItems->editItem(selected.front());
}

void TSelector::onDelete() {
    const QList<QListWidgetItem*> selected = selectedInOrder();
    // The confirmation names only the first selected item, even when several will be deleted.
    if (selected.isEmpty() || !Dialogs().Question(SelectorDeleteQuestion(selected.front()->text())))
        return;
    QString result = fResult->text();
    {
        // With signals blocked, onSelectionChanged does not run for each removal; Result is kept
        // up to date by hand in the loop instead.
        const QSignalBlocker block(fItems);
        for (QListWidgetItem* item : selected) {
            result = SelectorResultRemove(result, item->text());
            // takeItem hands ownership back, so the item is deleted here.
            delete fItems->takeItem(fItems->row(item));
        }
    }
    fSelected = selectedInOrder();
    // As in onSelectionChanged, nothing left selected means an empty Result.
    fResult->setText(fSelected.isEmpty() ? QString() : result);
    enableCommands();
}

bool TSelector::eventFilter(QObject* watched, QEvent* event) {
    // The name is not checked when the focus leaves through window deactivation or a popup, when
    // it moves to Cancel (so the dialog can still be cancelled), or when the dialog is hidden.
    if (watched == fName && event->type() == QEvent::FocusOut) {
        auto* focus = static_cast<QFocusEvent*>(event);
        if (focus->reason() != Qt::ActiveWindowFocusReason &&
            focus->reason() != Qt::PopupFocusReason && QApplication::focusWidget() != fCancel &&
            isVisible())
            CheckNameLeft();
    }
    // The event is never consumed, so the name field still handles its focus-out normally.
    return QDialog::eventFilter(watched, event);
}

void TSelector::CheckNameLeft() {
    if (!fName->text().trimmed().isEmpty())
        return;
    Dialogs().Warning(ClassificationNameMissingText());
    fName->setFocus();
}

void TSelector::onOK() {
    // An empty name would leave the classification without a label on every screen.
    const QString refusal = CheckSelector(fName->text());
    if (!refusal.isEmpty()) {
        Dialogs().Warning(refusal);
        fName->setFocus();
        return;
    }
    QStringList items;
    // Items are stored in their current list order, including any moves, edits and deletions.
    for (int i = 0; i < fItems->count(); ++i)
        items << fItems->item(i)->text();
    // The classification is changed only here, inside WithExerciseFile; cancelling leaves it
    // untouched.
    WithExerciseFile([&] { ApplySelector(fClass, fName->text(), items); });
    accept();
}

QString RunSelector(TDClass& classification, QWidget* parent) {
    TSelector selector(classification, parent);
    if (ExecScreen(selector) != QDialog::Accepted)
        return QString();
    return selector.Result();
}
