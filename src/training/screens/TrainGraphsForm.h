// "Training Graphs": the training figures of a period (average %1RM and %NRM, volume, lifts,
// density, distance, time, pace, speed) of all or chosen exercises, drawn as a chart. Nothing is
// stored.
#pragma once

#include "training/TrainGraphs.h"

#include <QDialog>
#include <vector>

class QButtonGroup;
class QComboBox;
class QRadioButton;
class QTreeWidget;
class TDateChart;
class TPeriodGroup;

class TFTrainGraphs : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 70;

    explicit TFTrainGraphs(QWidget* parent = nullptr);

    // The exercises of the period as last rebuilt, in order of first use.
    const std::vector<qint32>& WorkingList() const { return fWorking; }
    TDateChart* Chart() const { return fChart; }
    TPeriodGroup* Period() const { return fPeriod; }

    // Draws the chosen graph ("Graph").
    void DrawGraph();
    // Prints the chart ("Print Graph").
    void PrintGraph();

private:
    bool specifying() const;
    void rebuildList();
    void clearList();
    TDistType distanceUnit() const;

    TPeriodGroup* fPeriod;
    QComboBox* fGraph;
    QRadioButton* fAll;
    QRadioButton* fSpecify;
    QTreeWidget* fList;
    QComboBox* fDistance;
    TDateChart* fChart;
    std::vector<qint32> fWorking;
};
