/*
 * Tests the day dashboard by building it with CalendarChange for a chosen day, flattening it with
 * DashboardLines into label/value pairs and comparing selected labels with expected texts. The
 * fixture builds on LoggedInTest and resets the units to metric and calories in every SetUp. Its
 * helpers write food records (collection 112), weight goals (114) and diet goals (113) for a day,
 * and breakRecord scrambles a stored record on disk to test unreadable data. Table-driven tests
 * call TearDown and SetUp between cases, so every case starts from a fresh account. Other tests
 * cover the zone pointer, the weigh-in question, simulated weights and the calendar marks with
 * their hooks.
 */
#include "energy/DayDashboard.h"
#include "TestAccount.h"
#include "base/Configurator.h"
#include "energy/CalorieStat.h"
#include "energy/DietGoalStat.h"
#include "energy/WeightStat.h"
#include "storage/PData.h"

#include <QRegularExpression>
#include <functional>

namespace {

// Ada weighs 60 kg today (15 June 2025); her resting rate is 1297.45 kcal, her starting activity
// coefficient 1.404 (expenditure 1821.62 kcal without food) and her energy per kg 5283.
constexpr double kRestingKcal = 1297.45;
// The float 1.404f is not exactly 1.404, so this product matches the expenditure the code computes
// from a stored coefficient of 1.404f, about 1821.62 kcal.
const double kNoFoodExpenditure = kRestingKcal * 1.404f;

class DayDashboardTest : public LoggedInTest {
public:
    // Public so that the DayCase lambdas, which only get the fixture by reference, can change the
    // account's height and birth date.
    TUser* account() const { return user; }

protected:
    const double today = DateToDays(QDate(2025, 6, 15));

    // Units are set again on every SetUp because cases switch to kilojoules or pounds, and the
    // table loops rely on TearDown and SetUp to undo that.
    void SetUp() override {
        LoggedInTest::SetUp();
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
    }

public:
    // Gets or creates the record of day d, overwrites every listed field and saves it. The
    // returned reference points into the record's data, so later changes through it, as in the
    // damaged-values and marks tests, stay in memory only. The defaults of 60 kg and 1.404f match
    // the account, so only the intake differs from an untouched day.
    static TCalStat& put(double d, double e, double p = 0, double f = 0, double c = 0,
                         double fi = 0, double pw = 60, float ac = 1.404f) {
        TDBC* r = GetCollectionRecord(112, d);
        r->Load();
        TCalStat& s = *r->Data<TCalStat>();
        s.E = e;
        s.P = p;
        s.F = f;
        s.C = c;
        s.Fi = fi;
        s.PW = pw;
        s.AC = ac;
        r->Save();
        return s;
    }
    // The usual food day: 2000 kcal of 100 g protein, 60 g fats, 250 g carbs and 30 g fibre.
    static TCalStat& foodDay(double d) { return put(d, 2000, 100, 60, 250, 30); }
    // Today with the intake whose balance is `balance`.
    void todayWithBalance(double balance) const {
        // The balance is 0.9 × intake minus the no-food expenditure, because the thermic effect
        // takes a tenth of the intake (2000 kcal gives 200). Solving for the intake: a balance of
        // 0 needs about 2024.02 kcal.
        put(today, (kNoFoodExpenditure + balance) / 0.9);
    }

protected:
    // Adds a new goal record on the adoption day. Maintenance goals get target day 0.
    static void weightGoal(double adopted, qint32 kind, double targetKg, double targetDay) {
        auto g = std::make_unique<TWeightGoalStat>();
        g->WeightGoal = kind;
        g->TargetWeight = targetKg;
        g->TargetDate = targetDay;
        AddCollectionRecord(std::move(g), 114, adopted)->Save();
    }

    // The constraints are stored as one record. Their nutrient, relation, amount, unit and last
    // field are used as they stand.
    static void dietGoals(double adopted, const std::vector<TDietConstraint>& list) {
        auto g = std::make_unique<TDietCompStat>();
        g->DietCompList = list;
        AddCollectionRecord(std::move(g), 113, adopted)->Save();
    }

