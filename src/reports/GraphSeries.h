// The nutrition, bodyweight and recovery graphs: for each graph of the three tabs its titles and
// the series drawn over a period of days (lines, coloured bars, goal arrows), free of any drawing.
#pragma once

#include <QString>
#include <vector>

enum class TGraphKind {
    PfcEnergy = 0,
    PfcGrams,
    TdeeExerciseEaten,
    RmrTdee,
    PfcPerBW,
    BodyComposition,
    WeightGoal,
    Recovery,
};
inline constexpr int kGraphKindCount = 8;

enum class TGraphTab { Nutrition = 0, Bodyweight, Recovery };
enum class TGraphStyle { Line, Bars, Arrows };

// A graph as the list "Select Graph" and the data tool name it.
struct TGraphItem {
    TGraphKind Kind;
    TGraphTab Tab;
    // "pfc-energy", ...
    QString Name;
    // The list item, after the live energy setting.
    QString Caption;
};
// The eight graphs in list order (tab by tab).
std::vector<TGraphItem> GraphItems();
const TGraphItem* FindGraphItem(const std::vector<TGraphItem>& items, const QString& name);
// "Nutrition", "Bodyweight", "Recovery".
QString GraphTabCaption(TGraphTab tab);

struct TGraphPoint {
    // Whole day numbers; To* only for arrows.
    double Day = 0;
    double Value = 0;
    double ToDay = 0;
    double ToValue = 0;
    // 0xRRGGBB of a bar; the series' colour otherwise.
    quint32 Colour = 0;
};

struct TGraphSeries {
    QString Title;
    TGraphStyle Style = TGraphStyle::Line;
    quint32 Colour = 0;
    std::vector<TGraphPoint> Points;
};

struct TGraph {
    // The list item followed by " Graph".
    QString ChartTitle;
    QString AxisTitle;
    std::vector<TGraphSeries> Series;
};

// The series of a graph over the days From..To (whole days, both included) from the logged-in
// account's records, in the live units.
TGraph BuildGraph(TGraphKind kind, double From, double To);

// The colour of a recovery score's bar: red below 2, orange below 3, yellow below 4, green from 4.
quint32 RecoveryScoreColour(double score);
// "#rrggbb".
QString GraphColourName(quint32 colour);
