// The series of the nutrition, bodyweight and recovery graphs on a small account.
#include "reports/GraphSeries.h"
#include "TestAccount.h"
#include "base/Configurator.h"
#include "energy/CalorieStat.h"
#include "energy/DietGoalStat.h"
#include "energy/RecoveryStat.h"
#include "energy/WeightStat.h"
#include "storage/PData.h"

#include <gtest/gtest.h>

namespace {

// Graph days are the day numbers that DateToDays gives.
double day(int y, int m, int d) {
    return DateToDays(QDate(y, m, d));
}

QStringList titles(const TGraph& g) {
    QStringList t;
    for (const auto& s : g.Series)
        t << s.Title;
    return t;
}

// A missing title fails the test, and the function returns a static empty series so the caller
// still gets a valid reference.
const TGraphSeries& named(const TGraph& g, const QString& title) {
    for (const auto& s : g.Series)
        if (s.Title == title)
            return s;
    ADD_FAILURE() << title.toStdString();
    static const TGraphSeries none;
    return none;
}

class GraphSeriesTest : public LoggedInTest {
protected:
    // Three consecutive days: d1 fully filled, d2 with no projected weight, and d3 all zeros.
    const double d1 = day(2025, 5, 10), d2 = day(2025, 5, 11), d3 = day(2025, 5, 12);