    // Makes the stored image of a record unreadable (its bytes scrambled on disk) and reopens the
    // account's files; returns the bytes of the file so that a test can tell it is unchanged.
    QByteArray breakRecord(qint32 id, double day) const {
        // Commits first so that the record's image is on disk before its position in the file is
        // looked up.
        UserDBFManager().CommitAll();
        TDBC* r = FindCollectionRecord(id, day);
        EXPECT_NE(r, nullptr);
        XMLDB& db = *UserDBFManager().DBFList.at(r->DBIndex);
        const XMLHandle& h = db.Handle(db.FindXMLHandle(id, day));
        // File offset and length of the record's stored image, taken from its handle in the
        // database that holds it.
        const qint64 pos = h.hFilePosition, size = h.hXMLSize;
        const QString path = user->FilePath(QStringLiteral("PS") + TDBFManager::GetSuffix(day) +
                                            QStringLiteral(".dat"));
        // The collections are closed before the file is rewritten, so nothing open is left holding
        // the old contents.
        CloseUserCollections();
        QByteArray bytes = ReadFileBytes(path);
        EXPECT_GE(bytes.size(), pos + size);
        // Leaves the first 8 bytes of the image as they are and XORs every later byte of it with
        // 0x5A.
        for (qint64 i = pos + 8; i < pos + size; ++i)
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        WriteFileBytes(path, bytes);
        // Reopening makes the manager read the damaged file instead of records already in memory.
        OpenUserCollections(user->UDir);
        return bytes;
    }
};

using Lines = std::vector<std::pair<QString, QString>>;
// A sentinel no dashboard text uses, so a test can assert that a line is not shown at all.
const QString kAbsent = QStringLiteral("<absent>");

// Returns the value of the first line with this label, or kAbsent when there is none.
QString valueOf(const Lines& lines, const QString& label) {
    for (const auto& [l, v] : lines)
        if (l == label)
            return v;
    return kAbsent;
}

struct DayCase {
    const char* name;
    // Prepares the data and returns the day to show.
    std::function<double(DayDashboardTest&, double today)> setup;
    std::vector<std::pair<const char*, const char*>> expected;
};

} // namespace

