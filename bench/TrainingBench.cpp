// The training core on an account with ten years of weekly personal records: every cell and
// aggregate of a 40-row workout, the records list built cold, one record stored and committed,
// and the data tool's workouts command over 50,000 set rows. Wall time ("Time") and CPU time
// ("CPU") are reported separately.
#include "BenchSupport.h"
#include "app/DataTool.h"
#include "base/Formatting.h"
#include "training/ExerciseDictionary.h"
#include "training/PRHistory.h"
#include "training/PersonalRecords.h"
#include "training/SetArithmetic.h"
#include "training/Workout.h"

#include <QBuffer>
#include <cstdlib>
#include <QFileInfo>
#include <QTextStream>
#include <benchmark/benchmark.h>

namespace {

constexpr double kToday = 46000; // 9 December 2025
constexpr int kWeeks = 520;

// The first n bilateral exercises measured by weight in the shipped dictionary.
std::vector<qint32> weightExercises(size_t n) {
    std::vector<qint32> ids;
    for (const auto& d : Exercises())
        if (d->DrillTDM == tdmWeight && d->Lat == tlBilateral && ids.size() < n)
            ids.push_back(d->DID);
    return ids;
}

// An account with the shipped dictionary and `perWeek` records a week for ten years.
bool TrainingAccount(const QString& name, int perWeek) {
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
    const std::vector<qint32> ids = weightExercises(20);
    for (int w = 0; w < kWeeks; ++w)
        for (int k = 0; k < perWeek; ++k) {
            TDrillPR pr;
            pr.DrillID = ids[size_t((w * perWeek + k) % int(ids.size()))];
            pr.PRWeight.Quant = QString::number(60 + (w % 50) + k);
            pr.PRWeight.WMetric = tdtKG;
            pr.PRReps = 1 + (w + k) % 10;
            pr.PRDate = kToday - 7.0 * (kWeeks - w);
            StorePR(pr);
        }
    UserDBFManager().CommitAll();
    return true;
}

void EndTrainingAccount() {
    FreeExerciseDictionary();
    ModuleShutdown();
}

// 40 rows: four sections of nine sets with relative and absolute loads.
TWorkout FortyRows(const std::vector<qint32>& ids) {
    TWorkout w;
    w.Name = QStringLiteral("Heavy day");
    w.WDate = kToday;
    const char* loads[] = {"80%1RM", "85%5RM+5", "100",    "5RM", "70%1RM+2.5",
                           "120",    "",         "90%3RM", "60"};
    for (int s = 0; s < 4; ++s) {
        TWSection* sec = w.AddSection();
        sec->Name = QStringLiteral("Block %1").arg(s + 1);
        sec->Reps = 1 + s % 3;
        for (int i = 0; i < 9; ++i) {
            TDrillSet* set = w.AddSet();
            set->WDrillID = ids[size_t((s * 9 + i) % int(ids.size()))];
            set->WSets = 3 + i % 3;
            set->WReps = i % 4 == 0 ? QStringLiteral("8+2") : QString::number(5 + i);
            set->WWeight.Quant = QString::fromLatin1(loads[i]);
            set->WWeight.WMetric = tdtKG;
            set->WTempo = QStringLiteral("3-1-2-0");
        }
    }
    return w;
}

// What the grid shows for every row, and the workout's totals.
double cellsAndAggregates(const TWorkout& w) {
    double sink = 0;
    for (int i = 0; i < w.RowCount(); ++i) {
        const TDrillSet* s = w.SetAt(i);
        if (!s) {
            sink += double(w.GetSecVolume(tdtKG, i) + w.GetSecLifts(i) + w.GetSecTUT(i) +
                           w.GetSecIntensity(i));
            continue;
        }
        const TDrillPR* pr = FindRecordForSet(s->WDrillID, s->WLimb, w.WDate);
        const int reps = s->CalculateReps(pr);
        sink += s->CalculateWeightStr(pr).size() + s->CalculatePNRMStr(1, pr).size() +
                (reps >= 1 && reps <= kMaxRM ? s->CalculatePNRMStr(reps, pr).size() : 0) +
                s->CalculateVolumeStr(pr).size() + s->CalculateTUTStr(pr).size() +
                PaceText(s->WDist, s->WDuration).size();
    }
    return sink + w.GetVolume(tdtKG) + double(w.GetLifts() + w.GetTTut()) + w.GetIntensity();
}

void BM_WorkoutCellsAndAggregates(benchmark::State& state) {
    if (!TrainingAccount(QStringLiteral("training-cells"), 1)) {
        state.SkipWithError("the shipped data is not built");
        return;
    }
    const TWorkout w = FortyRows(weightExercises(20));
    const bool rebuild = state.range(0) != 0;
    for (auto _ : state) {
        if (rebuild)
            InvalidatePRIndex(); // as after a record was stored
        benchmark::DoNotOptimize(cellsAndAggregates(w));
    }
    state.counters["rows"] = w.RowCount();
    state.counters["record_days"] = double(Collection(kRecordsCollection).size());
    EndTrainingAccount();
}
BENCHMARK(BM_WorkoutCellsAndAggregates)
    ->ArgName("index_rebuilt")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The records screen opened on 1,500 records with nothing of them in memory: every day read from
// its file, the rows and their four texts made.
void BM_RecordsScreenRowsCold(benchmark::State& state) {
    if (!TrainingAccount(QStringLiteral("training-records"), 3)) {
        state.SkipWithError("the shipped data is not built");
        return;
    }
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& rec : Collection(kRecordsCollection))
            rec->FreeDBD();
        for (auto& db : UserDBFManager().DBFList)
            db->FreeComitted();
        state.ResumeTiming();
        const std::vector<TPRIndex> list = PRHistoryRows();
        qsizetype chars = 0;
        for (const TPRIndex& r : list) {
            const TDrillPR* pr = PRAt(r.__date, r.__index);
            chars += pr->GetDrillName().size() + DateToShortText(r.__date).size() +
                     pr->GetRecordStr().size() + pr->PRNotes.size();
        }
        benchmark::DoNotOptimize(chars);
        rows = list.size();
    }
    state.counters["rows"] = double(rows);
    EndTrainingAccount();
}
BENCHMARK(BM_RecordsScreenRowsCold)->Unit(benchmark::kMillisecond);

