/*
 * Builds the day screen's contents as plain texts and flags, without widgets. CalendarChange reads
 * the day's calorie record and the goal records through a Reader, which turns each record that
 * fails to load into one warning per day. It then fills the groups in a fixed order: balance,
 * composition and activity together, then diet goal marks, the calorie target, the weight profile
 * and the weigh-in question. Units reads the energy and weight settings once per recomputation, so
 * every group uses the same units. DashboardLines flattens a filled dashboard into label/value
 * pairs, and CalendarDrawFlags works out a calendar day's icons and then lets installed hooks add
 * theirs.
 */
#include "energy/DayDashboard.h"

#include "accounts/UsersData.h"
#include "base/Configurator.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "energy/DietGoalStat.h"
#include "energy/WeightGoalPlan.h"
#include "energy/WeightStat.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"

#include <QSet>
#include <cmath>

namespace {
constexpr double kKJPerKcal = 4.184;
constexpr double kLbsPerKg = 2.2;
// Values beyond this are not shown as numbers: a damaged record must not fill a label with
// hundreds of digits.
constexpr double kLargestShown = 1e9;

const QString kNR = QStringLiteral("N/R");
const QString kNA = QStringLiteral("N/A");
const QString kNoInfo = QStringLiteral("No Information Available");
const QString kNotSet = QStringLiteral("Not Set");

// False for NaN, for infinities and for magnitudes of 1e9 or more, so 1e9 itself is not shown.
bool shownNumber(double x) {
    return std::isfinite(x) && std::fabs(x) < kLargestShown;
}

// FormatNumber, or "N/A" for what is not a number that can be shown.
QString num(double x, int decimals) {
    return shownNumber(x) ? FormatNumber(x, decimals) : kNA;
}

// Energy is stored in kcal and weight in kg; these factors are multiplied in only when a value is
// formatted.
struct Units {
    bool kj = false;
    bool lbs = false;
    double f = 1;
    double u = 1;
    QString weightUnit;

    Units() {
        kj = Configurator().EnergySystem() == eKJ;
        lbs = Configurator().MetricSystem() == msUS_Imperial;
        // With kJ chosen, f is 4.184, so 2000 kcal is shown as 8368.
        f = kj ? kKJPerKcal : 1;
        u = lbs ? kLbsPerKg : 1;
        weightUnit = lbs ? QStringLiteral("lbs") : QStringLiteral("kg");
    }
    // Rounded to whole units; gives N/A when the converted value cannot be shown.
    QString energy(double kcal) const { return num(kcal * f, 0); }
    QString weight(double kg) const {
        return shownNumber(kg * u) ? FormatNumber(kg * u, 2) + QLatin1Char(' ') + weightUnit : kNA;
    }
};

QString longDayCaption(double d) {
    const QDate date = DaysToDate(d);
    static const char* const months[12] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
    // Checked before month() is used as an index, because an invalid date has no month in 1..12;
    // month() is 1-based, hence the -1.
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1 %2, %3")
        .arg(date.day())
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year());
}

// Records that cannot be read are reported once per recomputation, each naming its day.
class Reader {
public:
    // Warnings are appended to the dashboard passed here, so the Reader must not outlive it.
    explicit Reader(TDayDashboard& dash) : fDash(dash) {}

    // The loaded payload of a record, or none when it cannot be read (then reported).
    template <class T> T* load(TDBC* r) {
        // A missing record is simply absent and raises no warning; only a failing Load does.
        if (!r)
            return nullptr;
        try {
            r->Load();
        } catch (const EHalvoraError&) {
            report(r->IDDate);
            return nullptr;
        }
        return r->Data<T>();
    }

