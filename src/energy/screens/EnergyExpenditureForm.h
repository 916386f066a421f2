// "Daily Energy Expenditure Calculations": resting rate and total expenditure of a person.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class THeightFields;
class TWeightEdit;

class TFEnergyExpenditure : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 60;
    explicit TFEnergyExpenditure(QWidget* parent = nullptr);

private:
    void calculate();

    TWeightEdit* fWeight;
    THeightFields* fHeight;
    QLineEdit* fAge;
    QComboBox* fSex;
    QComboBox* fLevel;
    QComboBox* fBodyFat;
    QLineEdit* fResults[4];
};
