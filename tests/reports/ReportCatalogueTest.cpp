// The report catalogue on a small account: the rows and cells of the nutrition, bodyweight,
// recovery and measurements reports, their summaries, the goal in force and the units.
#include "reports/ReportCatalogue.h"
#include "TestAccount.h"
#include "base/Configurator.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "energy/DietGoalStat.h"
#include "energy/MeasureStat.h"
#include "energy/RecoveryStat.h"
#include "energy/WeightStat.h"
#include "storage/PData.h"

#include <gtest/gtest.h>

namespace {

// Turns a calendar date into the day number used to key records and report periods.
double day(int y, int m, int d) {
    return DateToDays(QDate(y, m, d));
}

// The rows of the report's table, each as its cells' texts (as written, escaped).
std::vector<QStringList> rows(const TMyReport& r) {
    std::vector<QStringList> out;
    QStringList cur;
    for (const QString& line : r.ReportHTML) {
        // Rows are found by the builder's fixed indentation, two spaces before tr and six before
        // td, so this parser depends on that exact layout.
        if (line.startsWith(QLatin1String("  <tr"))) {
            // Each opening row line starts a fresh cell list, which is stored when the row closes.
            cur.clear();
        } else if (line == QLatin1String("  </tr>")) {
            out.push_back(cur);
        } else if (line.startsWith(QLatin1String("      <td"))) {
            // The cell text lies between the first '>' (the end of the td tag, after any class
            // attribute) and the last </td>; for '      <td class="trl">x</td>' this yields x.
            const qsizetype a = line.indexOf(QLatin1Char('>')) + 1;
            cur << line.mid(a, line.lastIndexOf(QLatin1String("</td>")) - a);
        }
    }
    return out;
}

// Every column code of a report kind in catalogue order, so the built report includes all its
// columns; ReportKinds() is indexed by the enum value.
QStringList all(TReportKind kind) {
    QStringList codes;
    const auto kinds = ReportKinds();
    for (const TReportColumn& c : kinds[static_cast<size_t>(kind)].Columns)
        codes << c.Code;
    return codes;
}

class ReportCatalogueTest : public LoggedInTest {
protected:
    // Metric units, calories and 24-hour time are fixed so that the expected texts do not depend
    // on the account's own settings.
    void SetUp() override {
        LoggedInTest::SetUp();
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetTimeFormat(hr24);
    }

    // Overwrites the TCalStat of the day record for d and saves it, with AC set to 1.4 every time;
    // the returned reference lets a caller change the data afterwards, as nutritionDays does with
    // the workout list.
    static TCalStat& put(double d, double e, double p, double f, double c, double pw) {
        TDBC* r = GetCollectionRecord(112, d);
        r->Load();
        TCalStat& s = *r->Data<TCalStat>();
        s.E = e;
        s.P = p;
        s.F = f;
        s.C = c;
        s.PW = pw;
        s.AC = 1.4f;
        r->Save();
        return s;
    }
    // Adds a weight goal adopted on the given day, with its kind, its target weight in kg and its
    // target date (0 for the maintenance goal here).
    static void goal(double adopted, qint32 kind, double kg, double target) {
        auto g = std::make_unique<TWeightGoalStat>();
        g->WeightGoal = kind;
        g->TargetWeight = kg;
        g->TargetDate = target;
        AddCollectionRecord(std::move(g), 114, adopted)->Save();
    }
    // Adds a weigh-in; a body fat of -1 leaves the BF%, lean mass and fat mass cells empty, as 1
    // March shows.
    static void weighIn(double d, double kg, float bodyFat) {
        auto w = std::make_unique<TWeightStat>();
        w->Weight = kg;
        w->BodyFatPerc = bodyFat;
        AddCollectionRecord(std::move(w), 111, d)->Save();
    }