    // Runs one group's computation; when a record read on the way is unreadable the group is
    // shown as without a record (fallback) and the unreadable records are reported.
    template <class F, class G> void group(F compute, G fallback) {
        // compute may have written part of the dashboard before it throws, so fallback must
        // overwrite every field the group shows.
        try {
            compute();
        } catch (const EHalvoraError&) {
            // The scan runs before the fallback so that the warnings name every unreadable record,
            // not only the one that threw inside compute.
            findUnreadable();
            fallback();
        }
    }

private:
    void report(double day) {
        // Keyed by whole day, so two unreadable records of the same day give a single warning.
        const int d = WholeDay(day);
        if (fReported.contains(d))
            return;
        fReported.insert(d);
        fDash.Warnings << QStringLiteral("The record of %1 cannot be read. It is left as it is "
                                         "and shown as missing.")
                              .arg(DateToLongText(d));
    }

    // Looks for the records that cannot be read among those not loaded yet.
    void findUnreadable() {
        // The scan runs at most once per recomputation, however many groups fail.
        if (fScanned)
            return;
        fScanned = true;
        // Only records whose payload is still unloaded are tried; a repeated failure reaches
        // report again, which skips days already warned about.
        for (qint32 id : {111, 114, 113, 112})
            for (const auto& r : Collection(id))
                if (!r->DBData)
                    load<TDBD>(r.get());
    }

    TDayDashboard& fDash;
    QSet<int> fReported;
    bool fScanned = false;
};

// Keeps each nutrient's name and clears its three values; DashboardLines skips a nutrient whose
// Grams is empty, so an emptied group adds no lines.
void emptyComposition(TDayDashboard& dash) {
    static const char* const names[4] = {"Protein", "Fats", "Carbs", "Fiber"};
    for (int i = 0; i < 4; ++i)
        dash.Composition[i] = {QLatin1String(names[i]), {}, {}, {}};
}

void noActivity(TDayDashboard& dash) {
    dash.ZoneText = kNoInfo;
    dash.ZoneHintsVisible = false;
    dash.ZoneHint1.clear();
    dash.ZoneHint2.clear();
    dash.PointerVisible = false;
    // -1 is the no-ratio value that makes DashboardLines leave out the ratio line.
    dash.ZoneRatio = -1;
}

// Used for a missing or future day and as the fallback of a failed balance group; it also resets
// activity and composition, which come from the same record.
void balanceWithoutRecord(TDayDashboard& dash) {
    for (auto& row : dash.Rows) {
        row.Value = kNR;
        row.ShowUnit = false;
    }
    // The eaten row says nothing was reported instead of N/R.
    dash.Rows[TDayDashboard::kEaten].Value = QStringLiteral("Not reported");
    dash.BalanceUnitVisible = false;
    noActivity(dash);
    emptyComposition(dash);
}

void balance(TDayDashboard& dash, TCalStat& r, const Units& units) {
    auto& rows = dash.Rows;
    // The unit follows a value unless the value is N/A; callers hide it afterwards for texts that
    // are not numbers.
    const auto set = [&rows](int i, const QString& v) {
        rows[i].Value = v;
        rows[i].ShowUnit = v != kNA;
    };
    // A value of -1 is shown as N/A instead of being converted.
    const auto orNA = [&units](double v) {
        return v == -1 ? kNA : units.energy(v);
    };
    set(TDayDashboard::kEaten, r.E == 0 ? QStringLiteral("Not reported") : units.energy(r.E));
    // "Not reported" is not N/A, so set left the unit visible; it is turned off here.
    if (r.E == 0)
        rows[TDayDashboard::kEaten].ShowUnit = false;
    set(TDayDashboard::kTEF, units.energy(r.GetTEF()));
    set(TDayDashboard::kRMR, orNA(r.GetRMR()));
    set(TDayDashboard::kPAL, orNA(r.GetPAL()));
    set(TDayDashboard::kExercise, units.energy(r.GetSECE()));
    const double tdee = r.GetTDEE();
    set(TDayDashboard::kTDEE, orNA(tdee));
    // With nothing eaten the balance is "(assumed) 0"; otherwise a balance needs a TDEE.
    // Non-negative balances get a plus sign: a surplus of 150 shows "+150" and a deficit of 300
    // shows "-300".
    QString b;
    if (r.E == 0) {
        b = QStringLiteral("(assumed) 0");
    } else if (tdee != -1) {
        const double bal = r.GetCalBalance();
        b = units.energy(bal);
        if (b != kNA && bal >= 0)
            b.prepend(QLatin1Char('+'));
    } else {
        b = kNA;
    }
    set(TDayDashboard::kBalance, b);
    // DashboardLines adds the unit to the balance row only when this flag is set as well.
    dash.BalanceUnitVisible = b != kNA;
}

