/*
 * A QTableWidget view over a TUnitsGrid. Reload copies every grid cell into a fresh item, and the
 * user's edits go back through SetCell. When SetCell reports a change, the grid's own grams figure
 * is copied back into that row. The fLoading flag marks writes the table makes itself, so that
 * itemChanged does not echo them into the grid. Moving the current cell is passed to the grid
 * through EnterCell.
 */
#include "nutrition/screens/UnitsTable.h"

#include <QHeaderView>
#include <QScrollBar>

QStringList UnitsHeadings() {
    return {QStringLiteral("Amount"), QStringLiteral("Unit of measurement"),
            QStringLiteral("= grams")};
}

TUnitsTable::TUnitsTable(TUnitsGrid* grid, bool editable, QWidget* parent)
    : QTableWidget(parent), fGrid(grid) {
    setColumnCount(kUnitsColumnCount);
    setHorizontalHeaderLabels(UnitsHeadings());
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    setEditTriggers(editable
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control; the arrows move between cells.
    setTabKeyNavigation(false);
    verticalHeader()->setVisible(false);
    // Each row is the font's line height plus 8 pixels, so a 16-pixel font gives 24-pixel rows;
    // sizeHint counts twelve of these for its height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionResizeMode(ucUnit, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(ucAmount, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(ucGrams, QHeaderView::ResizeToContents);
    // Wide enough for the three headings side by side.
    setMinimumWidth(sizeHint().width());
    // Reload runs before itemChanged is connected, so the first fill never reaches the grid; later
    // fills are held back by fLoading instead.
    Reload();
    connect(this, &QTableWidget::itemChanged, this, &TUnitsTable::onItemChanged);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { fGrid->EnterCell(row, column); });
}

void TUnitsTable::Reload() {
    fLoading = true;
    // setRowCount drops rows beyond the grid's count and setItem replaces each item, so nothing is
    // left over from an earlier, longer grid.
    setRowCount(fGrid->RowCount());
    for (int r = 0; r < fGrid->RowCount(); ++r) {
        for (int c = 0; c < kUnitsColumnCount; ++c) {
            auto* item = new QTableWidgetItem(fGrid->Cell(r, c));
            item->setTextAlignment(c == ucUnit ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
            setItem(r, c, item);
        }
    }
    fLoading = false;
}

void TUnitsTable::Select(const TUnitsCell& cell) {
    if (cell.Row < 0 || cell.Row >= rowCount())
        return;
    // A negative column selects the row's first cell, while the grid is told the column as given.
    setCurrentCell(cell.Row, cell.Column < 0 ? 0 : cell.Column);
    fGrid->EnterCell(cell.Row, cell.Column);
    scrollToItem(item(cell.Row, cell.Column < 0 ? 0 : cell.Column));
    if (cell.Edit)
        editItem(item(cell.Row, cell.Column));
}

int TUnitsTable::SelectedRow() const {
    return currentRow();
}

// An edit goes into the grid first; when SetCell returns true, the grams cell is refilled from the
// grid under fLoading, so that this write does not come back here as another edit.
void TUnitsTable::onItemChanged(QTableWidgetItem* item) {
    if (fLoading)
        return;
    const int row = item->row();
    if (fGrid->SetCell(row, item->column(), item->text())) {
        fLoading = true;
        if (QTableWidgetItem* grams = this->item(row, ucGrams))
            grams->setText(fGrid->Cell(row, ucGrams));
        fLoading = false;
    }
}

QSize TUnitsTable::sizeHint() const {
    const QFontMetrics m = fontMetrics();
    // The width is 48 pixels plus the scroll bar, plus each heading's text width with 16 pixels of
    // padding, so the three headings fit side by side; the height leaves room for the header and
    // twelve rows.
    int width = 48 + verticalScrollBar()->sizeHint().width();
    for (const QString& heading : UnitsHeadings())
        width += m.horizontalAdvance(heading) + 16;
    const int height = horizontalHeader()->height() + verticalHeader()->defaultSectionSize() * 12;
    return {width, height};
}
