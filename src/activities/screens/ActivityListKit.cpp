/*
 * Builds and fills the tree-widget lists used by the activity screens. Each row keeps a pointer to
 * its TSport in column 0's user data, so a selection maps back to a dictionary entry.
 * FillActivityList writes rows from a caller-supplied column function, and SportOfItem and
 * SelectedSports read the pointers back. BestListedMatch scores the listed rows against the search
 * words, and ShowMatchingActivities chains filtering, filling and highlighting. A list must be
 * refilled whenever the activities its rows point to are destroyed.
 */
#include "activities/screens/ActivityListKit.h"

#include <QHeaderView>
#include <QTreeWidget>

QTreeWidget* ActivityList(const char* name, const QStringList& headers, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderLabels(headers);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(false);
    // Only the first column stretches; the others fit their contents and the last does not
    // stretch, so the name column takes all spare width.
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < headers.size(); ++c)
        list->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    return list;
}

void FillActivityList(QTreeWidget* list, const std::vector<TSport*>& shown,
                      const TActivityColumns& columns) {
    // Blocking signals means clearing and refilling emit no selection signals to the owning
    // screen. Screens that depend on those signals must update themselves after the call. Turning
    // updates off avoids a repaint for each row.
    const QSignalBlocker block(list);
    list->setUpdatesEnabled(false);
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(shown.size()));
    for (TSport* s : shown) {
        // The number of texts the column function returns sets how many columns this row fills.
        auto* item = new QTreeWidgetItem(columns(*s));
        // The pointer is kept as a void* so SportOfItem can cast it back without a registered
        // metatype.
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(s)));
        // Every column after the name holds a figure and is right-aligned.
        for (int c = 1; c < item->columnCount(); ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    list->addTopLevelItems(items);
    list->setUpdatesEnabled(true);
}

TSport* SportOfItem(const QTreeWidgetItem* item) {
    return item ? static_cast<TSport*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

std::vector<TSport*> SelectedSports(const QTreeWidget* list) {
    std::vector<TSport*> out;
    for (QTreeWidgetItem* item : list->selectedItems())
        if (TSport* s = SportOfItem(item))
            out.push_back(s);
    return out;
}

void HighlightRow(QTreeWidget* list, int row) {
    QTreeWidgetItem* item = row >= 0 ? list->topLevelItem(row) : nullptr;
    if (!item)
        return;
    list->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

int BestListedMatch(const QTreeWidget* list, const QString& text) {
    const QStringList words = ActivitySearchWords(text);
    if (words.isEmpty())
        return -1;
    // A bestPos of 0 means no match yet. Any position above 0 is a match and the smaller one wins,
    // while ties keep the earlier row. For example, rows scoring 3, 1, 1 give row 1.
    int best = -1, bestPos = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const TSport* s = SportOfItem(list->topLevelItem(i));
        if (!s)
            continue;
        const int pos = ActivityMatchPosition(words, s->Activity);
        if (pos > 0 && (bestPos == 0 || pos < bestPos)) {
            bestPos = pos;
            best = i;
        }
    }
    return best;
}

void ShowMatchingActivities(QTreeWidget* list, const QString& text,
                            const TActivityColumns& columns) {
    // Used when the dictionary is not loaded, so the list is emptied instead of dereferencing
    // null.
    static const TSportList empty;
    const TSportList* all = Activities();
    const TActivityFilter f = FilterActivities(all ? *all : empty, text);
    FillActivityList(list, f.Shown, columns);
    // A Best of -1 (no match) leaves the list without a highlighted row.
    HighlightRow(list, f.Best);
}
