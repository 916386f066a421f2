// The activity lists of the activities screens: rows that carry their activity, the narrowing
// to a search text and the highlight of the best match.
#pragma once

#include "activities/Activities.h"

#include <QStringList>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

using TActivityColumns = std::function<QStringList(const TSport&)>;

// A list of one row per activity (single or extended selection set by the caller).
QTreeWidget* ActivityList(const char* name, const QStringList& headers, QWidget* parent);
// Shows the activities in order, one row each.
void FillActivityList(QTreeWidget* list, const std::vector<TSport*>& shown,
                      const TActivityColumns& columns);
// The activity of a row, or none.
TSport* SportOfItem(const QTreeWidgetItem* item);
// The activities of the selected rows.
std::vector<TSport*> SelectedSports(const QTreeWidget* list);
// Makes row the current one, selected alone, and scrolls to it (nothing for -1).
void HighlightRow(QTreeWidget* list, int row);
// The row of the best match for the search text among the rows listed, or -1.
int BestListedMatch(const QTreeWidget* list, const QString& text);
// The whole dictionary narrowed to the text (everything for an empty text), with its best match
// highlighted.
void ShowMatchingActivities(QTreeWidget* list, const QString& text,
                            const TActivityColumns& columns);
