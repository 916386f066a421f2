/*
 * Draws one series of per-day values with a date-time axis, in milliseconds of each day at 00:00
 * UTC, and a category axis whose labels are rebuilt at round steps. A line series gets its points
 * directly. A bar series stays an empty QAreaSeries, and fill turns its points into boxes in axis
 * units that TBarLayer maps to pixels on every paint. ShowData hides all series, fills the one for
 * the data and calls ResetZoom to fit both axes. relabelValues runs whenever the value range
 * changes and uses a flag to stop re-entering itself. Render and SaveChartPng draw the scene into
 * an image for printing or a PNG file.
 */
#include "widgets/DateChart.h"

#include "storage/DateTime.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QPainter>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr qint64 kMsPerDay = 86400000;
// The share of a day the bars of one date take together.
constexpr double kBarSpan = 0.8;
// The share of its slot a bar fills; the rest is the gap to the next bar of the date.
constexpr double kBarFill = 0.85;
// At most this many intervals between the date labels.
constexpr int kDateIntervals = 8;

// Takes a packed 0xRRGGBB value: red from bits 16 to 23, green from 8 to 15, blue from 0 to 7; the
// top byte is ignored.
QColor colourOf(quint32 rgb) {
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// A tick step of about a sixth of the span: 1, 2 or 5 times a power of ten; for minutes, steps
// that fall on whole seconds or minutes.
double tickStep(double span, TChartValueFormat format) {
    // For example, a span of 13 gives a rough step of 2.17, p = 1, and the first of 1, 2 or 5 that
    // reaches it is 5. A span that is zero, negative or not finite gives 1.
    const double rough = span / 6;
    if (!(rough > 0) || !std::isfinite(rough))
        return 1;
    // For minutes under one per tick, the step is a whole number of seconds: a span of 2 gives a
    // rough step of 0.33 and a 30-second step (0.5). A rough step above 0.5 finds no entry and
    // gets a whole minute.
    if (format == TChartValueFormat::Minutes && rough < 1) {
        static const double secondSteps[] = {1, 2, 5, 10, 15, 30};
        for (double s : secondSteps)
            if (s / 60 >= rough)
                return s / 60;
        return 1;
    }
    const double p = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * p >= rough)
            return m * p;
    return 10 * p;
}

// Gives the fewest decimals, capped at 6, that show every multiple of step exactly: 5 needs 0 and
// 0.25 needs 2. A one-second step in minutes (1/60) never ends and takes all 6.
int decimalsFor(double step) {
    int d = 0;
    while (d < 6 &&
           std::fabs(step * std::pow(10.0, d) - std::round(step * std::pow(10.0, d))) > 1e-9)
        ++d;
    return d;
}

} // namespace

// Paints the boxes of every visible bar series in one pass, mapped to the plot as it is now.
class TBarLayer : public QGraphicsItem {
public:
    // The item is a child of the chart, so it lives in the chart's scene and is deleted along with
    // it.
    explicit TBarLayer(QChart* chart) : QGraphicsItem(chart), fChart(chart) {
        setFlag(ItemHasNoContents, false);
    }

    // Keeps one group per series and replaces its boxes, brush and pen on each call. The first
    // call for a series connects its destruction, which drops the group, and its visibility
    // changes, which trigger a repaint.
    void Set(QAbstractSeries* series, const QList<QRectF>& boxes, const QBrush& brush,
             const QPen& pen) {
        auto it = std::find_if(fGroups.begin(), fGroups.end(),
                               [series](const Group& g) { return g.Series == series; });
        if (it == fGroups.end()) {
            fGroups.push_back({series, {}, {}, {}});
            it = fGroups.end() - 1;
            QObject::connect(series, &QObject::destroyed, fChart, [this, series] {
                std::erase_if(fGroups, [series](const Group& g) { return g.Series == series; });
                update();
            });
            QObject::connect(series, &QAbstractSeries::visibleChanged, fChart,
                             [this] { update(); });
        }
        it->Boxes = boxes;
        it->Brush = brush;
        it->Pen = pen;
        update();
    }

