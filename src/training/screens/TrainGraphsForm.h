// "Training Graphs": the training figures of a period (average %1RM and %NRM, volume, lifts,
// density, distance, time, pace, speed) of all or chosen exercises, drawn as a chart. Nothing is
// stored.
#pragma once

#include "reports/screens/ExerciseChoice.h"
#include "training/TrainGraphs.h"

#include <QDialog>
#include <vector>

class QComboBox;
class TDateChart;
class TPeriodGroup;

class TFTrainGraphs : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 70;

    explicit TFTrainGraphs(QWidget* parent = nullptr);

    // The exercises of the period as last rebuilt, in order of first use.
    const std::vector<qint32>& WorkingList() const { return fWhich->Working(); }
    TDateChart* Chart() const { return fChart; }
    TPeriodGroup* Period() const { return fPeriod; }

    // Draws the chosen graph ("Graph").
    void DrawGraph();
    // Prints the chart ("Print Graph").
    void PrintGraph();

private:
    bool specifying() const;
    void rebuildList();

    TPeriodGroup* fPeriod;
    QComboBox* fGraph;
    TExerciseChoice* fWhich;
    QComboBox* fDistance;
    TDateChart* fChart;
};
