/*
 * Builds the filter group box and the exercise list it fills. Each text change of the eight line
 * edits calls Refilter, which rebuilds the list from FilterExercises over Exercises. Refilter
 * stores each row's DID under Qt::UserRole in column 0 and selects again the rows whose DIDs were
 * selected before. Selected and Select map rows back to exercises through that stored DID. The
 * list is created with the panel's parent rather than the panel, so the owning screen lays it out
 * itself.
 */
#include "training/screens/DrillFilterPanel.h"

#include "training/DrillEditing.h"
#include "widgets/ScreenKit.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>

namespace {
// Same index order as kPickerNames and ClassificationOf: the name first, then the seven
// classifications.
const char* const kFieldNames[8] = {"nameFilter",     "musclesFilter", "equipmentFilter",
                                    "movementFilter", "ud1Filter",     "ud2Filter",
                                    "ud3Filter",      "ud4Filter"};
// The name filter has no picker, so its entry is empty and is never used.
const char* const kPickerNames[8] = {
    "",          "musclesPicker", "equipmentPicker", "movementPicker",
    "ud1Picker", "ud2Picker",     "ud3Picker",       "ud4Picker"};
} // namespace

qint32 TDrillFilterPanel::ClassificationOf(int field) {
    // The editor's classification CIDs shifted by one for the leading name field; an index outside
    // 0 to 7 gives 0, the same as the name.
    static constexpr qint32 kCIDs[8] = {0, 11, 13, 12, 14, 15, 16, 17};
    return field >= 0 && field < 8 ? kCIDs[field] : 0;
}

TDrillFilterPanel::TDrillFilterPanel(bool withPickers, QWidget* parent)
    : QGroupBox(QStringLiteral("Filter exercises by"), parent) {
    setObjectName(QStringLiteral("filterGroup"));
    // The list's parent is the screen, not the panel, so the screen places it apart from the
    // filters.
    fList = new QTreeWidget(parent);
    fList->setObjectName(QStringLiteral("drillList"));
    fList->setRootIsDecorated(false);
    fList->setAllColumnsShowFocus(true);
    fList->setSelectionBehavior(QAbstractItemView::SelectRows);
    fList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fList->setHeaderLabels({QStringLiteral("Exercise"), QStringLiteral("Target Muscles"),
                            QStringLiteral("Equipment"), QStringLiteral("Movement Type")});
    fList->header()->setStretchLastSection(true);
    fList->setColumnWidth(0, 260);
    fList->setColumnWidth(1, 200);
    fList->setColumnWidth(2, 140);
    fList->setMinimumWidth(560);

    auto* grid = new QGridLayout(this);
    const QString captions[4] = {QStringLiteral("Exercise Name"), QStringLiteral("Target Muscles"),
                                 QStringLiteral("Equipment"), QStringLiteral("Movement Type")};
    for (int i = 0; i < 8; ++i) {
        fFields[i] = new QLineEdit(this);
        fFields[i]->setObjectName(QLatin1String(kFieldNames[i]));
        fFields[i]->setClearButtonEnabled(true);
        // Labels 4 to 7 start empty; ReadLabels at the end of the constructor fills them.
        fLabels[i] = new QLabel(i < 4 ? captions[i] : QString(), this);
        fLabels[i]->setBuddy(fFields[i]);
        // Two columns of four filters: the built-in ones left, the user-defined ones right.
        const int row = i % 4, col = (i / 4) * 3;
        grid->addWidget(fLabels[i], row, col);
        grid->addWidget(fFields[i], row, col + 1);
        if (withPickers && i > 0) {
            QPushButton* b = NamedButton(QStringLiteral("<.."), kPickerNames[i], this);
            b->setToolTip(QStringLiteral("Pick from the list"));
            b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("<....")) + 16);
            grid->addWidget(b, row, col + 2);
            connect(b, &QPushButton::clicked, this, [this, i] { Q_EMIT PickerRequested(i); });
        }
        // Every keystroke refilters; Clear blocks these signals so that clearing all eight fields
        // costs only one refilter.
        connect(fFields[i], &QLineEdit::textChanged, this, &TDrillFilterPanel::Refilter);
    }
    // Columns 1 and 4 hold the fields and share the spare width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    grid->setColumnMinimumWidth(3, 12);
    ReadLabels();
}

void TDrillFilterPanel::ReadLabels() {
    for (int i = 4; i < 8; ++i)
        fLabels[i]->setText(ClassificationLabel(ClassificationOf(i)));
}

TExerciseFilter TDrillFilterPanel::Filter() const {
    TExerciseFilter f;
    f.Name = fFields[0]->text();
    f.Muscles = fFields[1]->text();
    f.Equipment = fFields[2]->text();
    f.Movement = fFields[3]->text();
    f.UD1 = fFields[4]->text();
    f.UD2 = fFields[5]->text();
    f.UD3 = fFields[6]->text();
    f.UD4 = fFields[7]->text();
    return f;
}

void TDrillFilterPanel::Clear() {
    for (QLineEdit* e : fFields) {
        // The blocker silences textChanged for this field; Refilter runs once after the loop.
        const QSignalBlocker block(e);
        e->clear();
    }
    Refilter();
}

void TDrillFilterPanel::Refilter() {
    // The DIDs selected before the rebuild, read while the old items still exist.
    QSet<qint32> selected;
    for (const TDrill* d : Selected())
        selected.insert(d->DID);
    {
        // The list's signals are blocked while it is cleared and refilled, so listeners never see
        // the empty list in between; one itemSelectionChanged is emitted by hand afterwards.
        const QSignalBlocker block(fList);
        fList->clear();
        const TDrillList& all = Exercises();
        QList<QTreeWidgetItem*> items;
        // FilterExercises yields positions in Exercises(), not DIDs.
        for (int pos : FilterExercises(Filter())) {
            const TDrill& d = *all[pos];
            auto* item = new QTreeWidgetItem({d.Name, d.Muscles, d.Equipment, d.TOM});
            item->setData(0, Qt::UserRole, d.DID);
            items << item;
        }
        fList->addTopLevelItems(items);
        // An exercise that no longer passes the filter has no row here, so it drops out of the
        // selection.
        for (QTreeWidgetItem* item : items)
            if (selected.contains(item->data(0, Qt::UserRole).toInt()))
                item->setSelected(true);
    }
    // Emitted even when the selection did not change, so the screen updates its command buttons
    // after every refilter.
    Q_EMIT fList->itemSelectionChanged();
}

// A row whose DID no longer finds an exercise is skipped.
QList<TDrill*> TDrillFilterPanel::Selected() const {
    QList<TDrill*> out;
    for (int i = 0; i < fList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = fList->topLevelItem(i);
        if (item->isSelected())
            if (TDrill* d = FindExercise(item->data(0, Qt::UserRole).toInt()))
                out << d;
    }
    return out;
}

void TDrillFilterPanel::Select(const TDrill* d) {
    fList->clearSelection();
    // A null d only clears the selection; otherwise the loop stops at the first row with d's DID.
    for (int i = 0; d && i < fList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = fList->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() == d->DID) {
            fList->setCurrentItem(item);
            item->setSelected(true);
            fList->scrollToItem(item);
            return;
        }
    }
}