void BM_StoreRecordWithCommit(benchmark::State& state) {
    if (!TrainingAccount(QStringLiteral("training-store"), 3)) {
        state.SkipWithError("the shipped data is not built");
        return;
    }
    TDrillPR pr;
    pr.DrillID = weightExercises(1).front();
    pr.PRWeight.WMetric = tdtKG;
    pr.PRReps = 5;
    pr.PRDate = kToday - 100;
    int n = 0;
    for (auto _ : state) {
        pr.PRWeight.Quant = QString::number(100 + n++ % 50);
        StorePR(pr);
        UserDBFManager().CommitAll();
    }
    EndTrainingAccount();
}
BENCHMARK(BM_StoreRecordWithCommit)->Unit(benchmark::kMillisecond);

// halvora-data workouts over 2,500 days of one 20-row workout each (50,000 set rows), with the
// records of ten years applying.
void BM_WorkoutsToolFiftyThousandRows(benchmark::State& state) {
    if (!TrainingAccount(QStringLiteral("training-tool"), 1)) {
        state.SkipWithError("the shipped data is not built");
        return;
    }
    const std::vector<qint32> ids = weightExercises(20);
    for (int d = 0; d < 2500; ++d) {
        TDBC* rec = GetCollectionRecord(kWorkoutsCollection, kToday - 2500 + d);
        rec->Load();
        auto w = std::make_unique<TWorkout>(FortyRows(ids));
        w->WDate = kToday - 2500 + d;
        std::erase_if(w->WSets, [](const TWRow& r) { return r.index() == 0; });
        w->WSets.resize(20);
        rec->Data<TWWrapper>()->WList.push_back(std::move(w));
        rec->Save();
    }
    const QString folder = QFileInfo(CurrentUser()->UDir).fileName();
    const QString data = GetDataFolder();
    EndTrainingAccount();
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray outBytes, inBytes;
        QBuffer in(&inBytes), out(&outBytes);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        QString errText;
        QTextStream err(&errText);
        DataToolIO io{in, out, err};
        const int status =
            RunDataTool({QStringLiteral("workouts"), folder, QStringLiteral("--data"), data}, io);
        if (status != 0) {
            state.SkipWithError("the workouts command failed");
            break;
        }
        bytes = outBytes.size();
    }
    state.counters["output_bytes"] = double(bytes);
}
BENCHMARK(BM_WorkoutsToolFiftyThousandRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace {

// Loading the shipped exercise dictionary (GDDB.DAT, 873 exercises and 7 classifications).
void BM_LoadExerciseDictionary(benchmark::State& state) {
    FreshDataFolder(QStringLiteral("dictionary-load"));
    if (!CopyShippedData())
        std::abort();
    ModuleStartup();
    for (auto _ : state) {
        LoadExerciseDictionary();
        benchmark::DoNotOptimize(Exercises().size());
        state.PauseTiming();
        FreeExerciseDictionary();
        state.ResumeTiming();
    }
    ModuleShutdown();
}
BENCHMARK(BM_LoadExerciseDictionary)->Unit(benchmark::kMillisecond);

// One keystroke of the dictionary's filters over 1,900 exercises (the shipped ones and about a
// thousand of a user's own).
void BM_FilterExercises(benchmark::State& state) {
    FreshDataFolder(QStringLiteral("dictionary-filter"));
    if (!CopyShippedData())
        std::abort();
    ModuleStartup();
    LoadExerciseDictionary();
    const size_t shipped = Exercises().size();
    for (size_t i = 0; Exercises().size() < 1900; ++i) {
        auto d = std::make_unique<TDrill>(*Exercises()[i % shipped]);
        d->DID = 100000 + static_cast<qint32>(i);
        d->Name = QStringLiteral("My ") + d->Name;
        AddExercise(std::move(d));
    }
    TExerciseFilter f;
    f.Name = QStringLiteral("press bench");
    f.Muscles = QStringLiteral("chest");
    for (auto _ : state)
        benchmark::DoNotOptimize(FilterExercises(f));
    state.counters["exercises"] = static_cast<double>(Exercises().size());
    FreeExerciseDictionary();
    ModuleShutdown();
}
BENCHMARK(BM_FilterExercises)->Unit(benchmark::kMicrosecond);

} // namespace
