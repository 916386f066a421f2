/*
 * Simulates the strength training and sports of a demonstration account day by day, and writes
 * them into the workout, personal-record, energy and activity stores. The constructor draws each
 * main lift's starting and ceiling loads and the pull-up, plank and deload settings, then matches
 * the sport plans to the activities dictionary. Train is called for each day in turn. Its
 * workoutDay keeps the weekly state and picks either workout, which builds a Strength A or B
 * session through mainLift, pullUps and plank, or sport, which logs an activity; both return the
 * extra energy burned. AddTemplates stores the matching templates separately, and SaveActivities
 * stores the sports log once the days are done.
 */
#include "startup/DemoTraining.h"

#include "activities/Activities.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "storage/DateTime.h"
#include "storage/PData.h"
#include "training/ExerciseDictionary.h"
#include "training/PersonalRecords.h"
#include "training/SetArithmetic.h"
#include "training/TrainColumns.h"
#include "training/WorkoutTemplates.h"

#include <cmath>

namespace {

// The same names go into the templates and into the logged workouts.
const char* const kHeavyMET = "Weightlifting, heavy, vigorous effort - 6";
const char* const kLightMET = "Weightlifting, light - 3";

// A main lift: its exercise, the workouts it belongs to, sets and repetitions, the 5-repetition
// load a beginner of either sex starts with and the one years of training reach (kg), and the
// plate step (kg).
struct LiftPlan {
    const char* name;
    bool inA, inB;
    int sets, reps;
    double startMan, startWoman;
    double capMan, capWoman;
    double stepKg;
};
// The squat is in both workouts, so per session it progresses at half the rate of the others. The
// deadlift is a single set with a 5 kg step.
const LiftPlan kLifts[] = {
    {"Barbell Squat", true, true, 5, 5, 85, 45, 170, 100, 2.5},
    {"Barbell Bench Press - Medium Grip", true, false, 5, 5, 65, 32, 125, 65, 2.5},
    {"Bent Over Barbell Row", true, false, 5, 5, 55, 30, 110, 62, 2.5},
    {"Standing Military Press", false, true, 5, 5, 40, 22, 75, 42, 2.5},
    {"Barbell Deadlift", false, true, 1, 5, 100, 55, 200, 120, 5},
};

// Sports of the activities dictionary by the beginning of their names, the minutes they usually
// take, and whether they are weekend outings.
struct SportPlan {
    const char* prefix;
    int minMinutes, maxMinutes;
    bool weekend;
};
// Running and tennis appear once for weekdays and once for weekends.
const SportPlan kSportPlans[] = {
    {"Running, 6 mph", 25, 45, false},
    {"Swimming laps, freestyle, front crawl, slow", 30, 45, false},
    {"Yoga, Hatha", 45, 60, false},
    {"Tennis, general", 60, 90, false},
    {"Bicycling, 12-13.9 mph", 45, 120, true},
    {"Hiking, cross country", 90, 210, true},
    {"Running, 6 mph", 30, 60, true},
    {"Tennis, general", 60, 90, true},
};

// Matches the exact name with case ignored. It returns null when the dictionary lacks the
// exercise, and callers then leave that exercise out.
const TDrill* exerciseNamed(const char* name) {
    const QString n = QString::fromUtf8(name);
    for (const auto& d : Exercises())
        if (d->Name.compare(n, Qt::CaseInsensitive) == 0)
            return d.get();
    return nullptr;
}

// Qt numbering: Monday is 1 and Sunday is 7.
int weekday(double day) {
    return DaysToDate(day).dayOfWeek();
}

// A time of day from hours and minutes.
double timeOfDay(int hours, int minutes) {
    // Returned as a fraction of the day: 17:45 is 1065 / 1440 = 0.74.
    return (hours * 60 + minutes) / 1440.0;
}

TDrillSet* addSet(TWorkout& w, const TDrill& drill, int sets) {
    TDrillSet* s = w.AddSet();
    s->WDrillID = drill.DID;
    s->WSets = sets;
    return s;
}

TWSection* addSection(TWorkout& w, const char* name, const char* notes = "") {
    TWSection* s = w.AddSection();
    s->Name = QString::fromUtf8(name);
    s->Notes = QString::fromUtf8(notes);
    return s;
}

} // namespace

