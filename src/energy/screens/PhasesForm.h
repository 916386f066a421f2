// "Training and Nutrition Phases": the phases edited as a working copy that replaces the stored
// phases only when the screen is closed with OK.
#pragma once

#include "energy/PhasesLog.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TFPhases : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 78;

    explicit TFPhases(QWidget* parent = nullptr);
    const TPhasesLog& WorkingLog() const { return fLog; }
    // The row of the selected phase, or -1.
    int Selected() const { return fSelected; }

    // The colours offered, "None" first (value TPhaseStat::kNoColor).
    static const std::vector<std::pair<QString, quint32>>& ColorChoices();

private:
    void fillGrid();
    void fillRow(int row);
    void select(int row);
    void showPhase();
    void onRowChosen();
    void onNew();
    void onDelete();
    void onSort(bool up);
    void onStartChanged();
    void onEndChanged();
    void onColorChosen();

    TPhasesLog fLog;
    int fSelected = -1;
    bool fFilling = false;
    QTableWidget* fGrid;
    QGroupBox* fProps;
    QComboBox* fName;
    QDateEdit* fStart;
    QDateEdit* fEnd;
    QComboBox* fColor;
    QPlainTextEdit* fNotes;
    QPushButton* fDelete;
    QPushButton* fSortUp;
    QPushButton* fSortDown;
};
