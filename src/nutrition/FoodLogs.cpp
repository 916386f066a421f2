/*
 * Keeps the account's food logs in two record files held in one global pair, which the load, save,
 * file-access and upgrade calls require (they throw when it is missing). LoadFoodLog reads the
 * current file first and the archive second. SaveFoodLog writes into whichever file already holds
 * the day, or else picks one by the day's distance from today. Opening runs the archive pass, and
 * a failure there leaves the files not open. Nested TFoodLogBatch objects, counted in gBatches,
 * hold back SaveFoodLog's commits until the outermost one ends.
 */
#include "nutrition/FoodLogs.h"

#include "energy/CalorieStat.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodXML.h"
#include "nutrition/Recipes.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <exception>

namespace {
constexpr qint32 kSignature = 394857;
constexpr qint32 kLogRecord = 12;

struct LogFiles {
    QString folder;
    std::unique_ptr<XMLDB> current;
    std::unique_ptr<XMLDB> archive;
};
std::unique_ptr<LogFiles> gFiles;
// Number of live TFoodLogBatch objects; SaveFoodLog commits only when it is zero.
int gBatches = 0;

void openFiles(const QString& folder) {
    auto files = std::make_unique<LogFiles>();
    files->folder = folder;
    files->current =
        std::make_unique<XMLDB>(QDir(folder).filePath(QStringLiteral("FDBC.DAT")), kSignature);
    files->archive =
        std::make_unique<XMLDB>(QDir(folder).filePath(QStringLiteral("FDBA.DAT")), kSignature);
    gFiles = std::move(files);
}

// The archive pass: once the current file holds a log 60 or more days old, every log from it
// onwards that is 30 or more days old moves, byte for byte, to the archive. The archive is
// committed before the current file, so a failure in between leaves a log in both files, never
// in none.
void archiveOldLogs() {
    XMLDB& current = *gFiles->current;
    XMLDB& archive = *gFiles->archive;
    const int today = Clock::Today();
    int first = -1;
    for (int i = 0; i < current.Count(); ++i) {
        const XMLHandle& h = current.Handle(i);
        // With today 1000, the scan stops at the first log dated 940 or earlier.
        if (h.hXMLID == kLogRecord && WholeDay(h.hXMLDate) <= today - kArchivePassDays) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return;
    std::vector<std::pair<qint32, double>> moved;
    for (int i = first; i < current.Count(); ++i) {
        const XMLHandle& h = current.Handle(i);
        // From there a log moves when it is dated today minus 30 or earlier, e.g. 970 with today
        // 1000; younger logs stay.
        if (h.hXMLID != kLogRecord || WholeDay(h.hXMLDate) > today - kCurrentLogDays)
            continue;
        archive.AppendRawRecord(current.RawRecord(i));
        moved.emplace_back(h.hXMLID, h.hXMLDate);
    }
    // The deletes come after every copy and go by id and date, not by index.
    for (const auto& [id, date] : moved)
        current.Delete(id, date);
    archive.Commit();
    archive.FreeComitted();
    current.Commit();
    current.FreeComitted();
}

std::unique_ptr<TDaysMeals> readLog(XMLDB& file, double day) {
    // nullptr when the file has no record of the day.
    const XMLNode* doc = file.Load(kLogRecord, day, GetDataPassword());
    if (!doc)
        return nullptr;
    auto log = DayFromXML(*doc);
    log->SortMealsByTime();
    return log;
}

bool holdsLog(const XMLDB& file, double day) {
    const int i = file.FindXMLHandle(kLogRecord, day);
    // A handle whose operation is xmlToDel counts as absent.
    return i >= 0 && file.Handle(i).hOperation != xmlToDel;
}

// Files opened for one call when nobody has them open.
class FilesInUse {
public:
    // Throws EInternalError when the files are not open, so each call that creates one fails
    // before it touches gFiles.
    FilesInUse() {
        if (!gFiles)
            throw EInternalError(QStringLiteral("The food-log files are not open"));
    }
};

void upgradeFile(XMLDB& file) {
    std::vector<double> days;
    for (int i = 0; i < file.Count(); ++i)
        if (file.Handle(i).hXMLID == kLogRecord)
            days.push_back(file.Handle(i).hXMLDate);
    for (double day : days) {
        auto log = readLog(file, day);
        if (!log)
            continue;
        bool changed = false;
        for (auto& meal : log->Meals)
            for (auto& food : meal->WFL)
                if (NutrientsAllZero(food->EN))
                    changed = FillStoredFoodFromDatabase(*food, false) || changed;
        if (changed)
            file.Save(DayToXML(*log), kLogRecord, WholeDay(log->ForDate), GetDataPassword());
        file.FreeComitted();
    }
    // The saves of every day are committed together, after the last day.
    file.Commit();
    file.FreeComitted();
}
} // namespace

void OpenFoodLogFiles(const QString& userFolder) {
    openFiles(userFolder);
    try {
        archiveOldLogs();
    } catch (...) {
        // The files are dropped without Close or Discard, so FoodLogFilesOpen reports false, and
        // the error still reaches the caller.
        gFiles.reset();
        throw;
    }
}

void CloseFoodLogFiles() {
    if (!gFiles)
        return;
    // gFiles is emptied before closing, so it stays cleared even when Close throws.
    std::unique_ptr<LogFiles> files = std::move(gFiles);
    files->archive->Close();
    files->current->Close();
}

void DiscardFoodLogFiles() {
    if (!gFiles)
        return;
    std::unique_ptr<LogFiles> files = std::move(gFiles);
    files->archive->Discard();
    files->current->Discard();
}

bool FoodLogFilesOpen() {
    return gFiles != nullptr;
}

XMLDB& CurrentFoodLogFile() {
    FilesInUse check;
    return *gFiles->current;
}

XMLDB& ArchivedFoodLogFile() {
    FilesInUse check;
    return *gFiles->archive;
}

std::unique_ptr<TDaysMeals> LoadFoodLog(double d) {
    FilesInUse check;
    const double day = WholeDay(d);
    // The archive is read only when the current file has no log of the day.
    if (auto log = readLog(*gFiles->current, day))
        return log;
    return readLog(*gFiles->archive, day);
}

void SaveFoodLog(TDaysMeals& log) {
    FilesInUse check;
    log.ForDate = WholeDay(log.ForDate);
    const double day = log.ForDate;

    if (UserCollectionsOpen()) {
        // The day's totals overwrite the E, P, F, C, A and Fi fields of that day's collection
        // record.
        const TDietComp total = log.GetDietComp();
        TDBC* record = GetCollectionRecord(112, day);
        record->Load();
        TCalStat* cal = record->Data<TCalStat>();
        cal->E = total.Calories;
        cal->P = total.P;
        cal->F = total.F;
        cal->C = total.C;
        cal->A = total.A;
        cal->Fi = total.Fi;
        record->Save();
        // The replay commits every record file; otherwise the day's own file is committed (a
        // batch leaves both to its caller).
        if (gBatches == 0) {
            if (IsInEstimationSpan(day))
                UpdateCalorieEstimations();
            else
                record->Commit();
        }
    }

    XMLDB* target;
    // A file that already holds the day keeps it. Otherwise, with today 1000, a log of day 975
    // goes to the current file, and one of day 970 or 1030 (difference 30) goes to the archive.
    if (holdsLog(*gFiles->current, day))
        target = gFiles->current.get();
    else if (holdsLog(*gFiles->archive, day))
        target = gFiles->archive.get();
    else
        target = std::abs(day - Clock::Today()) < kCurrentLogDays ? gFiles->current.get()
                                                                  : gFiles->archive.get();
    target->Save(DayToXML(log), kLogRecord, day, GetDataPassword());
    // Inside a batch the save stays pending until the batch's end commits it.
    if (gBatches > 0)
        return;
    target->Commit();
    target->FreeComitted();
}

TFoodLogBatch::TFoodLogBatch() {
    ++gBatches;
}

TFoodLogBatch::~TFoodLogBatch() noexcept(false) {
    // Only the end of the outermost batch commits. Nothing is committed while an exception unwinds
    // or after the files were closed.
    if (--gBatches > 0 || !gFiles || std::uncaught_exceptions() > 0)
        return;
    for (XMLDB* file : {gFiles->current.get(), gFiles->archive.get()}) {
        file->Commit();
        file->FreeComitted();
    }
}

void UpgradeFoodLogs() {
    FilesInUse check;
    upgradeFile(*gFiles->current);
    upgradeFile(*gFiles->archive);
}
