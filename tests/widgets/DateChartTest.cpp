#include "widgets/DateChart.h"
#include "base/Configurator.h"

#include <QChart>
#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kRed = qRgb(255, 0, 0);

// The leftmost and rightmost columns holding a pixel of the colour (-1 when none), and how many.
struct Extent {
    int left = -1;
    int right = -1;
    int count = 0;
};

Extent extentOf(const QImage& image, QRgb colour) {
    Extent e;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                ++e.count;
                e.left = e.left < 0 ? x : std::min(e.left, x);
                e.right = std::max(e.right, x);
            }
    return e;
}

TChartData bars(double firstDay, int days, TChartKind kind = TChartKind::Bars,
                quint32 colour = 0x0000FF, const QString& title = QStringLiteral("Volume")) {
    TChartData d;
    d.Title = QStringLiteral("Volume Graph");
    d.SeriesTitle = title;
    d.Kind = kind;
    d.Colour = colour;
    for (int i = 0; i < days; ++i)
        d.Points.push_back({firstDay + i, double(10 + i)});
    return d;
}

// The live settings, for as long as the chart lives.
struct LiveSettings {
    LiveSettings() { StartConfigurator(); }
    ~LiveSettings() { StopConfigurator(); }
};

class DateChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        chart.setAttribute(Qt::WA_DontShowOnScreen);
        chart.resize(800, 500);
        chart.show();
        QCoreApplication::processEvents();
    }
    LiveSettings settings;
    TDateChart chart;
};

} // namespace

TEST_F(DateChartTest, BarsStandOnTheirDaysAndFollowScrollAndReset) {
    const double day0 = 20000;
    chart.ShowData(bars(day0, 10));
    QCoreApplication::processEvents(); // the axes lay out their labels
    const QImage shown = chart.Render();
    const Extent e = extentOf(shown, kBlue);
    ASSERT_GT(e.count, 0);
    // The first bar is centred on its day, the last on the tenth.
    QChart* c = chart.chart();
    QAbstractSeries* s = chart.Series(QStringLiteral("Volume"));
    const double first = c->mapToPosition(QPointF(TDateChart::DayToAxis(day0), 0), s).x();
    const double last = c->mapToPosition(QPointF(TDateChart::DayToAxis(day0 + 9), 0), s).x();
    const double day = c->mapToPosition(QPointF(TDateChart::DayToAxis(day0 + 1), 0), s).x() - first;
    EXPECT_NEAR(e.left, first - 0.4 * day * 0.85, 2);
    EXPECT_NEAR(e.right, last + 0.4 * day * 0.85, 2);
    // The highest bar reaches the mapped value of 19.
    const double top = c->mapToPosition(QPointF(TDateChart::DayToAxis(day0), 19), s).y();
    int highest = shown.height();
    for (int y = 0; y < shown.height(); ++y)
        if ((shown.pixel(e.right - 1, y) & 0xFFFFFF) == (kBlue & 0xFFFFFF)) {
            highest = y;
            break;
        }
    EXPECT_NEAR(highest, top, 2);

    // Scrolled to later dates, the bars move left; the plot clips them.
    chart.ScrollDates(true);
    const Extent scrolled = extentOf(chart.Render(), kBlue);
    EXPECT_LT(scrolled.left, e.left - 10);
    EXPECT_GE(scrolled.left, int(c->plotArea().left()) - 1);
    chart.ZoomIn();
    EXPECT_NE(extentOf(chart.Render(), kBlue).count, scrolled.count);
    chart.ResetZoom();
    const QImage reset = chart.Render();
    const Extent again = extentOf(reset, kBlue);
    EXPECT_EQ(again.left, e.left);
    EXPECT_EQ(again.right, e.right);
    EXPECT_EQ(again.count, e.count);

    // Drawn into a larger image, the bars widen with the plot.
    const Extent wide = extentOf(chart.Render(QSize(1600, 500)), kBlue);
    EXPECT_GT(wide.right - wide.left, (e.right - e.left) * 3 / 2);
}

TEST_F(DateChartTest, OnlyTheShownSeriesDrawsItsBars) {
    chart.ShowData(bars(20000, 10));
    ASSERT_GT(extentOf(chart.Render(), kBlue).count, 0);
    // Another series replaces it: a line, then other bars.
    chart.ShowData(bars(20000, 10, TChartKind::Line, 0xFF0000, QStringLiteral("Pace")));
    EXPECT_EQ(extentOf(chart.Render(), kBlue).count, 0);
    chart.ShowData(bars(20000, 5, TChartKind::Bars, 0xFF0000, QStringLiteral("Sets")));
    const QImage other = chart.Render();
    EXPECT_EQ(extentOf(other, kBlue).count, 0);
    EXPECT_GT(extentOf(other, kRed).count, 0);
    // Shown again, the first bars come back as they were.
    chart.ShowData(bars(20000, 10));
    EXPECT_GT(extentOf(chart.Render(), kBlue).count, 0);
    EXPECT_EQ(extentOf(chart.Render(), kRed).count, 0);
}
