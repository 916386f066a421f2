// "Add/Edit a Personal Record": the exercise (picked), the date and the record of the exercise's
// measure, in three steps; OK takes the fields into the record handed over by the caller.
#pragma once

#include "training/PRHistory.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class QWidget;

class TFEditPR : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 86;

    // pr: the caller's record; it changes only when OK closes the editor.
    explicit TFEditPR(TDrillPR& pr, QWidget* parent = nullptr);

    // The record as the editor holds it now (the exercise, side and date chosen so far).
    const TDrillPR& Working() const { return fWork; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onPick();
    void onDateEdited(const QString& text);
    void onOK();
    // Shows the steps for the record's exercise and fills step 3 from the record.
    void showSteps();

    TDrillPR& fPR;
    TDrillPR fWork;
    QLineEdit* fExercise;
    QGroupBox* fStep2;
    QGroupBox* fStep3;
    QLineEdit* fDate;
    QWidget* fLimbRow;
    QComboBox* fLimb;
    QWidget* fWeightRow;
    QLineEdit* fWeight;
    QComboBox* fWeightUnit;
    QWidget* fRepsRow;
    QLineEdit* fReps;
    QWidget* fTimeRow;
    QTimeEdit* fTime;
    QWidget* fDistanceRow;
    QLineEdit* fDistance;
    QComboBox* fDistanceUnit;
    QWidget* fNotesBox;
    QPlainTextEdit* fNotes;
};
