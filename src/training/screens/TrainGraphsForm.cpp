/*
 * Builds a dialog that draws one training graph for a chosen period, graph kind, distance unit and
 * set of exercises, and can print it. Changing the period, or switching the exercise choice to
 * Specify, rebuilds the exercise list for the current dates. The Graph button checks that the
 * period is in order and collects exercise IDs, either the selected ones or the working list
 * rebuilt for the period. It passes them to CountTraining and gives the chart the series that
 * TrainGraphChart makes from the counts. Workout days that could not be read are reported in a
 * warning, and nothing is written back.
 */
#include "training/screens/TrainGraphsForm.h"

#include "base/Configurator.h"
#include "base/DialogService.h"
#include "base/Formatting.h"
#include "reports/ReportPeriod.h"
#include "reports/screens/ExerciseChoice.h"
#include "reports/screens/PeriodGroup.h"
#include "training/ExerciseDictionary.h"
#include "widgets/DateChart.h"
#include "widgets/ChartButtons.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Lists the days one per line under a heading; both the list rebuild and the graph count use it to
// report days they skipped.
QString unreadableText(const QStringList& days) {
    return QStringLiteral("These workout days could not be read and were left out:\n") +
           days.join(QLatin1Char('\n'));
}
} // namespace

TFTrainGraphs::TFTrainGraphs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFTrainGraphs"));
    setWindowTitle(QStringLiteral("Training Graphs"));
    setProperty("helpTopic", kHelpTopic);

    fPeriod = new TPeriodGroup(QStringLiteral("Select Graph Period"), this);

    auto* graphLabel = new QLabel(QStringLiteral("Select &Graph"), this);
    fGraph = new QComboBox(this);
    fGraph->setObjectName(QStringLiteral("graphCombo"));
    // Items are added in TTrainGraphKind order, so DrawGraph can turn the combo's current index
    // straight back into a kind.
    for (int i = 0; i < kTrainGraphCount; ++i)
        fGraph->addItem(QString::fromLatin1(TrainGraphInfo(TTrainGraphKind(i)).Item));
    fGraph->setCurrentIndex(int(TTrainGraphKind::Volume));
    graphLabel->setBuddy(fGraph);

    fWhich = new TExerciseChoice(this);
    fWhich->List()->setMinimumHeight(120);

    auto* distanceLabel = new QLabel(QStringLiteral("&Distance In:"), this);
    fDistance = NewDistanceUnitCombo(this);
    distanceLabel->setBuddy(fDistance);

    QPushButton* graph = NamedButton(QStringLiteral("&Graph"), "graphButton", this);
    auto* choices = new QGridLayout;
    choices->addWidget(graphLabel, 0, 0);
    choices->addWidget(fGraph, 0, 1);
    choices->addWidget(distanceLabel, 1, 0);
    choices->addWidget(fDistance, 1, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(fPeriod);
    left->addLayout(choices);
    left->addWidget(fWhich, 1);
    left->addWidget(graph);

    fChart = new TDateChart(this);
    fChart->setMinimumSize(600, 420);
    // Declares one chart series for each graph kind, using the same table that fills the combo,
    // before any data is shown.
    for (int i = 0; i < kTrainGraphCount; ++i) {
        const TTrainGraphInfo& info = TrainGraphInfo(TTrainGraphKind(i));
        fChart->DeclareSeries(QString::fromLatin1(info.SeriesTitle), info.Kind, info.Colour);
    }

    const TChartButtons chartButtons =
        AddChartButtons(fChart, this, QStringLiteral("&Reset Zoom"), QStringLiteral("&Print Graph"));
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

    // Making Graph the default button lets Enter anywhere in the dialog draw the graph.
    graph->setDefault(true);

    // Only a specified list depends on the period; with all exercises chosen, the working list is
    // rebuilt when the graph is drawn.
    connect(fPeriod, &TPeriodGroup::periodChanged, this, [this] {
        if (specifying())
            rebuildList();
    });
    // Switching to Specify fills the list for the current period; switching away empties it.
    connect(fWhich->SpecifyButton(), &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rebuildList();
        else
            fWhich->Clear();
    });
    connect(graph, &QPushButton::clicked, this, &TFTrainGraphs::DrawGraph);
    connect(chartButtons.Print, &QPushButton::clicked, this, &TFTrainGraphs::PrintGraph);
    connect(ok, &QPushButton::clicked, this, &TFTrainGraphs::accept);
    connect(chartButtons.Reset, &QPushButton::clicked, fChart, &TDateChart::ResetZoom);

    // The tab chain runs down the left column, then through the chart buttons in their own order,
    // then to OK and Help.
    setTabOrder(fPeriod->PhasesButton(), fGraph);
    setTabOrder(fGraph, fDistance);
    setTabOrder(fDistance, fWhich->AllButton());
    setTabOrder(fWhich->AllButton(), fWhich->SpecifyButton());
    setTabOrder(fWhich->SpecifyButton(), fWhich->List());
    setTabOrder(fWhich->List(), graph);
    QWidget* previous = graph;
    for (QPushButton* b : chartButtons.All) {
        setTabOrder(previous, b);
        previous = b;
    }
    setTabOrder(previous, ok);
    setTabOrder(ok, help);
    fPeriod->PresetBox()->setFocus();
}

bool TFTrainGraphs::specifying() const {
    return fWhich->Specifying();
}

// Any days the rebuild could not read are gathered into a single warning rather than one per day.
void TFTrainGraphs::rebuildList() {
    QStringList unreadable;
    fWhich->Rebuild(fPeriod->From(), fPeriod->To(), &unreadable);
    if (!unreadable.isEmpty())
        Dialogs().Warning(unreadableText(unreadable));
}

void TFTrainGraphs::DrawGraph() {
    const double from = fPeriod->From(), to = fPeriod->To();
    // A reversed period only warns and moves focus to the From field; nothing is counted or drawn.
    if (!PeriodInOrder(from, to)) {
        Dialogs().Warning(PeriodOrderWarning());
        fPeriod->FocusFrom();
        return;
    }
    TTrainCountRequest request;
    request.From = from;
    request.To = to;
    request.Unit = DistanceUnitOf(fDistance);
    if (specifying()) {
        request.Exercises = fWhich->Selected();
    } else {
        // The working list is rebuilt from the dates being drawn, so it always matches this
        // request, and WorkingList() shows it afterwards.
        fWhich->RebuildWorking(from, to);
        request.Exercises = fWhich->Working();
    }
    // An empty exercise list stops here, before any counting, and the chart keeps what it showed
    // before.
    if (request.Exercises.empty()) {
        Dialogs().Warning(
            QStringLiteral("There are no selected or logged exercises for the selected period"));
        return;
    }
    const TTrainCountResult counted = CountTraining(request);
    fChart->ShowData(TrainGraphChart(counted, TTrainGraphKind(fGraph->currentIndex()),
                                     Configurator().MetricSystem(), request.Unit));
    // The unreadable-days warning comes after the chart is updated, so the graph of the days that
    // could be read is already on screen.
    if (!counted.Unreadable.isEmpty())
        Dialogs().Warning(unreadableText(counted.Unreadable));
}

void TFTrainGraphs::PrintGraph() {
    const QString page = fChart->PrintPage();
    // An empty page from the chart is the only failure signal; printing is not attempted then.
    if (page.isEmpty()) {
        Dialogs().Error(QStringLiteral("There was an error trying to print the graph!"));
        return;
    }
    Dialogs().PrintHtml(windowTitle(), page, TPrintMode::Print);
}
