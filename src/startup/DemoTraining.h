// The training side of a demonstration account: two alternating strength workouts three times a
// week with warm-ups, progression, failed sessions, deload weeks and breaks, stored with their
// energy entries as the training log stores them; personal records when a lift beats the record;
// the shared workout templates; and sports about twice a week through the activities log.
#pragma once

#include "activities/SportsLog.h"
#include "startup/DemoDraws.h"
#include "training/Workout.h"

#include <memory>
#include <vector>

class TDrill;

// What the day's training was, for the body and the recovery questionnaire.
struct TDemoTrainingDay {
    bool Workout = false;
    // A deload session.
    bool Light = false;
    // A lift fell short of its sets and repetitions.
    bool Missed = false;
    bool Sport = false;
    // The energy above rest of the day's sessions, kcal (as the energy record counts it).
    double ExtraKcal = 0;
};

class TDemoTraining {
public:
    // metric: loads in kilograms (else pounds).
    TDemoTraining(TDemoDraws& draw, bool female, bool metric);
    ~TDemoTraining();
    TDemoTraining(const TDemoTraining&) = delete;
    TDemoTraining& operator=(const TDemoTraining&) = delete;

    // Adds the templates to the shared template file unless ones of the same names exist.
    void AddTemplates();
    // Trains on the day: a workout on Monday, Wednesday and Friday (none during a break), a sport
    // on about two other days of the week. rmr: the resting rate of the day, kcal; cutting: the
    // lifts gain little in an energy deficit.
    TDemoTrainingDay Train(double day, double rmr, bool cutting);
    // How far the lifts came: the sum of their working loads over the sum they started at.
    double StrengthGain() const;
    // Stores the logged activities and replays the estimation, as the activities log saves.
    void SaveActivities();

    int Workouts() const { return fWorkouts; }
    int Records() const { return fRecords; }
    int Activities() const { return fActivities; }

    // The grid layout a workout is saved with when the user never changed it.
    static TColMap DefaultColumns();

private:
    struct Lift;
    struct Sport;
    bool workoutDay(double day);
    TDemoTrainingDay workout(double day, double rmr, bool cutting);
    TDemoTrainingDay sport(double day, double rmr);
    void mainLift(TWorkout& w, Lift& lift, bool light, bool cutting, TDemoTrainingDay& out);
    void pullUps(TWorkout& w, bool light, bool cutting);
    void plank(TWorkout& w, bool light, bool cutting);
    void record(const TDrill& drill, double load, int reps, double seconds, double day);
    void storeWorkout(const TWorkout& w);
    double roundLoad(double load, double step) const;

    TDemoDraws& fDraw;
    bool fFemale;
    bool fMetric;
    std::vector<std::unique_ptr<Lift>> fLifts;
    std::vector<Sport> fSports;
    const TDrill* fPullUps = nullptr;
    const TDrill* fPlank = nullptr;
    double fPullUpReps = 0, fPullUpCap = 0, fBestPullUps = 0;
    double fPlankSeconds = 0, fPlankCap = 0, fBestPlank = 0;
    bool fNextIsA = true;
    int fWeek = -1;           // the week (counted from Monday) last planned
    bool fDeloadWeek = false; // this week is a deload week
    int fWeeksToDeload = 0;
    double fBreakUntil = 0;   // no training before this day
    int fSportDays = 0;       // sports so far this week
    TSportsLog fSportsLog;
    int fWorkouts = 0, fRecords = 0, fActivities = 0;
};