// potential climbs toward cap and decides each session's outcome; work is the load that gets
// logged, and it moves only by steps. All loads are in the account's unit.
struct TDemoTraining::Lift {
    const LiftPlan* plan = nullptr;
    const TDrill* drill = nullptr;
    double step = 0;      // the account's unit
    double work = 0;      // working load
    double potential = 0; // the load the body manages for the repetitions today
    double cap = 0;
    double start = 0;     // the first working load
    int fails = 0;
    double best = -1;     // estimated 1RM of the latest record
};

struct TDemoTraining::Sport {
    const TSport* activity = nullptr;
    const SportPlan* plan = nullptr;
};

TDemoTraining::TDemoTraining(TDemoDraws& draw, bool female, bool metric)
    : fDraw(draw), fFemale(female), fMetric(metric) {
    const double perKg = metric ? 1 : 2.2;
    for (const LiftPlan& plan : kLifts) {
        auto lift = std::make_unique<Lift>();
        lift->plan = &plan;
        lift->drill = exerciseNamed(plan.name);
        // Pounds go up by 5 (10 on the deadlift) where kilograms go up by 2.5 (5).
        lift->step = metric ? plan.stepKg : plan.stepKg * 2;
        // Both draws are made even for a lift whose exercise is missing, so the stream does not
        // depend on the dictionary.
        const double start = (female ? plan.startWoman : plan.startMan) * fDraw.Between(0.85, 1.15);
        lift->potential = start * perKg;
        lift->cap = (female ? plan.capWoman : plan.capMan) * fDraw.Between(0.9, 1.1) * perKg;
        // A man's squat potential of 85 kg gives 63.75, which rounds to 65 kg; in pounds, 187 lb
        // gives 140 lb.
        lift->work = roundLoad(0.75 * lift->potential, lift->step);
        lift->start = lift->work;
        if (lift->drill)
            fLifts.push_back(std::move(lift));
    }
    fPullUps = exerciseNamed("Pullups");
    fPlank = exerciseNamed("Plank");
    fPullUpReps = female ? fDraw.Between(1.5, 3.5) : fDraw.Between(4, 8);
    fPullUpCap = female ? fDraw.Between(7, 10) : fDraw.Between(13, 18);
    fPlankSeconds = fDraw.Between(40, 70);
    fPlankCap = fDraw.Between(120, 180);
    // The first deload comes after 9 to 11 weeks, and later ones every 8 to 11 weeks.
    fWeeksToDeload = 9 + fDraw.Below(3);
    // Each plan takes the first activity whose name starts with its prefix, and a plan with no
    // match is left out.
    if (const TSportList* list = ::Activities())
        for (const SportPlan& plan : kSportPlans)
            for (const auto& a : *list)
                if (a->Activity.startsWith(QString::fromUtf8(plan.prefix), Qt::CaseInsensitive)) {
                    fSports.push_back({a.get(), &plan});
                    break;
                }
}

TDemoTraining::~TDemoTraining() = default;

double TDemoTraining::roundLoad(double load, double step) const {
    // Loads never go below the empty bar (20 kg or 45 lb), so roundLoad(0, step) gives the bar
    // itself.
    const double bar = fMetric ? 20 : 45;
    return std::max(bar, std::round(load / step) * step);
}

TColMap TDemoTraining::DefaultColumns() {
    // Templates and logged workouts both take their columns from here.
    TColMap map;
    SetFirstUseColumns(map);
    return map;
}

