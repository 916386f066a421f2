// The row of buttons under a date chart: zoom in and out, reset, the four scrolls and print.
#pragma once

#include <QList>
#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;
class TDateChart;

struct TChartButtons {
    QHBoxLayout* Row = nullptr;
    QPushButton* Reset = nullptr;
    QPushButton* Print = nullptr;
    // Every button in the row, left to right: the tab order.
    QList<QPushButton*> All;
};

// Zoom and scroll buttons act on the chart at once; the screen connects Reset and Print, whose
// captions (with their mnemonics) it chooses.
TChartButtons AddChartButtons(TDateChart* chart, QWidget* owner, const QString& resetCaption,
                              const QString& printCaption);