// Expected figures for the food day: energy from macros is 400 + 540 + 1000 = 1940 kcal, so
// protein is 400/1940 ≈ 21 %, fats ≈ 28 %, carbs ≈ 52 %. Protein per weight is 100/60 ≈ 1.7 g/kg
// and fibre 30/60 = 0.5. Expenditure is 1822 + 200 = 2022 and the balance 2000 − 2022 = −22. In
// kilojoules 2000 × 4.184 = 8368, and 60 kg shows as 132 lbs.
TEST_F(DayDashboardTest, DaysAsShown) {
    const std::vector<DayCase> cases = {
        {"today without food",
         [](DayDashboardTest&, double t) { return t; },
         {{"User", "Ada"},
          {"Day", "15 June, 2025"},
          {"Nutrition Plan", "(no weight goal set)"},
          {"Calories Eaten", "Not reported"},
          {"Thermic Effect of Food", "0 cal"},
          {"Resting Metabolic Rate", "1297 cal"},
          {"Daily Physical Activity", "524 cal"},
          {"Exercise", "0 cal"},
          {"Total Daily Expenditure", "1822 cal"},
          {"Net Calorie Balance", "(assumed) 0 cal"},
          {"Protein", "<absent>"},
          {"Activity Zone", "You are in the Inactive Zone!"},
          {"Zone hint 1", "To enter the Active Zone..."},
          {"Zone hint 2", "burn 267 additional calories"},
          {"Zone ratio", "1.54"},
          {"Weight Profile", "15 Jun 2025"},
          {"Last Weigh In", "60 kg"},
          {"Projected Weight", "60 kg"},
          {"Target Weight", "Not Set"},
          {"Weigh-in question", "no"}}},
        {"a day with food",
         [](DayDashboardTest& t, double d) {
             t.foodDay(d - 2);
             return d - 2;
         },
         {{"Day", "13 June, 2025"},
          {"Calories Eaten", "2000 cal"},
          {"Thermic Effect of Food", "200 cal"},
          {"Total Daily Expenditure", "2022 cal"},
          {"Net Calorie Balance", "-22 cal"},
          {"Protein", "100 gr"},
          {"Protein %", "21%"},
          {"Protein per weight", "1.7 gr per kg"},
          {"Fats %", "28%"},
          {"Fats per weight", "1 gr per kg"},
          {"Carbs %", "52%"},
          {"Carbs per weight", "4.2 gr per kg"},
          {"Fiber", "30 gr"},
          {"Fiber %", "N/A"},
          {"Fiber per weight", "0.5 gr per kg"},
          {"Projected Weight", "60 kg"}}},
        {"kilojoules",
         [](DayDashboardTest& t, double d) {
             t.foodDay(d - 2);
             Configurator().SetEnergySystem(eKJ);
             return d - 2;
         },
         {{"Kilojoules Eaten", "8368 kj"},
          {"Resting Metabolic Rate", "5429 kj"},
          {"Total Daily Expenditure", "8458 kj"},
          {"Net Balance", "-90 kj"},
          {"Zone hint 2", "burn 1116 additional kj"},
          {"Calories Eaten", "<absent>"}}},
        {"pounds",
         [](DayDashboardTest& t, double d) {
             t.foodDay(d - 2);
             Configurator().SetMetricSystem(msUS_Imperial);
             return d - 2;
         },
         {{"Protein per weight", "0.8 gr per lb"},
          {"Last Weigh In", "132 lbs"},
          {"Projected Weight", "132 lbs"}}},
        {"a day after today, even with a record",
         [](DayDashboardTest& t, double d) {
             t.put(d + 1, 2500, 100, 60, 250, 0, 61);
             return d + 1;
         },
         {{"Calories Eaten", "Not reported"},
          {"Thermic Effect of Food", "N/R"},
          {"Total Daily Expenditure", "N/R"},
          {"Net Calorie Balance", "N/R"},
          {"Protein", "<absent>"},
          {"Activity Zone", "No Information Available"},
          {"Zone ratio", "<absent>"},
          {"Projected Weight", "N/A"},
          {"Last Weigh In", "60 kg"}}},
        {"a day without a record",
         [](DayDashboardTest&, double d) { return d - 1; },
         {{"Resting Metabolic Rate", "N/R"},
          {"Net Calorie Balance", "N/R"},
          {"Projected Weight", "N/A"}}},
        {"energy without macronutrients",
         [](DayDashboardTest& t, double d) {
             t.put(d - 2, 500);
             return d - 2;
         },
         {{"Protein", "0 gr"}, {"Protein %", "N/A"}, {"Carbs %", "N/A"}}},
        {"a balance just above nothing",
         [](DayDashboardTest& t, double d) {
             t.todayWithBalance(0.3);
             return d;
         },
         {{"Net Calorie Balance", "+0 cal"}}},
        {"the active zone",
         [](DayDashboardTest& t, double d) {
             t.put(d - 2, 0, 0, 0, 0, 0, 60, 2.0f);
             return d - 2;
         },
         {{"Activity Zone", "You are in the Active Zone!"},
          {"Zone hint 1", "<absent>"},
          {"Zone ratio", "2.2"}}},
        {"no resting rate above nothing",
         [](DayDashboardTest& t, double d) {
             // A height of 1 cm and an age of 200 years push the resting-rate estimate down to
             // nothing or below, so no zone can be computed.
             t.account()->UHeight = 1;
             t.account()->UBirthDate = d - 200 * 365.25;
             return d;
         },
         {{"Activity Zone", "No Information Available"}, {"Zone ratio", "<absent>"}}},
        {"no weigh-in at all",
         [](DayDashboardTest&, double d) {
             // Deleting today's weigh-in record leaves the account with no weigh-in to show.
             DeleteCollectionRecord(111, d);
             return d;
         },
         {{"Last Weigh In", "N/A"}}},
    };
    // Each case resets the whole fixture first, because cases change units, account fields and
    // records that the next case must not see.
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const double d = c.setup(*this, today);
        // CalendarChange builds the dashboard for the day and DashboardLines flattens it into
        // labelled texts.
        const Lines lines = DashboardLines(CalendarChange(d));
        for (const auto& [label, value] : c.expected)
            EXPECT_EQ(valueOf(lines, QString::fromUtf8(label)), QString::fromUtf8(value)) << label;
    }
}