void composition(TDayDashboard& dash, const TCalStat& r, const Units& units) {
    // Cleared first, so a day with nothing eaten shows only the nutrient names.
    emptyComposition(dash);
    if (r.E == 0)
        return;
    const double grams[4] = {r.P, r.F, r.C, r.Fi};
    // Energy per gram is 4 for protein and carbs and 9 for fats; fiber has no energy share, and
    // r.A, weighted by 7, enters only the total.
    const double kcal[3] = {4 * r.P, 9 * r.F, 4 * r.C};
    // Worked example: P 100, F 50, C 200 and A 0 give t = 1650, so protein 400/1650 shows "24%",
    // fats "27%" and carbs "48%".
    const double t = 4 * (r.P + r.C) + 9 * r.F + 7 * r.A;
    for (int i = 0; i < 4; ++i) {
        TCompositionCells& c = dash.Composition[i];
        c.Grams = shownNumber(grams[i]) ? FormatNumber(grams[i], 0) + QStringLiteral(" gr") : kNA;
        // Fiber never gets a percentage, and no nutrient gets one when the total is zero,
        // negative, NaN or too large to show.
        if (i == 3 || !(t > 0) || !shownNumber(t))
            c.Percent = kNA;
        else
            c.Percent = shownNumber(kcal[i] / t * 100)
                            ? FormatNumber(kcal[i] / t * 100, 0) + QLatin1Char('%')
                            : kNA;
        // Without a usable bodyweight the per-weight cells read N/R; the negated comparison also
        // catches NaN.
        if (!(r.PW > 0) || !std::isfinite(r.PW)) {
            c.PerWeight = kNR;
        } else {
            // 0.45454545 is 1/2.2 and turns grams per kg into grams per lb: 100 g at 80 kg is 1.25
            // per kg, or about 0.57 per lb.
            const double per = units.lbs ? grams[i] / r.PW * 0.45454545 : grams[i] / r.PW;
            c.PerWeight = shownNumber(per)
                              ? FormatNumber(per, 1) + (units.lbs ? QStringLiteral(" gr per lb")
                                                                  : QStringLiteral(" gr per kg"))
                              : kNA;
        }
    }
}

void activity(TDayDashboard& dash, TCalStat& r, const Units& units) {
    const double rmr = r.GetRMR();
    const double tdee = r.GetTDEE();
    // A -1 from either getter, or an RMR that is not positive (it is used as a divisor below),
    // sends the group to noActivity.
    if (rmr == -1 || tdee == -1 || !(rmr > 0)) {
        noActivity(dash);
        return;
    }
    // Worked example: RMR 1500, TDEE 2000 and TEF 200 give a = 1980 and ratio 1.32, which is the
    // Inactive Zone, with the hint "burn 645" (1500 × 1.75 − 1980).
    const double a = (tdee - r.GetTEF()) * 1.1;
    const double ratio = a / rmr;
    if (!std::isfinite(ratio) || !shownNumber(a)) {
        noActivity(dash);
        return;
    }
    dash.ZoneRatio = ratio;
    dash.PointerVisible = true;
    // Only the pointer is pinned to 1..2.5; ZoneRatio keeps the real value. A ratio of 1.32 lands
    // at 16 + round(0.32 / 1.5 × 208) = 60, and 2.5 or more lands at 224, the right end.
    const double pinned = std::clamp(ratio, 1.0, 2.5);
    dash.PointerX =
        TDayDashboard::kZoneScaleLeft +
        static_cast<int>(std::lround((pinned - 1) / 1.5 * TDayDashboard::kZoneScaleWidth));
    if (ratio >= 1.75) {
        dash.ZoneText = QStringLiteral("You are in the Active Zone!");
        dash.ZoneHintsVisible = false;
        dash.ZoneHint1.clear();
        dash.ZoneHint2.clear();
    } else {
        dash.ZoneText = QStringLiteral("You are in the Inactive Zone!");
        dash.ZoneHintsVisible = true;
        dash.ZoneHint1 = QStringLiteral("To enter the Active Zone...");
        dash.ZoneHint2 =
            QStringLiteral("burn ") + units.energy(rmr * 1.75 - a) +
            (units.kj ? QStringLiteral(" additional kj") : QStringLiteral(" additional calories"));
    }
}

