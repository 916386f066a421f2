/*
 * Tests ComputeFoodLogPanels against day logs and named menus built inside a logged-in test
 * account. Each case in the table first empties collections 112, 113 and 114. Its setup then
 * writes day records, diet goals and weight goals and returns the document to show. The driver
 * commits storage, snapshots the stored day record, computes the panels and runs the case's string
 * checks. It then confirms that the stored intake fields did not change, and separate tests cover
 * kilojoules with pounds and the on-disk record file.
 */
#include "energy/FoodLogPanels.h"
#include "TestAccount.h"
#include "base/Configurator.h"
#include "energy/CalorieStat.h"
#include "energy/DietGoalStat.h"
#include "nutrition/FoodData.h"
#include "storage/PData.h"

#include <functional>

namespace {

// Ada weighs 60 kg today (15 June 2025); her expenditure without food is 1297.45 x 1.404 kcal.
const double kNoFoodExpenditure = 1297.45 * 1.404f;

// A logged food of 100 g with the given values per 100 g.
std::unique_ptr<TWFoodItem> food(const QString& name, double kcal, double p, double f, double c,
                                 double fi = 0) {
    auto w = std::make_unique<TWFoodItem>();
    w->Name = name;
    w->Energy = kcal;
    w->Proteins = p;
    w->Fats = f;
    w->Carbs = c;
    w->Fiber = fi;
    w->WIndex = 0; // no units: grams
    w->WModifier = 100;
    w->WModifierString = QStringLiteral("100");
    return w;
}

class FoodLogPanelsTest : public LoggedInTest {
protected:
    // Day count of the fixed test date, as DateToDays gives it; setups offset from it, for example
    // t + 1 for a future day and t - 40 for a past day with no record.
    const double today = DateToDays(QDate(2025, 6, 15));

    // Pins metric weights and kilocalories, so the expected strings read in kg and kcal;
    // KilojoulesAndPounds switches both units again after this runs.
    void SetUp() override {
        LoggedInTest::SetUp();
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
    }

    // Writes the collection-112 record for day d. The stored E, P, F, C and A values differ from
    // every logged food here, so any panel that echoed them would fail its check. PW is the
    // bodyweight behind per-kg values: 100 g of protein over 60 kg gives "1.7 gr per kg". An ac of
    // 0 is used to make the energy balance unavailable.
    static void record(double d, double pw = 60, float ac = 1.404f, qint32 calsPerKg = 7700) {
        TDBC* r = GetCollectionRecord(112, d);
        r->Load();
        TCalStat& s = *r->Data<TCalStat>();
        s.E = 1234; // the stored intake, never what the panels show
        s.P = 11;
        s.F = 22;
        s.C = 33;
        s.A = 4;
        s.PW = pw;
        s.AC = ac;
        s.CalsPerKg = calsPerKg;
        r->Save();
    }
    // Adds a collection-114 weight goal adopted on day adopted, with its kind, target weight and
    // target day.
    static void weightGoal(qint32 kind, double targetKg, double targetDay, double adopted) {
        auto g = std::make_unique<TWeightGoalStat>();
        g->WeightGoal = kind;
        g->TargetWeight = targetKg;
        g->TargetDate = targetDay;
        AddCollectionRecord(std::move(g), 114, adopted)->Save();
    }
    // Adds a collection-113 record holding the diet constraints adopted on day adopted.
    static void dietGoals(double adopted, const std::vector<TDietConstraint>& list) {
        auto g = std::make_unique<TDietCompStat>();
        g->DietCompList = list;
        AddCollectionRecord(std::move(g), 113, adopted)->Save();
    }
    // Builds the log for day d and relies on its constructor to create at least one meal, because
    // front() is called. The food is added only when some value is nonzero, so log(d, 0, 0, 0, 0)
    // leaves the meal empty. Fiber is always 7 g, which is why the composition panel reads "7 gr".
    static std::unique_ptr<TDaysMeals> log(double d, double kcal, double p, double f, double c) {
        auto day = std::make_unique<TDaysMeals>(d);
        if (kcal != 0 || p != 0 || f != 0 || c != 0)
            day->Meals.front()->WFL.push_back(food(QStringLiteral("Mix"), kcal, p, f, c, 7));
        return day;
    }
};

// One table row: name labels failures through SCOPED_TRACE; setup receives today, writes storage
// and returns the document; check inspects the computed panels.
struct PanelCase {
    const char* name;
    std::function<std::unique_ptr<TDaysMeals>(double today)> setup;
    std::function<void(const TFoodLogPanels&)> check;
};

} // namespace

