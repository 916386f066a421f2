// The training log's benchmark account: a ten-year demonstration account with three workouts a
// week of 25 rows each (two sections of twelve sets), every one linked to its energy entry.
#pragma once

#include "BenchSupport.h"
#include "training/ExerciseDictionary.h"
#include "training/Workout.h"

#include <cstdlib>

// Builds two sections of twelve sets plus a final set holding only a note. Exercises rotate with
// n: set i of section s takes ids[(n + 12s + i) % size], so n = 3, s = 1, i = 0 picks index 15 %
// 12 = 3. ids must not be empty.
inline TWorkout BenchWorkout(double day, int n, const std::vector<qint32>& ids) {
    TWorkout w;
    w.Name = QStringLiteral("Workout %1").arg(n);
    w.WDate = day;
    w.TOD = 0.75;
    w.MET = 6;
    w.METName = QStringLiteral("Weightlifting, heavy, vigorous effort - 6");
    w.Duration = 60 + n % 30;
    for (int s = 0; s < 2; ++s) {
        TWSection* sec = w.AddSection();
        sec->Name = QStringLiteral("Block %1").arg(s + 1);
        sec->Reps = 1 + s;
        sec->Duration = 1200;
        for (int i = 0; i < 12; ++i) {
            TDrillSet* set = w.AddSet();
            set->WDrillID = ids[size_t((n + s * 12 + i) % int(ids.size()))];
            set->WSets = 3;
            set->WReps = QString::number(5 + i % 6);
            // Sets 0, 3, 6 and 9 of each section load 80% of the one-rep max, so the stored
            // records matter. The rest are fixed numbers, e.g. i = 1 gives 62.5.
            set->WWeight.Quant = i % 3 == 0 ? QStringLiteral("80%1RM") : QString::number(60 + i * 2.5);
            set->WTempo = QStringLiteral("3-1-2-0");
            set->WRest = 90;
        }
    }
    w.AddSet()->WNotes = QStringLiteral("cool down");
    return w;
}

// The ten-year account with the workouts; aborts when the shipped data was not built.
inline TUser* TrainingLogAccount(const QString& name) {
    TUser* u = DemoAccountForBench(name, 10);
    if (!u)
        std::abort();
    std::vector<qint32> ids;
    for (const auto& d : Exercises())
        if (d->DrillTDM == tdmWeight && d->Lat == tlBilateral && ids.size() < 12)
            ids.push_back(d->DID);
    const double today = Clock::Today();
    int n = 0;
    // 522 weeks of the days today - 1, - 3 and - 5 give 1,566 workouts, none of them on today.
    // Each is appended after whatever its day already holds, and it is saved before its energy
    // entry.
    for (int week = 0; week < 522; ++week)
        for (int k : {1, 3, 5}) {
            const double day = today - 7.0 * week - k;
            TDBC* r = GetCollectionRecord(kWorkoutsCollection, day);
            r->Load();
            auto& list = r->Data<TWWrapper>()->WList;
            list.push_back(std::make_unique<TWorkout>(BenchWorkout(day, n++, ids)));
            r->Save();
            // The entry's last field is the new workout's 1-based position in its day's list,
            // which links the two.
            TDBC* e = GetCollectionRecord(112, day);
            e->Load();
            e->Data<TCalStat>()->SECE.push_back(
                {0.75, list.back()->Name, 6, list.back()->Duration, qint32(list.size())});
            e->Save();
        }
    UserDBFManager().CommitAll();
    return u;
}
