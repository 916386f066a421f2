/*
 * Draws a TGraph on the date chart. ShowGraph removes the previous series and builds Qt Charts
 * series for each graph series: a line, one empty area per bar colour whose boxes go to the base
 * class's bar layer, or a two-point line per arrow. It attaches each to every axis, then resets
 * the zoom. fShown owns the added series until the next clearGraph. fArrows keeps each arrow's
 * line and end points in data coordinates, so drawArrowHeads can recompute the heads in pixels
 * whenever the plot area or an axis range changes. SaveGraphPng runs the same path on an offscreen
 * chart.
 */
#include "reports/screens/GraphsChart.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QDir>
#include <QFile>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QTimeZone>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

// Horizontal axis values are milliseconds, so day-sized offsets are multiplied by this before
// being added to axisX results.
constexpr double kMsPerDay = 86400000.0;
// Bar width as a fraction of a day, centred on the bar's day.
constexpr double kBarWidth = 0.7;
// At most this many intervals between date labels.
constexpr int kDateLabelIntervals = 8;
// Length of an arrow head's sides, pixels.
constexpr double kHead = 10;

// Reads 0xRRGGBB: bits 16 to 23 are red, 8 to 15 green, 0 to 7 blue, and any higher byte is
// ignored; 0x336699 gives (0x33, 0x66, 0x99).
QColor colourOf(quint32 rgb) {
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

double axisX(double day) {
    return double(TDateChart::DayToAxis(day));
}

} // namespace

TGraphsChart::TGraphsChart(QWidget* parent) : TDateChart(parent) {
    setObjectName(QStringLiteral("graphChart"));
    chart()->legend()->setVisible(true);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    // Arrow heads are sized in pixels, so they are recomputed whenever the plot area or any date
    // or value axis range changes.
    connect(chart(), &QChart::plotAreaChanged, this, [this] { drawArrowHeads(); });
    for (QAbstractAxis* a : chart()->axes()) {
        if (auto* d = qobject_cast<QDateTimeAxis*>(a))
            connect(d, &QDateTimeAxis::rangeChanged, this, [this] { drawArrowHeads(); });
        else if (auto* v = qobject_cast<QValueAxis*>(a))
            connect(v, &QValueAxis::rangeChanged, this, [this] { drawArrowHeads(); });
    }
}

void TGraphsChart::clearGraph() {
    fArrows.clear();
    // Each series is removed from the chart before it is deleted; deleting an area also deletes
    // its two lines, which are its children.
    for (QAbstractSeries* s : std::as_const(fShown)) {
        chart()->removeSeries(s);
        delete s;
    }
    fShown.clear();
    // The single-series graphs of the base class stay declared but hidden.
    for (QAbstractSeries* s : chart()->series())
        s->setVisible(false);
}

void TGraphsChart::ShowGraph(const TGraph& graph, double from, double to) {
    clearGraph();
    fGraph = graph;
    fFrom = from;
    fTo = to;
    chart()->setTitle(graph.ChartTitle);
    for (QAbstractAxis* a : chart()->axes(Qt::Vertical))
        a->setTitleText(graph.AxisTitle);
    const QList<QAbstractAxis*> axes = chart()->axes();
    // Every series is attached to every axis so all share one scale. Only the first series of a
    // graph series shows a legend marker, giving one legend entry per graph series.
    auto attach = [&](QAbstractSeries* s, bool inLegend) {
        chart()->addSeries(s);
        for (QAbstractAxis* a : axes)
            s->attachAxis(a);
        fShown << s;
        const auto markers = chart()->legend()->markers(s);
        for (QLegendMarker* m : markers)
            m->setVisible(inLegend);
    };
    for (const TGraphSeries& gs : graph.Series) {
        if (gs.Style == TGraphStyle::Line) {
            auto* line = new QLineSeries;
            line->setName(gs.Title);
            line->setPen(QPen(colourOf(gs.Colour), 2));
            // Point markers are drawn only for lines with fewer than 120 points.
            line->setPointsVisible(gs.Points.size() < 120);
            QList<QPointF> pts;
            pts.reserve(qsizetype(gs.Points.size()));
            for (const TGraphPoint& p : gs.Points)
                pts << QPointF(axisX(p.Day), p.Value);
            line->replace(pts);
            attach(line, true);
        } else if (gs.Style == TGraphStyle::Bars) {
            // One area per colour, each bar a box around its day; the areas stay empty and name
            // the bars in the legend, the bar layer paints them.
            std::map<quint32, QList<QRectF>> byColour;
            for (const TGraphPoint& p : gs.Points) {
                // With width 0.7 a box spans from 0.35 day before the day to 0.35 day after. Its
                // bottom is min(0, value), so a negative value hangs below zero.
                const double left = axisX(p.Day) - kBarWidth / 2 * kMsPerDay;
                const double right = left + kBarWidth * kMsPerDay;
                byColour[p.Colour] << QRectF(QPointF(left, std::min(0.0, p.Value)),
                                             QPointF(right, std::max(0.0, p.Value)));
            }
            bool first = true;
            if (byColour.empty())
                byColour[gs.Colour];
            for (auto& [colour, boxes] : byColour) {
                auto* upper = new QLineSeries;
                auto* lower = new QLineSeries;
                auto* area = new QAreaSeries(upper, lower);
                // The area does not own its lines: they go with it.
                upper->setParent(area);
                lower->setParent(area);
                area->setName(gs.Title);
                area->setBrush(colourOf(colour));
                area->setPen(QPen(colourOf(colour).darker(150), 1));
                attach(area, first);
                // The bar layer gets the area's own brush and pen, so the bars match their legend
                // marker.
                SetBars(area, boxes, area->brush(), area->pen());
                first = false;
            }
        } else {
            bool first = true;
            for (const TGraphPoint& p : gs.Points) {
                auto* line = new QLineSeries;
                line->setName(gs.Title);
                line->setPen(QPen(colourOf(gs.Colour), 2));
                const QPointF a(axisX(p.Day), p.Value), b(axisX(p.ToDay), p.ToValue);
                line->replace({a, b});
                attach(line, first);
                first = false;
                // End points are kept in data coordinates; drawArrowHeads later replaces this
                // two-point line with the shaft plus head.
                fArrows.push_back({line, a, b});
            }
            if (first) {
                // An empty series still names the arrows in the legend.
                auto* line = new QLineSeries;
                line->setName(gs.Title);
                line->setPen(QPen(colourOf(gs.Colour), 2));
                attach(line, true);
            }
        }
    }
    // Axis ranges are recomputed from the new graph's points, not kept from the previous graph.
    ResetGraphZoom();
}

