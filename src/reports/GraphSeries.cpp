/*
 * Turns the account's stored records into chart data, with no drawing. BuildGraph picks the kind,
 * creates titled, coloured series in a TGraph and fills them from the records whose day falls
 * within a whole-day period. Records are found through Collection and
 * LastCollectionIndexOnOrBefore, and payload loads each one before reading it. Energy is scaled to
 * kilojoules and weights to pounds according to the Configurator settings, which Units reads once.
 * Points whose value is not plottable are dropped, so a series can have fewer points than there
 * are records.
 */
#include "reports/GraphSeries.h"

#include "base/Configurator.h"
#include "energy/CalorieStat.h"
#include "energy/DietGoalStat.h"
#include "energy/RecoveryStat.h"
#include "energy/WeightStat.h"
#include "storage/DateTime.h"
#include "storage/PData.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kKJPerKcal = 4.184;
// Pounds per kilogram, applied to every weight and every per-bodyweight figure when the imperial
// system is set.
constexpr double kLbsPerKg = 2.2;

// Line colours, chosen to stay apart when printed in grey as well.
constexpr quint32 kRed = 0xC0392B;
constexpr quint32 kAmber = 0xE6A100;
constexpr quint32 kGreen = 0x2E8B57;
constexpr quint32 kBlue = 0x1F5FBF;
constexpr quint32 kPurple = 0x7D3C98;

// A value raised to 0 when negative (unknown values of -1 plot as 0).
double clip(double v) {
    return v < 0 ? 0 : v;
}

// A damaged record's infinity or NaN is left out rather than drawn off the chart.
bool plottable(double v) {
    return std::isfinite(v) && std::fabs(v) < 1e12;
}

// The loop starts one past the index found for from - 1 and ends at the index found for to, so it
// takes the records between those two positions in the collection's order. When none lies in the
// period, last is below the start and the list comes back empty.
std::vector<TDBC*> recordsIn(qint32 id, double from, double to) {
    std::vector<TDBC*> out;
    auto& list = Collection(id);
    const int last = LastCollectionIndexOnOrBefore(id, to);
    for (int i = LastCollectionIndexOnOrBefore(id, from - 1) + 1; i <= last; ++i)
        out.push_back(list[static_cast<size_t>(i)].get());
    return out;
}

// Each record is loaded before its data is read; the pointer returned is whatever Data<T> gives.
template <class T> T* payload(TDBC* r) {
    r->Load();
    return r->Data<T>();
}

// Returns a reference into g.Series; it stays valid only while the vector does not grow past its
// capacity, which BuildGraph reserves for four series.
TGraphSeries& series(TGraph& g, const QString& title, quint32 colour,
                     TGraphStyle style = TGraphStyle::Line) {
    g.Series.push_back({title, style, colour, {}});
    return g.Series.back();
}

void add(TGraphSeries& s, double day, double value) {
    // Every point lands on the record's whole day; a line's point repeats the series colour, and
    // only bars set their own.
    if (plottable(value))
        s.Points.push_back({static_cast<double>(WholeDay(day)), value, 0, 0, s.Colour});
}

struct Units {
    // Both settings are read once when Units is built, so one graph never mixes units; ef turns
    // 2000 kcal into 8368 when kilojoules are set.
    bool kj = Configurator().EnergySystem() == eKJ;
    bool lbs = Configurator().MetricSystem() == msUS_Imperial;
    double ef = kj ? kKJPerKcal : 1;
    double u = lbs ? kLbsPerKg : 1;
    QString energyAxis() const {
        return kj ? QStringLiteral("Kilojoules") : QStringLiteral("Calories");
    }
    QString weightAxis() const {
        return lbs ? QStringLiteral("Weight in LBS") : QStringLiteral("Weight in KG");
    }
};