void dietGoals(TDayDashboard& dash, const TDietCompStat* goals, TCalStat* r, const Units& units) {
    // All three lines are reset, so the goals of a previously shown day never linger.
    for (auto& g : dash.Goals)
        g = TGoalLine{};
    if (!goals)
        return;
    // Only the first three constraints get lines. Each line keeps its constraint's position, so a
    // hidden constraint leaves its slot invisible and later constraints do not move up.
    const size_t n = std::min<size_t>(goals->DietCompList.size(), 3);
    for (size_t i = 0; i < n; ++i) {
        const TDietConstraint& c = goals->DietCompList[i];
        if (!DietGoalShown(c))
            continue;
        TGoalLine& line = dash.Goals[i];
        line.Visible = true;
        line.Text = DietGoalText(c, TPlanUnits{units.kj, units.lbs});
        // Without a record, or with nothing eaten, there is nothing to check the goal against.
        if (!r || r->E == 0)
            line.Mark = TGoalMark::NotAvailable;
        else
            line.Mark = DietGoalMet(c, r->P, r->F, r->C, r->E, r->PW) ? TGoalMark::Positive
                                                                       : TGoalMark::Negative;
    }
}

void target(TDayDashboard& dash, const TWeightGoalStat* goal, TCalStat* r, double d,
            const Units& units) {
    // Every target text comes from TargetBalance; this function only copies them onto the
    // dashboard.
    const TTargetBalance t = TargetBalance(goal, r, d, TPlanUnits{units.kj, units.lbs});
    dash.TargetVisible = t.Visible;
    dash.TargetCaption = t.Caption;
    dash.TargetText = t.Text;
    dash.TargetColour = t.Colour;
    dash.TargetAdvice = t.Advice;
    dash.TargetMark = t.Mark;
}

void weightProfile(TDayDashboard& dash, const TWeightGoalStat* goal, TCalStat* r, double d,
                   const Units& units) {
    // Shown only for today or an earlier day, and only when the record holds a bodyweight other
    // than -1.
    dash.ProjectedWeight =
        !r || r->PW == -1 || WholeDay(d) > Clock::Today() ? kNA : units.weight(r->PW);
    // A goal not yet adopted on d, or a lose or gain goal past its target date, gives "Not Set" in
    // all three fields.
    if (!goal || !goal->GoalActiveDate(d)) {
        dash.TargetWeight = dash.TargetDate = dash.Remaining = kNotSet;
        return;
    }
    dash.TargetWeight = units.weight(goal->TargetWeight);
    if (goal->WeightGoal == TWeightGoalStat::kMaintain) {
        // Empty texts make DashboardLines leave out Target Date and Remaining for a maintenance
        // goal.
        dash.TargetDate.clear();
        dash.Remaining.clear();
    } else {
        dash.TargetDate = DateToShortText(goal->TargetDate);
        dash.Remaining =
            QString::number(DaysBetween(goal->TargetDate, d)) + QStringLiteral(" days");
    }
}

