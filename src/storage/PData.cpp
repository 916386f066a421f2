/*
 * Keeps the logged-in account's dated records, grouped by collection id. A TDBFManager holds one
 * XMLDB per four-month file with the prefix PS, and each TDBC record knows its id, whole day and
 * file index. It loads its payload on demand through a factory registered per collection id.
 * OpenUserCollections fills one list per id, sorted by day, from the handles of every file. The
 * lookup, add and delete functions keep that order, and Close or Discard end the session by
 * dropping the registry.
 */
#include "storage/PData.h"

#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/StorageWarnings.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <exception>

namespace {
constexpr qint32 kCollectionSignature = 666;

struct Registry {
    std::unique_ptr<TDBFManager> manager;
    // Slot i holds the records of collection kFirstCollection + i.
    std::array<std::vector<std::unique_ptr<TDBC>>, kLastCollection - kFirstCollection + 1> lists;
};
std::unique_ptr<Registry> gRegistry;
// The factories live outside the registry, so they stay registered across logins.
std::array<TPayloadFactory, kLastCollection - kFirstCollection + 1> gFactories{};

// Every access to the lists or the manager goes through here and fails with an internal error when
// no account is open.
Registry& registry() {
    if (!gRegistry)
        throw EInternalError(QStringLiteral("No account is logged in"));
    return *gRegistry;
}

int dayOf(double d) {
    return WholeDay(d);
}

bool earlierDay(const std::unique_ptr<TDBC>& a, const std::unique_ptr<TDBC>& b) {
    return dayOf(a->IDDate) < dayOf(b->IDDate);
}
} // namespace

// ---------------------------------------------------------------------------------------------

