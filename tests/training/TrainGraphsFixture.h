// The training fixture with workouts written day by day, for the graph and period tests.
#pragma once

#include "TrainingFixture.h"
#include "storage/PData.h"
#include "training/Workout.h"

class TrainGraphsFixture : public TrainingTest {
protected:
    // 10 June 2025, a Tuesday before the fixed today (15 June 2025).
    const double day = DateToDays(QDate(2025, 6, 10));

    // A new workout at the end of the day's list (stored by save()).
    static TWorkout* workout(double d, int minutes = -1) {
        TDBC* rec = GetCollectionRecord(kWorkoutsCollection, d);
        rec->Load();
        auto w = std::make_unique<TWorkout>();
        w->WDate = d;
        w->Duration = minutes;
        TWorkout* raw = w.get();
        rec->Data<TWWrapper>()->WList.push_back(std::move(w));
        return raw;
    }
    static TDrillSet* lift(TWorkout* w, qint32 did, int sets, const char* reps, const char* load,
                           TWeightType unit = tdtKG) {
        TDrillSet* s = w->AddSet();
        s->WDrillID = did;
        s->WSets = sets;
        s->WReps = QString::fromLatin1(reps);
        s->WWeight.Quant = QString::fromLatin1(load);
        s->WWeight.WMetric = unit;
        return s;
    }
    // A row of a time, distance or distance-and-time exercise (-1: not given).
    static TDrillSet* cardio(TWorkout* w, qint32 did, double distance, TDistType unit,
                             int seconds) {
        TDrillSet* s = w->AddSet();
        s->WDrillID = did;
        s->WDist.Quant = distance;
        s->WDist.DMetric = unit;
        s->WDuration = seconds;
        return s;
    }
    // Stores the day's record as it is now.
    static void save(double d) { FindCollectionRecord(kWorkoutsCollection, d)->Save(); }
    // Makes the day's stored record unreadable (the registry keeps it).
    static void damage(double d) {
        TDBC* rec = GetCollectionRecord(kWorkoutsCollection, d);
        rec->Load();
        rec->Save();
        UserDBFManager()
            .DBFList.at(rec->DBIndex)
            ->Save(XMLNode::CreateFromBytes(QByteArray("<WW><Junk></Junk></WW>")),
                   kWorkoutsCollection, d, GetDataPassword());
        rec->FreeDBD();
    }
};
