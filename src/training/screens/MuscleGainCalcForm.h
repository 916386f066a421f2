// "Calculate Strength Goals": the squat, bench press and deadlift goals for a muscle gain.
#pragma once

#include <QDialog>
#include <array>

class QLineEdit;
class TWeightEdit;

class TFMuscleGainCalcForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 500;
    explicit TFMuscleGainCalcForm(QWidget* parent = nullptr);

private:
    void calculate();

    TWeightEdit* fGain;
    std::array<TWeightEdit*, 3> fWeight{};
    std::array<QLineEdit*, 3> fReps{};
    std::array<TWeightEdit*, 3> fGoalWeight{};
    std::array<QLineEdit*, 3> fGoalReps{};
};

// Shows the calculator modally.
void ShowStrengthGoalsCalculator(QWidget* parent);
