// "Body Composition Analysis": two bodyweights compared in lean and fat mass, as bars and text.
#pragma once

#include <QDialog>

class QChartView;
class QLabel;
class QLineEdit;
class TWeightEdit;

class TFBodyComposition : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 64;
    explicit TFBodyComposition(QWidget* parent = nullptr);

private:
    void compare();

    TWeightEdit* fWeight[2];
    QLineEdit* fBodyFat[2];
    QChartView* fChart;
    QLabel* fText;
};