QString planHeading(const TWeightGoalStat* goal) {
    if (!goal)
        return QStringLiteral("(no weight goal set)");
    // CalendarChange drops goals whose WeightGoal is outside 0..2, so from there the default
    // branch is reached only for kGain.
    switch (goal->WeightGoal) {
    case TWeightGoalStat::kLose:
        return QStringLiteral("(lose weight)");
    case TWeightGoalStat::kMaintain:
        return QStringLiteral("(weight maintainance)");
    default:
        return QStringLiteral("(gain weight)");
    }
}

void unitCaptions(TDayDashboard& dash, const Units& units) {
    dash.BalanceTitle =
        units.kj ? QStringLiteral("Energy Balance") : QStringLiteral("Calorie Balance");
    dash.CompositionTitle =
        units.kj ? QStringLiteral("Energy Composition") : QStringLiteral("Calorie Composition");
    dash.UnitCaption = units.kj ? QStringLiteral("kj") : QStringLiteral("cal");
    static const char* const captions[TDayDashboard::kRowCount] = {"Calories Eaten",
                                                                   "Thermic Effect of Food",
                                                                   "Resting Metabolic Rate",
                                                                   "Daily Physical Activity",
                                                                   "Exercise",
                                                                   "Total Daily Expenditure",
                                                                   "Net Calorie Balance"};
    // Captions follow the row enum order, starting with kEaten.
    for (int i = 0; i < TDayDashboard::kRowCount; ++i)
        dash.Rows[i].Caption = QLatin1String(captions[i]);
    // With kJ only two captions name the unit; the other five keep their wording.
    if (units.kj) {
        dash.Rows[TDayDashboard::kEaten].Caption = QStringLiteral("Kilojoules Eaten");
        dash.Rows[TDayDashboard::kBalance].Caption = QStringLiteral("Net Balance");
    }
}

// A function-local static is created on first use, so SetDayMarksHook works even when it is called
// during the static initialisation of other files.
std::array<TDayMarksHook, size_t(TDayMarksSource::Count)>& marksHooks() {
    static std::array<TDayMarksHook, size_t(TDayMarksSource::Count)> hooks;
    return hooks;
}
} // namespace

QString WeighInQuestion() {
    return QStringLiteral(
        "Based on your food reports, Halvora has detected that your weight has changed "
        "significantly since your last \"Weigh In\".Please, weigh in your bodyweight today. It "
        "will help Halvora learn about your current metabolic rate and make the calorie "
        "calculations more accurate. Do you want to \"Weigh In\" now?");
}

