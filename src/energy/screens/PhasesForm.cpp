/*
 * Lets the user edit the training and nutrition phases in a grid with a property panel beside it.
 * A TPhasesLog working copy is opened when the dialog is built, and every field edit is written
 * into it straight away. The log is saved back only when OK is pressed. fSelected holds the grid
 * row shown in the panel, and -1 means no row. fFilling is set while showPhase loads the fields,
 * so the change handlers don't write those values back. After any change to the row list, fillGrid
 * must be followed by select to restore the panel and selection.
 */
#include "energy/screens/PhasesForm.h"

#include "base/DialogService.h"
#include "storage/DateTime.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// A stored colour (red in the lowest byte) as a QColor.
QColor toQColor(quint32 c) {
    // Reads the lowest byte as red, the next as green and the third as blue, and ignores the top
    // byte. For example "Red", 0x0000FF, gives red 255, green 0 and blue 0.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Builds the 16×16 icon for a colour item. For kNoColor the pixmap stays fully transparent, so
// "None" shows an empty icon.
QIcon swatch(quint32 c) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    if (c != TPhaseStat::kNoColor) {
        QPainter p(&pm);
        p.fillRect(1, 1, 14, 14, toQColor(c));
        p.setPen(Qt::black);
        p.drawRect(1, 1, 13, 13);
    }
    return QIcon(pm);
}

// The C locale fixes the month abbreviations of the "d MMM yyyy" format whatever the system locale
// is. The calendar popup lets the date be picked with the mouse.
QDateEdit* dateEdit(const char* name, QWidget* parent) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setLocale(QLocale::c());
    d->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    d->setCalendarPopup(true);
    return d;
}
} // namespace

// Built once on the first call and returned by reference. The order sets the combo's item indexes,
// and "None" is index 0, which showPhase selects when no phase is chosen.
const std::vector<std::pair<QString, quint32>>& TFPhases::ColorChoices() {
    // Red in the lowest byte.
    static const std::vector<std::pair<QString, quint32>> choices = {
        {QStringLiteral("None"), TPhaseStat::kNoColor},
        {QStringLiteral("Red"), 0x0000FF},
        {QStringLiteral("Orange"), 0x0080FF},
        {QStringLiteral("Yellow"), 0x00FFFF},
        {QStringLiteral("Lime"), 0x00FF00},
        {QStringLiteral("Green"), 0x008000},
        {QStringLiteral("Teal"), 0x808000},
        {QStringLiteral("Aqua"), 0xFFFF00},
        {QStringLiteral("Blue"), 0xFF0000},
        {QStringLiteral("Navy"), 0x800000},
        {QStringLiteral("Purple"), 0x800080},
        {QStringLiteral("Fuchsia"), 0xFF00FF},
        {QStringLiteral("Maroon"), 0x000080},
        {QStringLiteral("Olive"), 0x008080},
        {QStringLiteral("Gray"), 0x808080},
        {QStringLiteral("Black"), 0x000000},
    };
    return choices;
}

