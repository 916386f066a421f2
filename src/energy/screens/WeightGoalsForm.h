// "Setting Weight Goals": a bodyweight goal with target weight and date, turned into a daily
// balance and intake explained in a generated text and drawn as an arrow on a bodyweight chart.
#pragma once

#include "energy/WeightGoalPlan.h"

#include <QDialog>

class QChart;
class QChartView;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class TWeightEdit;

// The weight axis of the goal chart: round limits and ticks (steps of 1, 2, 2.5 or 5 times a
// power of ten) around [low, high], and the decimals its labels need.
struct TWeightScale {
    double Min = 0;
    double Max = 0;
    int TickCount = 0;
    int Decimals = 0;
};
TWeightScale WeightScale(double low, double high);

class TFWeightGoals : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 77;

    explicit TFWeightGoals(QWidget* parent = nullptr);

    // The arrow the chart shows.
    const TGoalArrow& Arrow() const { return fArrow; }

private:
    qint32 goal() const;
    void setGoal(qint32 goal);
    double targetDay() const;
    void onGoalChosen();
    void onTargetWeightLeft();
    // "Calculate Diet Parameters"; shown is false for the calculation made while opening.
    void calculate(bool shown);
    void onAdopt();
    void refuseTargetDay();
    void drawArrow(const TGoalArrow& arrow);

    double fW = 0;
    TGoalArrow fArrow;
    QComboBox* fGoal;
    TWeightEdit* fTargetWeight;
    QDateEdit* fTargetDate;
    QPlainTextEdit* fDescription;
    QChartView* fChartView;
};
