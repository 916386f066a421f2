/*
 * Builds the row of chart buttons: zoom in, zoom out and reset on the left, four small arrow
 * buttons for scrolling, and print at the right end. The zoom and scroll buttons are connected
 * straight to the chart. Reset and Print are returned without a connection, together with the row
 * and the full button list, so that the calling screen can wire them and set the tab order.
 */
#include "widgets/ChartButtons.h"

#include "widgets/DateChart.h"
#include "widgets/ScreenKit.h"

#include <QHBoxLayout>
#include <QPushButton>

TChartButtons AddChartButtons(TDateChart* chart, QWidget* owner, const QString& resetCaption,
                              const QString& printCaption) {
    TChartButtons b;
    QPushButton* zoomIn = NamedButton(QStringLiteral("Zoom &In"), "zoomInButton", owner);
    QPushButton* zoomOut = NamedButton(QStringLiteral("Zoom &Out"), "zoomOutButton", owner);
    b.Reset = NamedButton(resetCaption, "resetZoomButton", owner);
    QPushButton* earlier = NamedButton(QStringLiteral("\u25C0"), "scrollLeftButton", owner);
    QPushButton* later = NamedButton(QStringLiteral("\u25B6"), "scrollRightButton", owner);
    QPushButton* up = NamedButton(QStringLiteral("\u25B2"), "scrollUpButton", owner);
    QPushButton* down = NamedButton(QStringLiteral("\u25BC"), "scrollDownButton", owner);
    earlier->setToolTip(QStringLiteral("Earlier days"));
    later->setToolTip(QStringLiteral("Later days"));
    up->setToolTip(QStringLiteral("Higher values"));
    down->setToolTip(QStringLiteral("Lower values"));
    // Arrow buttons get a fixed width of twice the font height plus 8, for example 40 pixels for a
    // 16-pixel font.
    for (QPushButton* s : {earlier, later, up, down})
        s->setFixedWidth(s->fontMetrics().height() * 2 + 8);
    b.Print = NamedButton(printCaption, "printButton", owner);

    // The order of All matches the order the buttons are added to the row below.
    b.All = {zoomIn, zoomOut, b.Reset, earlier, later, up, down, b.Print};
    b.Row = new QHBoxLayout;
    for (QPushButton* z : {zoomIn, zoomOut, b.Reset})
        b.Row->addWidget(z);
    b.Row->addSpacing(12);
    for (QPushButton* s : {earlier, later, up, down})
        b.Row->addWidget(s);
    b.Row->addStretch(1);
    b.Row->addWidget(b.Print);

    // The chart is the context object, so these connections end when the chart is destroyed.
    QObject::connect(zoomIn, &QPushButton::clicked, chart, &TDateChart::ZoomIn);
    QObject::connect(zoomOut, &QPushButton::clicked, chart, &TDateChart::ZoomOut);
    // The left arrow moves to earlier days, and the up arrow to higher values.
    QObject::connect(earlier, &QPushButton::clicked, chart, [chart] { chart->ScrollDates(false); });
    QObject::connect(later, &QPushButton::clicked, chart, [chart] { chart->ScrollDates(true); });
    QObject::connect(up, &QPushButton::clicked, chart, [chart] { chart->ScrollValues(true); });
    QObject::connect(down, &QPushButton::clicked, chart, [chart] { chart->ScrollValues(false); });
    return b;
}