TFPhases::TFPhases(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFPhases"));
    setWindowTitle(
        QStringLiteral("Training and Nutrition Phases(What am I training and dieting for?)"));
    setProperty("helpTopic", kHelpTopic);

    auto* heading = new QLabel(
        QStringLiteral("Define my training and nutrition phases, goals and dates..."), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.2);
    heading->setFont(hf);

    auto* gridBox = new QGroupBox(QStringLiteral("Training and Nutrition Phases"), this);
    fGrid = new QTableWidget(0, 4, gridBox);
    fGrid->setObjectName(QStringLiteral("phasesGrid"));
    fGrid->setHorizontalHeaderLabels({QStringLiteral("Name and Objective"),
                                      QStringLiteral("Start Date"), QStringLiteral("End Date"),
                                      QStringLiteral("Col")});
    fGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c)
        fGrid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    fGrid->verticalHeader()->hide();
    fGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is display only. All edits go through the property fields, which write to fLog and
    // redraw the affected row.
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fGrid->setMinimumSize(460, 220);
    auto* note = new QLabel(QStringLiteral("* Sorting by Start Date"), gridBox);
    note->setObjectName(QStringLiteral("sortNote"));
    fSortUp = NamedButton(QStringLiteral("Sort &up"), "sortUpButton", gridBox);
    fSortDown = NamedButton(QStringLiteral("Sort do&wn"), "sortDownButton", gridBox);
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(note);
    sortRow->addStretch(1);
    sortRow->addWidget(fSortUp);
    sortRow->addWidget(fSortDown);
    auto* gridLayout = new QVBoxLayout(gridBox);
    gridLayout->addWidget(fGrid, 1);
    gridLayout->addLayout(sortRow);

    fProps = new QGroupBox(QStringLiteral("    Phase Properties    "), this);
    fProps->setObjectName(QStringLiteral("propertiesGroup"));
    fName = new QComboBox(fProps);
    fName->setObjectName(QStringLiteral("nameCombo"));
    fName->setEditable(true);
    // Editable so any name can be typed, while NoInsert keeps typed names out of the suggestion
    // list.
    fName->setInsertPolicy(QComboBox::NoInsert);
    fName->addItems(TPhasesLog::NameSuggestions());
    fStart = dateEdit("startDateEdit", fProps);
    fEnd = dateEdit("endDateEdit", fProps);
    fColor = new QComboBox(fProps);
    fColor->setObjectName(QStringLiteral("colorCombo"));
    // Each item carries its colour value as item data. showPhase looks it up with findData and
    // onColorChosen reads it back with currentData.
    for (const auto& [name, value] : ColorChoices())
        fColor->addItem(swatch(value), name, value);
    fNotes = new QPlainTextEdit(fProps);
    fNotes->setObjectName(QStringLiteral("notesEdit"));
    fNotes->setTabChangesFocus(true);
    fNotes->setMinimumHeight(80);
    auto* form = new QFormLayout(fProps);
    form->addRow(QStringLiteral("Phase &Name:"), fName);
    form->addRow(QStringLiteral("&Start Date:"), fStart);
    form->addRow(QStringLiteral("&End Date:"), fEnd);
    form->addRow(QStringLiteral("Phase &Color:"), fColor);
    form->addRow(QStringLiteral("N&otes:"), fNotes);

    QPushButton* newButton = NamedButton(QStringLiteral("New &Phase"), "newButton", this);
    fDelete = NamedButton(QStringLiteral("&Delete Phase"), "deleteButton", this);
    auto* phaseButtons = new QHBoxLayout;
    phaseButtons->addWidget(newButton);
    phaseButtons->addWidget(fDelete);
    phaseButtons->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(fProps);
    right->addLayout(phaseButtons);
    right->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(gridBox, 3);
    middle->addLayout(right, 2);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    // With auto-default off, Enter triggers OK, the default button, rather than whichever button
    // has focus.
    for (QPushButton* b : {ok, cancel, help})
        b->setAutoDefault(false);
    ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);

    // Only OK saves the working copy. Cancel just closes, so every edit made in the dialog is
    // dropped.
    connect(ok, &QPushButton::clicked, this, [this] {
        fLog.Save();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &TFPhases::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(newButton, &QPushButton::clicked, this, &TFPhases::onNew);
    connect(fDelete, &QPushButton::clicked, this, &TFPhases::onDelete);
    connect(fSortUp, &QPushButton::clicked, this, [this] { onSort(true); });
    connect(fSortDown, &QPushButton::clicked, this, [this] { onSort(false); });
    connect(fGrid, &QTableWidget::itemSelectionChanged, this, &TFPhases::onRowChosen);
    // Each keystroke is written to the selected phase's name and its grid row is redrawn. Edits
    // are ignored while showPhase is filling the fields or when no phase is selected.
    connect(fName, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (fFilling || fSelected < 0)
            return;
        fLog.SetName(fSelected, t);
        fillRow(fSelected);
    });
    // Notes are not shown in the grid, so no row needs redrawing here.
    connect(fNotes, &QPlainTextEdit::textChanged, this, [this] {
        if (!fFilling && fSelected >= 0)
            fLog.SetNotes(fSelected, fNotes->toPlainText());
    });
    connect(fColor, &QComboBox::currentIndexChanged, this, &TFPhases::onColorChosen);
    connect(fStart, &QDateEdit::dateChanged, this, &TFPhases::onStartChanged);
    connect(fEnd, &QDateEdit::dateChanged, this, &TFPhases::onEndChanged);

    setTabOrder(fGrid, fSortUp);
    setTabOrder(fSortUp, fSortDown);
    setTabOrder(fSortDown, fName);
    setTabOrder(fName, fStart);
    setTabOrder(fStart, fEnd);
    setTabOrder(fEnd, fColor);
    setTabOrder(fColor, fNotes);
    setTabOrder(fNotes, newButton);
    setTabOrder(newButton, fDelete);

    // Loads the stored phases, fills the grid and selects the first phase, or none if the list is
    // empty. Problems reading the stored data are reported after that.
    fLog.Open();
    fillGrid();
    select(fLog.List().empty() ? -1 : 0);
    if (!fLog.Unreadable().isEmpty())
        Dialogs().Warning(fLog.Unreadable().join(QLatin1Char('\n')));
    fGrid->setFocus();
}

