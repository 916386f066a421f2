// "Nutrition, Bodyweight and Recovery Graphs": the period, the tabs with their graphs, and the
// chart with its zoom, scroll and print commands. Nothing is stored.
#pragma once

#include "reports/GraphSeries.h"

#include <QDialog>
#include <vector>

class QListWidget;
class QTabBar;
class TGraphsChart;
class TPeriodGroup;

class TFGraphs : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 71;

    explicit TFGraphs(QWidget* parent = nullptr);

    TPeriodGroup* Period() const { return fPeriod; }
    TGraphsChart* Chart() const { return fChart; }
    // Shows a tab's graphs (the first selected), as clicking the tab does.
    void ChooseTab(TGraphTab tab);
    // Selects a graph of the current tab by its position in the list.
    void ChooseGraph(int row);

    // "Graph": the order warning, or the selected graph over the period.
    void DrawGraph();
    // "Print Graph".
    void PrintGraph();

private:
    void fillList();

    std::vector<TGraphItem> fItems;
    TPeriodGroup* fPeriod;
    QTabBar* fTabs;
    QListWidget* fList;
    TGraphsChart* fChart;
};