// The extreme values are written through the returned references after saving, so only the records
// in memory hold them. Each text must still avoid "nan" or "inf", stay under 80 characters and
// keep the zone pointer on the scale.
TEST_F(DayDashboardTest, DamagedValuesStillGiveShortTexts) {
    TCalStat& huge = foodDay(today - 2);
    huge.E = 1e300;
    huge.P = 1e300;
    TCalStat& nan = foodDay(today - 3);
    nan.E = std::nan("");
    nan.PW = std::nan("");
    nan.Fi = std::numeric_limits<double>::infinity();
    for (double d : {today - 2, today - 3}) {
        const TDayDashboard dash = CalendarChange(d);
        for (const auto& [label, value] : DashboardLines(dash)) {
            // Static, so the pattern is compiled once for every line checked.
            static const QRegularExpression notANumber(QStringLiteral("\\b(nan|inf)\\b"),
                                                       QRegularExpression::CaseInsensitiveOption);
            EXPECT_FALSE(value.contains(notANumber)) << label.toStdString();
            EXPECT_LT(value.size(), 80) << label.toStdString();
        }
        EXPECT_GE(dash.PointerX, TDayDashboard::kZoneScaleLeft);
        EXPECT_LE(dash.PointerX, TDayDashboard::kZoneScaleLeft + TDayDashboard::kZoneScaleWidth);
    }
    EXPECT_EQ(valueOf(DashboardLines(CalendarChange(today - 2)), QStringLiteral("Protein")),
              QStringLiteral("N/A"));
}

TEST_F(DayDashboardTest, ZonePointerIsPinnedToTheScale) {
    // Ratio 1.54 sits at 16 + 0.544 / 1.5 x 208 pixels; 2.2 and anything above 2.5 further right.
    EXPECT_EQ(CalendarChange(today).PointerX, 91);
    put(today - 2, 0, 0, 0, 0, 0, 60, 2.0f);
    // Ratio 2.2 is 1.2/1.5 of the scale, 166.4 pixels, truncated to 166.
    EXPECT_EQ(CalendarChange(today - 2).PointerX, 16 + 166);
    put(today - 3, 0, 0, 0, 0, 0, 60, 3.0f);
    // A coefficient of 3.0 is past the right end at 2.5, so the pointer stops at 16 + 208.
    EXPECT_EQ(CalendarChange(today - 3).PointerX, 16 + 208);
    put(today - 4, 0, 0, 0, 0, 0, 60, 0.5f); // below rest: PAL 0, ratio 0.55
    // A ratio below 1 is pinned to the left edge, 16.
    EXPECT_EQ(CalendarChange(today - 4).PointerX, 16);
}

// Expected marks: 1.67 g/kg of protein meets "at least 1.5" (positive). Fats at 27.8 % break "at
// most 20 %" (negative). Carbs of 250 g are within 5 % of 240 g, since 240 × 1.05 = 252
// (positive).
TEST_F(DayDashboardTest, DietGoalLinesAndMarks) {
    using C = TDietConstraint;
    foodDay(today - 2);
    // Protein 1.67 g/kg, fats 27.8 % of the energy, carbs 250 g on that day.
    dietGoals(today - 2, {{C::kProtein, C::kAtLeast, 1.5, C::kGramsPerKg, 5},
                          {C::kFats, C::kAtMost, 20, C::kPercent, 5},
                          {C::kCarbs, C::kExactly, 240, C::kGrams, 5},
                          {C::kProtein, C::kAtMost, 1, C::kGrams, 5}});
    Lines lines = DashboardLines(CalendarChange(today - 2));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Goal 1")),
              QStringLiteral("Eat more than 1.5 grams per kg of protein"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Goal 1 mark")), QStringLiteral("positive"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Goal 2")),
              QStringLiteral("Eat less than 20% calories as fats"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Goal 2 mark")), QStringLiteral("negative"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Goal 3")), QStringLiteral("Eat 240 grams of carbs"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Goal 3 mark")), QStringLiteral("positive"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Goal 4")), kAbsent);

    // Today has no food: every goal is "not available". Older goals are in force.
    lines = DashboardLines(CalendarChange(today));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Goal 2 mark")), QStringLiteral("not available"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Goal 1")),
              QStringLiteral("Eat more than 1.5 grams per kg of protein"));

    // A goal adopted later is not in force on an earlier day; kilojoules and pounds change
    // the texts; a constraint out of range hides its line only.
    dietGoals(today, {{C::kProtein, C::kAtLeast, 500, C::kCalories, 5},
                      {7, C::kAtLeast, 1, C::kGrams, 5},
                      {C::kCarbs, C::kAtLeast, 2.2, C::kGramsPerKg, 5}});
    // With the later goals in force today, 500 kcal shows as 500 × 4.184 = 2092 kj, and 2.2 g/kg
    // becomes about 1 g/lb. The goal with nutrient 7 is hidden, and the older goals still govern
    // the earlier day.
    Configurator().SetEnergySystem(eKJ);
    Configurator().SetMetricSystem(msUS_Imperial);
    lines = DashboardLines(CalendarChange(today));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Goal 1")),
              QStringLiteral("Eat more than 2092 kj of protein"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Goal 2")), kAbsent);
    EXPECT_EQ(valueOf(lines, QStringLiteral("Goal 3")),
              QStringLiteral("Eat more than 1 grams per lbs of carbs"));
    EXPECT_EQ(valueOf(DashboardLines(CalendarChange(today - 2)), QStringLiteral("Goal 2")),
              QStringLiteral("Eat less than 20% kj as fats"));
}