void TFPhases::fillRow(int row) {
    // Rows() supplies the display texts and List() supplies the raw colour for the same index. A
    // row out of range is ignored.
    const std::vector<TPhaseRow> rows = fLog.Rows();
    if (row < 0 || row >= int(rows.size()))
        return;
    const TPhaseRow& r = rows[row];
    const TPhaseStat& p = fLog.List()[row];
    const QStringList texts = {r.Name, r.Start, r.End, QString()};
    for (int c = 0; c < 4; ++c) {
        QTableWidgetItem* item = fGrid->item(row, c);
        // Cells are created on demand because fillGrid's clearContents deletes every item, while a
        // single-row refresh reuses the existing ones.
        if (!item) {
            item = new QTableWidgetItem;
            fGrid->setItem(row, c, item);
        }
        item->setText(texts[c]);
    }
    // The colour column has no text. Its background shows the colour, or the default brush when
    // there is none, and its tooltip names it.
    fGrid->item(row, 3)->setBackground(p.HasColor() ? QBrush(toQColor(p.PhaseColor)) : QBrush());
    fGrid->item(row, 3)->setToolTip(r.Colour);
}

void TFPhases::fillGrid() {
    // Blocking the grid's signals keeps clearing and resizing from firing itemSelectionChanged,
    // which would run onRowChosen on rows that are being rebuilt.
    const QSignalBlocker block(fGrid);
    fGrid->clearContents();
    fGrid->setRowCount(int(fLog.List().size()));
    for (int r = 0; r < fGrid->rowCount(); ++r)
        fillRow(r);
}

void TFPhases::select(int row) {
    // fSelected is set first, and the blocker keeps onRowChosen from also reacting to this
    // programmatic selection, so the panel is filled once, by showPhase.
    fSelected = row;
    {
        const QSignalBlocker block(fGrid);
        if (row >= 0)
            fGrid->selectRow(row);
        else
            fGrid->clearSelection();
    }
    showPhase();
}