void TDemoTraining::AddTemplates() {
    struct Row {
        const char* exercise;
        int sets;
        const char* reps;
        const char* load;
        int seconds;
    };
    struct TemplatePlan {
        const char* name;
        const char* notes;
        const char* met;
        float metValue;
        int minutes;
        std::vector<Row> rows;
    };
    const std::vector<TemplatePlan> plans = {
        {"Strength A",
         "Squat, bench press and rows. Add a step to a lift whenever all its sets went well.",
         kHeavyMET,
         6,
         65,
         {{"Barbell Squat", 5, "5", "90%5RM", 0},
          {"Barbell Bench Press - Medium Grip", 5, "5", "90%5RM", 0},
          {"Bent Over Barbell Row", 5, "5", "90%5RM", 0},
          {"Plank", 3, "", "", 60}}},
        {"Strength B",
         "Squat, overhead press and deadlift, then pull-ups.",
         kHeavyMET,
         6,
         60,
         {{"Barbell Squat", 5, "5", "90%5RM", 0},
          {"Standing Military Press", 5, "5", "90%5RM", 0},
          {"Barbell Deadlift", 1, "5", "5RM", 0},
          {"Pullups", 3, "80%MR", "", 0}}},
        {"Deload Week",
         "Light sets every few weeks: the body catches up with the training.",
         kLightMET,
         3,
         45,
         {{"Barbell Squat", 3, "5", "60%1RM", 0},
          {"Barbell Bench Press - Medium Grip", 3, "5", "60%1RM", 0},
          {"Standing Military Press", 3, "5", "60%1RM", 0},
          {"Barbell Deadlift", 1, "5", "60%1RM", 0}}},
    };
    OpenTemplateFile();
    TWorkoutList& list = WorkoutTemplates();
    // A template whose name is taken (trimmed, case ignored) is kept as it is, and a row whose
    // exercise is missing is dropped.
    for (const TemplatePlan& plan : plans) {
        const QString name = QString::fromUtf8(plan.name);
        bool taken = false;
        for (const auto& t : list)
            taken = taken || t->Name.trimmed().compare(name, Qt::CaseInsensitive) == 0;
        if (taken)
            continue;
        auto w = std::make_unique<TWorkout>();
        w->Name = name;
        w->Notes = QString::fromUtf8(plan.notes);
        w->METName = QString::fromUtf8(plan.met);
        w->MET = plan.metValue;
        w->Duration = plan.minutes;
        w->WCols = DefaultColumns();
        addSection(*w, "Main Lifts");
        for (const Row& r : plan.rows) {
            const TDrill* d = exerciseNamed(r.exercise);
            if (!d)
                continue;
            TDrillSet* s = addSet(*w, *d, r.sets);
            s->WReps = QString::fromUtf8(r.reps);
            s->WWeight.Quant = QString::fromUtf8(r.load);
            // Timed rows get their seconds and a 60-second rest; the others get duration -1 and
            // 180 seconds of rest.
            s->WDuration = r.seconds > 0 ? r.seconds : -1;
            s->WRest = r.seconds > 0 ? 60 : 180;
            s->FixMetrics();
        }
        // Each template is saved between OpenTemplateFile and CloseTemplateFile, then added to the
        // loaded list so that later name checks see it.
        SaveWorkoutTemplate(*w);
        list.push_back(std::move(w));
    }
    CloseTemplateFile();
}

double TDemoTraining::StrengthGain() const {
    double now = 0, start = 0;
    for (const auto& l : fLifts) {
        now += l->work;
        start += l->start;
    }
    // Summed working loads are divided by the summed first loads: starting at 200 and now at 300
    // gives 1.5. Without lifts the result is 1.
    return start > 0 ? now / start : 1;
}

bool TDemoTraining::workoutDay(double day) {
    const int week = static_cast<int>(std::floor((day - 2) / 7)); // weeks start on Monday
    // A new week resets the sport count and counts down to the deload week. With chance 0.035,
    // when no break is running, it starts a break of 7 to 13 days.
    if (week != fWeek) {
        fWeek = week;
        fSportDays = 0;
        fDeloadWeek = --fWeeksToDeload == 0;
        if (fDeloadWeek)
            fWeeksToDeload = 8 + fDraw.Below(4);
        // A holiday or a busy stretch now and then.
        if (day >= fBreakUntil && fDraw.Chance(0.035))
            fBreakUntil = day + 7 + fDraw.Below(7);
    }
    const int d = weekday(day);
    // Workouts fall on Monday, Wednesday and Friday outside a break, with 6% of those days
    // skipped; that last draw is made only when the other conditions hold.
    return (d == 1 || d == 3 || d == 5) && day >= fBreakUntil && !fDraw.Chance(0.06);
}

