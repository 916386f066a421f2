/*
 * Lets the user move training-grid columns between a visible list and a hidden list, working on a
 * copy of the column map kept in fColumns. Each move collects the slot numbers stored in the
 * selected entries and sets or clears their Hidden flags in the copy through SetColumnsHidden. It
 * then rebuilds both lists from SplitColumns, so after every move the lists mirror the copy rather
 * than being edited entry by entry. EditHiddenColumns runs the dialog and, only on OK, copies the
 * Hidden flags back into the caller's map, leaving every other column field as it was.
 */
#include "training/screens/HideColumnsForm.h"

#include "training/TrainingDialogs.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Each list entry keeps its column's slot (its index into fColumns.Cols) under this role, and move
// reads it back to learn which columns were selected.
constexpr int kSlotRole = Qt::UserRole;

// Extended selection lets several columns be moved by one click, picked with Shift or Ctrl.
QListWidget* columnList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setMinimumWidth(200);
    list->setMinimumHeight(300);
    return list;
}
} // namespace

// fColumns is a copy, so the caller's map stays untouched while the dialog is open and when it is
// cancelled.
TFHSC::TFHSC(const TColMap& columns, QWidget* parent) : QDialog(parent), fColumns(columns) {
    setObjectName(QStringLiteral("TFHSC"));
    setWindowTitle(QStringLiteral("Hide/Show Columns"));
    setProperty("helpTopic", kHelpTopic);

    auto* caption = new QLabel(QStringLiteral("Hide/Show Columns in the Training Grid"), this);
    caption->setObjectName(QStringLiteral("captionLabel"));
    fVisible = columnList("visibleList", this);
    fHidden = columnList("hiddenList", this);
    auto* visibleLabel = new QLabel(QStringLiteral("&Visible Columns"), this);
    visibleLabel->setBuddy(fVisible);
    auto* hiddenLabel = new QLabel(QStringLiteral("Hidde&n Columns"), this);
    hiddenLabel->setBuddy(fHidden);

    QPushButton* hide = NamedButton(QStringLiteral("&Hide >>"), "hideButton", this);
    QPushButton* show = NamedButton(QStringLiteral("<< &Show"), "showButton", this);
    // The double-click handlers ignore the clicked item and move the whole selection of that list,
    // which includes the double-clicked entry.
    connect(hide, &QPushButton::clicked, this, [this] { move(fVisible, fHidden); });
    connect(show, &QPushButton::clicked, this, [this] { move(fHidden, fVisible); });
    connect(fVisible, &QListWidget::itemDoubleClicked, this, [this] { move(fVisible, fHidden); });
    connect(fHidden, &QListWidget::itemDoubleClicked, this, [this] { move(fHidden, fVisible); });
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(hide);
    moves->addWidget(show);
    moves->addStretch(1);

    auto* grid = new QGridLayout;
    grid->addWidget(visibleLabel, 0, 0);
    grid->addWidget(hiddenLabel, 0, 2);
    grid->addWidget(fVisible, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(fHidden, 1, 2);

    QPushButton* ok = NamedButton(QStringLiteral("OK"), "okButton", this);
    ok->setDefault(true);
    QPushButton* cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(HelpButton(this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // With no lists, move skips the flag change and only fills both lists from the starting column
    // state.
    move(nullptr, nullptr);
    setTabOrder(fVisible, hide);
    setTabOrder(hide, show);
    setTabOrder(show, fHidden);
    fVisible->setFocus();
}

// Moves the selected entries of `from` to the other list and shows both lists again in slot
// order; without lists only shows them.
void TFHSC::move(QListWidget* from, QListWidget* to) {
    // The target list picks the flag: a move into fHidden sets Hidden to true, and a move into
    // fVisible sets it to false.
    if (from && to) {
        std::vector<int> slotNumbers;
        for (QListWidgetItem* item : from->selectedItems())
            slotNumbers.push_back(item->data(kSlotRole).toInt());
        SetColumnsHidden(fColumns, slotNumbers, to == fHidden);
    }
    const TColumnSplit split = SplitColumns(fColumns);
    for (auto [list, slotNumbers] :
         {std::pair{fVisible, &split.Visible}, {fHidden, &split.Hidden}}) {
        // clear() deletes the old entries, so after every move no entry stays selected.
        list->clear();
        for (int s : *slotNumbers) {
            // s is used directly as the index into Cols, which matches what SplitColumns hands
            // back.
            auto* item = new QListWidgetItem(ColumnHeader(fColumns.Cols[size_t(s)]), list);
            item->setData(kSlotRole, s);
        }
    }
}

// Returns the working copy by value, so callers can't change the dialog's state through it.
TColMap TFHSC::Result() const {
    return fColumns;
}

bool EditHiddenColumns(QWidget* parent, TColMap& columns) {
    TFHSC screen(columns, parent);
    if (ExecScreen(screen) != QDialog::Accepted)
        return false;
    const TColMap result = screen.Result();
    // Only the Hidden flag of each of the kColMapSlots slots is copied. If slot 3 was moved to the
    // hidden list, columns.Cols[3].Hidden becomes true and its other fields stay as they were.
    for (int i = 0; i < kColMapSlots; ++i)
        columns.Cols[size_t(i)].Hidden = result.Cols[size_t(i)].Hidden;
    return true;
}
