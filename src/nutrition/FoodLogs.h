// Food-log storage: one record per day (number 12, dated by the day) in the account's current
// file FDBC.DAT or its archive FDBA.DAT; saving a log hands the day's intake to its energy record.
#pragma once

#include "nutrition/FoodData.h"

#include <memory>

class XMLDB;

// Opens both files of the account folder (creating them when missing) and moves logs that have
// grown old from the current file to the archive.
void OpenFoodLogFiles(const QString& userFolder);
// Commits and closes both files.
void CloseFoodLogFiles();
// Closes both files without writing what is pending.
void DiscardFoodLogFiles();
bool FoodLogFilesOpen();
XMLDB& CurrentFoodLogFile();
XMLDB& ArchivedFoodLogFile();

// The log of a day (meals sorted by time), or none.
std::unique_ptr<TDaysMeals> LoadFoodLog(double d);
// Stores a log (its date cut to the day) and copies the day's intake into the day's energy
// record; both are written to disk.
void SaveFoodLog(TDaysMeals& log);
// While one lives, SaveFoodLog stores logs and energy records without committing them and
// without replaying the estimation, for writing many days at once (generated histories); its end
// commits both log files once. The caller commits the records and replays.
class TFoodLogBatch {
public:
    TFoodLogBatch();
    ~TFoodLogBatch() noexcept(false);
    TFoodLogBatch(const TFoodLogBatch&) = delete;
    TFoodLogBatch& operator=(const TFoodLogBatch&) = delete;
};
// The one-time pass that fills missing additional nutrients of logged foods from the database.
void UpgradeFoodLogs();

// Days a log stays in the current file, and the age at which the archive pass starts moving.
constexpr int kCurrentLogDays = 30;
constexpr int kArchivePassDays = 60;
