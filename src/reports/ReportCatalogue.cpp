/*
 * Holds the column catalogue of the five period reports and builds each report's table.
 * BuildReport rounds From and To to whole days and picks the kind's entry from ReportKinds by enum
 * value. It keeps only the checked columns in a Builder, writes the headings and the title row,
 * then passes the Builder to the kind's body function. Each body walks dated records and writes
 * one row per record or per day, adds any period row and closes the table; training goes to
 * TrainingReportBody. Units reads the live energy and measurement settings when it is made, so
 * captions and figures follow them.
 */
#include "reports/ReportCatalogue.h"

#include "base/Configurator.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "energy/DietGoalStat.h"
#include "energy/MeasureStat.h"
#include "energy/RecoveryStat.h"
#include "energy/WeightStat.h"
#include "storage/DateTime.h"
#include "storage/PData.h"

#include <QSet>
#include <cmath>

namespace {

// Energy figures are multiplied by this when the setting is kilojoules, so a stored 2000 prints as
// 8368; otherwise the factor is 1.
constexpr double kKJPerKcal = 4.184;
// Weights are multiplied by this under imperial units, so a stored 80 prints as 176 lbs.
constexpr double kLbsPerKg = 2.2;

const QString kNA = QStringLiteral("N/A");
const QString kNotReported = QStringLiteral("Not Reported");
// The cell classes given to AddCol: kTrl for the leading date or label cell of a row, kTrc for
// every figure cell.
const QString kTrc = QStringLiteral("trc");
const QString kTrl = QStringLiteral("trl");

// A figure as the reports print it; a value that cannot be shown (a damaged record's infinity or
// NaN) prints as "N/A" rather than as a nonsense number.
QString fmt(double x, int decimals) {
    // Any magnitude of 1e12 or more also prints as N/A.
    return std::isfinite(x) && std::fabs(x) < 1e12 ? FormatNumber(x, decimals) : kNA;
}

// The unit settings read when the object is made, with the factors figures are multiplied by. ef
// is 4.184 with kilojoules, else 1; wf is 2.2 with imperial units, else 1; weight is the unit word
// used in captions and cells. An existing Units keeps its values after a setting changes.
struct Units {
    bool kj = false;
    bool lbs = false;
    double ef = 1;
    double wf = 1;
    QString weight;

    Units() {
        kj = Configurator().EnergySystem() == eKJ;
        lbs = Configurator().MetricSystem() == msUS_Imperial;
        ef = kj ? kKJPerKcal : 1;
        wf = lbs ? kLbsPerKg : 1;
        weight = lbs ? QStringLiteral("lbs") : QStringLiteral("kg");
    }
};

// The records of a collection dated From..To (whole days), oldest first. Pointers, so that a
// record added while the walk computes (a day record filled in on the way) does not move them.
std::vector<TDBC*> recordsIn(qint32 id, double from, double to) {
    std::vector<TDBC*> out;
    auto& list = Collection(id);
    // Starting one past the last record dated before From gives the first record in the period;
    // the loop stops at the last record on or before To. If From is after To, last is below the
    // start and nothing is returned.
    const int last = LastCollectionIndexOnOrBefore(id, to);
    for (int i = LastCollectionIndexOnOrBefore(id, from - 1) + 1; i <= last; ++i)
        out.push_back(list[static_cast<size_t>(i)].get());
    return out;
}

// Loads the record before reading its data as T. Each body pairs a collection with one type: 112
// with TCalStat, 111 with TWeightStat, 117 with TRecoveryStat, 115 with TMeasureStat.
template <class T> T* payload(TDBC* r) {
    r->Load();
    return r->Data<T>();
}

// The columns of a report that are checked, in table order.
std::vector<const TReportColumn*> checkedColumns(const TReportKindInfo& kind,
                                                 const QStringList& checked) {
    // The set only answers membership. Column order comes from kind.Columns, so duplicate or
    // unknown codes in checked add nothing.
    const QSet<QString> set(checked.begin(), checked.end());
    std::vector<const TReportColumn*> out;
    for (const TReportColumn& c : kind.Columns)
        if (set.contains(c.Code))
            out.push_back(&c);
    return out;
}

// Ties the report being written to its checked columns so that title rows and figure cells follow
// one column order. The column pointers point into the kinds vector that BuildReport keeps for the
// whole build.
class Builder {
public:
    Builder(TMyReport& report, std::vector<const TReportColumn*> columns)
        : r(report), cols(std::move(columns)) {}

