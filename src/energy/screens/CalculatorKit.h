// Pieces the calculator and personal information screens share: the height fields (cm, or feet
// and inches), the sex choice, read-only result fields and the way a refusal is shown.
#pragma once

#include "energy/BodyCalculators.h"

#include <QString>
#include <QWidget>
#include <map>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// One field in metric units ("heightCmEdit" with "cm"), two in imperial units ("heightFtEdit"
// with "ft" and "heightInEdit" with "in"), after the measurement system when made.
class THeightFields : public QWidget {
    Q_OBJECT
public:
    explicit THeightFields(QWidget* parent = nullptr);
    THeightText Text() const;
    void SetHeight(double cm);
    QLineEdit* Field(THeightField f) const;

private:
    bool fMetric;
    QLineEdit* fCm = nullptr;
    QLineEdit* fFt = nullptr;
    QLineEdit* fIn = nullptr;
};

// "Male" (0) and "Female" (1).
QComboBox* SexCombo(int sex, QWidget* parent);
// A read-only field that shows a result.
QLineEdit* ResultField(const char* name, QWidget* parent);
// A field and a unit label to its right.
QWidget* WithUnit(QWidget* field, const QString& unit, const char* unitName, QWidget* parent);

// The bottom row of every calculator: the action (the default button), "OK" (closes) and
// "Help" (the screen's topic).
QPushButton* CalculatorButtons(QDialog* screen, QVBoxLayout* layout, const QString& action,
                               const char* actionName, int helpTopic);

// Shows a refusal and gives its field the focus.
void ShowCalcProblem(const TCalcProblem& problem, const std::map<TCalcField, QWidget*>& fields);

// The user's defaults: current weight (-1 none), height, age and sex.
struct TCalcDefaults {
    double WeightKg = -1;
    double HeightCm = -1;
    int Age = -1;
    int Sex = 0;
    static TCalcDefaults Current();
};
