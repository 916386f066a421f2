/*
 * Reads and writes the training options and the user-defined column definitions, each kept as a
 * collection record.
 */
#include "training/TrainingOptions.h"

#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/ProgramRandom.h"

TTrainOpt& LoadTrainingOptions() {
    TDBC* rec = GetCollectionRecord(kTrainingOptionsCollection, kTrainingOptionsKey);
    rec->Load();
    return *rec->Data<TTrainOpt>();
}

// The record is loaded so it has a payload to save, and all user collections are committed right
// away.
void SaveTrainingOptions() {
    TDBC* rec = GetCollectionRecord(kTrainingOptionsCollection, kTrainingOptionsKey);
    rec->Load();
    rec->Save();
    UserDBFManager().CommitAll();
}

// id -1 picks a random unused id in range and returns -1 when every id is taken. An unreadable
// record gets a fresh payload, which the new values overwrite.
qint32 SaveUserColumn(qint32 id, const QString& name, qint32 width) {
    if (id == -1) {
        std::vector<qint32> free;
        for (qint32 i = kFirstUserColumnID; i <= kLastUserColumnID; ++i)
            if (!FindCollectionRecord(kUserColumnsCollection, i))
                free.push_back(i);
        if (free.empty())
            return -1;
        id = free[size_t(ProgramRandom().bounded(int(free.size())))];
    }
    if (id < kFirstUserColumnID || id > kLastUserColumnID)
        throw EInternalError(QStringLiteral("Bad user column ID %1").arg(id));
    TDBC* rec = GetCollectionRecord(kUserColumnsCollection, id);
    try {
        rec->Load();
    } catch (const EHalvoraError&) {
        // A definition that cannot be read is replaced by the new one.
        rec->SetData(CreateCollectionPayload(kUserColumnsCollection));
    }
    auto* c = rec->Data<TUDC>();
    c->UDC_id = id;
    c->UDC_name = name;
    c->UDC_width = width;
    rec->Save();
    return id;
}

// Records that fail to load are skipped. Each id is reset from the record's IDDate, and the
// pointers refer into the loaded records.
std::vector<TUDC*> UserColumns() {
    std::vector<TUDC*> list;
    for (const auto& rec : Collection(kUserColumnsCollection)) {
        try {
            rec->Load();
        } catch (const EHalvoraError&) {
            continue;
        }
        if (auto* c = rec->Data<TUDC>()) {
            c->UDC_id = WholeDay(rec->IDDate);
            list.push_back(c);
        }
    }
    return list;
}
