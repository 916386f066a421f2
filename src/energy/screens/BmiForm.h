// "Body Mass Index Calculations": weight over the square of the height, with a fixed legend.
#pragma once

#include <QDialog>

class QLineEdit;
class THeightFields;
class TWeightEdit;

class TFBmi : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 62;
    explicit TFBmi(QWidget* parent = nullptr);

private:
    void calculate();

    TWeightEdit* fWeight;
    THeightFields* fHeight;
    QLineEdit* fResult;
};
