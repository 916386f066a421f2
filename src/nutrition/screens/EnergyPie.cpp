/*
 * Draws a composition's energy sources as a pie. The constructor builds a chart with exactly one
 * pie series. SetComposition refills that series from EnergySlices, and SliceLabels reads back the
 * labels of the slices now shown.
 */
#include "nutrition/screens/EnergyPie.h"

#include "nutrition/MenuDialogs.h"

#include <QChart>
#include <QPieSeries>
#include <QPieSlice>

// The view is made with its chart: a chart set later would leave the view's first one ownerless.
TEnergyPie::TEnergyPie(QWidget* parent) : QChartView(new QChart, parent) {
    QChart* c = chart();
    c->addSeries(new QPieSeries(c));
    c->legend()->setAlignment(Qt::AlignRight);
    c->setMargins(QMargins(0, 0, 0, 0));
    c->setBackgroundRoundness(0);
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(220, 140);
}

void TEnergyPie::SetComposition(const TDietComp& c) {
    // The constructor added only one series, so the first is the pie. clear drops the old slices
    // before the new ones are appended, so slices never pile up across calls.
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
