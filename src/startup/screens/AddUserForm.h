// "Quick User Setup": creates a new account from a few facts about the person.
#pragma once

#include "accounts/AccountSetup.h"

#include <QAbstractSpinBox>
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TWeightEdit;

// A year field with up/down arrows that keeps whatever is typed, so that the screen can tell the
// user when it is not a year.
class TYearSpin : public QAbstractSpinBox {
    Q_OBJECT
public:
    TYearSpin(int minimum, int maximum, int value, QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    int fMin, fMax;
};

class TFAddUserForm : public QDialog {
    Q_OBJECT
public:
    explicit TFAddUserForm(QWidget* parent = nullptr);
    ~TFAddUserForm() override;

    // The account the screen created, or none.
    TUser* CreatedUser() const { return fCreated; }
    // What the controls hold, as the validation reads it.
    TQuickSetupInput Input() const;

private:
    void onOK();
    void onSystemChosen();
    void onEnergyChosen();
    void followSettings();
    void focusField(TSetupField field);

    QLineEdit* fName;
    QComboBox* fDay;
    QComboBox* fMonth;
    TYearSpin* fYear;
    QRadioButton* fImperial;
    QRadioButton* fMetric;
    QRadioButton* fCalories;
    QRadioButton* fKilojoules;
    TWeightEdit* fWeight;
    QWidget* fMetricHeight;
    QWidget* fImperialHeight;
    QLineEdit* fHeightCm;
    QLineEdit* fHeightFt;
    QLineEdit* fHeightIn;
    QComboBox* fActivity;
    QRadioButton* fMale;
    QRadioButton* fFemale;
    QButtonGroup* fSexGroup;
    QCheckBox* fProtect;
    QLineEdit* fPassword;
    QLineEdit* fConfirm;
    TUser* fCreated = nullptr;
};
