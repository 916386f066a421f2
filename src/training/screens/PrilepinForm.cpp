/*
 * Shows a read-only grid built from PrilepinHeader and PrilepinRows in a non-modal window sized
 * exactly to its content. ShowPrilepinTable asks OpenPrilepinTable for a visible TFPrilepin among
 * the top-level widgets and builds a new one only when none is found. Because the window deletes
 * itself on close, a closed table is never handed back, and the next call builds a fresh one.
 */
#include "training/screens/PrilepinForm.h"

#include "training/StrengthCalc.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFPrilepin::TFPrilepin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFPrilepin"));
    setWindowTitle(QStringLiteral("Prilepin's Table"));
    setProperty("helpTopic", kHelpTopic);
    // The window frees itself when closed, so a pointer returned by ShowPrilepinTable must not be
    // used after the user closes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    const QStringList header = PrilepinHeader();
    const std::vector<QStringList> rows = PrilepinRows();
    auto* grid = new QTableWidget(int(rows.size()), int(header.size()), this);
    grid->setObjectName(QStringLiteral("prilepinGrid"));
    grid->setHorizontalHeaderLabels(header);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(header.size()); ++c) {
            // rows[r][c] indexes each row by header column, so every row needs at least as many
            // cells as the header has labels.
            auto* item = new QTableWidgetItem(rows[size_t(r)][c]);
            // Column 0 holds the row label and is left-aligned; every data column is centred.
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            grid->setItem(r, c, item);
        }
    grid->resizeColumnsToContents();
    // Each column first fits its contents, then gets 24 more pixels of padding; width adds the
    // padded columns to both frame edges. For example, columns of 80, 50 and 50 with a frame of 1
    // give 2 + 104 + 74 + 74 = 254.
    int width = 2 * grid->frameWidth();
    for (int c = 0; c < int(header.size()); ++c) {
        grid->setColumnWidth(c, grid->columnWidth(c) + 24);
        width += grid->columnWidth(c);
    }
    // With both scroll bars off, the height must cover the header, every row at the default
    // section height and both frame edges, or the last rows would be cut off.
    const int height = grid->horizontalHeader()->sizeHint().height() +
                       int(rows.size()) * grid->verticalHeader()->defaultSectionSize() +
                       2 * grid->frameWidth();
    grid->setFixedSize(width, height);

    QPushButton* close = NamedButton(QStringLiteral("&Close"), "closeButton", this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(HelpButton(this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog take its layout's size hint, so it fits the fixed-size grid
    // and the button row and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TFPrilepin* OpenPrilepinTable() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TFPrilepin*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

TFPrilepin* ShowPrilepinTable(QWidget* parent) {
    TFPrilepin* table = OpenPrilepinTable();
    // parent is used only for a new window; an existing window keeps the parent it was made with.
    if (!table)
        table = new TFPrilepin(parent);
    // show, raise and activateWindow together bring an already open table in front of the caller.
    table->show();
    table->raise();
    table->activateWindow();
    return table;
}