TDBFManager::TDBFManager(const QString& folder, const QString& filePrefix, bool deferWrites)
    : FNPrefix(filePrefix), Folder(folder), DeferWrites(deferWrites) {
    QDir dir(folder);
    // The existing files are opened in name order, which fixes their indexes in DBFList; records
    // keep those indexes as DBIndex.
    const QStringList names =
        dir.entryList({filePrefix + QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        DBFList.push_back(std::make_unique<XMLDB>(dir.filePath(name), kCollectionSignature));
}

TDBFManager::~TDBFManager() = default;

QString TDBFManager::GetSuffix(double d) {
    const QDate date = DaysToDate(d);
    // Months are grouped in fours: month 9 gives (8)/4+1 = 3, so the suffix is "3" followed by the
    // year's digits.
    const int third = (date.month() - 1) / 4 + 1;
    return QString::number(third) + QString::number(date.year());
}

bool TDBFManager::MatchSuffix(const QString& fileName, const QString& suffix) {
    return QFileInfo(fileName).fileName().contains(suffix);
}

int TDBFManager::GetDBFIndex(double d) {
    const QString suffix = GetSuffix(d);
    for (size_t i = 0; i < DBFList.size(); ++i)
        if (MatchSuffix(DBFList[i]->FileName, suffix))
            return static_cast<int>(i);
    // When no file matches the date's suffix, a new one is appended, so its index is the last in
    // DBFList and existing indexes do not shift.
    const QString path = QDir(Folder).filePath(FNPrefix + suffix + QStringLiteral(".dat"));
    DBFList.push_back(std::make_unique<XMLDB>(path, kCollectionSignature, DeferWrites));
    return static_cast<int>(DBFList.size() - 1);
}

XMLDB& TDBFManager::GetDBF(double d) {
    return *DBFList[GetDBFIndex(d)];
}

void TDBFManager::CommitAll() {
    // While writes are deferred, nothing is committed here; each file's pending changes stay in
    // memory.
    if (DeferWrites)
        return;
    for (auto& db : DBFList) {
        db->Commit();
        db->FreeComitted();
    }
}

// ---------------------------------------------------------------------------------------------

TDBC::TDBC(qint32 cID, double cIDDate, int cDBIndex)
    : ID(cID), IDDate(WholeDay(cIDDate)),
      DBIndex(cDBIndex == -1 ? UserDBFManager().GetDBFIndex(cIDDate) : cDBIndex) {}

TDBC::~TDBC() = default;

void TDBC::SetData(std::unique_ptr<TDBD> data) {
    DBData = std::move(data);
    if (DBData)
        DBData->Parent = this;
}

void TDBC::Load() {
    // A payload already in memory is kept, so repeated loads do not reread the file.
    if (DBData)
        return;
    XMLDB& db = *UserDBFManager().DBFList.at(DBIndex);
    const XMLNode* doc = db.Load(ID, IDDate, GetDataPassword());
    std::unique_ptr<TDBD> payload = CreateCollectionPayload(ID);
    // With no factory registered for the id, the record stays without a payload and the next Load
    // tries again.
    if (!payload)
        return;
    payload->Parent = this;
    // A record that its file no longer holds starts again as an empty payload.
    if (doc) {
        try {
            payload->CopyFromXML(*doc);
        } catch (EHalvoraError& e) {
            // The file and record name are added only by the innermost handler, so an error that
            // already names a file passes through unchanged.
            if (e.fileName().isEmpty()) {
                e.setFileName(db.FileName);
                e.prefixDetail(XMLDB::RecordName(ID, IDDate));
            }
            throw;
        }
    }
    DBData = std::move(payload);
}

void TDBC::Save() {
    if (!DBData)
        return;
    UserDBFManager().DBFList.at(DBIndex)->Save(DBData->CopyToXML(), ID, IDDate, GetDataPassword());
}

void TDBC::Commit() {
    // With writes deferred, only the record's Save into its XMLDB has happened and its file is
    // left as it is.
    if (UserDBFManager().DeferWrites)
        return;
    XMLDB& db = *UserDBFManager().DBFList.at(DBIndex);
    db.Commit();
    db.FreeComitted();
}

void TDBC::FreeDBD() {
    DBData.reset();
}

// ---------------------------------------------------------------------------------------------

void OpenUserCollections(const QString& userFolder, bool deferWrites) {
    auto reg = std::make_unique<Registry>();
    reg->manager = std::make_unique<TDBFManager>(userFolder, QStringLiteral("PS"), deferWrites);
    // The new registry replaces any previous one without closing its files.
    gRegistry = std::move(reg);
    TDBFManager& m = *gRegistry->manager;
    for (size_t i = 0; i < m.DBFList.size(); ++i) {
        const XMLDB& db = *m.DBFList[i];
        for (int h = 0; h < db.Count(); ++h) {
            const XMLHandle& handle = db.Handle(h);
            if (handle.hXMLID < kFirstCollection || handle.hXMLID > kLastCollection)
                continue;
            // A date no day can have would send every walk over the days (the estimation
            // replay, an export) across centuries: such a record is damaged and left out.
            if (!IsValidDayNumber(handle.hXMLDate)) {
                StorageWarning(QStringLiteral("%1: %2 has no valid date and is skipped")
                                   .arg(QDir::toNativeSeparators(db.FileName),
                                        XMLDB::RecordName(handle.hXMLID, handle.hXMLDate)));
                continue;
            }
            gRegistry->lists[handle.hXMLID - kFirstCollection].push_back(
                std::make_unique<TDBC>(handle.hXMLID, handle.hXMLDate, static_cast<int>(i)));
        }
    }
    // The stable sort orders the records by whole day and keeps their file and handle order within
    // one day; the binary searches below rely on this order.
    for (auto& list : gRegistry->lists)
        std::stable_sort(list.begin(), list.end(), earlierDay);
}

void CloseUserCollections() {
    if (!gRegistry)
        return;
    // The registry is detached first, so UserCollectionsOpen is already false while the files are
    // closed.
    std::unique_ptr<Registry> reg = std::move(gRegistry);
    // Clearing the flag means the manager no longer holds back commits during the close.
    reg->manager->DeferWrites = false;
    // Every file is tried once; the first failure reaches the caller, later ones are warnings.
    std::exception_ptr first;
    for (auto& db : reg->manager->DBFList) {
        try {
            db->Close();
        } catch (const std::exception& e) {
            if (first)
                StorageWarning(QStringLiteral("Pending changes of %1 could not be written: %2")
                                   .arg(QDir::toNativeSeparators(db->FileName), ErrorReason(e)));
            else
                first = std::current_exception();
            // A file that failed to close is abandoned, and the loop goes on to the remaining
            // files.
            db->Abandon();
        }
    }
    reg.reset();
    if (first)
        std::rethrow_exception(first);
}

void DropUnreadableCollectionRecords(const std::function<void(const EHalvoraError&)>& onDamaged) {
    for (auto& list : registry().lists) {
        // Every record is loaded as it is checked, so the payloads of the records that are kept
        // stay in memory afterwards.
        std::erase_if(list, [&onDamaged](const std::unique_ptr<TDBC>& r) {
            try {
                r->Load();
                return false;
            } catch (const EHalvoraError& e) {
                onDamaged(e);
                return true;
            }
        });
    }
}

void DiscardUserCollections() {
    if (!gRegistry)
        return;
    std::unique_ptr<Registry> reg = std::move(gRegistry);
    // Each file's Discard runs without any exception handling, after the registry has already been
    // detached.
    for (auto& db : reg->manager->DBFList)
        db->Discard();
}

bool UserCollectionsOpen() {
    return gRegistry != nullptr;
}

TDBFManager& UserDBFManager() {
    return *registry().manager;
}

std::vector<std::unique_ptr<TDBC>>& Collection(qint32 id) {
    if (id < kFirstCollection || id > kLastCollection)
        throw EInternalError(QStringLiteral("Unknown collection %1").arg(id));
    return registry().lists[id - kFirstCollection];
}

void RegisterCollectionPayload(qint32 id, TPayloadFactory factory) {
    if (id < kFirstCollection || id > kLastCollection)
        throw EInternalError(QStringLiteral("Unknown collection %1").arg(id));
    // A later registration for the same id replaces the earlier factory.
    gFactories[id - kFirstCollection] = factory;
}

void ClearCollectionPayloads() {
    gFactories.fill(nullptr);
}

std::unique_ptr<TDBD> CreateCollectionPayload(qint32 id) {
    if (id < kFirstCollection || id > kLastCollection)
        return nullptr;
    const TPayloadFactory factory = gFactories[id - kFirstCollection];
    // A null payload is returned for an id outside the range or with no factory registered.
    return factory ? factory() : nullptr;
}

TDBC* AddCollectionRecord(std::unique_ptr<TDBD> payload, qint32 id, double date) {
    auto& list = Collection(id);
    auto record = std::make_unique<TDBC>(id, date, -1);
    record->SetData(std::move(payload));
    TDBC* result = record.get();
    // upper_bound places the record after any records of the same day, so the list stays sorted
    // and the new record comes last among its day.
    auto at = std::upper_bound(list.begin(), list.end(), record, earlierDay);
    list.insert(at, std::move(record));
    return result;
}

// This returns the index of the last record whose day is at most the given one, or -1 if there is
// none: days [10, 12, 12, 15] with date 12.7 give day 12, upper_bound index 3, and the result is
// 2.
int LastCollectionIndexOnOrBefore(qint32 id, double date) {
    const auto& list = Collection(id);
    const int day = dayOf(date);
    auto it =
        std::upper_bound(list.begin(), list.end(), day, [](int d, const std::unique_ptr<TDBC>& r) {
            return d < dayOf(r->IDDate);
        });
    return static_cast<int>(it - list.begin()) - 1;
}

TDBC* FindCollectionRecord(qint32 id, double date) {
    const auto& list = Collection(id);
    const int i = LastCollectionIndexOnOrBefore(id, date);
    // When several records share a day, the last of them is returned.
    if (i >= 0 && dayOf(list[i]->IDDate) == dayOf(date))
        return list[i].get();
    return nullptr;
}

TDBC* GetCollectionRecord(qint32 id, double date) {
    if (TDBC* r = FindCollectionRecord(id, date))
        return r;
    // A missing record is created with a fresh payload, which is null if no factory is registered.
    return AddCollectionRecord(CreateCollectionPayload(id), id, date);
}

void DeleteCollectionRecord(qint32 id, double date) {
    auto& list = Collection(id);
    const int i = LastCollectionIndexOnOrBefore(id, date);
    // Nothing happens when no record has that day.
    if (i < 0 || dayOf(list[i]->IDDate) != dayOf(date))
        return;
    TDBC& r = *list[i];
    // The record's own whole day is its key in the file, whatever time of day was passed.
    UserDBFManager().DBFList.at(r.DBIndex)->Delete(id, r.IDDate);
    list.erase(list.begin() + i);
}
