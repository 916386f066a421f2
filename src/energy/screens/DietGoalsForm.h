// "Dietary Composition Goal Setting": optional protein, fat and carbohydrate goals with one common
// deviation allowance, adopted as today's diet-composition goals.
#pragma once

#include "energy/DietGoals.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;

class TFDietGoals : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 76;

    explicit TFDietGoals(QWidget* parent = nullptr);

    // What the controls hold.
    TDietGoalInput Input() const;

private:
    struct Row {
        QComboBox* Switch;
        QComboBox* Qualifier;
        QLineEdit* Quantity;
        QComboBox* Measurement;
    };
    void enableRow(int n);
    void onAdopt();

    std::array<Row, 3> fRows{};
    QLineEdit* fAllowance;
};