// workoutDay runs every day before sport, since it opens each new week and resets the sport count
// that sport checks.
TDemoTrainingDay TDemoTraining::Train(double day, double rmr, bool cutting) {
    if (workoutDay(day))
        return workout(day, rmr, cutting);
    return sport(day, rmr);
}

void TDemoTraining::mainLift(TWorkout& w, Lift& lift, bool light, bool cutting,
                             TDemoTrainingDay& out) {
    const LiftPlan& plan = *lift.plan;
    auto row = [&](int sets, int reps, double load) {
        TDrillSet* s = addSet(w, *lift.drill, sets);
        s->WReps = QString::number(reps);
        s->WWeight.Quant = FormatNumber(load, 3);
        s->WWeight.WMetric = fMetric ? tdtKG : tdtLBS;
        s->WRest = light ? 120 : 180;
        return s;
    };
    // A deload lift is three sets at 60% of the working load, with no progress and no record.
    if (light) {
        row(3, plan.reps, roundLoad(0.6 * lift.work, lift.step));
        return;
    }
    // The body adapts a little with every session, less in an energy deficit.
    const double rate = (plan.inA && plan.inB ? 0.0045 : 0.009) * (cutting ? 0.3 : 1);
    lift.potential += (lift.cap - lift.potential) * rate;
    // Today's strength varies by about 2.5%, and is 1.5% lower on a diet.
    const double today = lift.potential * (1 + fDraw.Normal(0, 0.025)) * (cutting ? 0.985 : 1);
    const double load = lift.work;
    int topReps = plan.reps;
    TDrillSet* top = nullptr;
    // With load 100 and step 2.5, a today of 101 passes and steps up, since 102.5 <= 103.02; a
    // today of 100 passes but repeats the load.
    if (load <= today) {
        top = row(plan.sets, plan.reps, load);
        lift.fails = 0;
        // A step up only when the last set left something in reserve; else the load repeats.
        if (load + lift.step <= today * 1.02)
            lift.work += lift.step;
    } else {
        // The last sets fall short; the third miss in a row takes a tenth off the load.
        const int shortSets = std::min(plan.sets, 1 + fDraw.Below(2));
        const int reps = std::max(1, plan.reps - 1 - fDraw.Below(2));
        if (plan.sets > shortSets)
            top = row(plan.sets - shortSets, plan.reps, load);
        else
            topReps = reps;
        TDrillSet* missed = row(shortSets, reps, load);
        missed->WNotes = QStringLiteral("Missed reps");
        if (!top)
            top = missed;
        out.Missed = true;
        if (++lift.fails >= 3) {
            lift.fails = 0;
            lift.work = roundLoad(0.9 * lift.work, lift.step);
        }
    }
    // The first session always records, since best starts at -1; a missed top set keeps its
    // "Missed reps" note.
    const double estimate = load / RMFraction(topReps);
    if (lift.best < 0 || estimate > lift.best + 1e-9) {
        lift.best = estimate;
        if (top->WNotes.isEmpty())
            top->WNotes = QStringLiteral("New record");
        record(*lift.drill, load, topReps, 0, w.WDate);
    }
}

void TDemoTraining::pullUps(TWorkout& w, bool light, bool cutting) {
    if (!fPullUps)
        return;
    // Progress is made on light days too, and faster on a diet.
    fPullUpReps += (fPullUpCap - fPullUpReps) * (cutting ? 0.012 : 0.008);
    const int first = std::max(1, static_cast<int>(std::floor(fPullUpReps + fDraw.Normal(0, 0.4))));
    if (light) {
        addSet(w, *fPullUps, 2)->WReps = QString::number(std::max(1, first / 2));
        return;
    }
    // One top set of first, then two sets of first less 1 or 2 (at least 1); only the top set can
    // set a record.
    TDrillSet* top = addSet(w, *fPullUps, 1);
    top->WReps = QString::number(first);
    top->WRest = 90;
    TDrillSet* rest = addSet(w, *fPullUps, 2);
    rest->WReps = QString::number(std::max(1, first - 1 - fDraw.Below(2)));
    rest->WRest = 90;
    if (first > fBestPullUps) {
        fBestPullUps = first;
        top->WNotes = QStringLiteral("New record");
        record(*fPullUps, 0, first, 0, w.WDate);
    }
}