    bool has(const char* code) const {
        for (const TReportColumn* c : cols)
            if (c->Code == QLatin1String(code))
                return true;
        return false;
    }
    // A column with two titles takes two cells here, so the body must write two cells for it too.
    // This method ends the row but does not start it: the period rows call StartRow with the
    // subheader class first, and in BuildReport it follows AddHeader.
    void titlesRow(const QString& first) {
        r.AddCol(first, kTrl);
        for (const TReportColumn* c : cols)
            for (const QString& t : c->Titles)
                r.AddCol(t, kTrc);
        r.EndRow();
    }
    void cell(const QString& text) { r.AddCol(text, kTrc); }

    TMyReport& r;
    std::vector<const TReportColumn*> cols;
};

// Nutrition ----------------------------------------------------------------------------------

struct Mean {
    // A running sum and count. The period row prints sum / n only when n is non-zero, otherwise
    // N/A.
    double sum = 0;
    int n = 0;
    void add(double v) {
        sum += v;
        ++n;
    }
};

// Writes one row per day record of collection 112 in the period, then a period row. Energy means
// take only known values, so each has its own count. The macronutrient period figures divide the
// summed grams by the number of days with intake.
void nutritionBody(Builder& b, double from, double to, const Units& u) {
    TMyReport& r = b.r;
    const QString U = u.kj ? QStringLiteral("(kj)") : QStringLiteral("(cal)");
    const QString perUnit =
        u.lbs ? QStringLiteral("(gr. per lbs)") : QStringLiteral("(gr. per kg)");
    Mean eaten, rmr, pal, tdee, bal;
    Mean perBW[3];
    double grams[3] = {0, 0, 0};
    double totalT = 0;
    int eatenDays = 0;
    // Energy per gram of protein, fat and carbohydrate, indexed like g and grams.
    const double k[3] = {4, 9, 4};

    for (TDBC* rec : recordsIn(112, from, to)) {
        TCalStat& s = *payload<TCalStat>(rec);
        // A day counts as eaten only when its intake E is non-zero. Other days print "Not
        // Reported" in the intake and macronutrient cells, and they stay out of the intake mean
        // and eatenDays.
        const bool ate = s.E != 0;
        const double g[3] = {s.P, s.F, s.C};
        // Macronutrient energy, with alcohol A at 7 per gram. For example, P 100, C 200, F 50 and
        // A 0 give 1200 + 450 = 1650. The shares divide by T, so they add up to about 100% only
        // when A is zero: here 24%, 27% and 48%.
        const double T = 4 * (s.P + s.C) + 9 * s.F + 7 * s.A;
        totalT += T;
        for (int i = 0; i < 3; ++i)
            grams[i] += g[i];
        if (ate) {
            ++eatenDays;
            eaten.add(s.E);
        }
        const double vRMR = s.GetRMR();
        const double vPAL = s.GetPAL();
        const double vSECE = s.GetSECE();
        const double vTDEE = s.GetTDEE();
        // The getters give -1 for an unknown figure. Each mean takes only known figures, and the
        // day cell then prints N/A.
        if (vRMR != -1)
            rmr.add(vRMR);
        // Activity and exercise together; unknown when the activity part is unknown (the exercise
        // part alone would pass for the whole).
        const bool palKnown = vPAL != -1;
        if (palKnown)
            pal.add(vPAL + vSECE);
        if (vTDEE != -1)
            tdee.add(vTDEE);
        // Without an expenditure a balance would be the intake itself: the dashboard shows N/A.
        const bool balKnown = ate && vTDEE != -1;
        // Requires both intake and expenditure, so neither an unreported day nor a missing TDEE
        // feeds the balance mean.
        const double vBal = balKnown ? s.GetCalBalance() : 0;
        if (balKnown)
            bal.add(vBal);

        r.StartRow();
        r.AddCol(DateToLongText(rec->IDDate), kTrl);
        for (const TReportColumn* c : b.cols) {
            const QString& code = c->Code;
            // Cells are written in cols order so that they line up under the titles; the codes are
            // those given in ReportKinds.
            if (code == QLatin1String("A0")) {
                b.cell(ate ? fmt(s.E * u.ef, 0) : kNotReported);
            } else if (code == QLatin1String("A3")) {
                b.cell(vRMR == -1 ? kNA : fmt(vRMR * u.ef, 0));
            } else if (code == QLatin1String("A2")) {
                b.cell(palKnown ? fmt((vPAL + vSECE) * u.ef, 0) : kNA);
            } else if (code == QLatin1String("A1")) {
                b.cell(vTDEE == -1 ? kNA : fmt(vTDEE * u.ef, 0));
            } else if (code == QLatin1String("A10")) {
                b.cell(balKnown ? fmt(vBal * u.ef, 0) : kNA);
            } else if (code == QLatin1String("A4") || code == QLatin1String("A5") ||
                       code == QLatin1String("A6")) {
                // Index 0, 1 or 2 picks protein, fat or carbs from g and k. For example, 70 g of
                // fat on a 2100 day prints "70(gr), 630(cal), 30%".
                const int i = code == QLatin1String("A4") ? 0 : code == QLatin1String("A5") ? 1 : 2;
                if (!ate) {
                    b.cell(kNotReported);
                } else {
                    QString t = fmt(g[i], 0) + QStringLiteral("(gr), ") +
                                fmt(k[i] * g[i] * u.ef, 0) + U;
                    // A day whose foods carry energy but no macronutrients has no shares.
                    if (T > 0)
                        t += QStringLiteral(", ") + fmt(k[i] * g[i] / T * 100, 0) +
                             QLatin1Char('%');
                    b.cell(t);
                }
            } else {
                // The last branch serves A7, A8 and A9 with index 0, 1 or 2.
                const int i = code == QLatin1String("A7") ? 0 : code == QLatin1String("A8") ? 1 : 2;
                if (!ate) {
                    b.cell(kNotReported);
                } else if (!(s.PW > 0) || !std::isfinite(s.PW)) {
                    b.cell(kNA);
                } else {
                    // For example, 160 g of protein with PW 80 gives 2.0 per kg, or 160 / 176 =
                    // 0.9 per lbs. The mean gathers only on days this column is printed, which is
                    // all the period row needs.
                    const double v = g[i] / (s.PW * u.wf);
                    perBW[i].add(v);
                    b.cell(fmt(v, 1) + perUnit);
                }
            }
        }
        r.EndRow();
    }

    // The subheader repeats the column titles above the period figures.
    r.StartRow(QStringLiteral("table_subheader"));
    b.titlesRow(QStringLiteral("For The Whole Period"));
    r.StartRow();
    r.AddCol(DateToShortText(from) + QStringLiteral(" to ") + DateToShortText(to), kTrl);
    // The mean of the known daily values, scaled by the energy factor; N/A when none was known.
    const auto mean = [](const Mean& m, double f) { return m.n ? fmt(m.sum / m.n * f, 0) : kNA; };
    for (const TReportColumn* c : b.cols) {
        const QString& code = c->Code;
        if (code == QLatin1String("A0")) {
            b.cell(mean(eaten, u.ef));
        } else if (code == QLatin1String("A3")) {
            b.cell(mean(rmr, u.ef));
        } else if (code == QLatin1String("A2")) {
            b.cell(mean(pal, u.ef));
        } else if (code == QLatin1String("A1")) {
            b.cell(mean(tdee, u.ef));
        } else if (code == QLatin1String("A10")) {
            b.cell(mean(bal, u.ef));
        } else if (code == QLatin1String("A4") || code == QLatin1String("A5") ||
                   code == QLatin1String("A6")) {
            const int i = code == QLatin1String("A4") ? 0 : code == QLatin1String("A5") ? 1 : 2;
            if (eatenDays == 0) {
                b.cell(kNA);
                continue;
            }
            // Averages over days with intake: for example, 700 g of protein over 7 such days
            // prints 100 g. The share divides by the mean T in the same way.
            const double g = grams[i] / eatenDays;
            const double T = totalT / eatenDays;
            QString t = fmt(g, 0) + QStringLiteral("(gr), ") + fmt(g * k[i] * u.ef, 0) + U;
            if (T > 0)
                t += QStringLiteral(", ") + fmt(g * k[i] / T * 100, 0) + QLatin1Char('%');
            b.cell(t);
        } else {
            const int i = code == QLatin1String("A7") ? 0 : code == QLatin1String("A8") ? 1 : 2;
            // The mean of the daily ratios, not total grams over mean weight.
            b.cell(perBW[i].n ? fmt(perBW[i].sum / perBW[i].n, 1) + QLatin1Char(' ') + perUnit
                              : kNA);
        }
    }
    r.EndRow();
    // Closes the table that BuildReport opened.
    r.EndTable();
}

// Bodyweight ---------------------------------------------------------------------------------

void bodyweightBody(Builder& b, double from, double to, const Units& u) {
    TMyReport& r = b.r;
    const QString unit = QLatin1Char(' ') + u.weight;
    const std::vector<TDBC*> weighIns = recordsIn(111, from, to);
    const std::vector<TDBC*> days = recordsIn(112, from, to);
    size_t wi = 0, di = 0;
    // One row per calendar day from From to To, including days with no records. Two cursors move
    // forward through the date-ordered weigh-ins (111) and day records (112), so each day finds
    // its record in one pass. If a day has two weigh-ins, the first one is shown.
    const int last = WholeDay(to);
    for (int d = WholeDay(from); d <= last; ++d) {
        while (wi < weighIns.size() && WholeDay(weighIns[wi]->IDDate) < d)
            ++wi;
        while (di < days.size() && WholeDay(days[di]->IDDate) < d)
            ++di;
        const TWeightStat* w = wi < weighIns.size() && WholeDay(weighIns[wi]->IDDate) == d
                                   ? payload<TWeightStat>(weighIns[wi])
                                   : nullptr;
        TCalStat* s =
            di < days.size() && WholeDay(days[di]->IDDate) == d ? payload<TCalStat>(days[di])
                                                                : nullptr;
        // Body fat is known only with a weigh-in whose BodyFatPerc is not -1. Otherwise the three
        // fat cells stay blank.
        const bool fat = w && w->BodyFatPerc != -1;
        r.StartRow();
        r.AddCol(DateToLongText(d), kTrl);
        for (const TReportColumn* c : b.cols) {
            const QString& code = c->Code;
            if (code == QLatin1String("B0")) {
                b.cell(w ? fmt(w->Weight * u.wf, 1) + unit : QString());
            } else if (code == QLatin1String("B1")) {
                // The goal in force on that day; the continue only moves on to the next column.
                const TWeightGoalStat* g = GetWeightGoalInForce(d);
                if (!g) {
                    b.cell(QStringLiteral("Not Set"));
                    continue;
                }
                // A goal that is neither lose nor gain prints as maintain.
                const QString kind = g->WeightGoal == TWeightGoalStat::kLose
                                         ? QStringLiteral("(lose weight to) ")
                                     : g->WeightGoal == TWeightGoalStat::kGain
                                         ? QStringLiteral("(gain weight to) ")
                                         : QStringLiteral("(maintain weight) ");
                b.cell(kind + fmt(g->TargetWeight * u.wf, 1) + unit);
            } else if (code == QLatin1String("B2")) {
                // Projected weight comes from the day record's PW, with two decimals. It is N/A
                // when there is no day record or PW is -1.
                b.cell(!s || s->PW == -1 ? kNA : fmt(s->PW * u.wf, 2) + unit);
            } else if (code == QLatin1String("B4")) {
                b.cell(fat ? fmt(w->BodyFatPerc, 2) + QLatin1Char('%') : QString());
            } else if (code == QLatin1String("B3")) {
                // Lean mass is weight × (100 − fat%) / 100: 80 kg at 20% gives 64 kg here, and B5
                // gives 16 kg of fat.
                b.cell(fat ? fmt((100 - w->BodyFatPerc) * w->Weight * u.wf / 100, 2) + unit
                           : QString());
            } else if (code == QLatin1String("B5")) {
                b.cell(fat ? fmt(w->BodyFatPerc * w->Weight * u.wf / 100, 2) + unit : QString());
            }
        }
        r.EndRow();
    }
    r.EndTable();
}

// Recovery -----------------------------------------------------------------------------------

void recoveryBody(Builder& b, double from, double to) {
    TMyReport& r = b.r;
    Mean hours, score;
    // One row per recovery record, not per day. The sleep and score means skip -1 values.
    for (TDBC* rec : recordsIn(117, from, to)) {
        const TRecoveryStat& s = *payload<TRecoveryStat>(rec);
        const double sc = s.GetRecScore();
        if (s.HoursSlept != -1)
            hours.add(s.HoursSlept);
        if (sc != -1)
            score.add(sc);
        r.StartRow();
        r.AddCol(DateToLongText(rec->IDDate), kTrl);
        for (const TReportColumn* c : b.cols) {
            // Any code other than D0 and D1 is taken as D2, the recovery score.
            if (c->Code == QLatin1String("D0"))
                b.cell(s.RWakeUpTime == -1 ? QString() : TimeToText(s.RWakeUpTime));
            else if (c->Code == QLatin1String("D1"))
                b.cell(s.HoursSlept == -1 ? QString()
                                          : fmt(s.HoursSlept, 1) + QStringLiteral(" hours"));
            else
                b.cell(sc == -1 ? QString() : fmt(sc, 2));
        }
        r.EndRow();
    }
    r.StartRow(QStringLiteral("table_subheader"));
    b.titlesRow(QStringLiteral("For The Whole Period"));
    r.StartRow();
    r.AddCol(DateToShortText(from) + QStringLiteral(" to ") + DateToShortText(to), kTrl);
    for (const TReportColumn* c : b.cols) {
        if (c->Code == QLatin1String("D0"))
            r.AddECol();
        else if (c->Code == QLatin1String("D1"))
            b.cell(hours.n ? fmt(hours.sum / hours.n, 1) + QStringLiteral(" hours") : kNA);
        else
            b.cell(score.n ? fmt(score.sum / score.n, 2) : kNA);
    }
    r.EndRow();
    r.EndTable();
}

// Measurements -------------------------------------------------------------------------------

void measurementsBody(Builder& b, double from, double to) {
    TMyReport& r = b.r;
    // Reads the measurement setting directly rather than through Units.
    const bool imperial = Configurator().MetricSystem() == msUS_Imperial;
    for (TDBC* rec : recordsIn(115, from, to)) {
        const TMeasureStat& m = *payload<TMeasureStat>(rec);
        r.StartRow();
        r.AddCol(DateToLongText(rec->IDDate), kTrl);
        // A -1 prints blank. Other values are in cm, or in inches under imperial units: 38 cm
        // prints as 14.96 inches.
        const auto value = [&](double cm) {
            if (cm == -1)
                return QString();
            return imperial ? fmt(cm / 2.54, 2) + QStringLiteral(" inches")
                            : fmt(cm, 2) + QStringLiteral(" cm");
        };
        for (const TReportColumn* c : b.cols) {
            const QString& code = c->Code;
            if (code == QLatin1String("E0")) {
                b.cell(value(m.Neck));
            } else if (code == QLatin1String("E2")) {
                b.cell(value(m.Chest));
            } else if (code == QLatin1String("E4")) {
                b.cell(value(m.Shoulders));
            } else if (code == QLatin1String("E6")) {
                b.cell(value(m.Waist));
            } else if (code == QLatin1String("E8")) {
                b.cell(value(m.Hips));
            } else if (code == QLatin1String("E1")) {
                // A paired code writes two cells, left then right, matching the two titles of its
                // column.
                b.cell(value(m.LBiceps));
                b.cell(value(m.RBiceps));
            } else if (code == QLatin1String("E3")) {
                b.cell(value(m.LForeArm));
                b.cell(value(m.RForeArm));
            } else if (code == QLatin1String("E5")) {
                b.cell(value(m.LThigh));
                b.cell(value(m.RThigh));
            } else if (code == QLatin1String("E7")) {
                b.cell(value(m.LCalf));
                b.cell(value(m.RCalf));
            }
        }
        r.EndRow();
    }
    r.EndTable();
}

// A column with one title, built from Latin-1 text.
TReportColumn col(const char* code, const QString& caption, const char* title) {
    return {QString::fromLatin1(code), caption, {QString::fromLatin1(title)}};
}

} // namespace

