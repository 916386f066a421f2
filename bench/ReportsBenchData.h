// The account of the report and graph benchmarks: ten years of food, weigh-ins and replayed
// estimates, with daily recovery, monthly measurements, a goal every half year and three
// workouts a week of 25 rows each.
#pragma once

#include "BenchSupport.h"
#include "energy/DietGoalStat.h"
#include "energy/MeasureStat.h"
#include "energy/RecoveryStat.h"
#include "storage/PData.h"
#include "training/ExerciseDictionary.h"
#include "training/SetArithmetic.h"
#include "training/Workout.h"

inline const double kReportsStart = DateToDays(QDate(2015, 1, 1));
inline constexpr int kReportsDays = 3653;
// The last full year of the history.
inline double ReportsYearFrom() {
    return kReportsStart + kReportsDays - 366;
}
inline double ReportsYearTo() {
    return kReportsStart + kReportsDays - 2;
}

// Builds the account (logged in) in a fresh folder named `name`; false without the shipped data.
inline bool ReportsAccount(const QString& name) {
    FreshDataFolder(name);
    if (!CopyShippedData())
        return false;
    AccountWithHistory(kReportsStart, kReportsDays);
    FillRMFraction();
    LoadExerciseDictionary();
    std::vector<qint32> ids;
    for (const auto& d : Exercises())
        if (d->DrillTDM == tdmWeight && ids.size() < 25)
            ids.push_back(d->DID);
    TRecoveryList rec;
    TMeasureList meas;
    for (int i = 1; i < kReportsDays; ++i) {
        const double d = kReportsStart + i;
        TRecoveryStat r;
        r.RDate = d;
        r.HoursSlept = 6 + i % 4;
        r.RWakeUpTime = (6 + i % 3) / 24.0;
        r.SetAnswers({i % 5, (i + 1) % 5, (i + 2) % 5, (i + 3) % 5, i % 4, i % 3});
        rec.push_back(r);
        if (DaysToDate(d).day() == 1) {
            TMeasureStat m;
            m.MDate = d;
            m.SetValues({38, 110, 100, 34, 34.5, 29, 29, 84.0 + i % 7, 98, 58, 58, 38, 38});
            meas.push_back(m);
        }
        if (i % 182 == 1) {
            auto g = std::make_unique<TWeightGoalStat>();
            g->WeightGoal = (i / 182) % 3;
            g->TargetWeight = 78 + (i / 182) % 5;
            g->TargetDate = g->WeightGoal == TWeightGoalStat::kMaintain ? 0 : d + 120;
            AddCollectionRecord(std::move(g), 114, d)->Save();
        }
        if (i % 7 == 0 || i % 7 == 2 || i % 7 == 4) {
            TDBC* rec120 = GetCollectionRecord(120, d);
            rec120->Load();
            auto w = std::make_unique<TWorkout>();
            w->WDate = d;
            w->Duration = 60;
            for (int k = 0; k < 25; ++k) {
                TDrillSet* s = w->AddSet();
                s->WDrillID = ids[size_t(k) % ids.size()];
                s->WSets = 3;
                s->WReps = QString::number(6 + k % 6);
                s->WWeight.Quant = QString::number(40 + k * 2 + i % 10);
                s->WWeight.WMetric = tdtKG;
            }
            rec120->Data<TWWrapper>()->WList.push_back(std::move(w));
            rec120->Save();
        }
    }
    ReplaceRecoveries(rec);
    ReplaceMeasurements(meas);
    UpdateCalorieEstimations();
    UserDBFManager().CommitAll();
    return true;
}

inline void EndReportsAccount() {
    FreeExerciseDictionary();
    ModuleShutdown();
}
