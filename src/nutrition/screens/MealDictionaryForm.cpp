/*
 * Shows a meal dictionary edit (fEdit) as a two-column grid of names and times and routes grid
 * edits back into it. reload rebuilds every cell from fEdit under fLoading so that itemChanged and
 * currentCellChanged ignore the rebuild. Name edits arrive through onItemChanged, and time edits
 * through TMealTimeDelegate calling onTimeEdited. The buttons call New, Delete or SortByTime on
 * fEdit, reload, then reselect the row that fEdit reports. OK hands the current user's directory
 * to fEdit.OK and closes only when it saved.
 */
#include "nutrition/screens/MealDictionaryForm.h"

#include "accounts/UsersData.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/UnitEdits.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Column indexes of the grid, shared by the delegate, reload and the handlers.
enum { colName = 0, colTime = 1 };
} // namespace

// The time editor laid over a cell of the "Meal time" column; what it holds when the user leaves
// it becomes the meal's time.
class TMealTimeDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps the form pointer and, as a friend, reads fEdit and calls onTimeEdited
    // directly instead of going through the item model.
    TMealTimeDelegate(TFMealDictionary* form, QObject* parent)
        : QStyledItemDelegate(parent), fForm(form) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* editor = new TTimeOfDay(parent);
        editor->setObjectName(QStringLiteral("mealTimeEditor"));
        editor->setFrame(false);
        // A row is too low for the step arrows; the arrow keys and the wheel still step.
        editor->setButtonSymbols(QAbstractSpinBox::NoButtons);
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The editor starts from the stored time in fEdit, not from the formatted cell text.
        static_cast<TTimeOfDay*>(editor)->SetDayTime(fForm->fEdit.At(index.row()).TOD);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        // The model is bypassed; onTimeEdited stores the time in fEdit and rewrites the cell text
        // from fEdit's formatting.
        fForm->onTimeEdited(index.row(), static_cast<TTimeOfDay*>(editor)->DayTime());
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        editor->setGeometry(option.rect);
    }

private:
    TFMealDictionary* fForm;
};

TFMealDictionary::TFMealDictionary(QWidget* parent) : QDialog(parent), fEdit(MealDictionary()) {
    setObjectName(QStringLiteral("TFMealDictionary"));
    setWindowTitle(QStringLiteral("Edit my default daily meals"));
    setProperty("helpTopic", kHelpTopic);

    fTable = new QTableWidget(0, 2, this);
    fTable->setObjectName(QStringLiteral("mealsTable"));
    fTable->setHorizontalHeaderLabels({QStringLiteral("Meal"), QStringLiteral("Meal time")});
    fTable->setSelectionMode(QAbstractItemView::SingleSelection);
    fTable->setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed means typing on a selected name cell starts editing it.
    fTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Tab leaves the grid for the buttons; the arrows move between cells.
    fTable->setTabKeyNavigation(false);
    fTable->verticalHeader()->setVisible(false);
    // Rows are the font height plus 12 pixels, so that the time editor fits inside a row.
    fTable->verticalHeader()->setDefaultSectionSize(fTable->fontMetrics().height() + 12);
    fTable->horizontalHeader()->setSectionResizeMode(colName, QHeaderView::Stretch);
    fTable->horizontalHeader()->setSectionResizeMode(colTime, QHeaderView::Fixed);
    // The time column is fixed at the width of a sample caption plus 24 pixels of padding.
    fTable->setColumnWidth(
        colTime,
        fTable->fontMetrics().horizontalAdvance(QStringLiteral("Meal time 00:00 PM")) + 24);
    // The delegate is parented to the table, so it is destroyed with it.
    fTable->setItemDelegateForColumn(colTime, new TMealTimeDelegate(this, fTable));
    auto* label = new QLabel(QStringLiteral("Default &Meals"), this);
    label->setObjectName(QStringLiteral("defaultMealsLabel"));
    label->setBuddy(fTable);

    QPushButton* newButton = NamedButton(QStringLiteral("&New Meal"), "newMealButton", this);
    QPushButton* deleteButton =
        NamedButton(QStringLiteral("&Delete Meal"), "deleteMealButton", this);
    QPushButton* sortButton = NamedButton(QStringLiteral("&Sort by time"), "sortButton", this);
    QPushButton* ok = NamedButton(QStringLiteral("OK"), "okButton", this);
    ok->setDefault(true);
    QPushButton* cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    QPushButton* help = HelpButton(this);

    auto* side = new QVBoxLayout;
    side->addWidget(newButton);
    side->addWidget(deleteButton);
    side->addSpacing(12);
    side->addWidget(sortButton);
    side->addStretch(1);
    auto* grid = new QHBoxLayout;
    grid->addWidget(fTable, 1);
    grid->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    setTabOrder(fTable, newButton);
    setTabOrder(newButton, deleteButton);
    setTabOrder(deleteButton, sortButton);
    setTabOrder(sortButton, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, help);
    resize(480, 400);

    reload();
    connect(fTable, &QTableWidget::itemChanged, this, &TFMealDictionary::onItemChanged);
    // Selecting a time cell opens its editor over the cell.
    connect(fTable, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // Rebuilding the grid moves the current cell; fLoading keeps that from opening editors.
        if (!fLoading && row >= 0 && column == colTime)
            fTable->editItem(fTable->item(row, column));
    });
    connect(newButton, &QPushButton::clicked, this, [this] {
        // New returns the index of the added meal, which is selected once the grid is rebuilt.
        const int row = fEdit.New();
        reload();
        select(row, colName);
    });
    connect(deleteButton, &QPushButton::clicked, this, [this] {
        const int row = fTable->currentRow();
        // A current row alone is not enough; a cell must also be selected.
        if (row < 0 || fTable->selectedItems().isEmpty())
            return;
        if (!fEdit.Delete(row))
            return;
        reload();
        // Keeps the selection on the same position or on the new last row. With 3 meals, deleting
        // row 2 leaves a count of 2, so row min(2, 1) = 1 is selected; deleting the only meal
        // gives -1, and select then just focuses the grid.
        select(std::min(row, fEdit.Count() - 1), colName);
    });
    connect(sortButton, &QPushButton::clicked, this, [this] {
        // SortByTime takes the current row and returns where that meal ended up, so the selection
        // follows the meal.
        const int row = fEdit.SortByTime(fTable->currentRow());
        reload();
        select(row, colName);
    });
    connect(ok, &QPushButton::clicked, this, &TFMealDictionary::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // On an empty dictionary this only gives the grid focus.
    select(0, colName);
}

