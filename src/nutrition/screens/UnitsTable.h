// The table that shows and edits a grid of serving units (amount, unit name, grams) for the food
// editor and the food weights library; the rows and their rules live in the TUnitsGrid it shows.
#pragma once

#include "nutrition/UnitsGrid.h"

#include <QTableWidget>

class TUnitsTable : public QTableWidget {
    Q_OBJECT
public:
    // Shows grid (not owned) and writes the user's edits into it; editable = false for a
    // read-only list.
    TUnitsTable(TUnitsGrid* grid, bool editable, QWidget* parent = nullptr);
    // Shows the grid's rows again.
    void Reload();
    // Selects a cell (and opens its editor when cell.Edit).
    void Select(const TUnitsCell& cell);
    // The selected row, -1 when none.
    int SelectedRow() const;
    QSize sizeHint() const override;

private:
    void onItemChanged(QTableWidgetItem* item);

    TUnitsGrid* fGrid;
    bool fLoading = false;
};

// The three column headings of the units grids.
QStringList UnitsHeadings();
