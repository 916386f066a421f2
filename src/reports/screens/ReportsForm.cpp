/*
 * Builds the "Reports" dialog: one tab per entry of ReportKinds(), each with a ticked check box
 * per column, and on the training tab an exercise chooser and a distance unit. A change of period
 * rebuilds the exercise list. "Show Report" first checks that the period is in order, then builds
 * the report of the current tab from its ticked columns and the training options, and opens it in
 * the modal viewer. The tab index doubles as the index into fKinds, so the tabs must be added in
 * the order of that list.
 */
#include "reports/screens/ReportsForm.h"

#include "base/Configurator.h"
#include "base/DialogService.h"
#include "base/Formatting.h"
#include "reports/ReportPeriod.h"
#include "reports/screens/ExerciseChoice.h"
#include "reports/screens/PeriodGroup.h"
#include "reports/screens/ShowReportForm.h"
#include "training/ExerciseDictionary.h"
#include "training/TrainGraphs.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The page captions with mnemonics that the period group and the buttons leave free.
QString tabCaption(TReportKind kind) {
    // Measurements leaves the switch through the break, so it shares the final return with any
    // value not listed.
    switch (kind) {
    case TReportKind::Nutrition:
        return QStringLiteral("&Nutrition");
    case TReportKind::Bodyweight:
        return QStringLiteral("&Bodyweight");
    case TReportKind::Training:
        return QStringLiteral("Tra&ining");
    case TReportKind::Recovery:
        return QStringLiteral("&Recovery");
    case TReportKind::Measurements:
        break;
    }
    return QStringLiteral("&Measurements");
}
} // namespace