// Each of the five nutrition graphs reads collection 112 as TCalStat. The first switch makes the
// series for the kind, and the second fills them record by record, so the order of s in both
// switches must match.
void energyGraph(TGraph& g, TGraphKind kind, double from, double to, const Units& u) {
    std::vector<TGraphSeries*> s;
    switch (kind) {
    case TGraphKind::PfcEnergy:
        g.AxisTitle = u.energyAxis();
        s = {&series(g, QStringLiteral("Protein Calories"), kRed),
             &series(g, QStringLiteral("Fat Calories"), kAmber),
             &series(g, QStringLiteral("Carb Calories"), kGreen),
             &series(g, QStringLiteral("Total Calories"), kBlue)};
        break;
    case TGraphKind::PfcGrams:
        g.AxisTitle = QStringLiteral("Grams of Ingredient");
        s = {&series(g, QStringLiteral("Protein Grams"), kRed),
             &series(g, QStringLiteral("Fat Grams"), kAmber),
             &series(g, QStringLiteral("Carb Grams"), kGreen)};
        break;
    case TGraphKind::TdeeExerciseEaten:
        g.AxisTitle = u.energyAxis();
        s = {&series(g, QStringLiteral("TDEE"), kPurple),
             &series(g, QStringLiteral("Burned by Exercise"), kRed),
             &series(g, QStringLiteral("Eaten"), kBlue)};
        break;
    case TGraphKind::RmrTdee:
        g.AxisTitle = u.energyAxis();
        s = {&series(g, QStringLiteral("TDEE"), kPurple),
             &series(g, QStringLiteral("Resting Metabolic Rate"), kGreen)};
        break;
    default: {
        const QString unit = u.lbs ? QStringLiteral("lbs") : QStringLiteral("kg");
        g.AxisTitle = QStringLiteral("Nutrient grams per ") + unit;
        s = {&series(g, QStringLiteral("Protein grams per ") + unit, kRed),
             &series(g, QStringLiteral("Fat grams per ") + unit, kAmber),
             &series(g, QStringLiteral("Carb grams per ") + unit, kGreen)};
        break;
    }
    }
    for (TDBC* rec : recordsIn(112, from, to)) {
        TCalStat& r = *payload<TCalStat>(rec);
        const double d = rec->IDDate;
        switch (kind) {
        case TGraphKind::PfcEnergy:
            // Protein and carbs count 4 energy units per gram and fat counts 9; for example, 50 g
            // of protein gives 200 kcal, or 836.8 kJ.
            add(*s[0], d, 4 * r.P * u.ef);
            add(*s[1], d, 9 * r.F * u.ef);
            add(*s[2], d, 4 * r.C * u.ef);
            add(*s[3], d, r.E * u.ef);
            break;
        case TGraphKind::PfcGrams:
            add(*s[0], d, r.P);
            add(*s[1], d, r.F);
            add(*s[2], d, r.C);
            break;
        case TGraphKind::TdeeExerciseEaten:
            // TDEE and RMR are clipped at zero, while exercise and eaten energy are drawn as they
            // are.
            add(*s[0], d, clip(r.GetTDEE() * u.ef));
            add(*s[1], d, r.GetSECE() * u.ef);
            add(*s[2], d, r.E * u.ef);
            break;
        case TGraphKind::RmrTdee:
            add(*s[0], d, clip(r.GetTDEE() * u.ef));
            add(*s[1], d, clip(r.GetRMR() * u.ef));
            break;
        default:
            // Per-bodyweight figures need a positive, finite PW. For example, 150 g of protein at
            // a PW of 75 kg gives 2 g per kg, or, with pounds, 150 / (75 × 2.2), about 0.91 g per
            // lb.
            if (r.PW > 0 && std::isfinite(r.PW)) {
                add(*s[0], d, r.P / (r.PW * u.u));
                add(*s[1], d, r.F / (r.PW * u.u));
                add(*s[2], d, r.C / (r.PW * u.u));
            }
            break;
        }
    }
}

