// "Lean Body Mass and Fat Mass Calculator".
#pragma once

#include <QDialog>

class QLineEdit;
class TWeightEdit;

class TFLeanMass : public QDialog {
    Q_OBJECT
public:
    // Help topic number handed to CalculatorButtons for this screen's Help button.
    static constexpr int kHelpTopic = 63;
    explicit TFLeanMass(QWidget* parent = nullptr);

private:
    // Leaves both result fields unchanged when the input is rejected.
    void calculate();

    TWeightEdit* fWeight;
    QLineEdit* fBodyFat;
    QLineEdit* fLeanMass;
    QLineEdit* fFatMass;
};
