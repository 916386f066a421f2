// What a dated chart shows, free of any drawing: one series of values by day with its titles,
// kind and colour, and how its values are written.
#pragma once

#include <QString>
#include <vector>

enum class TChartKind { Line, Bars };
// Plain numbers, or minutes written as m:ss (1.5 is "1:30").
enum class TChartValueFormat { Number, Minutes };

struct TChartPoint {
    double Day = 0; // whole day number
    double Value = 0;
    // What the point belongs to within its day (the workout's position); 0 when the day has one.
    int Tag = 0;
};

struct TChartData {
    QString Title;
    QString AxisTitle;
    QString SeriesTitle;
    TChartKind Kind = TChartKind::Line;
    quint32 Colour = 0; // 0xRRGGBB
    TChartValueFormat Format = TChartValueFormat::Number;
    std::vector<TChartPoint> Points;
};

// Minutes as "m:ss", the seconds rounded ("-" in front of negative values).
QString MinutesText(double minutes);
// A value as the chart's format writes it, with at most decimals decimals for numbers.
QString ChartValueText(double value, TChartValueFormat format, int decimals = 2);
