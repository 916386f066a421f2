// The chart of the nutrition, bodyweight and recovery graphs: the shared date chart showing a
// graph's several series at once (lines, bars coloured one by one, goal arrows) with a legend.
#pragma once

#include "reports/GraphSeries.h"
#include "widgets/DateChart.h"

#include <QList>

class QLineSeries;

class TGraphsChart : public TDateChart {
    Q_OBJECT
public:
    explicit TGraphsChart(QWidget* parent = nullptr);

    // Replaces what the chart shows by the graph's series over From..To, then resets the zoom.
    void ShowGraph(const TGraph& graph, double from, double to);
    const TGraph& Graph() const { return fGraph; }
    // Every axis to its data: the days of the points (or From..To for an empty graph) with half
    // a day to spare, values from 0 to a little above the highest (0 to 1 without points).
    void ResetGraphZoom();
    // The titles of the graph's series, as the legend shows them.
    QStringList SeriesTitles() const;

    // The graph drawn offscreen into a PNG file; an error text, or empty.
    static QString SaveGraphPng(const TGraph& graph, double from, double to, const QString& path);

private:
    void clearGraph();
    // The arrow heads follow the scale: redrawn whenever the plot or its ranges change.
    void drawArrowHeads();

    TGraph fGraph;
    double fFrom = 0;
    double fTo = 0;
    QList<QAbstractSeries*> fShown;
    struct Arrow {
        QLineSeries* series;
        QPointF from;
        QPointF to;
    };
    QList<Arrow> fArrows;
};
