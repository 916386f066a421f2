/*
 * Plans a weight goal from today's model values. GoalBasisToday gathers the weight W, the kcal per
 * kg factor k and the balancing intake B. GoalDays and DailyBalance turn a target weight and day
 * into N and the daily balance d. MaintainPlan and ChangePlan build the description and chart
 * arrow, converting to the shown units only in the output through TGoalUnits. GoalScreenStart sets
 * up the screen from the stored goal, and AdoptWeightGoal writes today's goal record, whose zero
 * target day GoalScreenStart reads back as none.
 */
#include "energy/WeightGoalPlan.h"

#include "accounts/UsersData.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "storage/DateTime.h"

#include <cmath>
#include <cstdlib>

namespace {
// Used whenever k is not a positive finite number.
constexpr qint32 kFallbackCalsPerKg = 7700;

struct GoalWords {
    QString V1, V2, V3, V4, V5;
};

// Any goal other than kGain gets the lose words, e.g. "eat ... more than you burn" for a gain and
// "fewer" otherwise.
GoalWords wordsFor(qint32 goal) {
    if (goal == TWeightGoalStat::kGain)
        return {QStringLiteral("gain"), QStringLiteral("gain"), QStringLiteral("more"),
                QStringLiteral("up"), QStringLiteral("positive")};
    return {QStringLiteral("lose"), QStringLiteral("loss"), QStringLiteral("fewer"),
            QStringLiteral("down"), QStringLiteral("negative")};
}

// A k that is not a positive number would make every weekly figure infinite.
double usableK(double k) {
    return std::isfinite(k) && k > 0 ? k : kFallbackCalsPerKg;
}
} // namespace

// Pounds are used only for msUS_Imperial and kilojoules only for eKJ; all other settings give kg
// and kcal factors of 1.
TGoalUnits TGoalUnits::Of(TMetricSystem metric, TEnergySystem energy) {
    TGoalUnits units;
    const bool lbs = metric == msUS_Imperial;
    const bool kj = energy == eKJ;
    units.u = lbs ? 2.2 : 1;
    units.f = kj ? 4.184 : 1;
    units.UnitWord = lbs ? QStringLiteral("lbs") : QStringLiteral("kg");
    units.E1 = kj ? QStringLiteral(" kilojoule ") : QStringLiteral(" calorie ");
    units.E2 = kj ? QStringLiteral(" kilojoules ") : QStringLiteral(" calories ");
    return units;
}

TGoalUnits TGoalUnits::Current() {
    return Of(Configurator().MetricSystem(), Configurator().EnergySystem());
}

TGoalBasis GoalBasisToday(double W) {
    TGoalBasis basis;
    basis.Today = Clock::Today();
    basis.W = W;
    const TUser* user = CurrentUser();
    // Without a user or open collections, only Today and W are set, and k and B keep their
    // defaults.
    if (!user || !UserCollectionsOpen())
        return basis;
    basis.UserName = user->UName;

    // When today has no day record, the estimation is rerun once and the lookup repeated before
    // falling back to a direct estimate.
    TDBC* today = FindCollectionRecord(112, basis.Today);
    if (!today) {
        UpdateCalorieEstimations();
        today = FindCollectionRecord(112, basis.Today);
    }
    if (today) {
        today->Load();
        basis.k = today->Data<TCalStat>()->CalsPerKg;
    } else {
        basis.k = EstimateCalsPerKg(user->AgeOn(basis.Today), user->USex,
                                    GetProjectedBodyFat(basis.Today), user->UHeight, W);
    }
    basis.k = usableK(basis.k);

    const double rmr = EstimateRMR(user->GetUserAge(), user->USex, GetProjectedBodyFat(basis.Today),
                                   user->UHeight, W);
    const double ac = GetCurrentAC();
    // Expenditure is RMR x AC plus a tenth of the intake, so the balancing intake is this.
    basis.B = ac * rmr / 0.9;
    return basis;
}

qint32 GoalForTarget(double targetKg, double W) {
    // A target equal to W counts as a loss goal.
    return targetKg > W ? TWeightGoalStat::kGain : TWeightGoalStat::kLose;
}

int DaysBetween(double a, double b) {
    // Whole days only, so times of day do not change the count.
    return std::abs(WholeDay(a) - WholeDay(b));
}

