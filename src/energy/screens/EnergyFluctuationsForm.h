// "Analyze Daily Energy Balance Fluctuations": the minute-by-minute energy balance of a day drawn
// as a curve, with the day's meals and their digestion times, the wake-up time and the starting
// balance. Only a changed wake-up time is stored, and only on OK or a change of day.
#pragma once

#include "energy/EnergyFluctuations.h"

#include <QDialog>

class QButtonGroup;
class QChartView;
class QDateEdit;
class QLabel;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimeEdit;
class QWidget;

class TFTNA : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 32;
    static constexpr int kMinGridRows = 6;

    explicit TFTNA(double startDay, QWidget* parent = nullptr);
    ~TFTNA() override;

    const TEnergyFluctuations& State() const { return fState; }
    // The last result drawn (Drawn false before the first).
    const TFluctuationResult& Result() const { return fResult; }
    QLineSeries* Series() const { return fSeries; }

    void done(int r) override;

private:
    void loadDay();
    void setLoaded(bool loaded);
    void onCalculate();
    void onSetAll();
    void onDateChanged();
    void drawResult();
    QStringList digestionTexts() const;

    TEnergyFluctuations fState;
    TFluctuationResult fResult;
    QDateEdit* fDate;
    QTimeEdit* fWakeUp;
    QPushButton* fSetAll;
    QSpinBox* fHours;
    QTableWidget* fGrid;
    QButtonGroup* fStart;
    QPushButton* fCalculate;
    QChartView* fChart;
    QLineSeries* fSeries;
    QWidget* fResultPanel;
    QLabel* fHighest;
    QLabel* fLowest;
    bool fFilling = false;
};
