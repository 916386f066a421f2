/*
 * Fills the food log screen's panels from a document's composition and the day's energy record.
 * ComputeFoodLogPanels picks the day (today for a menu) and loads the record. For the balance and
 * the target it uses TIntakeSwap to put the document's composition in place of the record's intake
 * while the record's methods compute, restoring it afterwards. composition, goals and
 * weightGoalText fill the other panels. Records and goals that cannot be read become none or "N/A"
 * instead of errors.
 */
#include "energy/FoodLogPanels.h"

#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "energy/DietGoalStat.h"
#include "nutrition/FoodData.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"

#include <cmath>

namespace {

constexpr double kKJPerKcal = 4.184;
constexpr double kLbsPerKg = 2.2;
const QString kRed = QStringLiteral("#FF0000");
const QString kBlue = QStringLiteral("#0000FF");
const QString kNA = QStringLiteral("N/A");

// Puts a composition into a day record in place of its intake for the life of the guard; the
// record's own intake comes back on every exit.
class TIntakeSwap {
public:
    // The record's five intake fields are saved before k's calories, protein, fats, carbs and
    // alcohol overwrite them. Copying is deleted so that exactly one guard restores them.
    TIntakeSwap(TCalStat& r, const TDietComp& k)
        : fR(r), fE(r.E), fP(r.P), fF(r.F), fC(r.C), fA(r.A) {
        r.E = k.Calories;
        r.P = k.P;
        r.F = k.F;
        r.C = k.C;
        r.A = k.A;
    }
    // Restoring in the destructor also covers an exception thrown by GetTDEE, GetCalBalance or
    // TargetBalance while the swap is in place.
    ~TIntakeSwap() {
        fR.E = fE;
        fR.P = fP;
        fR.F = fF;
        fR.C = fC;
        fR.A = fA;
    }
    TIntakeSwap(const TIntakeSwap&) = delete;
    TIntakeSwap& operator=(const TIntakeSwap&) = delete;

private:
    TCalStat& fR;
    double fE, fP, fF, fC, fA;
};

// The day's energy record, loaded; none when it does not exist or cannot be read.
TCalStat* findRecord(double day) {
    // Without open user collections there is no record to look up.
    if (!UserCollectionsOpen())
        return nullptr;
    TDBC* c = FindCollectionRecord(112, day);
    if (!c)
        return nullptr;
    try {
        c->Load();
    } catch (const EHalvoraError&) {
        return nullptr;
    }
    return c->Data<TCalStat>();
}

// A record whose expenditure can be estimated without filling anything in.
bool estimable(const TCalStat* r) {
    // Needs a non-null record with a positive finite bodyweight and a positive coefficient.
    return r && r->PW > 0 && std::isfinite(r->PW) && r->AC > 0;
}

QString energyText(double kcal, const TPlanUnits& units) {
    return PlanNumber(units.kj ? kcal * kKJPerKcal : kcal, 0);
}

// Burned energy and balance with the composition k put into the record.
void balance(TFoodLogPanels& p, TCalStat& r, const TDietComp& k, const TPlanUnits& units) {
    // Burned and the balance are computed with the document's intake, not the stored one.
    const TIntakeSwap swap(r, k);
    p.Burned = energyText(r.GetTDEE(), units);
    const double b = r.GetCalBalance();
    // No calories shows an assumed 0 in red, whatever the computed balance. A deficit is shown in
    // red inside parentheses, and anything else in blue with a plus.
    if (k.Calories == 0) {
        p.Balance = QStringLiteral("(assumed) 0");
        p.BalanceColour = kRed;
    } else if (b < 0) {
        p.Balance = QLatin1Char('(') + energyText(b, units) + QLatin1Char(')');
        p.BalanceColour = kRed;
    } else {
        p.Balance = QLatin1Char('+') + energyText(b, units);
        p.BalanceColour = kBlue;
    }
}

void composition(TFoodLogPanels& p, const TDietComp& k, const TCalStat* r,
                 const TPlanUnits& units) {
    p.CompositionShown = k.Calories != 0;
    if (!p.CompositionShown)
        return;
    // Shares use 4, 9 and 4 energy per gram for protein, fats and carbs, measured against
    // MacroEnergy. For example, 100 g of protein in 1600 of macro energy is 25%.
    const double grams[3] = {k.P, k.F, k.C};
    const double perGram[3] = {4, 9, 4};
    const double total = k.MacroEnergy();
    // Per-weight figures need a positive finite bodyweight in the record, otherwise PerWeight
    // stays empty.
    const bool perWeight = r && r->PW > 0 && std::isfinite(r->PW);
    for (int i = 0; i < 3; ++i) {
        TPanelNutrient& n = p.Nutrients[static_cast<size_t>(i)];
        n.Grams = PlanNumber(grams[i], 0) + QStringLiteral(" gr");
        // Energy without macronutrients (alcohol only, or a stored energy alone) shares nothing.
        n.Share = (total > 0 ? PlanNumber(grams[i] * perGram[i] / total * 100, 0)
                             : QStringLiteral("0")) +
                  QLatin1Char('%');
        if (perWeight)
            n.PerWeight = units.lbs ? PlanNumber(grams[i] / r->PW / kLbsPerKg, 1) +
                                          QStringLiteral(" gr per lbs")
                                    : PlanNumber(grams[i] / r->PW, 1) +
                                          QStringLiteral(" gr per kg");
    }
    p.FiberGrams = PlanNumber(k.Fi, 0) + QStringLiteral(" gr");
}

void goals(TFoodLogPanels& p, const TDietCompStat* goals, const TDietComp& k, const TCalStat* r,
           const TPlanUnits& units) {
    if (!goals)
        return;
    // A missing or non-finite bodyweight passes 0 to the goal check.
    const double pw = r && std::isfinite(r->PW) ? r->PW : 0;
    // Only the first three constraints map onto the three goal lines, and the lines of hidden
    // constraints stay default-constructed.
    const size_t n = std::min<size_t>(goals->DietCompList.size(), 3);
    for (size_t i = 0; i < n; ++i) {
        const TDietConstraint& c = goals->DietCompList[i];
        if (!DietGoalShown(c))
            continue;
        TGoalLine& line = p.Goals[i];
        line.Visible = true;
        line.Text = DietGoalText(c, units);
        // Grams per bodyweight cannot be judged without a bodyweight.
        if (k.Calories == 0 || (c.Measurement == TDietConstraint::kGramsPerKg && !(pw > 0)))
            line.Mark = TGoalMark::NotAvailable;
        else
            line.Mark = DietGoalMet(c, k.P, k.F, k.C, k.Calories, pw) ? TGoalMark::Positive
                                                                        : TGoalMark::Negative;
    }
}

QString weightGoalText(const TWeightGoalStat* goal) {
    // Anything other than an active lose, maintain or gain goal reads as no goal.
    if (!goal || !goal->GoalActive())
        return QStringLiteral("(no weight goal set)");
    switch (goal->WeightGoal) {
    case TWeightGoalStat::kLose:
        return QStringLiteral("(lose weight)");
    case TWeightGoalStat::kMaintain:
        return QStringLiteral("(weight maintainance)");
    case TWeightGoalStat::kGain:
        return QStringLiteral("(gain weight)");
    default:
        return QStringLiteral("(no weight goal set)");
    }
}

// Goals and weight goal that cannot be read count as none.
template <class F> auto orNone(F f) -> decltype(f()) {
    // Only EHalvoraError becomes null, and any other exception propagates.
    try {
        return f();
    } catch (const EHalvoraError&) {
        return nullptr;
    }
}

}  // namespace

