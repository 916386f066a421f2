// "Which exercises to consider?" of the training report and the training graphs: all the
// exercises of the period, or those selected in the list of the exercises done in it (the working
// list, in the order they were first met); and the "Distance In:" unit choice that goes with it.
#pragma once

#include "training/Workout.h"

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QComboBox;
class QRadioButton;
class QTreeWidget;

class TExerciseChoice : public QGroupBox {
    Q_OBJECT
public:
    explicit TExerciseChoice(QWidget* parent);

    QRadioButton* AllButton() const { return fAll; }
    QRadioButton* SpecifyButton() const { return fSpecify; }
    QTreeWidget* List() const { return fList; }
    bool Specifying() const;

    // The working list of From..To (empty when From is after To); the days whose workouts cannot
    // be read are added to unreadable.
    void RebuildWorking(double from, double to, QStringList* unreadable = nullptr);
    // The working list and its rows, titled "Exercises done from ... to ..." ("Exercises" when
    // From is after To).
    void Rebuild(double from, double to, QStringList* unreadable = nullptr);
    // No rows, titled "Exercises".
    void Clear();
    const std::vector<qint32>& Working() const { return fWorking; }
    // The exercises of the selected rows, in list order.
    std::vector<qint32> Selected() const;

private:
    QRadioButton* fAll;
    QRadioButton* fSpecify;
    QTreeWidget* fList;
    std::vector<qint32> fWorking;
};

// "miles", "feet", "yards", "meters", "kilometers"; kilometers under the metric system, else miles.
QComboBox* NewDistanceUnitCombo(QWidget* parent);
TDistType DistanceUnitOf(const QComboBox* combo);
