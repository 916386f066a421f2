// "Calculate Maximal Strength": the 1RM from a weight lifted to failure and the strength profile
// over 1 to 20 repetitions.
#pragma once

#include <QDialog>

class QComboBox;
class QTableWidget;
class TWeightEdit;
struct TRepMaxOutcome;

class TFRMCalc : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 68;
    explicit TFRMCalc(QWidget* parent = nullptr);

private:
    void calculate();
    void showRows(const TRepMaxOutcome& outcome);

    TWeightEdit* fWeight;
    QComboBox* fReps;
    QTableWidget* fGrid;
};

// Shows the calculator modally.
void ShowRepMaxCalculator(QWidget* parent);
