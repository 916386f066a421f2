/*
 * Registers a factory for each training collection's payload type and answers calendar questions
 * by loading a day's workouts record. loadedWorkouts turns a missing record, or a load that throws
 * EHalvoraError, into null, so every caller treats an unreadable day like a day without workouts.
 */
#include "training/TrainingCollections.h"

#include "energy/DayDashboard.h"
#include "storage/Errors.h"
#include "training/PersonalRecords.h"
#include "training/Workout.h"

namespace {
template <class T> std::unique_ptr<TDBD> make() {
    return std::make_unique<T>();
}

const TWWrapper* loadedWorkouts(TDBC* rec) {
    if (!rec)
        return nullptr;
    try {
        rec->Load();
    } catch (const EHalvoraError&) {
        return nullptr;
    }
    return rec->Data<TWWrapper>();
}
} // namespace

void RegisterTrainingCollections() {
    RegisterCollectionPayload(kUserColumnsCollection, make<TUDC>);
    RegisterCollectionPayload(kColumnMapCollection, make<TColMap>);
    RegisterCollectionPayload(kWorkoutsCollection, make<TWWrapper>);
    RegisterCollectionPayload(kRecordsCollection, make<TPRWrapper>);
    RegisterCollectionPayload(kTrainingOptionsCollection, make<TTrainOpt>);
    SetDayMarksHook(TDayMarksSource::Workouts, [](double day, TDayMarks& marks) {
        if (DayHasWorkout(day))
            marks.Icons[2] = true;
    });
}

bool DayHasWorkout(double day) {
    if (!UserCollectionsOpen())
        return false;
    const TWWrapper* w = loadedWorkouts(FindCollectionRecord(kWorkoutsCollection, day));
    return w && !w->WList.empty();
}

void PreloadRecentWorkouts() {
    if (!UserCollectionsOpen())
        return;
    auto& days = Collection(kWorkoutsCollection);
    int withWorkout = 0;
    // Walks from the collection's last record backwards, stopping after seven days that hold
    // workouts. The returned pointers are discarded; the loading itself is the point.
    for (auto it = days.rbegin(); it != days.rend() && withWorkout < 7; ++it)
        if (const TWWrapper* w = loadedWorkouts(it->get()); w && !w->WList.empty())
            ++withWorkout;
}
