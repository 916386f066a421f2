/*
 * Edits a log of dated body measurements one entry at a time. The screen has a list of entry
 * dates, a date editor and two grids, one for single-sided and one for left/right measurements.
 * Each value cell has a difference cell beside it. All data lives in the TMeasurementsLog member:
 * showEntry copies its current entry into the widgets, and cellTexts reads the cells back.
 * Choosing another entry, creating one and OK first run the cells through checkCurrent, which
 * stores them in the log or blocks the action. Difference cells follow typing through LiveDelegate
 * and itemChanged, and fFilling keeps programmatic fills from triggering that. Save is called only
 * from onOK, so Cancel discards every change.
 */
#include "energy/screens/MeasurementsForm.h"

#include "base/Configurator.h"
#include "base/DialogService.h"
#include "storage/DateTime.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Unilateral rows: Neck, Chest, Shoulders, Waist, Hips (field indexes).
constexpr int kUniFields[5] = {0, 2, 1, 7, 8};
// Bilateral rows: Biceps, Forearms, Thighs, Calves as (left, right) field indexes.
constexpr int kBiFields[4][2] = {{3, 4}, {5, 6}, {9, 10}, {11, 12}};

// Lets the screen follow a value while it is being typed.
class LiveDelegate : public QStyledItemDelegate {
public:
    // The grid is the delegate's parent, so the grid owns it. The callback receives the row, the
    // column and the editor text on each edit, before the cell itself is committed.
    LiveDelegate(QTableWidget* grid, std::function<void(int, int, const QString&)> onTyped)
        : QStyledItemDelegate(grid), fOnTyped(std::move(onTyped)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        // Only line-edit editors are hooked. textEdited fires for user typing but not for setText.
        // Connecting with the editor as context drops the connection when the editor is destroyed.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            const int row = index.row(), col = index.column();
            QObject::connect(edit, &QLineEdit::textEdited, edit,
                             [this, row, col](const QString& t) { fOnTyped(row, col, t); });
        }
        return w;
    }

private:
    std::function<void(int, int, const QString&)> fOnTyped;
};

// Sizes the grid to show every row without scroll bars: the height is the header height, plus two
// frame widths, plus one default row height per row. For five rows that adds five default row
// heights. The minimum width is 120 per column plus 90, e.g. 330 for two columns. The row header
// uses a fixed resize mode, which keeps the computed height valid.
QTableWidget* makeGrid(const QString& name, const QStringList& rows, const QStringList& cols,
                       QWidget* parent) {
    auto* g = new QTableWidget(int(rows.size()), int(cols.size()), parent);
    g->setObjectName(name);
    g->setVerticalHeaderLabels(rows);
    g->setHorizontalHeaderLabels(cols);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setTabKeyNavigation(true);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int h = g->horizontalHeader()->sizeHint().height() + 2 * g->frameWidth();
    for (int r = 0; r < g->rowCount(); ++r)
        h += g->verticalHeader()->defaultSectionSize();
    g->setFixedHeight(h);
    g->setMinimumWidth(120 * int(cols.size()) + 90);
    return g;
}

// Difference cells get only ItemIsEnabled, so the user can neither select nor edit them. Their
// text is written by setDifference and showEntry.
void makeDifferenceColumn(QTableWidget* g, int col) {
    QFont bold = g->font();
    bold.setBold(true);
    for (int r = 0; r < g->rowCount(); ++r) {
        auto* item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        item->setFont(bold);
        item->setBackground(QColor(0xFF, 0xFF, 0xB3));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(r, col, item);
    }
}

// Value cells keep the default item flags, so they stay editable. Every row gets an item, so
// ValueCell returns a real item for each mapped field.
void makeValueColumn(QTableWidget* g, int col) {
    for (int r = 0; r < g->rowCount(); ++r) {
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(r, col, item);
    }
}
} // namespace