int GoalDays(double targetDay, double today) {
    // Both ends count: a target tomorrow gives N = 2.
    return DaysBetween(targetDay, today) + 1;
}

double DailyBalance(double targetKg, double W, int N, double k) {
    // E.g. 75 kg to 70 kg over N = 50 with k = 7700 gives -5 / 50 × 7700 = -770 kcal a day; N of 0
    // or less gives 0.
    return N > 0 ? (targetKg - W) / N * k : 0;
}

double OneMonthAfter(double day) {
    // A calendar month, not a fixed number of days.
    return DateToDays(DaysToDate(day).addMonths(1));
}

TGoalPlan MaintainPlan(const TGoalBasis& basis, const TGoalUnits& units) {
    TGoalPlan plan;
    const QString& E1 = units.E1;
    const QString& E2 = units.E2;
    plan.Description =
        basis.UserName + QStringLiteral(",\r\n") +
        QStringLiteral("to maintain your current weight of ") + FormatNumber(basis.W * units.u, 3) +
        QLatin1Char(' ') + units.UnitWord + QStringLiteral(", your goal is an average daily") + E1 +
        QStringLiteral("balance of 0") + E2 +
        QStringLiteral("(eat as much as you burn). At your current physical profile you need to "
                       "eat ") +
        FormatNumber(basis.B * units.f, 0) + E2 +
        QStringLiteral("a day. If you under or overeat, or engage in more physical activities "
                       "Halvora will correct your target") +
        E1 + QStringLiteral("balance and") + E1 + QStringLiteral("budget daily.\r\n") +
        QStringLiteral("Please, examine the \"Nutrition Plan\" panel of the Main screen and "
                       "Nutrition screen every day to see how your") +
        E1 + QStringLiteral("budget changes over time.");
    // The maintenance arrow is flat at W from today to one month later.
    plan.Arrow.StartDay = basis.Today;
    plan.Arrow.StartWeight = basis.W * units.u;
    plan.Arrow.EndDay = OneMonthAfter(basis.Today);
    plan.Arrow.EndWeight = basis.W * units.u;
    plan.Arrow.Title = QStringLiteral("Bodyweight");
    return plan;
}

TGoalPlan ChangePlan(qint32 goal, const TGoalBasis& basis, double targetKg, double targetDay,
                     const TGoalUnits& units) {
    TGoalPlan plan;
    // k is checked again here because the basis may come from elsewhere.
    const double k = usableK(basis.k);
    plan.N = GoalDays(targetDay, basis.Today);
    plan.d = DailyBalance(targetKg, basis.W, plan.N, k);
    const GoalWords w = wordsFor(goal);
    const QString& E1 = units.E1;
    const QString& E2 = units.E2;
    const QString unit = units.UnitWord;
    // E.g. d = -770 and k = 7700 give 0.70 kg a week, or 1.54 lbs.
    const QString weekly = FormatNumber(std::fabs(plan.d * 7 / k) * units.u, 2);
    const QString daily = FormatNumber(std::fabs(plan.d) * units.f, 0);

    plan.Description =
        basis.UserName + QStringLiteral(",\r\n") + QStringLiteral("to reach your goal weight of ") +
        FormatNumber(targetKg * units.u, 2) + QLatin1Char(' ') + unit + QStringLiteral(" on ") +
        DateToShortText(targetDay) + QStringLiteral(" you need to ") + w.V1 + QLatin1Char(' ') +
        FormatNumber(std::fabs(targetKg - basis.W) * units.u, 2) + QLatin1Char(' ') + unit +
        QLatin1Char('(') + weekly + QLatin1Char(' ') + unit + QStringLiteral(" per week).") +
        QStringLiteral(" You need to aim for an average ") + w.V5 + QStringLiteral(" daily") + E1 +
        QStringLiteral("balance of ") + daily + E2 + QLatin1Char('(') + QStringLiteral("eat ") +
        daily + E2 + w.V3 + QStringLiteral(" than you burn each day). ") +
        QStringLiteral("At your current physical profile you need to start eating ") +
        FormatNumber((basis.B + plan.d) * units.f, 0) + E2 + QStringLiteral("a day. ") +
        QStringLiteral("As you ") + w.V1 + QStringLiteral(" weight your ") + E1 +
        QStringLiteral(" expenditure goes ") + w.V4 +
        QStringLiteral(" and Halvora will make daily adjustments to your ") + E1 +
        QStringLiteral(" budget (this means ") + QStringLiteral("you will need to eat ") + w.V3 +
        QStringLiteral(" and ") + w.V3 + E2 + QStringLiteral(" as you ") + w.V1 +
        QStringLiteral(" weight to keep the same rate of weight ") + w.V2 + QStringLiteral("). ") +
        QStringLiteral("If you under or overeat, or engage in more physical activities Halvora "
                       "will adjust your target") +
        E1 + QStringLiteral("balance and") + E1 + QStringLiteral("budget daily.\r\n") +
        QStringLiteral("Please, examine the \"Nutrition Plan\" panel on the Main screen and "
                       "Nutrition screen every day to see how your") +
        E1 + QStringLiteral("budget changes over time. Halvora ") +
        QStringLiteral("will predict your bodyweight changes every day(thus making the necessary "
                       "changes to your budget daily) and ask you periodically to report your "
                       "bodyweight to further make corrections and safeguard the achievement of "
                       "your goals.");

    plan.Arrow.StartDay = basis.Today;
    plan.Arrow.StartWeight = basis.W * units.u;
    plan.Arrow.EndDay = WholeDay(targetDay);
    plan.Arrow.EndWeight = targetKg * units.u;
    plan.Arrow.Title = QStringLiteral("Average ") + w.V2 + QLatin1Char(' ') + weekly +
                       QLatin1Char(' ') + unit + QStringLiteral(" per week.");
    return plan;
}

