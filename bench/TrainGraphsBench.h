// The account of the training graph benchmarks: ten years of three workouts a week, each of 25
// rows (lifts under two repeated sections, a run, a plank), and a record a week.
#pragma once

#include "BenchSupport.h"
#include "training/ExerciseDictionary.h"
#include "training/PersonalRecords.h"
#include "training/Workout.h"

namespace TrainGraphsBench {

constexpr double kToday = 46000; // 9 December 2025
constexpr int kYears = 10;
constexpr int kDays = kYears * 365;

inline std::vector<qint32> exercisesMeasuredBy(TDM tdm, size_t n) {
    std::vector<qint32> ids;
    for (const auto& d : Exercises())
        if (d->DrillTDM == tdm && d->Lat == tlBilateral && ids.size() < n)
            ids.push_back(d->DID);
    return ids;
}

inline TWorkout workoutOfDay(double day, int n, const std::vector<qint32>& lifts, qint32 run,
                             qint32 plank) {
    TWorkout w;
    w.WDate = day;
    w.Duration = 60 + n % 30;
    for (int s = 0; s < 2; ++s) {
        w.AddSection()->Reps = 1 + s;
        for (int i = 0; i < 10; ++i) {
            TDrillSet* set = w.AddSet();
            set->WDrillID = lifts[size_t((n + s * 10 + i) % int(lifts.size()))];
            set->WSets = 3 + i % 3;
            set->WReps = QString::number(5 + i % 6);
            set->WWeight.Quant = i % 3 == 0 ? QStringLiteral("75%1RM") : QString::number(60 + i);
            set->WWeight.WMetric = tdtKG;
        }
    }
    for (int i = 0; i < 3; ++i) {
        TDrillSet* r = w.AddSet();
        r->WDrillID = i == 2 ? plank : run;
        if (i != 2) {
            r->WDist.Quant = 2 + i;
            r->WDist.DMetric = tdtKM;
        }
        r->WDuration = 600 + 60 * i;
    }
    return w; // 2 sections + 23 sets: 25 rows
}

// Makes the account in a fresh data folder with the shipped data; leaves it logged in with the
// dictionary loaded and everything committed. False when the shipped data is not built.
inline bool MakeAccount(const QString& name) {
    FreshDataFolder(name);
    if (!CopyShippedData())
        return false;
    SetBenchToday(kToday);
    ModuleStartup();
    TNewAccount a;
    a.Name = QStringLiteral("Lifter");
    a.BirthDate = kToday - 30 * 365.25;
    a.HeightCm = 180;
    a.WeightKg = 85;
    CreateAccount(a);
    LoadExerciseDictionary();
    const std::vector<qint32> lifts = exercisesMeasuredBy(tdmWeight, 12);
    const qint32 run = exercisesMeasuredBy(tdmDistanceTime, 1).front();
    const qint32 plank = exercisesMeasuredBy(tdmTime, 1).front();
    int n = 0;
    for (int d = 0; d < kDays; ++d) {
        const double day = kToday - kDays + d;
        if (d % 7 == 0) {
            TDrillPR pr;
            pr.DrillID = lifts[size_t(d / 7 % int(lifts.size()))];
            pr.PRWeight.Quant = QString::number(100 + d % 40);
            pr.PRWeight.WMetric = tdtKG;
            pr.PRReps = 1 + d % 5;
            pr.PRDate = day;
            StorePR(pr);
        }
        if (d % 7 != 0 && d % 7 != 2 && d % 7 != 4)
            continue;
        TDBC* rec = GetCollectionRecord(kWorkoutsCollection, day);
        rec->Load();
        rec->Data<TWWrapper>()->WList.push_back(
            std::make_unique<TWorkout>(workoutOfDay(day, n++, lifts, run, plank)));
        rec->Save();
    }
    UserDBFManager().CommitAll();
    return true;
}

// Drops every loaded workout day, so the next walk reads them from their files.
inline void ForgetWorkouts() {
    for (const auto& rec : Collection(kWorkoutsCollection))
        rec->FreeDBD();
    for (auto& db : UserDBFManager().DBFList)
        db->FreeComitted();
}

inline void EndAccount() {
    FreeExerciseDictionary();
    ModuleShutdown();
}

} // namespace TrainGraphsBench