TFMeasurements::TFMeasurements(double startDay, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFMeasurements"));
    setWindowTitle(QStringLiteral("Track body measurements"));
    setProperty("helpTopic", kHelpTopic);

    auto* heading = new QLabel(QStringLiteral("Track my body measurements over time..."), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.2);
    heading->setFont(hf);

    auto* past = new QGroupBox(QStringLiteral("Past Measurements"), this);
    fList = new QListWidget(past);
    fList->setObjectName(QStringLiteral("pastList"));
    fList->setMinimumWidth(130);
    auto* pastLayout = new QVBoxLayout(past);
    pastLayout->addWidget(fList);

    fDate = new QDateEdit(this);
    fDate->setObjectName(QStringLiteral("measureDateEdit"));
    fDate->setLocale(QLocale::c());
    fDate->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    fDate->setCalendarPopup(true);

    // Only US imperial shows inches; every other setting labels the columns in centimetres.
    const bool inch = Configurator().MetricSystem() == msUS_Imperial;
    const QString unit = inch ? QStringLiteral("inch") : QStringLiteral("cm");
    auto* uniBox = new QGroupBox(QStringLiteral("Unilateral Body Measurements"), this);
    fUni =
        makeGrid(QStringLiteral("unilateralGrid"),
                 {QStringLiteral("Neck"), QStringLiteral("Chest"), QStringLiteral("Shoulders"),
                  QStringLiteral("Waist"), QStringLiteral("Hips")},
                 {QStringLiteral("Measurement (%1)").arg(unit), QStringLiteral("(+/-)")}, uniBox);
    makeValueColumn(fUni, 0);
    makeDifferenceColumn(fUni, 1);
    (new QVBoxLayout(uniBox))->addWidget(fUni);
    auto* biBox = new QGroupBox(QStringLiteral("Bilateral Body Measurements"), this);
    fBi = makeGrid(QStringLiteral("bilateralGrid"),
                   {QStringLiteral("Biceps"), QStringLiteral("Forearms"), QStringLiteral("Thighs"),
                    QStringLiteral("Calves")},
                   {QStringLiteral("Left (%1)").arg(unit), QStringLiteral("L (+/-)"),
                    QStringLiteral("Right (%1)").arg(unit), QStringLiteral("R (+/-)")},
                   biBox);
    makeValueColumn(fBi, 0);
    makeDifferenceColumn(fBi, 1);
    makeValueColumn(fBi, 2);
    makeDifferenceColumn(fBi, 3);
    (new QVBoxLayout(biBox))->addWidget(fBi);

    // Builds one callback per grid and captures that grid. The edited cell's row and column are
    // then resolved to a field index through that grid's items. A cell that maps to no field
    // yields -1 and is ignored.
    auto typed = [this](QTableWidget* g) {
        return [this, g](int row, int col, const QString& text) {
            const int field = fieldOf(g->item(row, col));
            if (field >= 0)
                setDifference(field, fLog.LiveDifference(field, text));
        };
    };
    fUni->setItemDelegate(new LiveDelegate(fUni, typed(fUni)));
    fBi->setItemDelegate(new LiveDelegate(fBi, typed(fBi)));

    fNew = NamedButton(QStringLiteral("&New Measurements"), "newButton", this);
    fDelete = NamedButton(QStringLiteral("&Delete Measurements"), "deleteButton", this);

    auto* dateRow = new QFormLayout;
    dateRow->addRow(QStringLiteral("Da&te:"), fDate);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addWidget(fNew);
    entryButtons->addWidget(fDelete);
    entryButtons->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(dateRow);
    right->addWidget(uniBox);
    right->addWidget(biBox);
    right->addLayout(entryButtons);
    right->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(past);
    middle->addLayout(right, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    // Auto-default is switched off on all three buttons and OK is made the default, so Enter
    // presses OK rather than a button that last had focus.
    for (QPushButton* b : {ok, cancel, help})
        b->setAutoDefault(false);
    ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);

    // OK goes through onOK, which validates and saves. Cancel only rejects, leaving the stored log
    // as it was.
    connect(ok, &QPushButton::clicked, this, &TFMeasurements::onOK);
    connect(cancel, &QPushButton::clicked, this, &TFMeasurements::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(fNew, &QPushButton::clicked, this, &TFMeasurements::onNew);
    connect(fDelete, &QPushButton::clicked, this, &TFMeasurements::onDelete);
    connect(fList, &QListWidget::currentRowChanged, this, &TFMeasurements::onEntryChosen);
    connect(fDate, &QDateEdit::dateChanged, this, &TFMeasurements::onDateChanged);
    connect(fUni, &QTableWidget::itemChanged, this, &TFMeasurements::onCellChanged);
    connect(fBi, &QTableWidget::itemChanged, this, &TFMeasurements::onCellChanged);

    setTabOrder(fList, fDate);
    setTabOrder(fDate, fUni);
    setTabOrder(fUni, fBi);
    setTabOrder(fBi, fNew);
    setTabOrder(fNew, fDelete);

    // showEntry fills the widgets from the log opened at startDay. Any entries the log could not
    // read are then reported together in one warning, one per line.
    fLog.Open(startDay);
    showEntry();
    if (!fLog.Unreadable().isEmpty())
        Dialogs().Warning(fLog.Unreadable().join(QLatin1Char('\n')));
    fUni->setFocus();
    fUni->setCurrentCell(0, 0);
}

// Maps a field index to its value cell by searching both row tables. Unilateral values sit in
// column 0. Bilateral left values sit in column 0 and right values in column 2 (side * 2).
// Example: field 10 is kBiFields[2][1], which is Thighs right at fBi row 2, column 2. An index
// found in neither table gives nullptr.
QTableWidgetItem* TFMeasurements::ValueCell(int field) const {
    for (int r = 0; r < 5; ++r)
        if (kUniFields[r] == field)
            return fUni->item(r, 0);
    for (int r = 0; r < 4; ++r)
        for (int side = 0; side < 2; ++side)
            if (kBiFields[r][side] == field)
                return fBi->item(r, side * 2);
    return nullptr;
}

// The difference cell is the one directly right of the value cell in the same grid and row. For a
// right value in column 2, that is column 3.
QTableWidgetItem* TFMeasurements::DifferenceCell(int field) const {
    QTableWidgetItem* v = ValueCell(field);
    return v ? v->tableWidget()->item(v->row(), v->column() + 1) : nullptr;
}

// Reverse lookup that tries each field's value cell in turn. A null item, or any cell that is not
// a value cell such as a difference cell, gives -1.
int TFMeasurements::fieldOf(const QTableWidgetItem* item) const {
    if (!item)
        return -1;
    for (int f = 0; f < TMeasureStat::kValueCount; ++f)
        if (ValueCell(f) == item)
            return f;
    return -1;
}

// Sets fFilling around setText, so that the itemChanged signal from the difference cell returns
// early in onCellChanged. The old value is restored rather than cleared, so a call made during
// showEntry leaves fFilling true.
void TFMeasurements::setDifference(int field, const QString& text) {
    if (QTableWidgetItem* d = DifferenceCell(field)) {
        const bool was = fFilling;
        fFilling = true;
        d->setText(text);
        fFilling = was;
    }
}

// The blocker keeps currentRowChanged from reaching onEntryChosen while the list is rebuilt and
// its row is set to the log's current index.
void TFMeasurements::fillList() {
    const QSignalBlocker block(fList);
    fList->clear();
    fList->addItems(fLog.DateTexts());
    fList->setCurrentRow(fLog.Current());
}

// fFilling stops the itemChanged signal from each loaded cell from recomputing differences; the
// stored differences come from fLog.Difference instead. The loop dereferences ValueCell and
// DifferenceCell for every field, so each of the kValueCount fields must appear in one of the two
// row tables.
void TFMeasurements::showEntry() {
    fFilling = true;
    fillList();
    const TMeasureStat* m = fLog.CurrentEntry();
    const bool any = m != nullptr;
    {
        // Blocked so that loading a date does not reach onDateChanged and try to move the entry.
        const QSignalBlocker block(fDate);
        fDate->setDate(any ? DaysToDate(m->MDate) : DaysToDate(Clock::Today()));
    }
    const TMeasurementsLog::TTexts texts = fLog.CurrentTexts();
    for (int f = 0; f < TMeasureStat::kValueCount; ++f) {
        ValueCell(f)->setText(texts[f]);
        DifferenceCell(f)->setText(fLog.Difference(f));
    }
    // With no current entry the date shows today, and everything except New is disabled, leaving
    // New as the only way to add an entry.
    for (QWidget* w :
         {static_cast<QWidget*>(fUni), static_cast<QWidget*>(fBi), static_cast<QWidget*>(fDate),
          static_cast<QWidget*>(fList), static_cast<QWidget*>(fDelete)})
        w->setEnabled(any);
    fFilling = false;
}

// Recomputes every difference from the texts now in the cells rather than the stored ones, so
// unsaved edits still count after the entry's date moves.
void TFMeasurements::refreshDifferences() {
    const TMeasurementsLog::TTexts texts = cellTexts();
    for (int f = 0; f < TMeasureStat::kValueCount; ++f)
        setDifference(f, fLog.LiveDifference(f, texts[f]));
}

TMeasurementsLog::TTexts TFMeasurements::cellTexts() const {
    TMeasurementsLog::TTexts texts;
    for (int f = 0; f < TMeasureStat::kValueCount; ++f)
        texts[f] = ValueCell(f)->text();
    return texts;
}

bool TFMeasurements::checkCurrent() {
    // An open cell editor hands its text to the grid first (leaving the cell commits it).
    for (QTableWidget* g : {fUni, fBi})
        if (g->viewport()->isAncestorOf(QApplication::focusWidget())) {
            // isAncestorOf on the viewport detects focus inside an open editor of this grid.
            // Clearing and restoring the current index then makes the view commit that editor, so
            // cellTexts sees the typed text.
            const QModelIndex cur = g->currentIndex();
            g->setCurrentIndex(QModelIndex());
            g->setCurrentIndex(cur);
        }
    // All cells are checked together. On failure, check.Field names the offending field, and
    // ValueCell must map it to a cell so the grid can select it.
    const TMeasureCheck check = fLog.CheckAndStore(cellTexts());
    if (check.Valid)
        return true;
    Dialogs().Warning(check.Message);
    QTableWidgetItem* cell = ValueCell(check.Field);
    QTableWidget* g = cell->tableWidget();
    g->setFocus();
    g->setCurrentItem(cell);
    return false;
}

// A row of -1 (empty list) and the already-current row are ignored. If the current cells are
// invalid, the list is moved back under a blocker, so this slot is not re-entered and the entry
// stays selected.
void TFMeasurements::onEntryChosen() {
    const int row = fList->currentRow();
    if (row < 0 || row == fLog.Current())
        return;
    if (!checkCurrent()) {
        const QSignalBlocker block(fList);
        fList->setCurrentRow(fLog.Current());
        return;
    }
    fLog.SelectEntry(row);
    showEntry();
}

// With no current entry there are no cells to check. After New, focus moves to the day section of
// the date, so the date can be set first.
void TFMeasurements::onNew() {
    if (fLog.CurrentEntry() && !checkCurrent())
        return;
    fLog.New();
    showEntry();
    fDate->setFocus();
    fDate->setSelectedSection(QDateTimeEdit::DaySection);
}

void TFMeasurements::onDelete() {
    const TMeasureStat* m = fLog.CurrentEntry();
    // Nothing happens when there is no entry or the user declines. Deletion changes only the
    // working log until OK saves it.
    if (!m || !Dialogs().Question(TMeasurementsLog::DeleteQuestion(m->MDate)))
        return;
    fLog.Delete();
    showEntry();
}

// The log may refuse the new date and return a reason. In that case the editor is set back to the
// entry's stored date under a blocker, so this slot does not run again. On success the list is
// refilled, since its date texts changed.
void TFMeasurements::onDateChanged() {
    const TMeasureStat* m = fLog.CurrentEntry();
    if (!m)
        return;
    const QString refusal = fLog.ChangeDate(DateToDays(fDate->date()));
    if (!refusal.isEmpty()) {
        Dialogs().Warning(refusal);
        const QSignalBlocker block(fDate);
        fDate->setDate(DaysToDate(fLog.CurrentEntry()->MDate));
        return;
    }
    fillList();
    refreshDifferences();
}

// Skipped during fills. Otherwise only value cells trigger a recomputation; difference cells map
// to -1.
void TFMeasurements::onCellChanged(QTableWidgetItem* item) {
    if (fFilling)
        return;
    const int field = fieldOf(item);
    if (field >= 0)
        setDifference(field, fLog.LiveDifference(field, item->text()));
}

// The current entry is checked only if one exists; an invalid cell keeps the dialog open. Save
// runs before accept.
void TFMeasurements::onOK() {
    if (fLog.CurrentEntry() && !checkCurrent())
        return;
    fLog.Save();
    accept();
}