TEST_F(DayDashboardTest, CalorieTarget) {
    struct TargetCase {
        const char* name;
        qint32 kind;
        double targetKg;
        double targetDayOffset;
        // NaN means no food record is written for today, which gives the "please report food
        // intake" advice.
        double balance; // today's balance; NaN: no food
        const char* text;
        const char* colour;
        const char* advice;
        const char* mark;
    };
    const double k = 5283;
    const std::vector<TargetCase> cases = {
        {"maintenance over 7 days", TWeightGoalStat::kMaintain, 58, 0, NAN, "-1509", "#FF0000",
         "calories. Please report food intake!", "negative"},
        {"a loss goal ending today", TWeightGoalStat::kLose, 59, 0, NAN, "-5283", "#FF0000",
         "calories. Please report food intake!", "negative"},
        {"a gain goal", TWeightGoalStat::kGain, 61, 9, -100, "+528", "#0000FF",
         "calories. Eat 628 more calories.", "negative"},
        {"zero rounded from a small deficit", TWeightGoalStat::kMaintain, 60 - 0.3 * 7 / k, 0, -0.1,
         "0", "#0000FF", "calories. You are right on target!", "positive"},
        {"just under the mark limit", TWeightGoalStat::kMaintain, 60, 0, 79.9, "0", "#0000FF",
         "calories. Burn 80 more calories.", "positive"},
        {"at the mark limit", TWeightGoalStat::kMaintain, 60, 0, 80.001, "0", "#0000FF",
         "calories. Burn 80 more calories.", "negative"},
        {"eating too little", TWeightGoalStat::kMaintain, 60, 0, -79.9, "0", "#0000FF",
         "calories. Eat 80 more calories.", "positive"},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        weightGoal(today, c.kind, c.targetKg,
                   c.kind == TWeightGoalStat::kMaintain ? 0 : today + c.targetDayOffset);
        if (!std::isnan(c.balance))
            todayWithBalance(c.balance);
        const Lines lines = DashboardLines(CalendarChange(today));
        EXPECT_EQ(valueOf(lines, QStringLiteral("Target caption")),
                  QStringLiteral("Target calorie balance for 15 Jun 2025 is"));
        EXPECT_EQ(valueOf(lines, QStringLiteral("Target")), QLatin1String(c.text));
        EXPECT_EQ(valueOf(lines, QStringLiteral("Target colour")), QLatin1String(c.colour));
        EXPECT_EQ(valueOf(lines, QStringLiteral("Target advice")), QLatin1String(c.advice));
        EXPECT_EQ(valueOf(lines, QStringLiteral("Target mark")), QLatin1String(c.mark));
    }
}

