#include "reports/screens/GraphsForm.h"

#include "base/DialogService.h"
#include "reports/ReportPeriod.h"
#include "reports/screens/GraphsChart.h"
#include "reports/screens/PeriodGroup.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

TFGraphs::TFGraphs(QWidget* parent) : QDialog(parent), fItems(GraphItems()) {
    setObjectName(QStringLiteral("TFGraphs"));
    setWindowTitle(QStringLiteral("Nutrition, Bodyweight and Recovery Graphs"));
    setProperty("helpTopic", kHelpTopic);

    fPeriod = new TPeriodGroup(QStringLiteral("Select Graph Period"), this);

    fTabs = new QTabBar(this);
    fTabs->setObjectName(QStringLiteral("graphTabs"));
    for (TGraphTab t : {TGraphTab::Nutrition, TGraphTab::Bodyweight, TGraphTab::Recovery})
        fTabs->addTab(QStringLiteral("&") + GraphTabCaption(t));
    fTabs->setExpanding(false);
    auto* listLabel = new QLabel(QStringLiteral("Select Gr&aph"), this);
    fList = new QListWidget(this);
    fList->setObjectName(QStringLiteral("graphList"));
    fList->setMinimumWidth(fList->fontMetrics().horizontalAdvance(
                               QStringLiteral("TDEE/Calories Burned by Exercise/Calories Eaten")) +
                           24);
    listLabel->setBuddy(fList);
    QPushButton* graph = NamedButton(QStringLiteral("&Graph"), "graphButton", this);

    auto* left = new QVBoxLayout;
    left->addWidget(fPeriod);
    left->addWidget(fTabs);
    left->addWidget(listLabel);
    left->addWidget(fList, 1);
    left->addWidget(graph);

    fChart = new TGraphsChart(this);
    fChart->setMinimumSize(620, 440);

    QPushButton* zoomIn = NamedButton(QStringLiteral("Zoom &In"), "zoomInButton", this);
    QPushButton* zoomOut = NamedButton(QStringLiteral("Zoom &Out"), "zoomOutButton", this);
    QPushButton* reset = NamedButton(QStringLiteral("Reset &Zoom"), "resetZoomButton", this);
    QPushButton* earlier = NamedButton(QStringLiteral("\u25C0"), "scrollLeftButton", this);
    QPushButton* later = NamedButton(QStringLiteral("\u25B6"), "scrollRightButton", this);
    QPushButton* up = NamedButton(QStringLiteral("\u25B2"), "scrollUpButton", this);
    QPushButton* down = NamedButton(QStringLiteral("\u25BC"), "scrollDownButton", this);
    earlier->setToolTip(QStringLiteral("Earlier days"));
    later->setToolTip(QStringLiteral("Later days"));
    up->setToolTip(QStringLiteral("Higher values"));
    down->setToolTip(QStringLiteral("Lower values"));
    for (QPushButton* b : {earlier, later, up, down})
        b->setFixedWidth(b->fontMetrics().height() * 2 + 8);
    QPushButton* print = NamedButton(QStringLiteral("Print Grap&h"), "printButton", this);
    auto* chartButtons = new QHBoxLayout;
    for (QPushButton* b : {zoomIn, zoomOut, reset})
        chartButtons->addWidget(b);
    chartButtons->addSpacing(12);
    for (QPushButton* b : {earlier, later, up, down})
        chartButtons->addWidget(b);
    chartButtons->addStretch(1);
    chartButtons->addWidget(print);
    auto* right = new QVBoxLayout;
    right->addWidget(fChart, 1);
    right->addLayout(chartButtons);

    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addLayout(right, 1);

    QPushButton* ok = NamedButton(QStringLiteral("OK"), "okButton", this);
    QPushButton* help = HelpButton(this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    graph->setDefault(true);

    fillList();
    connect(fTabs, &QTabBar::currentChanged, this, [this] { fillList(); });
    connect(fList, &QListWidget::itemDoubleClicked, this, [this] { DrawGraph(); });
    connect(graph, &QPushButton::clicked, this, &TFGraphs::DrawGraph);
    connect(print, &QPushButton::clicked, this, &TFGraphs::PrintGraph);
    connect(ok, &QPushButton::clicked, this, &TFGraphs::accept);
    connect(zoomIn, &QPushButton::clicked, fChart, &TDateChart::ZoomIn);
    connect(zoomOut, &QPushButton::clicked, fChart, &TDateChart::ZoomOut);
    connect(reset, &QPushButton::clicked, fChart, &TGraphsChart::ResetGraphZoom);
    connect(earlier, &QPushButton::clicked, fChart, [this] { fChart->ScrollDates(false); });
    connect(later, &QPushButton::clicked, fChart, [this] { fChart->ScrollDates(true); });
    connect(up, &QPushButton::clicked, fChart, [this] { fChart->ScrollValues(true); });
    connect(down, &QPushButton::clicked, fChart, [this] { fChart->ScrollValues(false); });

    QWidget* chain[] = {fPeriod->PhasesButton(), fTabs, fList, graph, zoomIn, zoomOut, reset,
                        earlier, later, up, down, print, ok, help};
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    fPeriod->PresetBox()->setFocus();
}

void TFGraphs::fillList() {
    fList->clear();
    for (const TGraphItem& g : fItems)
        if (int(g.Tab) == fTabs->currentIndex()) {
            auto* item = new QListWidgetItem(g.Caption, fList);
            item->setData(Qt::UserRole, int(g.Kind));
        }
    if (fList->count() > 0)
        fList->setCurrentRow(0);
}

void TFGraphs::ChooseTab(TGraphTab tab) {
    fTabs->setCurrentIndex(int(tab));
}

void TFGraphs::ChooseGraph(int row) {
    fList->setCurrentRow(row);
}

void TFGraphs::DrawGraph() {
    const double from = fPeriod->From(), to = fPeriod->To();
    if (!PeriodInOrder(from, to)) {
        Dialogs().Warning(PeriodOrderWarning());
        fPeriod->FocusFrom();
        return;
    }
    const QListWidgetItem* item = fList->currentItem();
    if (!item)
        return;
    fChart->ShowGraph(BuildGraph(TGraphKind(item->data(Qt::UserRole).toInt()), from, to), from,
                      to);
}

void TFGraphs::PrintGraph() {
    const QString page = fChart->PrintPage();
    if (page.isEmpty()) {
        Dialogs().Error(QStringLiteral("There was an error trying to print the graph!"));
        return;
    }
    Dialogs().PrintHtml(windowTitle(), page, TPrintMode::Print);
}