// Defined with the training figures.
void TrainingReportBody(TMyReport& report, const std::vector<const TReportColumn*>& columns,
                        double from, double to, const TTrainingReportOptions& options);

// Built anew on each call from the live settings. BuildReport indexes the result by the
// TReportKind value, so the push order must stay Nutrition, Bodyweight, Training, Recovery,
// Measurements.
std::vector<TReportKindInfo> ReportKinds() {
    const Units u;
    const QString cal = u.kj ? QStringLiteral("Kilojoules") : QStringLiteral("Calories");
    std::vector<TReportKindInfo> kinds;

    TReportKindInfo n{TReportKind::Nutrition, QStringLiteral("nutrition"),
                      QStringLiteral("Nutrition"), QStringLiteral("Nutrition Report"), {}};
    // For example, with calories the protein caption reads "Protein Grams, Calories and % of the
    // Calories".
    const QString grams = QStringLiteral(" Grams, ") + cal + QStringLiteral(" and % of the ") + cal;
    // This order is the table order. The codes are not in numeric order (A3 comes before A2); the
    // code, not the position, picks each cell's figure.
    n.Columns = {
        col("A0", cal + QStringLiteral(" Eaten"), "Eaten"),
        col("A3", QStringLiteral("Resting Metabolic Rate (RMR)"), "RMR"),
        col("A2",
            (u.kj ? QStringLiteral("Kj") : QStringLiteral("Calories")) +
                QStringLiteral(" Burned by Physical Activity (PAL)"),
            "PAL"),
        col("A1", QStringLiteral("Total Daily Energy Expenditure (TDEE)"), "TDEE"),
        col("A10",
            QStringLiteral("Daily Net ") +
                (u.kj ? QStringLiteral("Kilojoule") : QStringLiteral("Calorie")) +
                QStringLiteral(" Balance"),
            "Balance"),
        col("A4", QStringLiteral("Protein") + grams, "Protein"),
        col("A5", QStringLiteral("Fat") + grams, "Fat"),
        col("A6", QStringLiteral("Carb") + grams, "Carbs"),
        col("A7", QStringLiteral("Protein Grams per ") + u.weight, "Protein per BW"),
        col("A8", QStringLiteral("Fat Grams per ") + u.weight, "Fat per BW"),
        col("A9", QStringLiteral("Carb Grams per ") + u.weight, "Carbs per BW"),
    };
    kinds.push_back(n);

    kinds.push_back({TReportKind::Bodyweight,
                     QStringLiteral("bodyweight"),
                     QStringLiteral("Bodyweight"),
                     QStringLiteral("Bodyweight Report"),
                     {
                         col("B0", QStringLiteral("Reported Bodyweight"), "Reported"),
                         col("B1", QStringLiteral("Goal Bodyweight"), "Goal"),
                         col("B2", QStringLiteral("Projected Bodyweight"), "Projected"),
                         col("B4", QStringLiteral("Body Fat %"), "BF%"),
                         col("B3", QStringLiteral("Lean Body Mass"), "Lean Body Mass"),
                         col("B5", QStringLiteral("Fat Mass"), "Fat Mass"),
                     }});

    kinds.push_back({TReportKind::Training,
                     QStringLiteral("training"),
                     QStringLiteral("Training"),
                     QStringLiteral("Training Report"),
                     {
                         col("C0", QStringLiteral("Avg. %1RM"), "Avg. %1RM"),
                         col("C1", QStringLiteral("Avg. %NRM"), "Avg. %NRM"),
                         col("C2", QStringLiteral("Volume"), "Volume"),
                         col("C3", QStringLiteral("Total Lifts"), "Total Lifts"),
                         col("C4", QStringLiteral("Density"), "Density"),
                         col("C5", QStringLiteral("Distance"), "Distance"),
                         col("C6", QStringLiteral("Time/Duration"), "Time"),
                         col("C7", QStringLiteral("Avg. Pace"), "Avg. Pace"),
                         col("C8", QStringLiteral("Avg. Speed"), "Avg. Speed"),
                     }});

    kinds.push_back({TReportKind::Recovery,
                     QStringLiteral("recovery"),
                     QStringLiteral("Recovery"),
                     QStringLiteral("Recovery Report"),
                     {
                         col("D0", QStringLiteral("Wake Up Time"), "Wake Up Time"),
                         col("D1", QStringLiteral("Hours of Sleep"), "Hours of Sleep"),
                         col("D2", QStringLiteral("Recovery Score"), "Recovery Score"),
                     }});

    // A column with two titles, for left and right measurements.
    const auto pair = [](const char* code, const char* caption, const char* l, const char* r) {
        return TReportColumn{QString::fromLatin1(code), QString::fromLatin1(caption),
                             {QString::fromLatin1(l), QString::fromLatin1(r)}};
    };
    kinds.push_back({TReportKind::Measurements,
                     QStringLiteral("measurements"),
                     QStringLiteral("Measurements"),
                     QStringLiteral("Measurements Report"),
                     {
                         col("E0", QStringLiteral("Neck"), "Neck"),
                         col("E2", QStringLiteral("Chest"), "Chest"),
                         col("E4", QStringLiteral("Shoulders"), "Shoulders"),
                         col("E6", QStringLiteral("Waist"), "Waist"),
                         col("E8", QStringLiteral("Hips"), "Hips"),
                         pair("E1", "Biceps", "Biceps(L)", "Biceps(R)"),
                         pair("E3", "Forearms", "Forearms(L)", "Forearms(R)"),
                         pair("E5", "Thighs", "Thighs(L)", "Thighs(R)"),
                         pair("E7", "Calves", "Calves(L)", "Calves(R)"),
                     }});
    return kinds;
}