    // Four days of May 2025: a food day with a workout, a day record without food, no record, and
    // energy without macronutrients or projected weight.
    void nutritionDays() {
        // 100 g protein, 60 g fat and 250 g carbs against a projected weight of 60 give per-BW
        // cells of 1.7, 1 and 4.2.
        TCalStat& d1 = put(day(2025, 5, 10), 2000, 100, 60, 250, 60);
        // A workout half-way through the day; its expenditure is added to the PAL cell.
        d1.SECE.push_back({day(2025, 5, 10) + 0.5, QStringLiteral("Running"), 8, 30, 0});
        // Zero energy: the day counts as a record without food.
        put(day(2025, 5, 11), 0, 0, 0, 0, 60);
        // No record on 12 May, so that day gets no row; a projected weight of -1 turns RMR, PAL,
        // TDEE and balance into N/A.
        put(day(2025, 5, 13), 500, 0, 0, 0, -1);
    }
};

TEST_F(ReportCatalogueTest, NutritionRowsCellsAndWholePeriod) {
    nutritionDays();
    // The stored records are read back so the expected RMR, PAL, TDEE and balance come from the
    // same methods the report uses.
    TCalStat& d1 = *GetCollectionRecord(112, day(2025, 5, 10))->Data<TCalStat>();
    TCalStat& d2 = *GetCollectionRecord(112, day(2025, 5, 11))->Data<TCalStat>();
    const TMyReport r = BuildReport(TReportKind::Nutrition, day(2025, 5, 10), day(2025, 5, 13),
                                    all(TReportKind::Nutrition));
    EXPECT_EQ(r.ReportHTML[3], "<h1>Nutrition Report</h1>");
    EXPECT_EQ(r.ReportHTML[4], "<h2>From: 10 May 2025</h2>");
    EXPECT_EQ(r.ReportHTML[5], "<h2>To: 13 May 2025</h2>");
    const auto t = rows(r);
    ASSERT_EQ(t.size(), 6u); // header, three days with a record, the two summary rows
    EXPECT_EQ(t[0], QStringList({"Date", "Eaten", "RMR", "PAL", "TDEE", "Balance", "Protein",
                                 "Fat", "Carbs", "Protein per BW", "Fat per BW",
                                 "Carbs per BW"}));
    // The PAL cell is PAL plus workout expenditure; the next assertion makes sure the workout
    // really adds something.
    const QString pal1 = FormatNumber(d1.GetPAL() + d1.GetSECE(), 0);
    ASSERT_GT(d1.GetSECE(), 0);
    // Macronutrient energy uses 4, 9 and 4 calories per gram, so 400 + 540 + 1000 = 1940, and each
    // share is taken of that sum: 400/1940 ≈ 21%, 540/1940 ≈ 28%, 1000/1940 ≈ 52%.
    EXPECT_EQ(t[1], QStringList({"10 May 2025", "2000", FormatNumber(d1.GetRMR(), 0), pal1,
                                 FormatNumber(d1.GetTDEE(), 0),
                                 FormatNumber(d1.GetCalBalance(), 0),
                                 "100(gr), 400(cal), 21%", "60(gr), 540(cal), 28%",
                                 "250(gr), 1000(cal), 52%", "1.7(gr. per kg)", "1(gr. per kg)",
                                 "4.2(gr. per kg)"}));
    // A record without food: the food columns are not reported, the expenditure still shows.
    EXPECT_EQ(t[2], QStringList({"11 May 2025", "Not Reported", FormatNumber(d2.GetRMR(), 0),
                                 FormatNumber(d2.GetPAL() + d2.GetSECE(), 0),
                                 FormatNumber(d2.GetTDEE(), 0), "N/A", "Not Reported",
                                 "Not Reported", "Not Reported", "Not Reported", "Not Reported",
                                 "Not Reported"}));
    // No projected weight: no expenditure, no balance; energy without macronutrients has no
    // shares.
    EXPECT_EQ(t[3], QStringList({"13 May 2025", "500", "N/A", "N/A", "N/A", "N/A",
                                 "0(gr), 0(cal)", "0(gr), 0(cal)", "0(gr), 0(cal)", "N/A", "N/A",
                                 "N/A"}));
    // The first summary row repeats the header with the date caption replaced.
    QStringList sub = t[0];
    sub[0] = QStringLiteral("For The Whole Period");
    EXPECT_EQ(t[4], sub);
    // Each column averages its own days: Eaten and the macronutrients over the two food days, e.g.
    // (2000 + 500)/2 = 1250 and (100 + 0)/2 = 50 g; RMR, PAL and TDEE over the two days with a
    // projected weight; the balance only has day one. In the per-BW cells a space comes before the
    // unit.
    EXPECT_EQ(t[5], QStringList({"10 May 2025 to 13 May 2025", "1250",
                                 FormatNumber((d1.GetRMR() + d2.GetRMR()) / 2, 0),
                                 FormatNumber((d1.GetPAL() + d1.GetSECE() + d2.GetPAL()) / 2, 0),
                                 FormatNumber((d1.GetTDEE() + d2.GetTDEE()) / 2, 0),
                                 FormatNumber(d1.GetCalBalance(), 0), "50(gr), 200(cal), 21%",
                                 "30(gr), 270(cal), 28%", "125(gr), 500(cal), 52%",
                                 "1.7 (gr. per kg)", "1 (gr. per kg)", "4.2 (gr. per kg)"}));
}

TEST_F(ReportCatalogueTest, KilojoulesPoundsAndChosenColumns) {
    nutritionDays();
    // The units change after the records exist, so only the captions and the figures shown change.
    Configurator().SetEnergySystem(eKJ);
    Configurator().SetMetricSystem(msUS_Imperial);
    const auto kinds = ReportKinds();
    // Entry 0 is the nutrition kind; its captions follow the energy and weight units in force.
    const auto& n = kinds[0].Columns;
    EXPECT_EQ(n[0].Caption, "Kilojoules Eaten");
    EXPECT_EQ(n[2].Caption, "Kj Burned by Physical Activity (PAL)");
    EXPECT_EQ(n[4].Caption, "Daily Net Kilojoule Balance");
    EXPECT_EQ(n[5].Caption, "Protein Grams, Kilojoules and % of the Kilojoules");
    EXPECT_EQ(n[8].Caption, "Protein Grams per lbs");

    // X1 is not a nutrition code and adds no column.
    const auto t = rows(BuildReport(TReportKind::Nutrition, day(2025, 5, 10), day(2025, 5, 10),
                                    {"A9", "A4", "A0", "X1"}));
    ASSERT_EQ(t.size(), 4u);
    // Table order, whatever the order of the codes; an unknown code adds nothing.
    EXPECT_EQ(t[0], QStringList({"Date", "Eaten", "Protein", "Carbs per BW"}));
    // 2000 calories show as 8368 kJ (×4.184) and protein's 400 calories as 1674 kJ; 250 g over 60
    // kg, about 132.3 lbs, gives 1.9 per lbs.
    EXPECT_EQ(t[1], QStringList({"10 May 2025", "8368", "100(gr), 1674(kj), 21%",
                                 "1.9(gr. per lbs)"}));
    // Even for a one-day period the summary row shows the span from the day to itself.
    EXPECT_EQ(t[3][0], "10 May 2025 to 10 May 2025");
}

TEST_F(ReportCatalogueTest, BodyweightEveryDayWithTheGoalInForce) {
    // A lose goal until 27 February, none on the 28th, maintenance from 1 March; a lose goal that
    // ends on the day it is adopted gives way to the maintenance goal again the day after.
    goal(day(2025, 2, 1), TWeightGoalStat::kLose, 59, day(2025, 2, 27));
    // The maintenance goal has no target date.
    goal(day(2025, 3, 1), TWeightGoalStat::kMaintain, 58, 0);
    goal(day(2025, 3, 2), TWeightGoalStat::kLose, 57.5, day(2025, 3, 2));
    // 60.24 kg at 20% fat gives 12.05 kg fat mass and 48.19 kg lean mass, and the reported weight
    // shows one decimal, 60.2 kg.
    weighIn(day(2025, 2, 28), 60.24, 20);
    weighIn(day(2025, 3, 1), 61, -1);
    // Only the day record with projected weight 60.5 fills the Projected column; -1 on 2 March
    // gives N/A.
    put(day(2025, 3, 1), 0, 0, 0, 0, 60.5);
    put(day(2025, 3, 2), 0, 0, 0, 0, -1);

    const auto t = rows(BuildReport(TReportKind::Bodyweight, day(2025, 2, 27), day(2025, 3, 3),
                                    all(TReportKind::Bodyweight)));
    ASSERT_EQ(t.size(), 6u); // no summary rows
    EXPECT_EQ(t[0], QStringList({"Date", "Reported", "Goal", "Projected", "BF%",
                                 "Lean Body Mass", "Fat Mass"}));
    // Empty cells are written as &nbsp;.
    const QString e = QStringLiteral("&nbsp;");
    const std::vector<QStringList> expected = {
        {"27 February 2025", e, "(lose weight to) 59 kg", "N/A", e, e, e},
        {"28 February 2025", "60.2 kg", "Not Set", "N/A", "20%", "48.19 kg", "12.05 kg"},
        {"1 March 2025", "61 kg", "(maintain weight) 58 kg", "60.5 kg", e, e, e},
        {"2 March 2025", e, "(lose weight to) 57.5 kg", "N/A", e, e, e},
        {"3 March 2025", e, "(maintain weight) 58 kg", "N/A", e, e, e},
    };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(t[i + 1], expected[i]) << i;
    // On 3 March the maintenance goal is back in force, because the lose goal adopted on 2 March
    // also ends on that day.
    EXPECT_EQ(GetWeightGoalInForce(day(2025, 3, 3))->TargetWeight, 58);
    // Between the end of the February goal and the March adoption no goal is in force.
    EXPECT_EQ(GetWeightGoalInForce(day(2025, 2, 28)), nullptr);

    Configurator().SetMetricSystem(msUS_Imperial);
    const auto lbs = rows(BuildReport(TReportKind::Bodyweight, day(2025, 2, 28),
                                      day(2025, 2, 28), {"B0", "B3"}));
    ASSERT_EQ(lbs.size(), 2u); // one day
    // The pound figures match a factor of 2.2: 60.24 × 2.2 ≈ 132.5 and 48.19 × 2.2 ≈ 106.02.
    EXPECT_EQ(lbs[1], QStringList({"28 February 2025", "132.5 lbs", "106.02 lbs"}));
}

TEST_F(ReportCatalogueTest, RecoveryAndMeasurements) {
    // Day one has sleep and every answer, so it gets a score; day two only has colds and a wake-up
    // time.
    TRecoveryList rec(2);
    rec[0].RDate = day(2025, 5, 1);
    rec[0].HoursSlept = 8;
    rec[0].SetAnswers({1, 1, 1, 1, 1, 1});
    rec[0].RWakeUpTime = 7.0 / 24;
    rec[1].RDate = day(2025, 5, 2);
    rec[1].RColds = 2;
    rec[1].RWakeUpTime = 6.5 / 24;
    ReplaceRecoveries(rec);
    const double score = rec[0].GetRecScore();
    // A score of -1 would mean no score, so this makes sure the expected cell holds a real figure.
    ASSERT_NE(score, -1);
    auto t = rows(BuildReport(TReportKind::Recovery, day(2025, 4, 30), day(2025, 5, 3),
                              all(TReportKind::Recovery)));
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0], QStringList({"Date", "Wake Up Time", "Hours of Sleep", "Recovery Score"}));
    // The wake-up time is stored as a fraction of a day: 7/24 prints as 07:00 in the 24-hour
    // format set in SetUp.
    EXPECT_EQ(t[1], QStringList({"1 May 2025", "07:00", "8 hours", FormatNumber(score, 2)}));
    // Day two has no sleep hours and no score, so both cells are empty.
    EXPECT_EQ(t[2], QStringList({"2 May 2025", "06:30", "&nbsp;", "&nbsp;"}));
    EXPECT_EQ(t[3][0], "For The Whole Period");
    // The whole-period sleep and score come from day one alone, the only record with them, and the
    // wake-up column has no period value.
    EXPECT_EQ(t[4], QStringList({"30 Apr 2025 to 3 May 2025", "&nbsp;", "8 hours",
                                 FormatNumber(score, 2)}));
    // A period without records: the averages say so.
    t = rows(BuildReport(TReportKind::Recovery, day(2025, 5, 3), day(2025, 5, 3), {"D1", "D2"}));
    // Header, repeated header and period row, with no day rows.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[2], QStringList({"3 May 2025 to 3 May 2025", "N/A", "N/A"}));

    // Only the day with a record gets a row; fields that are not set print empty.
    TMeasureList m(1);
    m[0].MDate = day(2025, 5, 5);
    m[0].Neck = 40;
    m[0].LBiceps = 35.5;
    ReplaceMeasurements(m);
    t = rows(BuildReport(TReportKind::Measurements, day(2025, 5, 1), day(2025, 5, 31),
                         {"E1", "E0"}));
    ASSERT_EQ(t.size(), 2u);
    // Two codes give three columns here, the biceps of both sides among them.
    EXPECT_EQ(t[0], QStringList({"Date", "Neck", "Biceps(L)", "Biceps(R)"}));
    EXPECT_EQ(t[1], QStringList({"5 May 2025", "40 cm", "35.5 cm", "&nbsp;"}));
    Configurator().SetMetricSystem(msUS_Imperial);
    t = rows(BuildReport(TReportKind::Measurements, day(2025, 5, 5), day(2025, 5, 5), {"E0"}));
    // 40 cm ÷ 2.54 ≈ 15.75 inches.
    EXPECT_EQ(t[1], QStringList({"5 May 2025", "15.75 inches"}));
}

} // namespace