// Remaining days count from today to the target day, 15 July, 30 days ahead. The day before
// adoption has no goal and no target line.
TEST_F(DayDashboardTest, WeightGoalInTheProfile) {
    weightGoal(today, TWeightGoalStat::kLose, 55, today + 30);
    Lines lines = DashboardLines(CalendarChange(today));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Nutrition Plan")), QStringLiteral("(lose weight)"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Target Weight")), QStringLiteral("55 kg"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Target Date")), QStringLiteral("15 Jul 2025"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Remaining")), QStringLiteral("30 days"));
    // Before the goal was adopted, and outside the estimation span, no target and no goal.
    lines = DashboardLines(CalendarChange(today - 1));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Target Weight")), QStringLiteral("Not Set"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Target")), kAbsent);

    // A maintenance goal added for the same day is the one shown afterwards, and its texts follow
    // the kilojoule setting.
    Configurator().SetEnergySystem(eKJ);
    weightGoal(today, TWeightGoalStat::kMaintain, 60, 0);
    lines = DashboardLines(CalendarChange(today));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Nutrition Plan")),
              QStringLiteral("(weight maintainance)"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Target Date")), kAbsent);
    EXPECT_EQ(valueOf(lines, QStringLiteral("Target caption")),
              QStringLiteral("Target kj balance for 15 Jun 2025 is"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Target advice")),
              QStringLiteral("kj. Please report food intake!"));
}

// 63.5 kg is 5.8 % above the 60 kg login weight. The question comes once per login and only for
// today, and logging in again allows it once more.
TEST_F(DayDashboardTest, WeighInQuestionOncePerLogin) {
    TDBC* r = FindCollectionRecord(112, today);
    r->Load();
    r->Data<TCalStat>()->PW = 63.5; // 5.8 % above the login weight
    r->Save();
    EXPECT_TRUE(CalendarChange(today).AskWeighIn);
    EXPECT_FALSE(CalendarChange(today).AskWeighIn);
    EXPECT_FALSE(CalendarChange(today - 1).AskWeighIn);

    LogOffAccount();
    LoginAccount(*user);
    r = FindCollectionRecord(112, today);
    r->Load();
    r->Data<TCalStat>()->PW = 63.5;
    const TDayDashboard dash = CalendarChange(today);
    EXPECT_TRUE(dash.AskWeighIn);
    EXPECT_EQ(valueOf(DashboardLines(dash), QStringLiteral("Weigh-in question")),
              QStringLiteral("yes"));
}

// The dashboard of the damaged day warns with that day's date and shows the day as unreported.
// After a commit the file bytes still equal those breakRecord wrote, so nothing rewrote the
// damaged record.
TEST_F(DayDashboardTest, UnreadableRecordsAreReportedAndLeftAlone) {
    foodDay(today - 3);
    const QByteArray before = breakRecord(112, today - 3);
    // Logging in still works: the preload of recent days skips what it cannot read.
    EXPECT_NO_THROW(InitCalorieEstimations());
    TDayDashboard dash = CalendarChange(today - 3);
    ASSERT_EQ(dash.Warnings.size(), 1);
    EXPECT_TRUE(dash.Warnings[0].contains(QStringLiteral("12 June 2025")))
        << dash.Warnings[0].toStdString();
    EXPECT_EQ(dash.Rows[TDayDashboard::kEaten].Value, QStringLiteral("Not reported"));
    EXPECT_EQ(dash.Rows[TDayDashboard::kBalance].Value, QStringLiteral("N/R"));
    EXPECT_EQ(dash.ProjectedWeight, QStringLiteral("N/A"));
    // Another day still works, and nothing has been written over the damaged record.
    EXPECT_EQ(CalendarChange(today).Rows[TDayDashboard::kRMR].Value, QStringLiteral("1297"));
    UserDBFManager().CommitAll();
    EXPECT_EQ(
        ReadFileBytes(user->FilePath(QStringLiteral("PS") + TDBFManager::GetSuffix(today - 3) +
                                     QStringLiteral(".dat"))),
        before);
}

// A damaged diet goal hides its line, and the damaged weigh-in makes the balance of a day it
// covers impossible to compute. The last weigh-in still shows 60 kg.
TEST_F(DayDashboardTest, UnreadableGoalsAndWeighIns) {
    using C = TDietConstraint;
    foodDay(today - 2);
    dietGoals(today - 5, {{C::kProtein, C::kAtLeast, 1.5, C::kGramsPerKg, 5}});
    auto w = std::make_unique<TWeightStat>();
    w->Weight = 61;
    AddCollectionRecord(std::move(w), 111, today - 10)->Save();
    breakRecord(113, today - 5);
    breakRecord(111, today - 10);
    const TDayDashboard dash = CalendarChange(today - 2);
    const QString all = dash.Warnings.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("10 June 2025"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("5 June 2025"))) << all.toStdString();
    EXPECT_FALSE(dash.Goals[0].Visible);
    // The balance of a day covered by the damaged weigh-in cannot be computed.
    EXPECT_EQ(dash.Rows[TDayDashboard::kBalance].Value, QStringLiteral("N/R"));
    EXPECT_EQ(dash.LastWeighIn, QStringLiteral("60 kg"));
}