void TDemoTraining::plank(TWorkout& w, bool light, bool cutting) {
    if (!fPlank)
        return;
    // Light days still progress. The hold is rounded to 5 seconds, from 90 to 103% of the current
    // level.
    fPlankSeconds += (fPlankCap - fPlankSeconds) * (cutting ? 0.006 : 0.01);
    const int seconds =
        5 * static_cast<int>(std::round(fPlankSeconds * fDraw.Between(0.9, 1.03) / 5));
    // A light day logs two sets of half the hold and records nothing.
    TDrillSet* s = addSet(w, *fPlank, light ? 2 : 3);
    s->WDuration = light ? seconds / 2 : seconds;
    s->WRest = 60;
    if (!light && seconds > fBestPlank) {
        fBestPlank = seconds;
        s->WNotes = QStringLiteral("New record");
        record(*fPlank, 0, 0, seconds, w.WDate);
    }
}

void TDemoTraining::record(const TDrill& drill, double load, int reps, double seconds,
                           double day) {
    // Only positive values are stored. Time is kept as a fraction of a day, so 90 seconds is
    // 0.00104.
    if (load <= 0 && reps <= 0 && seconds <= 0)
        return;
    TDrillPR pr;
    pr.DrillID = drill.DID;
    pr.PRDate = day;
    if (load > 0) {
        pr.PRWeight.Quant = FormatNumber(load, 3);
        pr.PRWeight.WMetric = fMetric ? tdtKG : tdtLBS;
    }
    if (reps > 0)
        pr.PRReps = reps;
    if (seconds > 0)
        pr.PRTime = seconds / 86400.0;
    StorePR(pr);
    ++fRecords;
}

void TDemoTraining::storeWorkout(const TWorkout& w) {
    // As the training log saves a new workout: appended to the day's workouts, and an energy
    // entry whose type is its place in that list.
    TDBC* day = GetCollectionRecord(kWorkoutsCollection, w.WDate);
    day->Load();
    auto& list = day->Data<TWWrapper>()->WList;
    list.push_back(std::make_unique<TWorkout>(w));
    const int position = static_cast<int>(list.size()) - 1;
    day->Save();

    TDBC* energy = GetCollectionRecord(112, w.WDate);
    energy->Load();
    TSECERec e;
    e.secTime = w.TOD;
    e.secName = w.Name;
    // A negative MET or duration enters as 0.
    e.secMET = std::max(w.MET, 0.0f);
    e.secDUR = std::max(w.Duration, 0);
    e.secType = position + 1;
    energy->Data<TCalStat>()->SECE.push_back(e);
    energy->Save();
    ++fWorkouts;
}

