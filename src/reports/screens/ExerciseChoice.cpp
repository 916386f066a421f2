/*
 * Implements the exercise-choice group box: two exclusive radio buttons, a multi-select list of
 * the exercises done in a period, and the distance-unit combo. Rebuild fills fWorking from the
 * period's exercises, then adds one row per ID, with the ID kept in the row's user data. Selected
 * reads those IDs back from the selected rows. The combo's item order must match kDistanceUnits,
 * since DistanceUnitOf maps the combo index straight into that array.
 */
#include "reports/screens/ExerciseChoice.h"

#include "base/Configurator.h"
#include "base/Formatting.h"
#include "reports/ReportPeriod.h"
#include "training/ExerciseDictionary.h"
#include "training/TrainGraphs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Same order as the combo items in NewDistanceUnitCombo: combo index i maps to entry i here.
const TDistType kDistanceUnits[] = {tdtMiles, tdtFeet, tdtYards, tdtMeters, tdtKM};
}

TExerciseChoice::TExerciseChoice(QWidget* parent)
    : QGroupBox(QStringLiteral("Which exercises to consider?"), parent) {
    fAll = new QRadioButton(QStringLiteral("&All exercises from the selected period"), this);
    fAll->setObjectName(QStringLiteral("allRadio"));
    fSpecify = new QRadioButton(QStringLiteral("&Specify which exercises to account for"), this);
    fSpecify->setObjectName(QStringLiteral("specifyRadio"));
    fAll->setChecked(true);
    // The button group keeps the two radio buttons mutually exclusive.
    auto* group = new QButtonGroup(this);
    group->addButton(fAll);
    group->addButton(fSpecify);
    fList = new QTreeWidget(this);
    fList->setObjectName(QStringLiteral("exerciseList"));
    fList->setColumnCount(1);
    fList->setHeaderLabels({QStringLiteral("Exercises")});
    fList->setRootIsDecorated(false);
    // Extended selection is what lets CTRL-click pick several rows, as the hint label says.
    fList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fList->header()->setStretchLastSection(true);
    auto* hint =
        new QLabel(QStringLiteral("Hint: Hold the CTRL key to select multiple exercises"), this);
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fAll);
    layout->addWidget(fSpecify);
    layout->addWidget(fList, 1);
    layout->addWidget(hint);
}

bool TExerciseChoice::Specifying() const {
    return fSpecify->isChecked();
}

void TExerciseChoice::RebuildWorking(double from, double to, QStringList* unreadable) {
    fWorking.clear();
    // A reversed period leaves the working list empty without reading any workouts, so nothing is
    // added to unreadable.
    if (PeriodInOrder(from, to))
        fWorking = PeriodExercises(from, to, unreadable);
}

void TExerciseChoice::Rebuild(double from, double to, QStringList* unreadable) {
    // Clearing first means a reversed period ends with no rows and the plain "Exercises" title.
    Clear();
    RebuildWorking(from, to, unreadable);
    // Checked again so the rows and the dated title are skipped for a reversed period.
    if (!PeriodInOrder(from, to))
        return;
    fList->setHeaderLabels({QStringLiteral("Exercises done from ") + DateToShortText(from) +
                            QStringLiteral(" to ") + DateToShortText(to)});
    QList<QTreeWidgetItem*> rows;
    rows.reserve(int(fWorking.size()));
    for (qint32 did : fWorking) {
        const TDrill* d = FindExercise(did);
        // An ID that the dictionary does not know still gets a row, with empty text, so the rows
        // stay one-to-one with fWorking.
        auto* item = new QTreeWidgetItem({d ? d->Name : QString()});
        // Selected reads the ID back from here, not from the row text, so names that are empty or
        // repeated do not matter.
        item->setData(0, Qt::UserRole, did);
        rows << item;
    }
    fList->addTopLevelItems(rows);
}

void TExerciseChoice::Clear() {
    fList->clear();
    fList->setHeaderLabels({QStringLiteral("Exercises")});
}

std::vector<qint32> TExerciseChoice::Selected() const {
    std::vector<qint32> chosen;
    for (int i = 0; i < fList->topLevelItemCount(); ++i)
        if (fList->topLevelItem(i)->isSelected())
            chosen.push_back(fList->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return chosen;
}

QComboBox* NewDistanceUnitCombo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("distanceCombo"));
    combo->addItems({QStringLiteral("miles"), QStringLiteral("feet"), QStringLiteral("yards"),
                     QStringLiteral("meters"), QStringLiteral("kilometers")});
    // Index 4 is kilometers and index 0 is miles in the list above.
    combo->setCurrentIndex(Configurator().MetricSystem() == msMetric ? 4 : 0);
    return combo;
}

TDistType DistanceUnitOf(const QComboBox* combo) {
    // The clamp maps -1 (no current item) to 0, miles, and keeps any index inside the five-entry
    // array.
    return kDistanceUnits[std::clamp(combo->currentIndex(), 0, 4)];
}
