/*
 * Builds the graphs dialog: a period group, tabs, a list of graphs for the current tab, and a
 * TGraphsChart with reset and print buttons. fItems is read once at construction. fillList shows
 * only the items whose tab equals the current tab index, and each row keeps its graph kind in user
 * data. DrawGraph reads the period and the current row's kind, builds the graph and hands it to
 * the chart. PrintGraph sends the chart's page to the print dialog.
 */
#include "reports/screens/GraphsForm.h"

#include "base/DialogService.h"
#include "reports/ReportPeriod.h"
#include "reports/screens/GraphsChart.h"
#include "reports/screens/PeriodGroup.h"
#include "widgets/ChartButtons.h"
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
    // Tabs are added in TGraphTab order, since fillList compares int(g.Tab) with the tab index and
    // ChooseTab converts the other way; the "&" gives each caption a mnemonic.
    for (TGraphTab t : {TGraphTab::Nutrition, TGraphTab::Bodyweight, TGraphTab::Recovery})
        fTabs->addTab(QStringLiteral("&") + GraphTabCaption(t));
    fTabs->setExpanding(false);
    auto* listLabel = new QLabel(QStringLiteral("Select Gr&aph"), this);
    fList = new QListWidget(this);
    fList->setObjectName(QStringLiteral("graphList"));
    // Wide enough for the longest graph caption, plus a 24-pixel margin.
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

    const TChartButtons chartButtons =
        AddChartButtons(fChart, this, QStringLiteral("Reset &Zoom"), QStringLiteral("Print Grap&h"));
    auto* right = new QVBoxLayout;
    right->addWidget(fChart, 1);
    right->addLayout(chartButtons.Row);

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
    // Making Graph the default button lets Enter draw the selected graph.
    graph->setDefault(true);

    // The first addTab already emitted currentChanged before the connection below existed, so the
    // list is filled here explicitly.
    fillList();
    connect(fTabs, &QTabBar::currentChanged, this, [this] { fillList(); });
    connect(fList, &QListWidget::itemDoubleClicked, this, [this] { DrawGraph(); });
    connect(graph, &QPushButton::clicked, this, &TFGraphs::DrawGraph);
    connect(chartButtons.Print, &QPushButton::clicked, this, &TFGraphs::PrintGraph);
    connect(ok, &QPushButton::clicked, this, &TFGraphs::accept);
    connect(chartButtons.Reset, &QPushButton::clicked, fChart, &TGraphsChart::ResetGraphZoom);

    // An explicit tab chain: the phases button, tabs, list, Graph, the chart buttons, then OK and
    // Help.
    QList<QWidget*> chain = {fPeriod->PhasesButton(), fTabs, fList, graph};
    for (QPushButton* b : chartButtons.All)
        chain << b;
    chain << ok << help;
    for (qsizetype i = 1; i < chain.size(); ++i)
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
    // The first row is selected so Graph works without a click; an empty tab leaves no current
    // row.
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
    // A reversed period shows the warning, moves focus to From, and draws nothing.
    if (!PeriodInOrder(from, to)) {
        Dialogs().Warning(PeriodOrderWarning());
        fPeriod->FocusFrom();
        return;
    }
    const QListWidgetItem* item = fList->currentItem();
    // With no current row, as on an empty tab, nothing is drawn.
    if (!item)
        return;
    // The graph kind comes from the row's user data, set in fillList.
    fChart->ShowGraph(BuildGraph(TGraphKind(item->data(Qt::UserRole).toInt()), from, to), from,
                      to);
}

void TFGraphs::PrintGraph() {
    const QString page = fChart->PrintPage();
    // An empty page is taken as a failure to render the chart.
    if (page.isEmpty()) {
        Dialogs().Error(QStringLiteral("There was an error trying to print the graph!"));
        return;
    }
    Dialogs().PrintHtml(windowTitle(), page, TPrintMode::Print);
}
