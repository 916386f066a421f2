// The training report: its cells agree with the training graphs, the exercise heading is
// escaped, and the rows of days without counted lines.
#include "../training/TrainGraphsFixture.h"
#include "base/Configurator.h"
#include "base/Formatting.h"
#include "reports/ReportCatalogue.h"
#include "training/SetArithmetic.h"
#include "training/TrainGraphs.h"

#include <gtest/gtest.h>

using namespace TrainingIDs;

namespace {

// Same row parser as the catalogue tests: rows by the two-space tr indentation, cells between the
// first '>' and the last </td>.
std::vector<QStringList> rows(const TMyReport& r) {
    std::vector<QStringList> out;
    QStringList cur;
    for (const QString& line : r.ReportHTML) {
        if (line.startsWith(QLatin1String("  <tr"))) {
            cur.clear();
        } else if (line == QLatin1String("  </tr>")) {
            out.push_back(cur);
        } else if (line.startsWith(QLatin1String("      <td"))) {
            const qsizetype a = line.indexOf(QLatin1Char('>')) + 1;
            cur << line.mid(a, line.lastIndexOf(QLatin1String("</td>")) - a);
        }
    }
    return out;
}

// The line after the header row.
QString afterHeader(const TMyReport& r) {
    // The first closing row belongs to the header, so the next line is what the report writes
    // right after it: the exercises heading, or the table end when nothing is counted.
    const qsizetype i = r.ReportHTML.indexOf(QStringLiteral("  </tr>"));
    // Empty when no row closes or the closing line is the last one.
    return i >= 0 && i + 1 < r.ReportHTML.size() ? r.ReportHTML[i + 1] : QString();
}

// All nine training column codes.
const QStringList kAll = {"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8"};

class ReportTrainingTest : public TrainGraphsFixture {
protected:
    void SetUp() override {
        TrainGraphsFixture::SetUp();
        FillRMFraction();
        Configurator().SetMetricSystem(msMetric);
        // One workout a day: bench on the 10th, a run and curls on the 12th, curls alone on the
        // 13th.
        TWorkout* a = workout(day, 20);
        // 3 sets of 10 at 100 kg: 3000 kg of volume and 30 lifts, and over 20 minutes a density of
        // 150 kg per min.
        lift(a, kBench, 3, "10", "100");
        TWorkout* b = workout(day + 2, 40);
        // 5 km in 1530 seconds prints as 00:25:30.
        cardio(b, kRun, 5, tdtKM, 1530);
        // 2 × 8 × 15 = 240 kg and 16 lifts; with day+3's 12 × 12 = 144 kg and 12 lifts the period
        // comes to 3384 kg and 58 lifts.
        lift(b, kCurl, 2, "8", "15");
        TWorkout* c = workout(day + 3, 15);
        lift(c, kCurl, 1, "12", "12");
        save(day);
        save(day + 2);
        save(day + 3);
    }
};

TEST_F(ReportTrainingTest, CellsEqualTheGraphPoints) {
    // The defaults count every exercise of the period.
    TTrainingReportOptions all = TTrainingReportOptions::Defaults();
    const TMyReport r = BuildReport(TReportKind::Training, day, day + 5, kAll, all);
    EXPECT_EQ(afterHeader(r), "<h2>Exercises: All from the period</h2>");
    const auto t = rows(r);
    ASSERT_EQ(t.size(), 5u); // header, three days, the period
    EXPECT_EQ(t[0], QStringList({"Date", "Avg. %1RM", "Avg. %NRM", "Volume", "Total Lifts",
                                 "Density", "Distance", "Time", "Avg. Pace", "Avg. Speed"}));

    // The graph figures are counted over the same period and exercises and in the same distance
    // unit, so both sides rest on the same numbers.
    TTrainCountRequest request;
    request.From = day;
    request.To = day + 5;
    request.Exercises = PeriodExercises(day, day + 5);
    request.Unit = tdtKM;
    const TTrainCountResult counted = CountTraining(request);
    const struct {
        TTrainGraphKind kind;
        int column;
        int decimals;
    } graphs[] = {{TTrainGraphKind::Volume, 3, 0},   {TTrainGraphKind::Lifts, 4, 0},
                  {TTrainGraphKind::Density, 5, 0},  {TTrainGraphKind::Distance, 6, 3},
                  {TTrainGraphKind::PctOneRM, 1, 0}, {TTrainGraphKind::PctNRM, 2, 0}};
    for (const auto& g : graphs) {
        const TChartData chart = TrainGraphChart(counted, g.kind, msMetric, tdtKM);
        for (const TChartPoint& p : chart.Points) {
            // Chart points only exist for workout days, which map to report rows 1 to 3.
            const int row = p.Day == day ? 1 : p.Day == day + 2 ? 2 : 3;
            // startsWith, because report cells carry a unit after the number.
            EXPECT_TRUE(t[size_t(row)][g.column].startsWith(FormatNumber(p.Value, g.decimals)))
                << t[size_t(row)][g.column].toStdString() << " " << int(g.kind);
        }
    }
    EXPECT_EQ(t[1][3], "3000 kg");
    EXPECT_EQ(t[1][4], "30 lifts");
    EXPECT_EQ(t[1][5], "150 kg per min");
    // The bench day has no distance.
    EXPECT_EQ(t[1][6], "N/A");
    EXPECT_EQ(t[2][6], "5 km");
    EXPECT_EQ(t[2][7], "00:25:30");
    EXPECT_EQ(t[2][8], PaceText([] {
                  TDistWrap d;
                  d.Quant = 5;
                  d.DMetric = tdtKM;
                  return d;
              }(),
                                1530));
    // The period row carries the caption in its first cell; its lifts and volume are sums over all
    // three days.
    EXPECT_EQ(t[4][0], "For The Whole Period");
    EXPECT_EQ(t[4][4], "58 lifts");
    EXPECT_EQ(t[4][3], "3384 kg");

    // Miles and pounds.
    Configurator().SetMetricSystem(msUS_Imperial);
    all.DistanceUnit = tdtMiles;
    const auto imperial = rows(BuildReport(TReportKind::Training, day + 2, day + 2,
                                           {"C2", "C5"}, all));
    // 240 kg of curls at 2.2 lbs per kg gives 528 lbs; the distance is converted with DistFactor
    // and shown to three decimals.
    EXPECT_EQ(imperial[1], QStringList({DateToLongText(day + 2), "528 lbs",
                                        FormatNumber(5 * DistFactor(tdtKM, tdtMiles), 3) +
                                            " miles"}));
}

TEST_F(ReportTrainingTest, ChosenExercisesAreNamedEscapedAndEveryWorkoutDayHasARow) {
    // The new name checks that the heading escapes the apostrophe, the angle brackets and the
    // ampersand.
    FindExercise(kBench)->Name = QStringLiteral("Tom's <Bench> & Co");
    TTrainingReportOptions chosen = TTrainingReportOptions::Defaults();
    chosen.AllExercises = false;
    // kUnknown is chosen too but adds no name: the heading lists only the bench, followed by "; ".
    chosen.Exercises = {kBench, kUnknown};
    const TMyReport r = BuildReport(TReportKind::Training, day, day + 5, {"C0", "C3"}, chosen);
    EXPECT_EQ(afterHeader(r), "<h2>Exercises: Tom&apos;s &lt;Bench&gt; &amp; Co; </h2>");
    const auto t = rows(r);
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[1], QStringList({DateToLongText(day), "N/A", "30 lifts"}));
    // Workouts without a bench line: zero lifts, no average.
    EXPECT_EQ(t[2], QStringList({DateToLongText(day + 2), "N/A", "0 lifts"}));
    EXPECT_EQ(t[3], QStringList({DateToLongText(day + 3), "N/A", "0 lifts"}));

    // Nothing to count: the table ends after its header.
    chosen.Exercises.clear();
    // An empty chosen list counts nothing; it does not fall back to all exercises.
    const TMyReport empty = BuildReport(TReportKind::Training, day, day + 5, kAll, chosen);
    EXPECT_EQ(rows(empty).size(), 1u);
    EXPECT_EQ(afterHeader(empty), "</table>");
}

} // namespace
