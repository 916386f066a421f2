#include "reports/screens/ReportsForm.h"

#include "base/Configurator.h"
#include "base/DialogService.h"
#include "base/Formatting.h"
#include "reports/ReportPeriod.h"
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
const TDistType kDistanceUnits[] = {tdtMiles, tdtFeet, tdtYards, tdtMeters, tdtKM};

// The page captions with mnemonics that the period group and the buttons leave free.
QString tabCaption(TReportKind kind) {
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

TFReports::TFReports(QWidget* parent) : QDialog(parent), fKinds(ReportKinds()) {
    setObjectName(QStringLiteral("TFReports"));
    setWindowTitle(QStringLiteral("Reports"));
    setProperty("helpTopic", kHelpTopic);

    fPeriod = new TPeriodGroup(QStringLiteral("Select Report Period"), this);

    fPages = new QTabWidget(this);
    fPages->setObjectName(QStringLiteral("reportPages"));
    std::vector<QWidget*> order;
    for (const TReportKindInfo& kind : fKinds) {
        auto* page = new QWidget(fPages);
        page->setObjectName(kind.Name + QStringLiteral("Page"));
        auto* checks = new QVBoxLayout;
        for (const TReportColumn& c : kind.Columns) {
            auto* box = new QCheckBox(c.Caption, page);
            box->setObjectName(QStringLiteral("check") + c.Code);
            box->setChecked(true);
            fChecks.insert(c.Code, box);
            checks->addWidget(box);
            order.push_back(box);
        }
        checks->addStretch(1);
        if (kind.Kind != TReportKind::Training) {
            page->setLayout(checks);
        } else {
            auto* which = new QGroupBox(QStringLiteral("Which exercises to consider?"), page);
            fAll = new QRadioButton(QStringLiteral("&All exercises from the selected period"),
                                    which);
            fAll->setObjectName(QStringLiteral("allRadio"));
            fSpecify = new QRadioButton(QStringLiteral("&Specify which exercises to account for"),
                                        which);
            fSpecify->setObjectName(QStringLiteral("specifyRadio"));
            fAll->setChecked(true);
            auto* group = new QButtonGroup(which);
            group->addButton(fAll);
            group->addButton(fSpecify);
            fList = new QTreeWidget(which);
            fList->setObjectName(QStringLiteral("exerciseList"));
            fList->setColumnCount(1);
            fList->setHeaderLabels({QStringLiteral("Exercises")});
            fList->setRootIsDecorated(false);
            fList->setSelectionMode(QAbstractItemView::ExtendedSelection);
            fList->header()->setStretchLastSection(true);
            fList->setMinimumHeight(140);
            fList->setEnabled(false);
            auto* hint = new QLabel(
                QStringLiteral("Hint: Hold the CTRL key to select multiple exercises"), which);
            hint->setWordWrap(true);
            auto* distanceLabel = new QLabel(QStringLiteral("&Distance In:"), which);
            fDistance = new QComboBox(which);
            fDistance->setObjectName(QStringLiteral("distanceCombo"));
            fDistance->addItems({QStringLiteral("miles"), QStringLiteral("feet"),
                                 QStringLiteral("yards"), QStringLiteral("meters"),
                                 QStringLiteral("kilometers")});
            fDistance->setCurrentIndex(Configurator().MetricSystem() == msMetric ? 4 : 0);
            distanceLabel->setBuddy(fDistance);
            auto* distanceRow = new QHBoxLayout;
            distanceRow->addWidget(distanceLabel);
            distanceRow->addWidget(fDistance);
            distanceRow->addStretch(1);
            auto* whichLayout = new QVBoxLayout(which);
            whichLayout->addWidget(fAll);
            whichLayout->addWidget(fSpecify);
            whichLayout->addWidget(fList, 1);
            whichLayout->addWidget(hint);
            whichLayout->addLayout(distanceRow);
            auto* row = new QHBoxLayout(page);
            row->addLayout(checks);
            row->addWidget(which, 1);
            order.push_back(fAll);
            order.push_back(fSpecify);
            order.push_back(fList);
            order.push_back(fDistance);
            connect(fSpecify, &QRadioButton::toggled, fList, &QWidget::setEnabled);
        }
        fPages->addTab(page, tabCaption(kind.Kind));
    }

    // Every page's tab in sight, and the exercise list as wide as its title.
    fPages->tabBar()->setExpanding(false);
    fPages->setMinimumWidth(fPages->tabBar()->sizeHint().width() + 16);
    fList->setMinimumWidth(fList->fontMetrics().horizontalAdvance(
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
    show->setDefault(true);

    connect(fPeriod, &TPeriodGroup::periodChanged, this, &TFReports::rebuildList);
    connect(show, &QPushButton::clicked, this, &TFReports::ShowReport);
    connect(ok, &QPushButton::clicked, this, &TFReports::accept);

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
    rebuildList();
    fPeriod->PresetBox()->setFocus();
}

void TFReports::rebuildList() {
    fWorking.clear();
    fList->clear();
    const double from = fPeriod->From(), to = fPeriod->To();
    if (!PeriodInOrder(from, to)) {
        fList->setHeaderLabels({QStringLiteral("Exercises")});
        return;
    }
    fWorking = PeriodExercises(from, to);
    fList->setHeaderLabels({QStringLiteral("Exercises done from ") + DateToShortText(from) +
                            QStringLiteral(" to ") + DateToShortText(to)});
    QList<QTreeWidgetItem*> rows;
    rows.reserve(int(fWorking.size()));
    for (qint32 did : fWorking) {
        const TDrill* d = FindExercise(did);
        auto* item = new QTreeWidgetItem({d ? d->Name : QString()});
        item->setData(0, Qt::UserRole, did);
        rows << item;
    }
    fList->addTopLevelItems(rows);
}

TTrainingReportOptions TFReports::trainingOptions() const {
    TTrainingReportOptions o;
    o.DistanceUnit = kDistanceUnits[std::clamp(fDistance->currentIndex(), 0, 4)];
    o.AllExercises = !fSpecify->isChecked();
    if (!o.AllExercises)
        for (int i = 0; i < fList->topLevelItemCount(); ++i)
            if (fList->topLevelItem(i)->isSelected())
                o.Exercises.push_back(fList->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return o;
}

TMyReport TFReports::BuildCurrentReport() const {
    const TReportKindInfo& kind = fKinds[size_t(std::max(0, fPages->currentIndex()))];
    QStringList checked;
    for (const TReportColumn& c : kind.Columns)
        if (fChecks.value(c.Code)->isChecked())
            checked << c.Code;
    return BuildReport(kind.Kind, fPeriod->From(), fPeriod->To(), checked, trainingOptions());
}

void TFReports::ShowReport() {
    if (!PeriodInOrder(fPeriod->From(), fPeriod->To())) {
        Dialogs().Warning(PeriodOrderWarning());
        fPeriod->FocusFrom();
        return;
    }
    TFShowReport::ShowReport(BuildCurrentReport(), this);
}
