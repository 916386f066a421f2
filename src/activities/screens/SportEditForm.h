// The activity editor: name, default duration and MET value of one activity, the energy it burns
// and adds for the default duration, and a MET calculator.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TSport;

// A line edit that takes digits only.
QLineEdit* DigitsEdit(const char* name, QWidget* parent);

class TAESportForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 82;

    // Edits sport in place once OK succeeds; isNew chooses the title and presets the name.
    // rmr: the resting metabolic rate the figures are computed with.
    TAESportForm(TSport& sport, bool isNew, double rmr, QWidget* parent = nullptr);

private:
    void recompute();
    void onCalculate();
    void onOK();

    TSport& fSport;
    double fRMR;
    QLineEdit* fName;
    QLineEdit* fDuration;
    QLineEdit* fMET;
    QLineEdit* fBurned;
    QLineEdit* fAdded;
    QLineEdit* fCalcEnergy;
    QLineEdit* fCalcMinutes;
    QLineEdit* fResultMET;
    QPushButton* fCalculate;
    QPushButton* fOK;
    QWidget* fCalcGroup;
};