// fKinds is filled before any tab is built; its order becomes the tab order that
// BuildCurrentReport indexes by.
TFReports::TFReports(QWidget* parent) : QDialog(parent), fKinds(ReportKinds()) {
    setObjectName(QStringLiteral("TFReports"));
    setWindowTitle(QStringLiteral("Reports"));
    setProperty("helpTopic", kHelpTopic);

    fPeriod = new TPeriodGroup(QStringLiteral("Select Report Period"), this);

    fPages = new QTabWidget(this);
    fPages->setObjectName(QStringLiteral("reportPages"));
    // Collects the page widgets in the order they appear, for the tab chain set up at the end.
    std::vector<QWidget*> order;
    for (const TReportKindInfo& kind : fKinds) {
        auto* page = new QWidget(fPages);
        page->setObjectName(kind.Name + QStringLiteral("Page"));
        auto* checks = new QVBoxLayout;
        for (const TReportColumn& c : kind.Columns) {
            auto* box = new QCheckBox(c.Caption, page);
            box->setObjectName(QStringLiteral("check") + c.Code);
            box->setChecked(true);
            // Keyed by column code alone; if two kinds shared a code, insert would keep only the
            // later box.
            fChecks.insert(c.Code, box);
            checks->addWidget(box);
            order.push_back(box);
        }
        checks->addStretch(1);
        // Plain pages are just the column of check boxes; the training page puts the checks beside
        // the exercise chooser.
        if (kind.Kind != TReportKind::Training) {
            page->setLayout(checks);
        } else {
            fWhich = new TExerciseChoice(page);
            fWhich->List()->setMinimumHeight(140);
            // The list stays disabled until "Specify" is chosen; the toggled connection below
            // enables and disables it.
            fWhich->List()->setEnabled(false);
            auto* distanceLabel = new QLabel(QStringLiteral("&Distance In:"), fWhich);
            fDistance = NewDistanceUnitCombo(fWhich);
            distanceLabel->setBuddy(fDistance);
            auto* distanceRow = new QHBoxLayout;
            distanceRow->addWidget(distanceLabel);
            distanceRow->addWidget(fDistance);
            distanceRow->addStretch(1);
            // Takes the chooser's layout to be a QVBoxLayout, so the distance row lands below the
            // list.
            static_cast<QVBoxLayout*>(fWhich->layout())->addLayout(distanceRow);
            auto* row = new QHBoxLayout(page);
            row->addLayout(checks);
            row->addWidget(fWhich, 1);
            order.push_back(fWhich->AllButton());
            order.push_back(fWhich->SpecifyButton());
            order.push_back(fWhich->List());
            order.push_back(fDistance);
            connect(fWhich->SpecifyButton(), &QRadioButton::toggled, fWhich->List(),
                    &QWidget::setEnabled);
        }
        fPages->addTab(page, tabCaption(kind.Kind));
    }

    // Every page's tab in sight, and the exercise list as wide as its title.
    fPages->tabBar()->setExpanding(false);
    // The tab bar does not stretch its tabs, and the widget is kept at least as wide as all tabs
    // plus 16 pixels, so no tab scrolls out of sight.
    fPages->setMinimumWidth(fPages->tabBar()->sizeHint().width() + 16);
    // Sized from a sample title with two full dates, plus 24 pixels of margin.
    fWhich->List()->setMinimumWidth(fWhich->List()->fontMetrics().horizontalAdvance(
                               QStringLiteral("Exercises done from 30 Sep 2025 to 30 Sep 2025")) +
                           24);

    QPushButton* show = NamedButton(QStringLiteral("Sho&w Report"), "showReportButton", this);
    QPushButton* ok = NamedButton(QStringLiteral("OK"), "okButton", this);
    QPushButton* help = HelpButton(this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(show);
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(help);

    auto* left = new QVBoxLayout;
    left->addWidget(fPeriod);
    left->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addWidget(fPages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    // Enter shows the report rather than closing the dialog.
    show->setDefault(true);

    connect(fPeriod, &TPeriodGroup::periodChanged, this, &TFReports::rebuildList);
    connect(show, &QPushButton::clicked, this, &TFReports::ShowReport);
    connect(ok, &QPushButton::clicked, this, &TFReports::accept);

    // The chain runs from the period group's last widget through the tabs, every page's widgets in
    // build order, and ends with the three buttons.
    QWidget* prev = fPeriod->PhasesButton();
    setTabOrder(prev, fPages);
    prev = fPages;
    for (QWidget* w : order) {
        setTabOrder(prev, w);
        prev = w;
    }
    for (QWidget* w : {static_cast<QWidget*>(show), static_cast<QWidget*>(ok),
                       static_cast<QWidget*>(help)}) {
        setTabOrder(prev, w);
        prev = w;
    }
    // Fills the exercise list for the starting period, since the connection above exists only from
    // now on.
    rebuildList();
    fPeriod->PresetBox()->setFocus();
}

void TFReports::rebuildList() {
    fWhich->Rebuild(fPeriod->From(), fPeriod->To());
}

TTrainingReportOptions TFReports::trainingOptions() const {
    TTrainingReportOptions o;
    o.DistanceUnit = DistanceUnitOf(fDistance);
    // The exercise list is taken only when "Specify" is chosen; otherwise Exercises stays empty.
    o.AllExercises = !fWhich->Specifying();
    if (!o.AllExercises)
        o.Exercises = fWhich->Selected();
    return o;
}

TMyReport TFReports::BuildCurrentReport() const {
    // currentIndex is -1 when there are no tabs; the max keeps the index at 0.
    const TReportKindInfo& kind = fKinds[size_t(std::max(0, fPages->currentIndex()))];
    QStringList checked;
    for (const TReportColumn& c : kind.Columns)
        if (fChecks.value(c.Code)->isChecked())
            checked << c.Code;
    // Training options are passed for every kind, not only the training page.
    return BuildReport(kind.Kind, fPeriod->From(), fPeriod->To(), checked, trainingOptions());
}

void TFReports::ShowReport() {
    // A period out of order gets the warning and the focus goes back to "From Date"; no report is
    // built.
    if (!PeriodInOrder(fPeriod->From(), fPeriod->To())) {
        Dialogs().Warning(PeriodOrderWarning());
        fPeriod->FocusFrom();
        return;
    }
    TFShowReport::ShowReport(BuildCurrentReport(), this);
}