TDemoTrainingDay TDemoTraining::workout(double day, double rmr, bool cutting) {
    TDemoTrainingDay out;
    out.Workout = true;
    // The deload flag set by workoutDay holds for the whole week.
    out.Light = fDeloadWeek;
    const bool a = fNextIsA;
    fNextIsA = !fNextIsA;

    TWorkout w;
    w.Name = a ? QStringLiteral("Strength A") : QStringLiteral("Strength B");
    w.WDate = day;
    // Sessions start between 17:00 and 18:45, in quarter hours.
    w.TOD = timeOfDay(17 + fDraw.Below(2), 15 * fDraw.Below(4));
    w.MET = out.Light ? 3 : 6;
    w.METName = QString::fromUtf8(out.Light ? kLightMET : kHeavyMET);
    if (out.Light)
        w.Notes = QStringLiteral("Deload week: light sets, no records.");
    else if (cutting)
        w.Notes = QStringLiteral("On a diet: keep the loads, small steps.");
    w.WCols = DefaultColumns();

    std::vector<Lift*> lifts;
    for (const auto& l : fLifts)
        if (a ? l->plan->inA : l->plan->inB)
            lifts.push_back(l.get());
    double minutes = 18;
    if (!lifts.empty()) {
        // Ramping up to the first lift's working load.
        Lift& first = *lifts.front();
        // Only the first lift gets a warm-up: two sets of the empty bar, and on heavy days a set
        // of 3 at 60% when that is above the bar.
        addSection(w, "Warm-up", "Empty bar, then a lighter set");
        TDrillSet* bar = addSet(w, *first.drill, 2);
        bar->WReps = QStringLiteral("5");
        bar->WWeight.Quant = FormatNumber(roundLoad(0, first.step), 3);
        bar->WWeight.WMetric = fMetric ? tdtKG : tdtLBS;
        bar->WRest = 60;
        const double ramp = roundLoad(0.6 * first.work, first.step);
        if (!out.Light && ramp > roundLoad(0, first.step)) {
            TDrillSet* s = addSet(w, *first.drill, 1);
            s->WReps = QStringLiteral("3");
            s->WWeight.Quant = FormatNumber(ramp, 3);
            s->WWeight.WMetric = bar->WWeight.WMetric;
            s->WRest = 90;
        }
    }
    addSection(w, "Main Lifts");
    for (Lift* l : lifts) {
        mainLift(w, *l, out.Light, cutting, out);
        // Workout A with three five-set lifts gives 18 + 3 * 17 = 69 minutes before noise and
        // rounding to 5.
        minutes += (out.Light ? 3 : l->plan->sets) * 2.6 + 4;
    }
    addSection(w, "Accessories");
    if (a)
        plank(w, out.Light, cutting);
    else
        pullUps(w, out.Light, cutting);
    w.Duration = 5 * static_cast<int>(std::round((minutes + fDraw.Normal(0, 4)) / 5));
    storeWorkout(w);
    // Energy above 1.2 MET, over the minutes, at the resting rate: MET 6, 70 minutes and rmr 1800
    // give 4.8 * 70 * 1800 / 1440 = 420.
    out.ExtraKcal = std::max(w.MET - 1.2, 0.0) * w.Duration * rmr / 1440;
    return out;
}

TDemoTrainingDay TDemoTraining::sport(double day, double rmr) {
    TDemoTrainingDay out;
    const int d = weekday(day);
    const bool weekend = d >= 6;
    // Sport only on Tuesday, Thursday and weekends, at most three per week, on half the weekend
    // days and 45% of the others.
    if (fSportDays >= 3 || (d != 2 && d != 4 && !weekend) || !fDraw.Chance(weekend ? 0.5 : 0.45))
        return out;
    std::vector<const Sport*> fit;
    for (const Sport& s : fSports)
        if (s.plan->weekend == weekend)
            fit.push_back(&s);
    if (fit.empty())
        return out;
    const Sport& s = *fit[fDraw.Below(static_cast<int>(fit.size()))];
    const int minutes =
        5 * ((s.plan->minMinutes + fDraw.Below(s.plan->maxMinutes - s.plan->minMinutes + 1)) / 5);
    // Weekends run 9:00 to 10:30 in half hours; on weekdays the start is at 7 or 19.
    const double time = weekend ? timeOfDay(9 + fDraw.Below(2), 30 * fDraw.Below(2))
                                : timeOfDay(fDraw.Chance(0.3) ? 7 : 19, 15 * fDraw.Below(3));
    const QString name = LocalizeUnitsText(s.activity->Activity);
    // When the log refuses the entry, the day counts nothing and burns nothing extra.
    if (!fSportsLog.LogActivity(day, time, name, FormatNumber(s.activity->METValue, 2),
                                QString::number(minutes)))
        return out;
    ++fSportDays;
    ++fActivities;
    out.Sport = true;
    out.ExtraKcal = std::max(s.activity->METValue - 1.2, 0.0) * minutes * rmr / 1440;
    return out;
}

void TDemoTraining::SaveActivities() {
    // Sports stay in the log until this call stores them.
    fSportsLog.Save();
}
