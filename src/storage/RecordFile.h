// A record database that its owner holds open between Open and Close, with the record operations
// shared by the dictionaries and lists kept one document per record: numbered records from 10,
// date value 0, the fixed data password.
#pragma once

#include "storage/Errors.h"
#include "storage/XMLDatabase.h"

#include <functional>
#include <memory>

class TRecordFile {
public:
    static constexpr qint32 kFirstRecord = 10;
    static constexpr qint32 kLastRecord = 2147483642;

    // description names the file in the error raised when it is used while closed.
    TRecordFile(qint32 signature, const char* description)
        : fSignature(signature), fDescription(description) {}

    // Opens (or creates) the file, closing a previous one first.
    void Open(const QString& path);
    // Commits and releases the file; it is released even when the commit fails, and the error
    // still reaches the caller.
    void Close();
    // Releases the file without writing its pending changes.
    void Discard();
    bool IsOpen() const { return fFile != nullptr; }
    // Commits pending changes and releases the committed documents.
    void Commit();
    // The open file (EInternalError when closed).
    XMLDB& Get() const;

    // Calls f with the number and document of the newest record of every number from
    // kFirstRecord, in file order.
    // A storage error of a record, or one that f raises, names the file and the record.
    void ForEachRecord(const std::function<void(qint32 id, const XMLNode& doc)>& f) const;
    // The same, except that a record that cannot be read, or that f refuses with a storage error,
    // is handed to onDamaged and skipped (every record when onDamaged is empty: then the error
    // propagates).
    void ForEachReadableRecord(const std::function<void(qint32 id, const XMLNode& doc)>& f,
                               const std::function<void(const EHalvoraError&)>& onDamaged) const;
    // Stores a document under id, taking a free number first when id is -1; id is set only once
    // the document is stored.
    void SaveRecord(int& id, std::unique_ptr<XMLNode> doc);
    // Deletes the record of id when it has one and sets id to -1.
    void DeleteRecord(int& id);

private:
    qint32 fSignature;
    const char* fDescription;
    std::unique_ptr<XMLDB> fFile;
};
