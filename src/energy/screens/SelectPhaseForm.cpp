/*
 * Lists the stored phases so one can be picked as a period. The dialog opens its own TPhasesLog
 * and shows that log's rows in a read-only grid. OK is enabled only while a row is selected. OK or
 * a double-click runs the accept override, which stores the phase's start and end days.
 * SelectPhasePeriod runs the picker and copies those days out when a phase was chosen.
 */
#include "energy/screens/SelectPhaseForm.h"

#include "base/DialogService.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFSelPhase::TFSelPhase(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFSelPhase"));
    setWindowTitle(QStringLiteral("Select Phase..."));

    fGrid = new QTableWidget(0, 3, this);
    fGrid->setObjectName(QStringLiteral("phasesGrid"));
    fGrid->setHorizontalHeaderLabels({QStringLiteral("Name and Objective"),
                                      QStringLiteral("Start Date"), QStringLiteral("End Date")});
    fGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 3; ++c)
        fGrid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    fGrid->verticalHeader()->hide();
    fGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the buttons instead of moving between cells.
    fGrid->setTabKeyNavigation(false);
    fGrid->setMinimumSize(440, 220);

    QPushButton* sortUp = NamedButton(QStringLiteral("Sort &up"), "sortUpButton", this);
    QPushButton* sortDown = NamedButton(QStringLiteral("Sort do&wn"), "sortDownButton", this);
    auto* buttons = new QDialogButtonBox(this);
    fOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    fOk->setObjectName(QStringLiteral("okButton"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    fOk->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addWidget(sortUp);
    row->addWidget(sortDown);
    row->addStretch(1);
    row->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fGrid, 1);
    layout->addLayout(row);

    connect(fOk, &QPushButton::clicked, this, &TFSelPhase::accept);
    connect(cancel, &QPushButton::clicked, this, &TFSelPhase::reject);
    // SortUp and SortDown give the phase's new row, which fillGrid selects again.
    connect(sortUp, &QPushButton::clicked, this, [this] { fillGrid(fLog.SortUp(selectedRow())); });
    connect(sortDown, &QPushButton::clicked, this,
            [this] { fillGrid(fLog.SortDown(selectedRow())); });
    connect(fGrid, &QTableWidget::itemSelectionChanged, this,
            [this] { fOk->setEnabled(selectedRow() >= 0); });
    // A double-click goes through the accept override, so it has the same row check as OK.
    connect(fGrid, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });

    fLog.Open();
    fillGrid(fLog.List().empty() ? -1 : 0);
    sortUp->setEnabled(!fLog.List().empty());
    sortDown->setEnabled(!fLog.List().empty());
    if (!fLog.Unreadable().isEmpty())
        Dialogs().Warning(fLog.Unreadable().join(QLatin1Char('\n')));
    fGrid->setFocus();
}

void TFSelPhase::fillGrid(int select) {
    // Because signals are blocked, selectRow doesn't fire itemSelectionChanged, so OK's enabled
    // state is set explicitly at the end.
    const QSignalBlocker block(fGrid);
    const std::vector<TPhaseRow> rows = fLog.Rows();
    fGrid->clearContents();
    fGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const QStringList texts = {rows[r].Name, rows[r].Start, rows[r].End};
        for (int c = 0; c < 3; ++c)
            fGrid->setItem(r, c, new QTableWidgetItem(texts[c]));
    }
    if (select >= 0 && select < fGrid->rowCount())
        fGrid->selectRow(select);
    fOk->setEnabled(selectedRow() >= 0);
}

int TFSelPhase::selectedRow() const {
    const QList<QTableWidgetItem*> items = fGrid->selectedItems();
    return items.isEmpty() ? -1 : items.front()->row();
}

void TFSelPhase::accept() {
    // With no valid selection the dialog stays open. Otherwise the phase's days are kept, with an
    // open end (-1) replaced by the start.
    const int row = selectedRow();
    if (row < 0 || row >= int(fLog.List().size()))
        return;
    const TPhaseStat& p = fLog.List()[size_t(row)];
    fStart = p.StartDate;
    fEnd = p.EndDate == -1 ? p.StartDate : p.EndDate;
    QDialog::accept();
}

bool SelectPhasePeriod(QWidget* parent, double* start, double* end) {
    TFSelPhase picker(parent);
    // StartDate stays -1 unless accept stored a phase. The output pointers are written only when a
    // phase was chosen.
    if (ExecScreen(picker) != QDialog::Accepted || picker.StartDate() == -1)
        return false;
    *start = picker.StartDate();
    *end = picker.EndDate();
    return true;
}
