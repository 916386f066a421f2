/*
 * Keeps the workout templates in memory, loaded from a record file in the data folder. Loading
 * reads every readable record into a fresh list and replaces gTemplates only after the whole file
 * has been read. Saving and deleting work on the file record by record through gFile.Get() and
 * don't change gTemplates.
 */
#include "training/WorkoutTemplates.h"

#include "base/DataFolder.h"
#include "storage/Errors.h"
#include "storage/RecordFile.h"
#include "storage/StorageWarnings.h"
#include "storage/XMLUtil.h"

namespace {
TRecordFile gFile(kTemplateSignature, "workout templates");
TWorkoutList gTemplates;
constexpr qint32 kTemplateIDLimit = 0x7FFFFFFA;

QString templatePath() {
    return GetDataFolder() + QStringLiteral("PWTD.DAT");
}
} // namespace

void OpenTemplateFile() {
    gFile.Open(templatePath());
}

void CloseTemplateFile() {
    gFile.Close();
}

bool TemplateFileOpen() {
    return gFile.IsOpen();
}

void DiscardTemplateFile() {
    gFile.Discard();
}

// Records with ids below kFirstTemplateID are skipped, and unreadable ones are collected and
// reported in one warning. On any exception the file is discarded and the error rethrown, leaving
// gTemplates unchanged.
void LoadWorkoutTemplates() {
    OpenTemplateFile();
    TWorkoutList loaded;
    QStringList damaged;
    try {
        gFile.ForEachReadableRecord(
            [&loaded](qint32 id, const XMLNode& doc) {
                if (id < kFirstTemplateID)
                    return;
                auto w = std::make_unique<TWorkout>();
                w->FromXML(doc);
                w->WID = id;
                loaded.push_back(std::move(w));
            },
            [&damaged](const EHalvoraError& e) {
                damaged << (e.detail().isEmpty() ? ErrorReason(e) : e.detail());
            });
        CloseTemplateFile();
    } catch (...) {
        gFile.Discard();
        throw;
    }
    gTemplates = std::move(loaded);
    if (!damaged.isEmpty())
        StorageWarning(QStringLiteral("%1: %2 record(s) could not be read and are left out of the "
                                      "workout templates; the file keeps them as they are (%3)")
                           .arg(templatePath())
                           .arg(damaged.size())
                           .arg(damaged.join(QStringLiteral("; "))));
}

void FreeWorkoutTemplates() {
    gTemplates.clear();
}

TWorkoutList& WorkoutTemplates() {
    return gTemplates;
}

// An id of -1 draws a free id. WID is set only after Save returns, so a failed save keeps -1.
// ToXML also trims trailing empty rows from w.
void SaveWorkoutTemplate(TWorkout& w) {
    XMLDB& db = gFile.Get();
    qint32 id = w.WID;
    if (id == -1)
        id = db.GetFreeID(kFirstTemplateID, kTemplateIDLimit);
    db.Save(w.ToXML(), id, 0, GetDataPassword());
    w.WID = id;
}

// WID is reset to -1 whether or not a record was deleted.
void DeleteWorkoutTemplate(TWorkout& w) {
    if (w.WID != -1)
        gFile.Get().Delete(w.WID, 0);
    w.WID = -1;
}

TWorkout* FindWorkoutTemplate(qint32 wid) {
    for (const auto& w : gTemplates)
        if (w->WID == wid)
            return w.get();
    return nullptr;
}
