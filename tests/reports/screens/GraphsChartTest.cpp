/*
 * Renders a TGraphsChart with a bar series whose points carry their own colours plus a line
 * series, and counts pixels to check that both bar colours are drawn. It also checks that the
 * legend keeps one entry per series, and that a following graph without the bars leaves none of
 * their colours behind.
 */
#include "reports/screens/GraphsChart.h"
#include "base/Configurator.h"

#include <QChart>
#include <QCoreApplication>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <gtest/gtest.h>

namespace {

// Counts the pixels of one colour, masking to the low 24 RGB bits so alpha is ignored.
int pixelsOf(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

} // namespace

// Bars coloured one by one keep one legend entry and go when the next graph replaces them.
TEST(GraphsChartTest, ColouredBarsAndTheirLegendEntry) {
    // The configurator is started before the chart's block and stopped after it, so the chart is
    // destroyed first.
    StartConfigurator();
    {
        TGraphsChart chart;
        chart.resize(800, 500);
        TGraph g;
        g.ChartTitle = QStringLiteral("Recovery Graph");
        // The series colour is green, but each point's last field sets its own colour, alternating
        // red and green, so the six bars give three of each.
        TGraphSeries score{QStringLiteral("Recovery Score"), TGraphStyle::Bars, 0x00FF00, {}};
        for (int i = 0; i < 6; ++i)
            score.Points.push_back({20000.0 + i, 1.0 + i % 3, 0, 0, i % 2 ? 0x00FF00u : 0xFF0000u});
        TGraphSeries line{QStringLiteral("Average"), TGraphStyle::Line, 0x0000FF, {}};
        // Days 20000 and 20005, the same span that ShowGraph is given.
        line.Points = {{20000, 2, 0, 0, 0}, {20005, 2.5, 0, 0, 0}};
        g.Series = {score, line};
        chart.ShowGraph(g, 20000, 20005);
        const QImage shown = chart.Render();
        // Over 500 pixels of each colour shows that the point colours were drawn, not only the
        // series colour.
        EXPECT_GT(pixelsOf(shown, qRgb(0, 255, 0)), 500);
        EXPECT_GT(pixelsOf(shown, qRgb(255, 0, 0)), 500);
        QStringList legend;
        // Only visible markers count, so the bars drawn in separate colours must not add legend
        // entries.
        for (QLegendMarker* m : chart.chart()->legend()->markers())
            if (m->isVisible())
                legend << m->label();
        EXPECT_EQ(legend,
                  (QStringList{QStringLiteral("Recovery Score"), QStringLiteral("Average")}));

        g.Series = {line};
        // Replacing the series must remove every bar, leaving no red or green pixels.
        chart.ShowGraph(g, 20000, 20005);
        const QImage after = chart.Render();
        EXPECT_EQ(pixelsOf(after, qRgb(0, 255, 0)), 0);
        EXPECT_EQ(pixelsOf(after, qRgb(255, 0, 0)), 0);
    }
    StopConfigurator();
}