// Draws each weight record of collection 111 in the live unit; when composition is set, records
// whose BodyFatPerc is not -1 also give lean and fat mass.
void reportedWeights(TGraph& g, double from, double to, const Units& u, bool composition) {
    TGraphSeries& reported = series(g, QStringLiteral("Reported Bodyweight"), kBlue);
    TGraphSeries* lean = composition ? &series(g, QStringLiteral("Lean Body Mass"), kGreen) : nullptr;
    TGraphSeries* fat = composition ? &series(g, QStringLiteral("Fat Mass"), kAmber) : nullptr;
    for (TDBC* rec : recordsIn(111, from, to)) {
        const TWeightStat& w = *payload<TWeightStat>(rec);
        add(reported, rec->IDDate, w.Weight * u.u);
        if (composition && w.BodyFatPerc != -1) {
            // For example, 80 kg at 25 percent body fat gives 60 kg of lean mass here and 20 kg of
            // fat mass below.
            add(*lean, rec->IDDate, (100 - w.BodyFatPerc) * w.Weight * u.u / 100);
            add(*fat, rec->IDDate, w.BodyFatPerc * w.Weight * u.u / 100);
        }
    }
}

// Draws the reported weights, then the PW of collection 112 as the projected weight, then one
// arrow per goal of collection 114. Each arrow runs from the projected weight on the day the goal
// was adopted to its target weight on its target day.
void weightGoalGraph(TGraph& g, double from, double to, const Units& u) {
    reportedWeights(g, from, to, u, false);
    TGraphSeries& projected = series(g, QStringLiteral("Projected Weight"), kPurple);
    for (TDBC* rec : recordsIn(112, from, to))
        add(projected, rec->IDDate, clip(payload<TCalStat>(rec)->PW * u.u));
    TGraphSeries& arrows = series(g, QStringLiteral("Goal Weight"), kRed, TGraphStyle::Arrows);
    const auto& goals = Collection(114);
    const int from0 = WholeDay(from), to0 = WholeDay(to);
    for (size_t i = 0; i < goals.size(); ++i) {
        TDBC* rec = goals[i].get();
        const int adopted = WholeDay(rec->IDDate);
        const TWeightGoalStat& goal = *payload<TWeightGoalStat>(rec);
        const bool maintain = goal.WeightGoal == TWeightGoalStat::kMaintain;
        // A maintenance goal has no target day: its arrow runs level until the next goal is
        // adopted or the period ends.
        int target = WholeDay(goal.TargetDate);
        if (maintain) {
            target = to0;
            if (i + 1 < goals.size())
                target = std::min(target, WholeDay(goals[i + 1]->IDDate));
            // The target is kept no earlier than the adoption day, for example when the period
            // ends before it, so an arrow never runs backwards.
            target = std::max(target, adopted);
        }
        // A goal is drawn when it was adopted within the period or, for a dated goal, when its
        // target day falls within it. For days 100..130, a goal adopted on day 90 with target day
        // 120 is drawn, while a maintenance goal adopted on day 90 is not.
        const bool inPeriod = (adopted >= from0 && adopted <= to0) ||
                              (!maintain && target >= from0 && target <= to0);
        if (!inPeriod)
            continue;
        // The arrow starts from the projected weight of the adoption day, so a goal adopted on a
        // day with no collection 112 record is skipped.
        TDBC* day = FindCollectionRecord(112, adopted);
        if (!day)
            continue;
        const double start = clip(payload<TCalStat>(day)->PW * u.u);
        const double end = goal.TargetWeight * u.u;
        if (plottable(start) && plottable(end))
            arrows.Points.push_back({static_cast<double>(adopted), start,
                                     static_cast<double>(target), end, arrows.Colour});
    }
}

void recoveryGraph(TGraph& g, double from, double to) {
    g.AxisTitle = QStringLiteral("Score (0-5)");
    TGraphSeries& bars =
        series(g, QStringLiteral("Recovery Score"), 0x00FF00, TGraphStyle::Bars);
    // Scores of -1 are left out, and each bar takes the colour that RecoveryScoreColour gives for
    // its own score.
    for (TDBC* rec : recordsIn(117, from, to)) {
        const double score = payload<TRecoveryStat>(rec)->GetRecScore();
        if (score == -1 || !plottable(score))
            continue;
        bars.Points.push_back(
            {static_cast<double>(WholeDay(rec->IDDate)), score, 0, 0, RecoveryScoreColour(score)});
    }
}

} // namespace