// GetTDEEPW works the expenditure for a simulated weight of 70 kg. The record keeps its projected
// weight of 60 kg, in memory and after reopening the files, while the zero coefficient is filled
// in with 1.404f and stored.
TEST_F(DayDashboardTest, SimulatedWeightNeverReachesTheFile) {
    TDBC* r = FindCollectionRecord(112, today);
    r->Load();
    TCalStat& s = *r->Data<TCalStat>();
    s.AC = 0; // filled in (and saved) by the expenditure
    EXPECT_NEAR(s.GetTDEEPW(70), EstimateRMR(35, sexFemale, -1, 165, 70) * 1.404f, 1e-6);
    EXPECT_DOUBLE_EQ(s.PW, 60);
    UserDBFManager().CommitAll();
    CloseUserCollections();
    OpenUserCollections(user->UDir);
    r = FindCollectionRecord(112, today);
    r->Load();
    EXPECT_DOUBLE_EQ(r->Data<TCalStat>()->PW, 60);
    EXPECT_FLOAT_EQ(r->Data<TCalStat>()->AC, 1.404f);
}

// Counts the food records first, so the end of the test can check that only the record put creates
// is added.
TEST_F(DayDashboardTest, CalendarMarks) {
    const size_t days = Collection(112).size();
    TDayMarks m = DayMarks(today);
    EXPECT_TRUE(m.Icons[0]);
    EXPECT_FALSE(m.Icons[1]);
    EXPECT_FALSE(m.Icons[3]);

    // A record in collection 115 on a day turns on that day's second icon.
    AddCollectionRecord(nullptr, 115, today - 1);
    TCalStat& s = put(today - 2, 0);
    s.SECE.push_back({0.5, QStringLiteral("Walking"), 1.2f, 60, 0});
    s.SECE.push_back({0.6, QStringLiteral("Squats"), 6, 40, 1});
    EXPECT_TRUE(DayMarks(today - 1).Icons[1]);
    EXPECT_FALSE(DayMarks(today - 2).Icons[3]); // a workout and a resting activity only
    // Only once Running is added does the fourth icon turn on; Walking and Squats together leave
    // it off.
    s.SECE.push_back({0.7, QStringLiteral("Running"), 8, 30, 0});
    EXPECT_TRUE(DayMarks(today - 2).Icons[3]);

    SetDayMarksHook(TDayMarksSource::Phases, [&](double d, TDayMarks& marks) {
        if (WholeDay(d) == WholeDay(today - 2))
            marks.PhaseColours.push_back(0x0000FF);
    });
    SetDayMarksHook(TDayMarksSource::Workouts, [&](double d, TDayMarks& marks) {
        marks.Icons[2] = WholeDay(d) == WholeDay(today - 2);
    });
    m = DayMarks(today - 2);
    // The hooks are cleared right after use so that later DayMarks calls in other tests do not run
    // them.
    SetDayMarksHook(TDayMarksSource::Phases, nullptr);
    SetDayMarksHook(TDayMarksSource::Workouts, nullptr);
    EXPECT_EQ(m.PhaseColours, std::vector<quint32>{0x0000FF});
    EXPECT_TRUE(m.Icons[2]);

    // Neither the marks nor the dashboard of days without records create any.
    for (int i = -40; i <= 40; ++i)
        DayMarks(today + i);
    CalendarChange(today - 20);
    CalendarChange(today + 20);
    // Only the record that put created for today − 2 is new; showing marks and dashboards of other
    // days adds none.
    EXPECT_EQ(Collection(112).size(), days + 1);

    // With no current user, no marks are shown, not even for today.
    SetCurrentUser(nullptr);
    EXPECT_FALSE(DayMarks(today).Icons[0]);
    SetCurrentUser(user);
}
