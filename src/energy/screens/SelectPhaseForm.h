// "Select Phase...": picks one of the stored phases to take its start and end dates as a period.
#pragma once

#include "energy/PhasesLog.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

class TFSelPhase : public QDialog {
    Q_OBJECT
public:
    explicit TFSelPhase(QWidget* parent = nullptr);

    // The chosen phase's days once OK was pressed; StartDate is -1 otherwise.
    double StartDate() const { return fStart; }
    double EndDate() const { return fEnd; }
    const TPhasesLog& Phases() const { return fLog; }

    void accept() override;

private:
    void fillGrid(int select);
    int selectedRow() const;

    TPhasesLog fLog;
    QTableWidget* fGrid;
    QPushButton* fOk;
    double fStart = -1;
    double fEnd = -1;
};

// Shows the picker; true with the chosen phase's days, false when cancelled or nothing chosen.
bool SelectPhasePeriod(QWidget* parent, double* start, double* end);