// Captions follow the live energy setting, and the entries run in TGraphKind order, which
// BuildGraph relies on when it indexes this list by kind.
std::vector<TGraphItem> GraphItems() {
    const bool kj = Configurator().EnergySystem() == eKJ;
    const auto item = [](TGraphKind k, TGraphTab t, const char* name, const QString& caption) {
        return TGraphItem{k, t, QString::fromLatin1(name), caption};
    };
    return {
        item(TGraphKind::PfcEnergy, TGraphTab::Nutrition, "pfc-energy",
             kj ? QStringLiteral("Protein/Fats/Carbs/Total KJ")
                : QStringLiteral("Protein/Fats/Carbs/Total Calories")),
        item(TGraphKind::PfcGrams, TGraphTab::Nutrition, "pfc-grams",
             QStringLiteral("Protein/Fats/Carbs grams")),
        item(TGraphKind::TdeeExerciseEaten, TGraphTab::Nutrition, "tdee-exercise-eaten",
             kj ? QStringLiteral("TDEE/KJ Burned by Exercise/KJ Eaten")
                : QStringLiteral("TDEE/Calories Burned by Exercise/Calories Eaten")),
        item(TGraphKind::RmrTdee, TGraphTab::Nutrition, "rmr-tdee",
             QStringLiteral("Resting Metabolic Rate/TDEE")),
        item(TGraphKind::PfcPerBW, TGraphTab::Nutrition, "pfc-per-bw",
             QStringLiteral("Protein/Fats/Carbs grams per bodyweight")),
        item(TGraphKind::BodyComposition, TGraphTab::Bodyweight, "body-composition",
             QStringLiteral("Body Composition")),
        item(TGraphKind::WeightGoal, TGraphTab::Bodyweight, "weight-goal",
             QStringLiteral("Reported vs Projected vs Goal Weight")),
        item(TGraphKind::Recovery, TGraphTab::Recovery, "recovery", QStringLiteral("Recovery")),
    };
}

// Returns a pointer into items, which is valid only while that vector lives unchanged, or nullptr
// when no name matches.
const TGraphItem* FindGraphItem(const std::vector<TGraphItem>& items, const QString& name) {
    for (const auto& i : items)
        if (i.Name == name)
            return &i;
    return nullptr;
}

// Recovery, and any value outside the three listed cases, falls through to "Recovery".
QString GraphTabCaption(TGraphTab tab) {
    switch (tab) {
    case TGraphTab::Nutrition:
        return QStringLiteral("Nutrition");
    case TGraphTab::Bodyweight:
        return QStringLiteral("Bodyweight");
    case TGraphTab::Recovery:
        break;
    }
    return QStringLiteral("Recovery");
}

// The thresholds are tested from the lowest: 1.9 takes the first colour, 2.5 the second, 3.99 the
// third, and 4 or more the last.
quint32 RecoveryScoreColour(double score) {
    if (score < 2)
        return 0xFF0000;
    if (score < 3)
        return 0xF5C767;
    if (score < 4)
        return 0xFFFF00;
    return 0x00FF00;
}

QString GraphColourName(quint32 colour) {
    // Only the low 24 bits are kept, padded to six lowercase hex digits, so 0xFF becomes
    // "#0000ff".
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// From and To are cut to whole days before any record is selected; the chart title comes from the
// list entry at index kind.
TGraph BuildGraph(TGraphKind kind, double From, double To) {
    const Units u;
    TGraph g;
    const auto items = GraphItems();
    g.ChartTitle = items[static_cast<size_t>(kind)].Caption + QStringLiteral(" Graph");
    const double from = WholeDay(From), to = WholeDay(To);
    // No graph has more than four series: references to them stay valid while they fill.
    g.Series.reserve(4);
    switch (kind) {
    case TGraphKind::BodyComposition:
        g.AxisTitle = u.weightAxis();
        reportedWeights(g, from, to, u, true);
        break;
    case TGraphKind::WeightGoal:
        g.AxisTitle = u.weightAxis();
        weightGoalGraph(g, from, to, u);
        break;
    case TGraphKind::Recovery:
        recoveryGraph(g, from, to);
        break;
    default:
        energyGraph(g, kind, from, to, u);
        break;
    }
    return g;
}
