// Backup with verification, restore and the restore's dry run, on a data folder holding five
// copies of an account with ten years of history and the shipped data.
#include "BenchSupport.h"
#include "exchange/Backup.h"
#include "exchange/Restore.h"

#include <QDirIterator>
#include <benchmark/benchmark.h>

namespace {
const double kStart = DateToDays(QDate(2015, 1, 1));

// Copies a folder recursively into `to`, creating `to` first; unlike CopyFolder it also takes
// hidden entries, and a file that already exists at the target is not replaced by QFile::copy.
void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(it.filePath()));
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(it.filePath(), target);
    }
}

// The data folder with five ten-year accounts, and a backup of it beside it.
struct Fixture {
    // data is the folder being backed up, backup the archive made from it, and target the folder
    // restores write into; bytes is the size the first backup reported, used only for the MiB
    // counters.
    QString data, backup, target;
    qint64 bytes = 0;
};

const Fixture& fixture() {
    // Built once per process by the static initializer, so all three benchmarks share one account,
    // its copies and one backup.
    static Fixture f = [] {
        Fixture x;
        x.data = FreshDataFolder(QStringLiteral("exchange-data"));
        CopyShippedData();
        TUser* u = AccountWithHistory(kStart, 3650);
        const QString first = u->UDir;
        ModuleShutdown();
        // The copies take the account folder's path with 1 to 4 appended, giving five account
        // folders.
        for (int i = 1; i < 5; ++i)
            copyTree(first, first + QString::number(i));
        x.backup = BenchFolder() + QStringLiteral("exchange.hvb");
        x.target = BenchFolder() + QStringLiteral("exchange-target");
        x.bytes = MakeBackup(x.backup, x.data).bytes;
        // Set once here, so every later restore in the process runs with it.
        SetRestoreUsesTrash(false);
        return x;
    }();
    return f;
}

void BM_BackupWithVerify(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeBackup(f.backup, f.data).crc);
    state.counters["MiB"] = static_cast<double>(f.bytes) / (1024 * 1024);
}
// Wall time is the reported time, with the whole process's CPU time beside it.
BENCHMARK(BM_BackupWithVerify)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_Restore(benchmark::State& state) {
    const Fixture& f = fixture();
    // The target is rebuilt from the data once per benchmark run, not per iteration, so later
    // iterations restore over the result of the previous one.
    QDir(f.target).removeRecursively();
    copyTree(f.data, f.target);
    for (auto _ : state) {
        const TRestoreResult r = RestoreBackup(f.backup, f.target);
        if (r.outcome != TRestoreOutcome::Restored)
            state.SkipWithError("the restore failed");
    }
    state.counters["MiB"] = static_cast<double>(f.bytes) / (1024 * 1024);
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_RestoreDryRun(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlanRestore(f.backup, f.data).changes.size());
}
BENCHMARK(BM_RestoreDryRun)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
} // namespace