TGoalScreenStart GoalScreenStart(const TWeightGoalStat* current, double W, double today,
                                 const TGoalUnits& units) {
    TGoalScreenStart start;
    start.Arrow.StartDay = today;
    start.Arrow.StartWeight = W * units.u;
    start.Arrow.Title = QStringLiteral("Bodyweight");
    // Goal values outside kLose to kGain, and inactive goals, open the screen as maintenance with
    // a target day 100 days ahead.
    const bool known = current && current->WeightGoal >= TWeightGoalStat::kLose &&
                       current->WeightGoal <= TWeightGoalStat::kGain;
    if (!known || !current->GoalActive()) {
        start.Goal = TWeightGoalStat::kMaintain;
        start.TargetDay = WholeDay(today) + 100;
        start.Arrow.EndDay = OneMonthAfter(today);
        start.Arrow.EndWeight = W * units.u;
        return start;
    }
    start.Goal = current->WeightGoal;
    start.Calculate = true;
    start.TargetWeight = current->TargetWeight;
    const int target = WholeDay(current->TargetDate);
    // A stored 0 (no target day, as AdoptWeightGoal writes for maintenance) becomes 100 days
    // ahead. A target of today moves to tomorrow so it passes TargetDayAcceptable.
    if (target == 0)
        start.TargetDay = WholeDay(today) + 100;
    else if (target == WholeDay(today))
        start.TargetDay = target + 1;
    else
        start.TargetDay = target;
    if (start.Goal == TWeightGoalStat::kMaintain) {
        // A maintenance goal has no target day; its arrow is the one-month line.
        start.Arrow.EndDay = OneMonthAfter(today);
        start.Arrow.EndWeight = W * units.u;
    } else {
        start.Arrow.EndDay = target;
        start.Arrow.EndWeight = current->TargetWeight * units.u;
    }
    return start;
}

QString FutureTargetDateMessage() {
    return QStringLiteral("Please, select a target date in the future");
}

bool TargetDayAcceptable(double targetDay, double today) {
    // Strictly after today: a target of today is refused.
    return WholeDay(targetDay) > WholeDay(today);
}

void AdoptWeightGoal(qint32 goal, double W, double targetKg, double targetDay) {
    // Today's record is loaded, its goal fields overwritten, then saved and committed at once.
    TDBC* r = GetCollectionRecord(114, Clock::Today());
    r->Load();
    TWeightGoalStat* g = r->Data<TWeightGoalStat>();
    g->WeightGoal = goal;
    if (goal == TWeightGoalStat::kMaintain) {
        // Maintenance stores the current weight as target and 0 as the target day.
        g->TargetWeight = W;
        g->TargetDate = 0;
    } else {
        g->TargetWeight = targetKg;
        g->TargetDate = WholeDay(targetDay);
    }
    r->Save();
    r->Commit();
}