TEST_F(FoodLogPanelsTest, PanelsOfLogsAndMenus) {
    using P = TFoodLogPanels;
    const std::vector<PanelCase> cases = {
        {"nothing logged, estimable record",
         [](double t) { record(t); return log(t, 0, 0, 0, 0); },
         [](const P& p) {
             // With nothing logged, the eaten value reads "N/R" and the balance is an assumed 0,
             // drawn in red.
             EXPECT_EQ(p.Eaten.toStdString(), "N/R");
             EXPECT_EQ(p.Balance.toStdString(), "(assumed) 0");
             EXPECT_EQ(p.BalanceColour.toStdString(), "#FF0000");
             EXPECT_FALSE(p.CompositionShown);
             EXPECT_EQ(p.Nutrients[0].Grams.toStdString(), "");
             EXPECT_EQ(p.DateLabel.toStdString(), "15 Jun 2025");
             EXPECT_EQ(p.CompositionTitle.toStdString(), "Food 15 Jun 2025");
             EXPECT_EQ(p.WeightGoalText.toStdString(), "(no weight goal set)");
             EXPECT_FALSE(p.Target.Visible);
         }},
        {"shares of 100 g protein, 50 g fat, 200 g carbs",
         [](double t) { record(t); return log(t, 1650, 100, 50, 200); },
         [](const P& p) {
             // Eaten is the logged energy, 1650, not the stored E of 1234.
             EXPECT_EQ(p.Eaten.toStdString(), "1650");
             EXPECT_EQ(p.Burned.toStdString(), "1987"); // 1821.6 + 165
             // Balance is 0.9 x eaten minus expenditure: 1485 - 1821.6 = -336.6, shown as
             // "(-337)", which also equals 1650 - 1987.
             EXPECT_EQ(p.Balance.toStdString(), "(-337)");
             EXPECT_EQ(p.BalanceColour.toStdString(), "#FF0000");
             EXPECT_TRUE(p.CompositionShown);
             EXPECT_EQ(p.Nutrients[0].Grams.toStdString(), "100 gr");
             // Shares are macronutrient energy over logged energy: protein 4 x 100 = 400 of 1650
             // is 24.2%, fat 9 x 50 = 450 is 27.3%, carbs 4 x 200 = 800 is 48.5%, each shown
             // without decimals.
             EXPECT_EQ(p.Nutrients[0].Share.toStdString(), "24%");
             EXPECT_EQ(p.Nutrients[1].Share.toStdString(), "27%");
             EXPECT_EQ(p.Nutrients[2].Share.toStdString(), "48%");
             EXPECT_EQ(p.Nutrients[0].PerWeight.toStdString(), "1.7 gr per kg");
             EXPECT_EQ(p.FiberGrams.toStdString(), "7 gr");
         }},
        {"a positive balance is blue with a plus",
         [](double t) { record(t); return log(t, 3000, 0, 0, 750); },
         [](const P& p) {
             // 0.9 x 3000 - 1821.6 = 878.4, so the text is "+878".
             EXPECT_EQ(p.Balance.toStdString(), (QStringLiteral("+") +
                                      QString::number(qRound(3000 * 0.9 - kNoFoodExpenditure))).toStdString());
             EXPECT_EQ(p.BalanceColour.toStdString(), "#0000FF");
         }},
        {"energy without macronutrients shares nothing",
         [](double t) { record(t); return log(t, 500, 0, 0, 0); },
         [](const P& p) {
             // 500 kcal with no protein, fat or carbs gives 0% shares instead of a division by
             // zero.
             EXPECT_EQ(p.Nutrients[0].Share.toStdString(), "0%");
             EXPECT_EQ(p.Nutrients[1].Share.toStdString(), "0%");
         }},
        {"a day after today",
         [](double t) { record(t + 1); return log(t + 1, 1650, 100, 50, 200); },
         [](const P& p) {
             EXPECT_EQ(p.Eaten.toStdString(), "1650");
             // The day is after today, so expenditure and balance are unavailable while the eaten
             // value still shows.
             EXPECT_EQ(p.Burned.toStdString(), "N/A");
             EXPECT_EQ(p.Balance.toStdString(), "N/A");
             EXPECT_EQ(p.BalanceColour.toStdString(), "#0000FF");
         }},
        {"a past day without a record",
         [](double t) { return log(t - 40, 1650, 100, 50, 200); },
         [](const P& p) {
             EXPECT_EQ(p.Burned.toStdString(), "N/A");
             // No record exists for that day, so there is no bodyweight and the per-kg text is
             // empty.
             EXPECT_EQ(p.Nutrients[0].PerWeight.toStdString(), "");
         }},
        {"a record without activity coefficient",
         [](double t) { record(t - 3, 60, 0); return log(t - 3, 1650, 100, 50, 200); },
         [](const P& p) { EXPECT_EQ(p.Balance.toStdString(), "N/A"); }},
        {"protein goal met from 114 g, fats share not applicable without food",
         [](double t) {
             record(t);
             // With the fifth value 5, 114 g passes a 120 g minimum and 113.9 g fails, which
             // matches 120 x 0.95 = 114. Fats at most 30% passes with 0 g of fat.
             dietGoals(t, {{TDietConstraint::kProtein, TDietConstraint::kAtLeast, 120,
                            TDietConstraint::kGrams, 5},
                           {TDietConstraint::kFats, TDietConstraint::kAtMost, 30,
                            TDietConstraint::kPercent, 0}});
             // 456 kcal is 114 g x 4, so protein is the only energy.
             return log(t, 456, 114, 0, 0);
         },
         [](const P& p) {
             EXPECT_EQ(p.Goals[0].Text.toStdString(), "Eat more than 120 grams of protein");
             EXPECT_EQ(p.Goals[0].Mark, TGoalMark::Positive);
             EXPECT_EQ(p.Goals[1].Text.toStdString(), "Eat less than 30% calories as fats");
             EXPECT_EQ(p.Goals[1].Mark, TGoalMark::Positive);
             // Only two constraints are stored, so the third goal row stays hidden.
             EXPECT_FALSE(p.Goals[2].Visible);
         }},
        {"113.9 g of protein misses the goal",
         [](double t) {
             record(t);
             dietGoals(t, {{TDietConstraint::kProtein, TDietConstraint::kAtLeast, 120,
                            TDietConstraint::kGrams, 5}});
             // 455.6 kcal is 113.9 g x 4, just below the 114 g limit.
             return log(t, 455.6, 113.9, 0, 0);
         },
         [](const P& p) { EXPECT_EQ(p.Goals[0].Mark, TGoalMark::Negative); }},
        {"nothing logged: goals not applicable",
         [](double t) {
             record(t);
             dietGoals(t, {{TDietConstraint::kFats, TDietConstraint::kAtMost, 30,
                            TDietConstraint::kPercent, 0}});
             // An empty log makes even a percentage goal unavailable; the goal is not counted as
             // met.
             return log(t, 0, 0, 0, 0);
         },
         [](const P& p) { EXPECT_EQ(p.Goals[0].Mark, TGoalMark::NotAvailable); }},
        {"grams per kg without a bodyweight is not applicable",
         [](double t) {
             // The day has no record and so no bodyweight, so a grams-per-kg goal cannot be
             // judged.
             dietGoals(t - 40, {{TDietConstraint::kProtein, TDietConstraint::kAtMost, 2,
                                 TDietConstraint::kGramsPerKg, 0}});
             return log(t - 40, 456, 114, 0, 0);
         },
         [](const P& p) { EXPECT_EQ(p.Goals[0].Mark, TGoalMark::NotAvailable); }},
        {"maintenance at 70 kg from 71 kg: -1100 a day",
         [](double t) {
             // The record puts the bodyweight at 71 kg against a 70 kg maintenance goal, so the
             // expected target balance is negative (-1100) and shown in red.
             record(t, 71);
             weightGoal(TWeightGoalStat::kMaintain, 70, t + 100, t);
             return log(t, 1650, 100, 50, 200);
         },
         [](const P& p) {
             EXPECT_EQ(p.WeightGoalText.toStdString(), "(weight maintainance)");
             ASSERT_TRUE(p.Target.Visible);
             EXPECT_EQ(p.Target.Caption.toStdString(), "Target calorie balance for 15 Jun 2025 is");
             EXPECT_EQ(p.Target.Text.toStdString(), "-1100");
             EXPECT_EQ(p.Target.Colour.toStdString(), "#FF0000");
             EXPECT_TRUE(p.Target.Advice.startsWith("calories. Burn ")) << p.Target.Advice.toStdString();
         }},
        {"target with nothing logged asks for the intake",
         [](double t) {
             // Same goal as the previous case, with an empty log: the target panel stays visible
             // but its advice asks for intake and its mark is negative.
             record(t, 71);
             weightGoal(TWeightGoalStat::kMaintain, 70, t + 100, t);
             return log(t, 0, 0, 0, 0);
         },
         [](const P& p) {
             ASSERT_TRUE(p.Target.Visible);
             EXPECT_EQ(p.Target.Advice.toStdString(), "calories. Please report food intake!");
             EXPECT_EQ(p.Target.Mark, TGoalMark::Negative);
         }},
        {"menu without a weigh-in, so without today's record",
         [](double) {
             // Dates are collected before deleting so the collection is not changed while it is
             // being iterated; the same pattern clears the collections in the driver loop.
             std::vector<double> days;
             for (const auto& r : Collection(111))
                 days.push_back(r->IDDate);
             for (double d : days)
                 DeleteCollectionRecord(111, d);
             // A default-constructed TDaysMeals has no date, which is the menu case; the driver
             // uses IsMenu() to pick today's record for it.
             auto m = std::make_unique<TDaysMeals>();
             m->MenuName = QStringLiteral("A very long menu name for testing");
             m->Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Lunch"), 0.5));
             m->Meals.front()->WFL.push_back(food("Soup", 300, 10, 10, 40));
             return m;
         },
         [](const P& p) {
             EXPECT_EQ(p.DateLabel.toStdString(), "");
             EXPECT_EQ(p.Eaten.toStdString(), "N/A");
             EXPECT_EQ(p.Burned.toStdString(), "N/A");
             // The 33-character menu name gives a composition title of only 22 characters.
             EXPECT_EQ(p.CompositionTitle.size(), 22);
             EXPECT_FALSE(p.Target.Visible);
         }},
        {"menu with today's record",
         [](double t) {
             // A menu takes its expenditure from today's record, so its balance matches the dated
             // 1650 kcal case: "(-337)".
             record(t);
             auto m = std::make_unique<TDaysMeals>();
             m->MenuName = QStringLiteral("Training days");
             m->Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Lunch"), 0.5));
             m->Meals.front()->WFL.push_back(food("Soup", 1650, 100, 50, 200));
             return m;
         },
         [](const P& p) {
             // For a menu, the date label shows the menu name.
             EXPECT_EQ(p.DateLabel.toStdString(), "Training days");
             EXPECT_EQ(p.Eaten.toStdString(), "1650");
             EXPECT_EQ(p.Balance.toStdString(), "(-337)");
         }},
    };
    // Every case starts from empty 112, 113 and 114 collections, so records from earlier cases
    // cannot leak into later ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (qint32 id : {112, 113, 114}) {
            std::vector<double> days;
            for (const auto& r : Collection(id))
                days.push_back(r->IDDate);
            for (double d : days)
                DeleteCollectionRecord(id, d);
        }
        auto doc = c.setup(today);
        // Commits storage so that setup writes are in place before the record is looked up and the
        // panels are computed.
        UserDBFManager().CommitAll();
        // Menus carry no date, so today's record stands in for them; day logs use their own
        // ForDate.
        TDBC* rec = FindCollectionRecord(112, doc->IsMenu() ? today : doc->ForDate);
        // Snapshot of the stored record, compared after computing, to show that the panels leave
        // the stored values unchanged.
        std::optional<TCalStat> before;
        if (rec) {
            rec->Load();
            before = *rec->Data<TCalStat>();
        }
        c.check(ComputeFoodLogPanels(*doc));
        // Records that did not exist are skipped; cases without a record have nothing to compare.
        if (rec) {
            const TCalStat& after = *rec->Data<TCalStat>();
            EXPECT_EQ(after.E, before->E);
            EXPECT_EQ(after.P, before->P);
            EXPECT_EQ(after.F, before->F);
            EXPECT_EQ(after.C, before->C);
            EXPECT_EQ(after.A, before->A);
            EXPECT_EQ(after.AC, before->AC);
        }
    }
}