void TFPhases::showPhase() {
    // Guards every handler connected in the constructor against writing the loaded values back
    // into fLog.
    fFilling = true;
    // An out-of-range fSelected counts as no selection, so the panel, Delete and both sort buttons
    // are disabled.
    const bool any = fSelected >= 0 && fSelected < int(fLog.List().size());
    fProps->setEnabled(any);
    fDelete->setEnabled(any);
    fSortUp->setEnabled(any);
    fSortDown->setEnabled(any);
    if (any) {
        const TPhaseStat& p = fLog.List()[fSelected];
        fName->setEditText(p.PhaseName);
        fStart->setDate(DaysToDate(p.StartDate));
        // An EndDate of -1 marks an open-ended phase, and the end field then shows the start date.
        fEnd->setDate(DaysToDate(p.EndDate == -1 ? p.StartDate : p.EndDate));
        int index = fColor->findData(p.PhaseColor);
        // A stored colour that is not among ColorChoices gets its own appended item. The item
        // stays for the rest of the dialog, so findData matches it next time.
        if (index < 0) {
            fColor->addItem(swatch(p.PhaseColor), PhaseColorName(p.PhaseColor), p.PhaseColor);
            index = fColor->count() - 1;
        }
        fColor->setCurrentIndex(index);
        fNotes->setPlainText(p.PhaseNotes);
    } else {
        fName->setEditText(QString());
        fStart->setDate(DaysToDate(Clock::Today()));
        fEnd->setDate(DaysToDate(Clock::Today()));
        fColor->setCurrentIndex(0);
        fNotes->clear();
    }
    fFilling = false;
}

void TFPhases::onRowChosen() {
    const QList<QTableWidgetItem*> items = fGrid->selectedItems();
    // An empty selection leaves fSelected unchanged, so the panel keeps the last phase.
    if (items.isEmpty())
        return;
    fSelected = items.front()->row();
    showPhase();
}

void TFPhases::onNew() {
    // New returns the row of the added phase. The name is then focused and fully selected, so
    // typing replaces it.
    const int row = fLog.New();
    fillGrid();
    select(row);
    fName->setFocus();
    fName->lineEdit()->selectAll();
}

void TFPhases::onDelete() {
    if (fSelected < 0)
        return;
    if (!Dialogs().Question(TPhasesLog::DeleteQuestion(fLog.List()[fSelected].PhaseName)))
        return;
    fLog.Delete(fSelected);
    fillGrid();
    // Selects the row that took the deleted one's place, or the new last row. Deleting row 2 of 3
    // leaves 2 rows and selects row 1. Deleting the only row gives -1, which clears the panel.
    select(std::min(fSelected, int(fLog.List().size()) - 1));
}

void TFPhases::onSort(bool up) {
    // SortUp and SortDown return the phase's new row, which is selected again after the rebuild.
    const int row = up ? fLog.SortUp(fSelected) : fLog.SortDown(fSelected);
    fillGrid();
    select(row);
}

void TFPhases::onStartChanged() {
    if (fFilling || fSelected < 0)
        return;
    // SetStart returns an empty string when it accepts the date, and otherwise the reason it
    // refused it.
    const QString refusal = fLog.SetStart(fSelected, DateToDays(fStart->date()));
    if (!refusal.isEmpty()) {
        Dialogs().Warning(refusal);
        // The stored date is put back under fFilling, so this setDate doesn't re-enter the handler
        // and retry the refused value.
        fFilling = true;
        fStart->setDate(DaysToDate(fLog.List()[fSelected].StartDate));
        fFilling = false;
        return;
    }
    fillRow(fSelected);
}

void TFPhases::onEndChanged() {
    if (fFilling || fSelected < 0)
        return;
    // Works like onStartChanged. On refusal the field goes back to the stored end, or to the start
    // for an open-ended phase.
    const QString refusal = fLog.SetEnd(fSelected, DateToDays(fEnd->date()));
    if (!refusal.isEmpty()) {
        Dialogs().Warning(refusal);
        const TPhaseStat& p = fLog.List()[fSelected];
        fFilling = true;
        fEnd->setDate(DaysToDate(p.EndDate == -1 ? p.StartDate : p.EndDate));
        fFilling = false;
        return;
    }
    fillRow(fSelected);
}

void TFPhases::onColorChosen() {
    if (fFilling || fSelected < 0)
        return;
    // The value is the item data set when the combo was filled, or when showPhase appended a
    // colour not in the list.
    fLog.SetColor(fSelected, fColor->currentData().toUInt());
    fillRow(fSelected);
}
