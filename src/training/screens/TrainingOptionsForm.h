// "Training Options": exercise names in the grid and printing of exercise information.
#pragma once

#include <QDialog>

class QCheckBox;
class QRadioButton;

class TFTOF : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 101;
    explicit TFTOF(QWidget* parent = nullptr);

private:
    void save();

    QRadioButton* fFullNames;
    QRadioButton* fShortNames;
    QCheckBox* fPrintDrills;
};

// Shows the dialog over the logged-in account's options; true when they were stored (OK).
bool EditTrainingOptions(QWidget* parent);
