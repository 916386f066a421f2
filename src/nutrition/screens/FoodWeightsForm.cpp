/*
 * Edits the dictionary of default serving weights in a dialog. The dictionary is loaded into the
 * member grid fGrid, which TUnitsTable shows and edits. Each row button changes the grid, reloads
 * the table and then selects the affected cell. OK checks the grid, puts the checked units in
 * place of the dictionary and saves. A failed save puts the old dictionary back and keeps the
 * dialog open.
 */
#include "nutrition/screens/FoodWeightsForm.h"

#include "base/DialogService.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/screens/UnitsTable.h"
#include "storage/Errors.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QString NoFoodDatabaseMessage() {
    return QStringLiteral("The food database (foods.dat) is missing from the data folder. Please, "
                          "reinstall Halvora to use the nutrition screens.");
}

TFFoodWeights::TFFoodWeights(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFFoodWeights"));
    setWindowTitle(QStringLiteral("Default food weights"));
    setProperty("helpTopic", kHelpTopic);

    try {
        // When ServingUnits throws EInternalError, the grid is loaded from DefaultServingUnits
        // instead, so the dialog still opens.
        fGrid.Load(ServingUnits());
    } catch (const EInternalError&) {
        // Not loaded (no food database): the defaults are what it would hold.
        fGrid.Load(DefaultServingUnits());
    }
    fTable = new TUnitsTable(&fGrid, true, this);
    fTable->setObjectName(QStringLiteral("weightsTable"));

    QPushButton* newButton = NamedButton(QStringLiteral("&New"), "newButton", this);
    QPushButton* deleteButton = NamedButton(QStringLiteral("&Delete"), "deleteButton", this);
    QPushButton* upButton = NamedButton(QStringLiteral("&Up"), "upButton", this);
    QPushButton* downButton = NamedButton(QStringLiteral("Do&wn"), "downButton", this);
    QPushButton* ok = NamedButton(QStringLiteral("OK"), "okButton", this);
    ok->setDefault(true);
    QPushButton* cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    QPushButton* help = HelpButton(this);

    auto* rowButtons = new QHBoxLayout;
    for (QPushButton* b : {newButton, deleteButton, upButton, downButton})
        rowButtons->addWidget(b);
    rowButtons->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fTable, 1);
    layout->addLayout(rowButtons);
    layout->addLayout(buttons);
    resize(sizeHint().width(), 480);

    connect(newButton, &QPushButton::clicked, this, [this] {
        // New inserts at the selected row and returns the cell to select. The reload has to come
        // before Select so that the table already has the new row.
        const TUnitsCell cell = fGrid.New(fTable->SelectedRow());
        fTable->Reload();
        fTable->setFocus();
        fTable->Select(cell);
    });
    connect(deleteButton, &QPushButton::clicked, this, [this] {
        const int row = fTable->SelectedRow();
        // A current column of -1 becomes 0. Nothing happens with no selection or when the grid
        // refuses the delete.
        const int column = std::max(fTable->currentColumn(), 0);
        if (row < 0 || !fGrid.Delete(row))
            return;
        fTable->Reload();
        // Selection stays on the same row, clamped to the new last row. For example, deleting row
        // 4 of five rows leaves four rows, so row 3 is selected.
        fTable->Select({std::min(row, fGrid.RowCount() - 1), column, false});
    });
    const auto move = [this](bool up) {
        const int row = fTable->SelectedRow();
        if (row < 0)
            return;
        const int column = std::max(fTable->currentColumn(), 0);
        const int to = up ? fGrid.MoveUp(row) : fGrid.MoveDown(row);
        fTable->Reload();
        // MoveUp and MoveDown return the row the item ended on, and selecting it keeps the moved
        // item selected.
        fTable->Select({to, column, false});
    };
    connect(upButton, &QPushButton::clicked, this, [move] { move(true); });
    connect(downButton, &QPushButton::clicked, this, [move] { move(false); });
    connect(ok, &QPushButton::clicked, this, &TFFoodWeights::onOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    fTable->setFocus();
    fTable->Select({0, ucAmount, false});
}

TFFoodWeights::~TFFoodWeights() {
    // The table shows a grid that is a member: it goes first.
    delete fTable;
}

void TFFoodWeights::onOK() {
    std::vector<TWeightItem> units;
    // CheckLibrary fills units and reports the first problem it finds. On a problem the dialog
    // warns, selects the offending cell and stays open.
    if (const auto p = fGrid.CheckLibrary(units)) {
        Dialogs().Warning(p->Message);
        fTable->setFocus();
        fTable->Select({p->Row, p->Column, false});
        return;
    }
    try {
        std::vector<TWeightItem>& dictionary = ServingUnits();
        // SaveServingUnits takes no list, so the new units have to be in the dictionary before it
        // runs. The old list is kept in before so it can be restored.
        std::vector<TWeightItem> before = std::move(dictionary);
        dictionary = std::move(units);
        try {
            SaveServingUnits();
        } catch (const EHalvoraError&) {
            // The dictionary in use stays what FW.DAT still holds.
            dictionary = std::move(before);
            // Rethrowing sends the error to the outer handler, which reports it and returns
            // without accepting.
            throw;
        }
    } catch (const EHalvoraError& e) {
        Dialogs().Error(QStringLiteral("The food weights could not be saved.\n") + ErrorText(e));
        return;
    }
    accept();
}
