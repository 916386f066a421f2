// "Track body measurements": the measurement log edited as a working copy, one day at a time,
// replacing the stored log only when the screen is closed with OK.
#pragma once

#include "energy/MeasurementsLog.h"

#include <QDialog>

class QDateEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class TFMeasurements : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 73;

    explicit TFMeasurements(double startDay, QWidget* parent = nullptr);
    const TMeasurementsLog& WorkingLog() const { return fLog; }

    // The value cell of a field (TMeasureStat::Values order) and its "(+/-)" cell.
    QTableWidgetItem* ValueCell(int field) const;
    QTableWidgetItem* DifferenceCell(int field) const;

private:
    void showEntry();
    void fillList();
    void refreshDifferences();
    void setDifference(int field, const QString& text);
    TMeasurementsLog::TTexts cellTexts() const;
    // Checks the cells and stores them in the current entry; false (warning shown, cell selected)
    // when one is invalid.
    bool checkCurrent();
    void onEntryChosen();
    void onNew();
    void onDelete();
    void onDateChanged();
    void onCellChanged(QTableWidgetItem* item);
    void onOK();
    int fieldOf(const QTableWidgetItem* item) const;

    TMeasurementsLog fLog;
    QListWidget* fList;
    QDateEdit* fDate;
    QTableWidget* fUni;
    QTableWidget* fBi;
    QPushButton* fNew;
    QPushButton* fDelete;
    bool fFilling = false;
};
