// "Estimate Body Fat %": a rough body fat from weight and waist.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class TDistEdit;
class TWeightEdit;

class TFWaistBodyFat : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 67;
    explicit TFWaistBodyFat(QWidget* parent = nullptr);

private:
    void calculate();

    TWeightEdit* fWeight;
    TDistEdit* fWaist;
    QComboBox* fSex;
    QLineEdit* fResult;
};