TFoodLogPanels ComputeFoodLogPanels(const TDaysMeals& document) {
    TFoodLogPanels p;
    const TPlanUnits units = TPlanUnits::Current();
    const TDietComp k = document.GetDietComp();
    const bool menu = document.IsMenu();
    // A menu stands for today, and a log for its own date with the time part dropped.
    const double day = menu ? Clock::Today() : WholeDay(document.ForDate);
    const bool open = UserCollectionsOpen();

    if (open) {
        try {
            CheckWeightChange();
        } catch (const EHalvoraError&) {
            // A record the check cannot read leaves the figures to the records that can be.
        }
    }
    TCalStat* r = findRecord(day);
    // Balance figures need an estimable record and, for a log, a day that is not in the future.
    const bool usable = estimable(r) && (menu || day <= Clock::Today());

    // No calories reads "N/R". Burned and Balance start as "N/A" and change only when balance
    // runs.
    p.Eaten = k.Calories == 0 ? QStringLiteral("N/R") : energyText(k.Calories, units);
    p.Burned = p.Balance = kNA;
    p.BalanceColour = kBlue;
    // A menu without a usable record also shows "N/A" for eaten and gets no date label. With a
    // usable record, the label is the menu name shortened to 16.
    if (menu) {
        p.CompositionTitle = ShortenText(document.MenuName, 22);
        if (!usable)
            p.Eaten = kNA;
        else
            p.DateLabel = ShortenText(document.MenuName, 16);
    } else {
        p.DateLabel = DateToShortText(day);
        p.CompositionTitle = QStringLiteral("Food ") + DateToShortText(day);
    }

    const TWeightGoalStat* goal =
        open ? orNone([] { return static_cast<const TWeightGoalStat*>(GetCurrentWeightGoal()); })
             : nullptr;
    // A goal outside lose, maintain and gain is dropped, so the target balance receives none.
    if (goal && (!goal->GoalActive() || goal->WeightGoal < 0 || goal->WeightGoal > 2))
        goal = nullptr;
    // A menu takes the latest diet goals, and a log takes the goals in force on its day.
    const TDietCompStat* diet =
        !open ? nullptr
        : menu ? orNone([] { return static_cast<const TDietCompStat*>(GetLatestDietGoals()); })
               : orNone([day] { return static_cast<const TDietCompStat*>(GetDietGoalsOn(day)); });

    try {
        if (usable)
            balance(p, *r, k, units);
        composition(p, k, r, units);
        goals(p, diet, k, r, units);
        p.WeightGoalText = weightGoalText(goal);
        if (usable) {
            // The target is computed with the document's intake swapped in, and the record's own
            // intake comes back afterwards.
            const TIntakeSwap swap(*r, k);
            p.Target = TargetBalance(goal, r, day, units);
        }
    } catch (const EHalvoraError&) {
        // A record read on the way that cannot be read: the figures stay as not available.
        p.Burned = p.Balance = kNA;
        p.BalanceColour = kBlue;
        p.Target = TTargetBalance{};
    }
    return p;
}