    // The plot moved or was resized.
    void PlotChanged() {
        // boundingRect is the plot area, so the scene must be told before that rectangle changes,
        // or it would go on using the old bounds.
        prepareGeometryChange();
        update();
    }

    QRectF boundingRect() const override { return fChart->plotArea(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QRectF plot = fChart->plotArea();
        if (plot.isEmpty())
            return;
        painter->save();
        painter->setClipRect(plot);
        // Boxes on whole pixels: antialiased, thousands of boxes a pixel wide cost seconds.
        painter->setRenderHint(QPainter::Antialiasing, false);
        QList<QRectF> shown;
        for (const Group& g : fGroups) {
            if (!g.Series->isVisible() || g.Boxes.isEmpty())
                continue;
            // The axes are linear: two mapped points give the scale and the offset.
            const QPointF a0(g.Boxes.front().left(), 0);
            // a1 is one day and one value unit after a0, so sx is pixels per millisecond and sy is
            // pixels per value unit; sy is negative, since y grows downward. For example, if day
            // a0 maps to x = 100 and the next day to x = 140, then sx = 40 / 86400000.
            const QPointF a1(a0.x() + kMsPerDay, 1);
            const QPointF p0 = fChart->mapToPosition(a0, g.Series);
            const QPointF p1 = fChart->mapToPosition(a1, g.Series);
            const double sx = (p1.x() - p0.x()) / double(kMsPerDay);
            const double sy = p1.y() - p0.y();
            if (!std::isfinite(sx) || !std::isfinite(sy))
                continue;
            shown.clear();
            shown.reserve(g.Boxes.size());
            for (const QRectF& b : g.Boxes) {
                const double left = p0.x() + (b.left() - a0.x()) * sx;
                const double right = p0.x() + (b.right() - a0.x()) * sx;
                // Boxes lying wholly outside the plot, with a one-pixel margin, are not drawn.
                if (right < plot.left() - 1 || left > plot.right() + 1)
                    continue;
                // Values map as p0.y + value * sy because a0 lies at value 0. Taking the min and
                // max puts the higher value at the top whatever the sign of sy.
                const double top = p0.y() + b.bottom() * sy;
                const double bottom = p0.y() + b.top() * sy;
                shown << QRectF(QPointF(left, std::min(top, bottom)),
                                QPointF(right, std::max(top, bottom)));
            }
            painter->setPen(g.Pen);
            painter->setBrush(g.Brush);
            // All the boxes of a group are drawn in one call.
            painter->drawRects(shown.constData(), int(shown.size()));
        }
        painter->restore();
    }

private:
    struct Group {
        QAbstractSeries* Series;
        QList<QRectF> Boxes;
        QBrush Brush;
        QPen Pen;
    };
    QChart* fChart;
    std::vector<Group> fGroups;
};

qint64 TDateChart::DayToAxis(double day) {
    // The result is the milliseconds of that day at midnight UTC; the result depends on
    // DaysToDate.
    return QDateTime(DaysToDate(day), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
}

double TDateChart::AxisToDay(qreal ms) {
    // The result counts days from day 0; a time in the middle of a day gives a fraction, so zoomed
    // or scrolled ranges come back fractional.
    return (double(ms) - double(DayToAxis(0))) / double(kMsPerDay);
}

// The chart is handed to the view at construction: a chart set later would leave the view's own
// first chart behind, released but never deleted.
TDateChart::TDateChart(QWidget* parent) : QChartView(new QChart, parent) {
    setObjectName(QStringLiteral("dateChart"));
    setRenderHint(QPainter::Antialiasing);
    QChart* c = chart();
    c->setTitle(QStringLiteral(" "));
    c->legend()->setVisible(false);
    fDates = new QDateTimeAxis(c);
    fDates->setFormat(QStringLiteral("d MMM yyyy"));
    fDates->setLabelsAngle(-45);
    fValues = new QCategoryAxis(c);
    // Each label sits on the value it names rather than between two boundaries.
    fValues->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    c->addAxis(fDates, Qt::AlignBottom);
    c->addAxis(fValues, Qt::AlignLeft);
    fBars = new TBarLayer(c);
    // Under the series (lines stay on top of bars), over the grid and the plot background.
    fBars->setZValue(3.5);
    // Boxes are stored in axis units, so the layer must repaint after any plot or date-range
    // change; value-range changes are handled below, together with relabelling.
    connect(c, &QChart::plotAreaChanged, this, [this] { fBars->PlotChanged(); });
    connect(fDates, &QDateTimeAxis::rangeChanged, this, [this] { fBars->update(); });
    // Until data arrives, the dates run from a week ago to tomorrow and the values from 0 to 1.
    const double today = Clock::Today();
    fDates->setRange(QDateTime::fromMSecsSinceEpoch(DayToAxis(today - 7), QTimeZone::utc()),
                     QDateTime::fromMSecsSinceEpoch(DayToAxis(today + 1), QTimeZone::utc()));
    fValues->setRange(0, 1);
    relabelValues();
    // relabelValues itself calls setRange, which fires this signal again; its fRelabelling flag
    // ends that second call at once.
    connect(fValues, &QCategoryAxis::rangeChanged, this, [this] {
        relabelValues();
        fBars->update();
    });
}

void TDateChart::DeclareSeries(const QString& title, TChartKind kind, quint32 colour) {
    seriesFor(title, kind, colour)->setVisible(false);
}

QAbstractSeries* TDateChart::seriesFor(const QString& title, TChartKind kind, quint32 colour) {
    // An existing series is returned as it is; a different kind or colour in a later call changes
    // nothing.
    if (QAbstractSeries* s = fSeries.value(title))
        return s;
    QAbstractSeries* s = nullptr;
    if (kind == TChartKind::Bars) {
        // Empty: its bars are painted by the bar layer; the area names them in a legend.
        auto* area = new QAreaSeries(new QLineSeries(this), new QLineSeries(this));
        area->setBrush(colourOf(colour));
        area->setPen(Qt::NoPen);
        s = area;
    } else {
        auto* line = new QLineSeries;
        line->setPen(QPen(colourOf(colour), 2));
        line->setPointsVisible(true);
        s = line;
    }
    s->setName(title);
    chart()->addSeries(s);
    s->attachAxis(fDates);
    s->attachAxis(fValues);
    // The series is tied to both axes, so the bar layer and label mapping use them, and it stays
    // hidden until ShowData makes it visible.
    s->setVisible(false);
    fSeries.insert(title, s);
    return s;
}

void TDateChart::SetBars(QAbstractSeries* series, const QList<QRectF>& boxes, const QBrush& brush,
                         const QPen& pen) {
    fBars->Set(series, boxes, brush, pen);
}

void TDateChart::fill(QAbstractSeries* s, const TChartData& data) {
    if (auto* area = qobject_cast<QAreaSeries*>(s)) {
        // Each date's bars share its slot side by side, in the order given; no outline, a gap
        // keeps them apart.
        QList<QRectF> boxes;
        boxes.reserve(qsizetype(data.Points.size()));
        // Neighbouring points with the same Day share that day's slot, so the bars of one day must
        // come next to each other in the data.
        for (size_t i = 0; i < data.Points.size();) {
            size_t n = 1;
            while (i + n < data.Points.size() && data.Points[i + n].Day == data.Points[i].Day)
                ++n;
            const double width = kBarSpan / double(n);
            const double day0 = double(DayToAxis(data.Points[i].Day));
            for (size_t k = 0; k < n; ++k) {
                const double v = data.Points[i + k].Value;
                // The slot is centred on the day's midnight. With two bars, width is 0.4: the
                // first bar covers -0.37 to -0.03 of a day and the second 0.03 to 0.37, leaving a
                // gap of 0.06 between them.
                const double left =
                    day0 + (width * (double(k) + (1 - kBarFill) / 2) - kBarSpan / 2) * kMsPerDay;
                const double right = left + width * kBarFill * kMsPerDay;
                // Each box runs from 0 to the value, so a negative value hangs below zero.
                boxes << QRectF(QPointF(left, std::min(0.0, v)), QPointF(right, std::max(0.0, v)));
            }
            i += n;
        }
        SetBars(area, boxes, area->brush(), Qt::NoPen);
        return;
    }
    QList<QPointF> pts;
    pts.reserve(int(data.Points.size()));
    for (const TChartPoint& p : data.Points)
        pts << QPointF(double(DayToAxis(p.Day)), p.Value);
    static_cast<QLineSeries*>(s)->replace(pts);
}

void TDateChart::ShowData(const TChartData& data) {
    for (QAbstractSeries* s : std::as_const(fSeries))
        s->setVisible(false);
    fData = data;
    // An empty title is shown as a single space.
    chart()->setTitle(data.Title.isEmpty() ? QStringLiteral(" ") : data.Title);
    fValues->setTitleText(data.AxisTitle);
    QAbstractSeries* s = seriesFor(data.SeriesTitle, data.Kind, data.Colour);
    fill(s, data);
    s->setVisible(true);
    ResetZoom();
}

QStringList TDateChart::VisibleSeries() const {
    QStringList titles;
    for (auto it = fSeries.cbegin(); it != fSeries.cend(); ++it)
        if (it.value()->isVisible())
            titles << it.key();
    // Sorted, because QHash has no fixed order.
    titles.sort();
    return titles;
}

void TDateChart::ZoomIn() {
    chart()->zoom(1.2);
}

void TDateChart::ZoomOut() {
    chart()->zoom(0.8);
}

void TDateChart::ScrollDates(bool later) {
    // The scroll step is a tenth of the plot size in pixels.
    const qreal dx = chart()->plotArea().width() / 10;
    chart()->scroll(later ? dx : -dx, 0);
}

void TDateChart::ScrollValues(bool higher) {
    const qreal dy = chart()->plotArea().height() / 10;
    chart()->scroll(0, higher ? dy : -dy);
}

void TDateChart::ResetZoom() {
    chart()->zoomReset();
    // With no points, the range is the last week, and the top value stays at 0, which gives values
    // from 0 to 1. Negative values never raise top.
    double first = Clock::Today() - 7, last = Clock::Today();
    double top = 0;
    if (!fData.Points.empty()) {
        first = last = fData.Points.front().Day;
        for (const TChartPoint& p : fData.Points) {
            first = std::min(first, p.Day);
            last = std::max(last, p.Day);
            top = std::max(top, p.Value);
        }
    }
    // Ticks on whole days: the span is stretched to a multiple of the intervals between them.
    const int days = int(last - first) + 2;
    const int intervals = std::min(days, kDateIntervals);
    // For example, points on days 100 to 110 give days = 12, intervals = 8 and span = 16. The axis
    // then runs from day 99 to day 115 with a tick every 2 days; a single point gives first - 1 to
    // first + 1.
    const int span = (days + intervals - 1) / intervals * intervals;
    fDates->setTickCount(intervals + 1);
    fDates->setRange(QDateTime::fromMSecsSinceEpoch(DayToAxis(first - 1), QTimeZone::utc()),
                     QDateTime::fromMSecsSinceEpoch(DayToAxis(first - 1 + span), QTimeZone::utc()));
    // The top gets 10 % headroom and is rounded up to a step: top 47 gives 51.7, a step of 10 and
    // a maximum of 60.
    const double step = tickStep(top > 0 ? top * 1.1 : 1, fData.Format);
    const double max = top > 0 ? std::ceil(top * 1.1 / step) * step : 1;
    fValues->setRange(0, max);
    // Labels depend on fData.Format as well, which can change while the range stays the same.
    relabelValues();
}

QPair<double, double> TDateChart::DateRange() const {
    // The results are in days and can be fractional after a zoom or scroll.
    return {AxisToDay(qreal(fDates->min().toMSecsSinceEpoch())),
            AxisToDay(qreal(fDates->max().toMSecsSinceEpoch()))};
}

QPair<double, double> TDateChart::ValueRange() const {
    return {fValues->min(), fValues->max()};
}

QStringList TDateChart::ValueLabels() const {
    return fValues->categoriesLabels();
}

void TDateChart::relabelValues() {
    if (fRelabelling)
        return;
    fRelabelling = true;
    // The range is read first, and setRange at the end reapplies it once the labels have been
    // replaced.
    const double min = fValues->min(), max = fValues->max();
    for (const QString& l : fValues->categoriesLabels())
        fValues->remove(l);
    const double step = tickStep(max - min, fData.Format);
    const int decimals = decimalsFor(step);
    fValues->setStartValue(min);
    // Labels fall on every multiple of step from min to max, allowing for rounding: 0 to 60 with a
    // step of 10 gives 0, 10, …, 60. A value within rounding of zero is written as 0, and a label
    // text that is already present is skipped.
    for (double v = std::ceil(min / step - 1e-9) * step; v <= max + step * 1e-9; v += step) {
        QString label = ChartValueText(std::fabs(v) < step * 1e-9 ? 0 : v, fData.Format, decimals);
        if (!fValues->categoriesLabels().contains(label))
            fValues->append(label, v);
    }
    fValues->setRange(min, max);
    fRelabelling = false;
}

QImage TDateChart::Render(QSize size) const {
    // Gives a white ARGB image of the requested size, or of the widget's size when the request is
    // empty.
    if (size.isEmpty())
        size = this->size();
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QChart* c = chart();
    const QRectF old = c->geometry();
    const bool resized = old.size() != QSizeF(size);
    // The chart is resized to the image, and its layout and posted events are run, so that the
    // axes and the bar layer are in place before drawing. The old geometry is put back afterwards,
    // but only if it was a real, non-empty rectangle.
    if (resized) {
        c->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
        if (c->layout())
            c->layout()->activate();
        QCoreApplication::sendPostedEvents();
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    c->scene()->render(&p, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(c->geometry()));
    p.end();
    if (resized && old.isValid() && !old.isEmpty())
        c->setGeometry(old);
    return image;
}

QString TDateChart::PrintPage() const {
    // The image is encoded as PNG and embedded as a base64 data address in a one-image page; an
    // empty string means it could not be drawn or encoded.
    const QImage image = Render();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return QString();
    return QStringLiteral("<html><body><img src=\"data:image/png;base64,") +
           QString::fromLatin1(png.toBase64()) + QStringLiteral("\"></body></html>");
}

QString SaveChartPng(const TChartData& data, const QString& path) {
    // Laid out as a shown window is (nothing appears on a screen), so that every axis is drawn.
    TDateChart chart;
    chart.setAttribute(Qt::WA_DontShowOnScreen);
    chart.resize(1000, 600);
    chart.ShowData(data);
    chart.show();
    // Runs the events that laying out the shown chart needs before rendering.
    QCoreApplication::processEvents();
    const QImage image = chart.Render(QSize(1000, 600));
    if (image.isNull())
        return QStringLiteral("the chart could not be drawn");
    QFile file(path);
    // The error text names the file in the platform's path form and falls back to a fixed text
    // when QFile gives none; an empty result means the file was written.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.flush())
        return QDir::toNativeSeparators(path) + QStringLiteral(": ") +
               (file.errorString().isEmpty() ? QStringLiteral("cannot be written")
                                             : file.errorString());
    return QString();
}