const TReportKindInfo* FindReportKind(const std::vector<TReportKindInfo>& kinds,
                                      const QString& name) {
    // Linear match on Name. The pointer points into kinds and is only valid while that vector
    // exists; an unknown name gives nullptr.
    for (const auto& k : kinds)
        if (k.Name == name)
            return &k;
    return nullptr;
}

TTrainingReportOptions TTrainingReportOptions::Defaults() {
    TTrainingReportOptions o;
    // Kilometres for metric settings and miles for imperial ones; AllExercises keeps its default
    // of true.
    o.DistanceUnit = Configurator().MetricSystem() == msUS_Imperial ? tdtMiles : tdtKM;
    return o;
}

TMyReport BuildReport(TReportKind kind, double From, double To, const QStringList& checked,
                      const TTrainingReportOptions& training) {
    // Rounding to whole days makes the record walks and the From/To headings cover full days.
    From = WholeDay(From);
    To = WholeDay(To);
    const auto kinds = ReportKinds();
    // Indexing by the enum value relies on ReportKinds keeping the enum order.
    const TReportKindInfo& info = kinds[static_cast<size_t>(kind)];
    const Units u;
    TMyReport report;
    report.ReportTitle = info.Title;
    report.AddH1(info.Title);
    report.AddH2(QStringLiteral("From: ") + DateToLongText(From));
    report.AddH2(QStringLiteral("To: ") + DateToLongText(To));
    report.StartTable();
    report.AddHeader();
    // Only the checked columns go into the Builder, in catalogue order; the title row and every
    // body use that list.
    Builder b(report, checkedColumns(info, checked));
    b.titlesRow(QStringLiteral("Date"));
    switch (kind) {
    case TReportKind::Nutrition:
        nutritionBody(b, From, To, u);
        break;
    case TReportKind::Bodyweight:
        bodyweightBody(b, From, To, u);
        break;
    case TReportKind::Training:
        // Training writes straight to the report, using the same checked columns.
        TrainingReportBody(report, b.cols, From, To, training);
        break;
    case TReportKind::Recovery:
        recoveryBody(b, From, To);
        break;
    case TReportKind::Measurements:
        measurementsBody(b, From, To);
        break;
    }
    // Runs after every body, each of which has already closed its table.
    report.Finish();
    return report;
}
