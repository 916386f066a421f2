// A chart of values by day: one series shown at a time (lines, or bars), a
// date axis at the bottom, a value axis on the left that writes numbers or m:ss, and the zoom,
// scroll, reset and print commands of the graph screens.
#pragma once

#include "base/ChartData.h"

#include <QChartView>
#include <QHash>
#include <QImage>

class QAbstractSeries;
class QCategoryAxis;
class QDateTimeAxis;
class TBarLayer;

class TDateChart : public QChartView {
    Q_OBJECT
public:
    explicit TDateChart(QWidget* parent = nullptr);

    // Declares a series (all are hidden until shown); ShowData creates the ones not declared.
    void DeclareSeries(const QString& title, TChartKind kind, quint32 colour);
    // Hides every series, sets the titles, fills data's series and shows it, then resets the zoom.
    void ShowData(const TChartData& data);
    const TChartData& Data() const { return fData; }
    // The series of a title (none when never declared or shown).
    QAbstractSeries* Series(const QString& title) const { return fSeries.value(title); }
    // The titles of the visible series.
    QStringList VisibleSeries() const;

    // Zooms to 120 % / 80 %.
    void ZoomIn();
    void ZoomOut();
    // Moves the visible range by a tenth of its extent: along the dates (left: earlier) or the
    // values (up: higher).
    void ScrollDates(bool later);
    void ScrollValues(bool higher);
    // Shows every point: the dates of the points with a day to spare, values from 0.
    void ResetZoom();

    // The visible ranges: days of the bottom axis, values of the left axis.
    QPair<double, double> DateRange() const;
    QPair<double, double> ValueRange() const;
    // The left axis labels as shown now.
    QStringList ValueLabels() const;

    // The chart drawn into an image of the size (the widget's own size when empty).
    QImage Render(QSize size = QSize()) const;
    // A page holding the chart as an image, for the dialog service's print request; empty when
    // the chart could not be drawn.
    QString PrintPage() const;

    // Milliseconds of the date axis for a day (the day at 00:00 UTC) and back.
    static qint64 DayToAxis(double day);
    static double AxisToDay(qreal ms);

protected:
    // Bars are painted by one layer over the plot, not by the series: a series of thousands of
    // boxes costs seconds to lay out. The series stays empty and stands for its bars in the
    // legend; its bars show while it is visible and go with it. Boxes are in axis units (left
    // and right in milliseconds of the date axis, bottom and top values).
    void SetBars(QAbstractSeries* series, const QList<QRectF>& boxes, const QBrush& brush,
                 const QPen& pen);

private:
    QAbstractSeries* seriesFor(const QString& title, TChartKind kind, quint32 colour);
    void fill(QAbstractSeries* s, const TChartData& data);
    void relabelValues();

    QDateTimeAxis* fDates;
    TBarLayer* fBars;
    QCategoryAxis* fValues;
    QHash<QString, QAbstractSeries*> fSeries;
    TChartData fData;
    bool fRelabelling = false;
};

// Draws the chart of data (1000 x 600) into a PNG file; an error text, empty on success. Needs
// the application object of a widget program.
QString SaveChartPng(const TChartData& data, const QString& path);