    void SetUp() override {
        LoggedInTest::SetUp();
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        // d1: 2000 kcal eaten, 100 g protein, 60 g fat, 250 g carbs and a projected weight of 60.
        put(d1, 2000, 100, 60, 250, 60);
        put(d2, 1500, 80, 50, 150, -1); // no projected weight
        put(d3, 0, 0, 0, 0, 0);
    }
    // Loads the day's record in collection 112, overwrites its eaten energy, macro grams and
    // projected weight, and saves it; AC is 1.4 for every day.
    static void put(double d, double e, double p, double f, double c, double pw) {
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
    }
};

TEST_F(GraphSeriesTest, EveryGraphsTitlesAndSeries) {
    const struct {
        TGraphKind kind;
        const char* chart;
        const char* axis;
        QStringList series;
    } cases[] = {
        {TGraphKind::PfcEnergy, "Protein/Fats/Carbs/Total Calories Graph", "Calories",
         {"Protein Calories", "Fat Calories", "Carb Calories", "Total Calories"}},
        {TGraphKind::PfcGrams, "Protein/Fats/Carbs grams Graph", "Grams of Ingredient",
         {"Protein Grams", "Fat Grams", "Carb Grams"}},
        {TGraphKind::TdeeExerciseEaten, "TDEE/Calories Burned by Exercise/Calories Eaten Graph",
         "Calories", {"TDEE", "Burned by Exercise", "Eaten"}},
        {TGraphKind::RmrTdee, "Resting Metabolic Rate/TDEE Graph", "Calories",
         {"TDEE", "Resting Metabolic Rate"}},
        {TGraphKind::PfcPerBW, "Protein/Fats/Carbs grams per bodyweight Graph",
         "Nutrient grams per kg",
         {"Protein grams per kg", "Fat grams per kg", "Carb grams per kg"}},
        {TGraphKind::BodyComposition, "Body Composition Graph", "Weight in KG",
         {"Reported Bodyweight", "Lean Body Mass", "Fat Mass"}},
        {TGraphKind::WeightGoal, "Reported vs Projected vs Goal Weight Graph", "Weight in KG",
         {"Reported Bodyweight", "Projected Weight", "Goal Weight"}},
        {TGraphKind::Recovery, "Recovery Graph", "Score (0-5)", {"Recovery Score"}},
    };
    // The count must match GraphItems, so adding a graph kind without a case here fails.
    ASSERT_EQ(GraphItems().size(), std::size(cases));
    for (const auto& c : cases) {
        // An empty period still gets its titles and (empty) series.
        const TGraph g = BuildGraph(c.kind, day(2024, 1, 1), day(2024, 1, 31));
        EXPECT_EQ(g.ChartTitle, c.chart);
        EXPECT_EQ(g.AxisTitle, c.axis);
        EXPECT_EQ(titles(g), c.series);
        for (const auto& s : g.Series)
            EXPECT_TRUE(s.Points.empty()) << c.chart;
    }
    // Switching to kilojoules and pounds renames the titles and axes and converts the values.
    Configurator().SetEnergySystem(eKJ);
    Configurator().SetMetricSystem(msUS_Imperial);
    EXPECT_EQ(BuildGraph(TGraphKind::TdeeExerciseEaten, d1, d1).ChartTitle,
              "TDEE/KJ Burned by Exercise/KJ Eaten Graph");
    EXPECT_EQ(BuildGraph(TGraphKind::RmrTdee, d1, d1).AxisTitle, "Kilojoules");
    EXPECT_EQ(BuildGraph(TGraphKind::PfcPerBW, d1, d1).AxisTitle, "Nutrient grams per lbs");
    EXPECT_EQ(BuildGraph(TGraphKind::WeightGoal, d1, d1).AxisTitle, "Weight in LBS");
    const TGraph e = BuildGraph(TGraphKind::PfcEnergy, d1, d1);
    ASSERT_EQ(e.Series[0].Points.size(), 1u);
    // d1 protein: 100 g × 4 = 400 kcal, and 400 × 4.184 = 1673.6 kJ.
    EXPECT_NEAR(e.Series[0].Points[0].Value, 400 * 4.184, 1e-9);
}

TEST_F(GraphSeriesTest, EnergyPointsClipAndPerBodyweight) {
    // d2's TDEE reads -1, meaning unknown.
    TCalStat& s2 = *GetCollectionRecord(112, d2)->Data<TCalStat>();
    ASSERT_EQ(s2.GetTDEE(), -1);
    const TGraph rmr = BuildGraph(TGraphKind::RmrTdee, d1, d3);
    const auto& tdee = named(rmr, "TDEE").Points;
    ASSERT_EQ(tdee.size(), 3u);
    EXPECT_EQ(tdee[0].Day, d1);
    EXPECT_GT(tdee[0].Value, 0);
    // Unknown expenditure plots at 0.
    EXPECT_EQ(tdee[1].Value, 0);
    EXPECT_EQ(named(rmr, "Resting Metabolic Rate").Points[1].Value, 0);

    const TGraph per = BuildGraph(TGraphKind::PfcPerBW, d1, d3);
    const auto& protein = named(per, "Protein grams per kg").Points;
    ASSERT_EQ(protein.size(), 1u); // only the day whose projected weight is above 0
    EXPECT_EQ(protein[0].Day, d1);
    // 100 g protein over 60 kg ≈ 1.667 g per kg; d2 (-1) and d3 (0) are left out.
    EXPECT_NEAR(protein[0].Value, 100.0 / 60, 1e-12);

    const TGraph eaten = BuildGraph(TGraphKind::TdeeExerciseEaten, d1, d3);
    const auto& e = named(eaten, "Eaten").Points;
    ASSERT_EQ(e.size(), 3u);
    // Eaten energy plots as stored: 1500 on d2.
    EXPECT_EQ(e[1].Value, 1500);
    // d1 fat: 60 g × 9 = 540 kcal.
    EXPECT_EQ(named(BuildGraph(TGraphKind::PfcEnergy, d1, d1), "Fat Calories").Points[0].Value,
              540);
}

TEST_F(GraphSeriesTest, BodyweightCompositionGoalArrowsAndRecoveryColours) {
    // Saves a weight record in collection 111; a body-fat percentage of -1 means none was given.
    auto weigh = [](double d, double kg, float bf) {
        auto w = std::make_unique<TWeightStat>();
        w->Weight = kg;
        w->BodyFatPerc = bf;
        AddCollectionRecord(std::move(w), 111, d)->Save();
    };
    weigh(d1, 60, 25);
    weigh(d2, 61, -1);
    // Both weigh-ins plot as bodyweight, but only d1 has a body-fat figure: 60 kg at 25% is 15 kg
    // fat and 45 kg lean.
    const TGraph comp = BuildGraph(TGraphKind::BodyComposition, d1, d3);
    EXPECT_EQ(named(comp, "Reported Bodyweight").Points.size(), 2u);
    ASSERT_EQ(named(comp, "Lean Body Mass").Points.size(), 1u);
    EXPECT_EQ(named(comp, "Lean Body Mass").Points[0].Value, 45);
    EXPECT_EQ(named(comp, "Fat Mass").Points[0].Value, 15);

    // The goal's kind, target weight and target date go into a record saved on its adoption day in
    // collection 114.
    auto goal = [](double adopted, qint32 kind, double kg, double target) {
        auto g = std::make_unique<TWeightGoalStat>();
        g->WeightGoal = kind;
        g->TargetWeight = kg;
        g->TargetDate = target;
        AddCollectionRecord(std::move(g), 114, adopted)->Save();
    };
    goal(d1, TWeightGoalStat::kLose, 55, day(2025, 8, 1)); // adopted inside the period
    goal(day(2025, 4, 1), TWeightGoalStat::kGain, 70, d2); // its target inside, no day record
    goal(d3, TWeightGoalStat::kMaintain, 58, 0);           // maintenance: level to the end
    const TGraph w = BuildGraph(TGraphKind::WeightGoal, d1, day(2025, 5, 20));
    const auto& arrows = named(w, "Goal Weight");
    EXPECT_EQ(arrows.Style, TGraphStyle::Arrows);
    // Only two arrows: the April goal was adopted before the period and has no day record, so it
    // draws none.
    ASSERT_EQ(arrows.Points.size(), 2u);
    EXPECT_EQ(arrows.Points[0].Day, d1);
    EXPECT_EQ(arrows.Points[0].Value, 60);
    EXPECT_EQ(arrows.Points[0].ToDay, day(2025, 8, 1));
    EXPECT_EQ(arrows.Points[0].ToValue, 55);
    EXPECT_EQ(arrows.Points[1].Day, d3);
    EXPECT_EQ(arrows.Points[1].Value, 0); // the adoption day's projected weight is 0
    // With a target date of 0, the arrow ends on the period's last day, 20 May, at the goal
    // weight.
    EXPECT_EQ(arrows.Points[1].ToDay, day(2025, 5, 20));
    EXPECT_EQ(arrows.Points[1].ToValue, 58);
    // Projected weight: clipped, one point per day record.
    const auto& projected = named(w, "Projected Weight").Points;
    ASSERT_EQ(projected.size(), 3u);
    // d2's projected weight of -1 plots as 0.
    EXPECT_EQ(projected[1].Value, 0);

    // Three scored days from d1: all-zero answers with 4 hours of sleep, all 4s with 9 hours, and
    // all 2s with 7 hours.
    const struct {
        std::array<int, 6> answers;
        double hours;
    } days[] = {{{0, 0, 0, 0, 0, 0}, 4}, {{4, 4, 4, 4, 4, 4}, 9}, {{2, 2, 2, 2, 2, 2}, 7}};
    TRecoveryList rec(std::size(days));
    for (size_t i = 0; i < rec.size(); ++i) {
        rec[i].RDate = d1 + double(i);
        rec[i].HoursSlept = days[i].hours;
        rec[i].SetAnswers(days[i].answers);
    }
    // A fourth day with only colds recorded has no score, so it gets no bar.
    rec.push_back({});
    rec.back().RDate = d1 + 3;
    rec.back().RColds = 2; // no score
    ReplaceRecoveries(rec);
    const TGraph r = BuildGraph(TGraphKind::Recovery, d1, d1 + 3);
    ASSERT_EQ(r.Series.size(), 1u);
    EXPECT_EQ(r.Series[0].Style, TGraphStyle::Bars);
    ASSERT_EQ(r.Series[0].Points.size(), 3u);
    // Each bar's colour comes from its score through RecoveryScoreColour.
    for (const auto& p : r.Series[0].Points)
        EXPECT_EQ(p.Colour, RecoveryScoreColour(p.Value));

    // Each band includes its lower bound: 1.99 stays in the lowest band and 2 moves up, and scores
    // from 4 through 5 share one colour.
    const struct {
        double score;
        quint32 colour;
    } bands[] = {{0, 0xFF0000}, {1.99, 0xFF0000}, {2, 0xF5C767}, {2.99, 0xF5C767},
                 {3, 0xFFFF00}, {3.99, 0xFFFF00}, {4, 0x00FF00}, {5, 0x00FF00}};
    for (const auto& b : bands)
        EXPECT_EQ(RecoveryScoreColour(b.score), b.colour) << b.score;
    // GraphColourName gives the value as lowercase six-digit hex after a #.
    EXPECT_EQ(GraphColourName(0xF5C767), "#f5c767");
}

} // namespace