TFMealDictionary::~TFMealDictionary() = default;

void TFMealDictionary::reload() {
    fLoading = true;
    fTable->setRowCount(fEdit.Count());
    for (int r = 0; r < fEdit.Count(); ++r) {
        auto* name = new QTableWidgetItem(fEdit.At(r).Name);
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        fTable->setItem(r, colName, name);
        auto* time = new QTableWidgetItem(fEdit.TimeText(r));
        time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fTable->setItem(r, colTime, time);
    }
    fLoading = false;
}

void TFMealDictionary::select(int row, int column) {
    // Focus moves to the grid even when the row is out of range.
    fTable->setFocus();
    if (row < 0 || row >= fTable->rowCount())
        return;
    fTable->setCurrentCell(row, column);
    fTable->scrollToItem(fTable->item(row, column));
}

void TFMealDictionary::onItemChanged(QTableWidgetItem* item) {
    // Only name cells are stored here; time cells change only through the delegate.
    if (fLoading || item->column() != colName)
        return;
    fEdit.SetName(item->row(), item->text());
}

void TFMealDictionary::onTimeEdited(int row, double timeOfDay) {
    fEdit.SetTime(row, timeOfDay);
    // The time text is set under fLoading so that the itemChanged it raises is ignored.
    fLoading = true;
    fTable->item(row, colTime)->setText(fEdit.TimeText(row));
    fLoading = false;
}

void TFMealDictionary::keyPressEvent(QKeyEvent* event) {
    // Enter in a cell editor finishes that cell; it does not reach OK with the cell unfinished.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QWidget* focus = QApplication::focusWidget();
    // The focus lies inside the viewport only while a cell editor is open; Enter is swallowed
    // there and never reaches OK.
    if (enter && focus && fTable->viewport()->isAncestorOf(focus)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFMealDictionary::accept() {
    const TUser* user = CurrentUser();
    // With no current user, OK does nothing and the dialog stays open.
    if (!user)
        return;
    const TMealDictionaryEdit::Result r = fEdit.OK(user->UDir);
    if (!r.Saved) {
        // A refused save may report a row to correct; that row's name cell is selected.
        if (r.Row >= 0)
            select(r.Row, colName);
        return;
    }
    QDialog::accept();
}