TDayDashboard CalendarChange(double d) {
    TDayDashboard dash;
    // Truncated to a whole day first; every lookup and caption below uses this value.
    d = WholeDay(d);
    dash.Day = d;
    // Read once, so all groups of one recomputation use the same units.
    const Units units;
    Reader reader(dash);
    const TUser* user = CurrentUser();
    dash.UserName = user ? user->UName : QString();
    unitCaptions(dash, units);
    dash.DayCaption = longDayCaption(d);
    dash.ShortDayCaption = DateToShortText(d);
    // Without a logged-in user whose collections are open, nothing is read and the groups show
    // their without-record texts.
    const bool open = user && UserCollectionsOpen();

    // 1. The model's check of the weight.
    if (open)
        reader.group([] { CheckWeightChange(); }, [] {});

    // The inputs: the day record (never created here) and the goals.
    const bool future = WholeDay(d) > Clock::Today();
    // FindCollectionRecord only looks a record up; a day without a record stays null and no record
    // is created.
    TCalStat* r = open ? reader.load<TCalStat>(FindCollectionRecord(112, d)) : nullptr;
    TWeightGoalStat* goal = nullptr;
    TDietCompStat* diet = nullptr;
    if (open) {
        // The weight goal is the latest one adopted on or before today, not on or before d, so
        // every day is shown under the current goal. Goals that have expired or have an unknown
        // type are dropped.
        const int gi = LastCollectionIndexOnOrBefore(114, Clock::Today());
        if (gi >= 0)
            goal = reader.load<TWeightGoalStat>(Collection(114)[gi].get());
        if (goal && (!goal->GoalActive() || goal->WeightGoal < 0 || goal->WeightGoal > 2))
            goal = nullptr;
        // Unlike the weight goal, the diet goals are the ones dated on or before the viewed day.
        const int di = LastCollectionIndexOnOrBefore(113, d);
        if (di >= 0)
            diet = reader.load<TDietCompStat>(Collection(113)[di].get());
    }

    dash.PlanHeading = planHeading(goal);

    // 5-7. Balance, composition and activity.
    if (!r || future) {
        // A future day is shown as having no record even when one exists.
        balanceWithoutRecord(dash);
    } else {
        // The three share one group, so an unreadable record in any of them resets all three
        // together.
        reader.group(
            [&] {
                balance(dash, *r, units);
                composition(dash, *r, units);
                activity(dash, *r, units);
            },
            [&] { balanceWithoutRecord(dash); });
    }

    // 8. Goal checks.
    dietGoals(dash, diet, r, units);

    // 9. Calorie target.
    reader.group([&] { target(dash, goal, r, d, units); },
                 [&] {
                     // Only visibility and mark are reset; DashboardLines does not list hidden
                     // target texts.
                     dash.TargetVisible = false;
                     dash.TargetMark = TGoalMark::Hidden;
                 });

    // 10. Weight profile.
    dash.LastWeighIn = kNA;
    // Run as a group, so a failure inside GetCurrentWeight reports the unreadable records and
    // leaves N/A.
    reader.group(
        [&] {
            // When collections are not open the weight is not asked for, and -1 leads to N/A.
            const double w = open ? GetCurrentWeight() : -1;
            dash.LastWeighIn = w == -1 ? kNA : units.weight(w);
        },
        [&] { dash.LastWeighIn = kNA; });
    weightProfile(dash, goal, r, d, units);

    // 11. The weigh-in question, once between two logins.
    if (open && WeightChangeDetected() && !WeightChangeWarned()) {
        // Marked as asked before returning, so later recomputations do not ask again while the
        // flag stays set.
        SetWeightChangeWarned(true);
        dash.AskWeighIn = true;
    }
    return dash;
}

QString GoalMarkName(TGoalMark mark) {
    switch (mark) {
    case TGoalMark::Positive:
        return QStringLiteral("positive");
    case TGoalMark::Negative:
        return QStringLiteral("negative");
    case TGoalMark::NotAvailable:
        return QStringLiteral("not available");
    default:
        // Hidden, and any other mark, gives an empty name.
        return QString();
    }
}

