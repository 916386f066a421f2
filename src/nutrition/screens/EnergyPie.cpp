#include "nutrition/screens/EnergyPie.h"

#include "nutrition/MenuDialogs.h"

#include <QChart>
#include <QPieSeries>
#include <QPieSlice>

TEnergyPie::TEnergyPie(QWidget* parent) : QChartView(parent) {
    auto* chart = new QChart;
    chart->addSeries(new QPieSeries(chart));
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setBackgroundRoundness(0);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(220, 140);
}

void TEnergyPie::SetComposition(const TDietComp& c) {
    auto* series = static_cast<QPieSeries*>(chart()->series().first());
    series->clear();
    for (const TEnergySlice& s : EnergySlices(c)) {
        QPieSlice* slice = series->append(s.Label, s.Energy);
        slice->setColor(QColor(s.Color));
        slice->setBorderColor(Qt::white);
    }
}

QStringList TEnergyPie::SliceLabels() const {
    QStringList labels;
    auto* series = static_cast<QPieSeries*>(chart()->series().first());
    for (QPieSlice* s : series->slices())
        labels << s->label();
    return labels;
}
