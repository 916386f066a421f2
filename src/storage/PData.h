// Typed record collections of the logged-in account: one dated record per kind of data and day,
// kept in the four-monthly record database files PS<third><year>.dat of the account's folder.
#pragma once

#include "storage/XMLData.h"
#include "storage/XMLDatabase.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TDBC;
class EHalvoraError;

// The payload of one record: each stored kind of data derives from it.
class TDBD {
public:
    virtual ~TDBD() = default;
    // Fills the payload from a stored document (EInvalidXMLFile when it is not readable).
    virtual void CopyFromXML(const XMLNode& x) = 0;
    // A new document holding the payload.
    virtual std::unique_ptr<XMLNode> CopyToXML() = 0;
    TDBC* Parent = nullptr;
};

// One family of record database files named prefix + period suffix + ".dat".
class TDBFManager {
public:
    // Opens every file of the folder named prefix*.dat (EXMLIOError when one cannot be opened).
    // With deferWrites nothing is written until DeferWrites is cleared: commits are held, and a
    // period's missing file is created by its first real commit rather than when it is first
    // asked for. A reader can so compute and report everything before it tries to store.
    TDBFManager(const QString& folder, const QString& filePrefix, bool deferWrites = false);
    // Commits every file; failures are reported by CommitAll, not here.
    ~TDBFManager();

    // "1" January-April, "2" May-August, "3" September-December, followed by the year.
    static QString GetSuffix(double d);
    static bool MatchSuffix(const QString& fileName, const QString& suffix);
    // The file of a date, created (with its header) when missing.
    XMLDB& GetDBF(double d);
    int GetDBFIndex(double d);
    // Commits every file (nothing while DeferWrites is set).
    void CommitAll();

    std::vector<std::unique_ptr<XMLDB>> DBFList;
    QString FNPrefix;
    QString Folder;
    bool DeferWrites = false;
};

// One record of a collection.
class TDBC {
public:
    TDBC(qint32 cID, double cIDDate, int cDBIndex);
    ~TDBC();
    // Reads the payload from its file unless it is loaded.
    void Load();
    // Stores the payload's document in its file (written at the next commit).
    void Save();
    // Commits the record's file (nothing while the manager defers writes).
    void Commit();
    void FreeDBD();
    // Attaches a payload (owned) and sets its Parent.
    void SetData(std::unique_ptr<TDBD> data);
    template <class T> T* Data() { return static_cast<T*>(DBData.get()); }

    qint32 ID;
    double IDDate;
    std::unique_ptr<TDBD> DBData;
    int DBIndex;
};

constexpr qint32 kFirstCollection = 111;
constexpr qint32 kLastCollection = 133;

// The registry of the logged-in account (exists between OpenUserCollections and
// CloseUserCollections). A record whose date is not a day of 1900 to 9999 is damaged: it is left
// out with a storage warning (its file keeps it). deferWrites: see TDBFManager; the writes then
// happen in CloseUserCollections.
void OpenUserCollections(const QString& userFolder, bool deferWrites = false);
// Loads every record's payload; a record that cannot be read is handed to onDamaged and removed
// from the registry (its file keeps it until a newer record of the same day replaces it).
void DropUnreadableCollectionRecords(const std::function<void(const EHalvoraError&)>& onDamaged);
// Commits everything and releases the registry. Commit failures propagate after the registry is
// released.
void CloseUserCollections();
// Releases the registry without writing anything that is pending.
void DiscardUserCollections();
bool UserCollectionsOpen();
TDBFManager& UserDBFManager();
// The records of a collection in ascending date order.
std::vector<std::unique_ptr<TDBC>>& Collection(qint32 id);

// Each subsystem registers the payload class of its collections at module start-up, so that the
// storage names none of them. A collection without a factory has no payload.
using TPayloadFactory = std::unique_ptr<TDBD> (*)();
void RegisterCollectionPayload(qint32 id, TPayloadFactory factory);
void ClearCollectionPayloads();

std::unique_ptr<TDBD> CreateCollectionPayload(qint32 id);
TDBC* AddCollectionRecord(std::unique_ptr<TDBD> payload, qint32 id, double date);
TDBC* FindCollectionRecord(qint32 id, double date);
TDBC* GetCollectionRecord(qint32 id, double date);
void DeleteCollectionRecord(qint32 id, double date);
// Index in Collection(id) of the last record dated on or before the day, or -1.
int LastCollectionIndexOnOrBefore(qint32 id, double date);