std::vector<std::pair<QString, QString>> DashboardLines(const TDayDashboard& dash) {
    std::vector<std::pair<QString, QString>> lines;
    const auto add = [&lines](const QString& label, const QString& value) {
        lines.emplace_back(label, value);
    };
    add(QStringLiteral("User"), dash.UserName);
    add(QStringLiteral("Day"), dash.DayCaption);
    add(QStringLiteral("Nutrition Plan"), dash.PlanHeading);
    for (const TDashboardRow& row : dash.Rows) {
        // The balance row needs its own ShowUnit and BalanceUnitVisible as well before the unit is
        // added.
        const bool unit = row.ShowUnit &&
                          (&row != &dash.Rows[TDayDashboard::kBalance] || dash.BalanceUnitVisible);
        add(row.Caption, unit ? row.Value + QLatin1Char(' ') + dash.UnitCaption : row.Value);
    }
    for (const TCompositionCells& c : dash.Composition) {
        // Emptied nutrients add no lines.
        if (c.Grams.isEmpty())
            continue;
        add(c.Nutrient, c.Grams);
        add(c.Nutrient + QStringLiteral(" %"), c.Percent);
        add(c.Nutrient + QStringLiteral(" per weight"), c.PerWeight);
    }
    add(QStringLiteral("Activity Zone"), dash.ZoneText);
    if (dash.ZoneHintsVisible) {
        add(QStringLiteral("Zone hint 1"), dash.ZoneHint1);
        add(QStringLiteral("Zone hint 2"), dash.ZoneHint2);
    }
    // -1 means there is no ratio.
    if (dash.ZoneRatio != -1)
        add(QStringLiteral("Zone ratio"), FormatNumber(dash.ZoneRatio, 2));
    for (int i = 0; i < 3; ++i) {
        const TGoalLine& g = dash.Goals[i];
        if (!g.Visible)
            continue;
        // Labels use the slot number 1..3, so when the first goal is hidden the list starts at
        // Goal 2.
        const QString label = QStringLiteral("Goal %1").arg(i + 1);
        add(label, g.Text);
        add(label + QStringLiteral(" mark"), GoalMarkName(g.Mark));
    }
    if (dash.TargetVisible) {
        add(QStringLiteral("Target caption"), dash.TargetCaption);
        add(QStringLiteral("Target"), dash.TargetText);
        add(QStringLiteral("Target colour"), dash.TargetColour);
        add(QStringLiteral("Target advice"), dash.TargetAdvice);
        add(QStringLiteral("Target mark"), GoalMarkName(dash.TargetMark));
    }
    add(QStringLiteral("Weight Profile"), dash.ShortDayCaption);
    add(QStringLiteral("Last Weigh In"), dash.LastWeighIn);
    add(QStringLiteral("Projected Weight"), dash.ProjectedWeight);
    add(QStringLiteral("Target Weight"), dash.TargetWeight);
    // Empty for a maintenance goal.
    if (!dash.TargetDate.isEmpty())
        add(QStringLiteral("Target Date"), dash.TargetDate);
    if (!dash.Remaining.isEmpty())
        add(QStringLiteral("Remaining"), dash.Remaining);
    add(QStringLiteral("Weigh-in question"),
        dash.AskWeighIn ? QStringLiteral("yes") : QStringLiteral("no"));
    return lines;
}

void SetDayMarksHook(TDayMarksSource source, TDayMarksHook hook) {
    // at() throws std::out_of_range for TDayMarksSource::Count; an empty hook stored here is
    // skipped when a day is drawn.
    marksHooks().at(size_t(source)) = std::move(hook);
}

TDayMarks CalendarDrawFlags(double d) {
    TDayMarks marks;
    // Without a user, all icons stay off and there are no phase colours.
    if (!CurrentUser() || !UserCollectionsOpen())
        return marks;
    d = WholeDay(d);
    // Icons 0 and 1 only need a record to exist, so nothing is loaded for them.
    marks.Icons[0] = FindCollectionRecord(111, d) != nullptr;
    marks.Icons[1] = FindCollectionRecord(115, d) != nullptr;
    // Icon 3 needs the loaded payload: an entry with secMET above 1.2, secType 0 and a positive
    // duration, plus a positive total from GetSECE. Icon 2 is left to the hooks.
    if (TDBC* rec = FindCollectionRecord(112, d)) {
        try {
            rec->Load();
            if (TCalStat* s = rec->Data<TCalStat>()) {
                const bool activity =
                    std::any_of(s->SECE.begin(), s->SECE.end(), [](const TSECERec& e) {
                        return e.secMET > 1.2f && e.secType == 0 && e.secDUR > 0;
                    });
                marks.Icons[3] = activity && s->GetSECE() > 0;
            }
        } catch (const EHalvoraError&) {
            // An unreadable day is drawn without its activity icon; the dashboard reports it.
        }
    }
    // Hooks run in TDayMarksSource order after the built-in icons are set, and they may overwrite
    // them.
    for (const TDayMarksHook& hook : marksHooks())
        if (hook)
            hook(d, marks);
    return marks;
}