void TGraphsChart::ResetGraphZoom() {
    // zoomReset comes first so the ranges set below are not overridden by a stale zoom.
    chart()->zoomReset();
    bool any = false;
    double first = 0, last = 0, top = 0;
    // Tracks the earliest and latest day and the highest value; top starts at 0, so graphs with
    // only values at or below zero keep top at 0.
    const auto see = [&](double day, double value) {
        if (!any) {
            first = last = day;
            any = true;
        }
        first = std::min(first, day);
        last = std::max(last, day);
        top = std::max(top, value);
    };
    for (const TGraphSeries& s : fGraph.Series)
        for (const TGraphPoint& p : s.Points) {
            see(p.Day, p.Value);
            // Arrow targets count too, so the range covers where each arrow ends.
            if (s.Style == TGraphStyle::Arrows)
                see(p.ToDay, p.ToValue);
        }
    if (!any) {
        first = fFrom;
        last = fTo;
    }
    for (QAbstractAxis* a : chart()->axes(Qt::Horizontal))
        if (auto* d = qobject_cast<QDateTimeAxis*>(a)) {
            // Without points this range is used: From minus half a day to To plus half a day.
            qint64 from = qint64(axisX(first) - kMsPerDay / 2);
            qint64 to = qint64(axisX(last) + kMsPerDay / 2);
            if (any) {
                // Date labels on whole days, under the points and bars they name: the span, from
                // the day before the first, is stretched to a multiple of the label intervals.
                const int days = int(last - first) + 2;
                const int intervals = std::min(days, kDateLabelIntervals);
                const int span = (days + intervals - 1) / intervals * intervals;
                d->setTickCount(intervals + 1);
                from = qint64(axisX(first - 1));
                to = qint64(axisX(first - 1 + span));
            }
            d->setRange(QDateTime::fromMSecsSinceEpoch(from, QTimeZone::utc()),
                        QDateTime::fromMSecsSinceEpoch(to, QTimeZone::utc()));
        }
    // 10% headroom above the highest value; 0 to 1 when no value is positive.
    const double max = top > 0 ? top * 1.1 : 1;
    for (QAbstractAxis* a : chart()->axes(Qt::Vertical))
        a->setRange(0.0, max);
    drawArrowHeads();
}

void TGraphsChart::drawArrowHeads() {
    for (const Arrow& a : std::as_const(fArrows)) {
        const QPointF p0 = chart()->mapToPosition(a.from, a.series);
        const QPointF p1 = chart()->mapToPosition(a.to, a.series);
        const double dx = p1.x() - p0.x(), dy = p1.y() - p0.y();
        const double len = std::hypot(dx, dy);
        // A zero-length or non-finite pixel span, as before layout, leaves just the shaft.
        if (!(len > 0) || !std::isfinite(len)) {
            a.series->replace({a.from, a.to});
            continue;
        }
        const double ux = dx / len, uy = dy / len;
        // Two sides at 30 degrees to the shaft.
        const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
        // The reversed shaft direction is rotated by plus and minus 30 degrees, kHead pixels back
        // from the tip, giving the two head corners.
        const QPointF h1(p1.x() - kHead * (ux * c - uy * s), p1.y() - kHead * (uy * c + ux * s));
        const QPointF h2(p1.x() - kHead * (ux * c + uy * s), p1.y() - kHead * (uy * c - ux * s));
        // The polyline from, to, h1, to, h2 draws the shaft and both head sides as one line. The
        // corners are mapped back to values because the series holds data coordinates.
        a.series->replace({a.from, a.to, chart()->mapToValue(h1, a.series), a.to,
                           chart()->mapToValue(h2, a.series)});
    }
}

QStringList TGraphsChart::SeriesTitles() const {
    QStringList t;
    for (const TGraphSeries& s : fGraph.Series)
        t << s.Title;
    return t;
}

QString TGraphsChart::SaveGraphPng(const TGraph& graph, double from, double to,
                                   const QString& path) {
    // The offscreen chart is resized to the render size before ShowGraph, so its layout and arrow
    // heads match the image.
    TGraphsChart chart;
    chart.resize(1000, 600);
    chart.ShowGraph(graph, from, to);
    const QImage image = chart.Render(QSize(1000, 600));
    if (image.isNull())
        return QStringLiteral("the chart could not be drawn");
    QFile file(path);
    // The steps stop at the first failure; the error text is the file's own error string, or a
    // generic one when that is empty.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.flush())
        return QDir::toNativeSeparators(path) + QStringLiteral(": ") +
               (file.errorString().isEmpty() ? QStringLiteral("cannot be written")
                                             : file.errorString());
    // An empty string means the PNG was written.
    return QString();
}