// Computes in kilojoules and pounds with the same stored record, checking the unit conversions on
// the balance and per-weight texts.
TEST_F(FoodLogPanelsTest, KilojoulesAndPounds) {
    Configurator().SetEnergySystem(eKJ);
    Configurator().SetMetricSystem(msUS_Imperial);
    record(today);
    // An intake whose balance is -250 kcal.
    auto day = log(today, (kNoFoodExpenditure - 250) / 0.9, 100, 0, 0);
    const TFoodLogPanels p = ComputeFoodLogPanels(*day);
    // The intake is chosen so that 0.9 x intake - expenditure is exactly -250 kcal; 250 x 4.184 =
    // 1046 kJ.
    EXPECT_EQ(p.Balance.toStdString(), "(-1046)");
    // 100 g of protein over 60 kg is 100 / 132 lbs = 0.76, shown to one decimal as 0.8.
    EXPECT_EQ(p.Nutrients[0].PerWeight.toStdString(), "0.8 gr per lbs");
}

// Checks at the byte level that computing the panels and committing afterwards leaves the day's
// record file on disk unchanged.
TEST_F(FoodLogPanelsTest, NothingIsWrittenToTheRecordFiles) {
    record(today, 71);
    weightGoal(TWeightGoalStat::kMaintain, 70, today + 100, today);
    UserDBFManager().CommitAll();
    // The record file is named from "PS", the suffix TDBFManager gives for today, and ".dat".
    const QString file = user->FilePath(QStringLiteral("PS") + TDBFManager::GetSuffix(today) +
                                        QStringLiteral(".dat"));
    const QByteArray bytes = ReadFileBytes(file);
    auto day = log(today, 1650, 100, 50, 200);
    ComputeFoodLogPanels(*day);
    UserDBFManager().CommitAll();
    EXPECT_EQ(ReadFileBytes(file), bytes);
}
