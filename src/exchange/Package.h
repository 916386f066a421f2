// Import/export packages (extension HVP): a record database holding a header record and one
// record per exported item, each the item's own document.
#pragma once

#include "storage/XMLData.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class XMLDB;

// One item of an open package: its record number and its document.
class TIEXML {
public:
    qint32 XID = 0;
    std::unique_ptr<XMLNode> XML;
};

enum TPackageStatus {
    pkOpened = 0,
    pkUnreadable = 1, // no header, a malformed header or an item that does not read
    pkNeedsNewer = 2, // the header asks for a newer version
    pkPassword = 3,   // the package has a password and the one given does not fit
    pkCancelled = 4,  // the user cancelled reading the items
};

// Reports the items read so far; false stops (the user cancelled).
using TPackageProgressFn = std::function<bool(qint64 done, qint64 total)>;

class TPackage {
public:
    static constexpr qint32 kSignature = 23904823;
    static constexpr qint32 kHeaderRecord = 4;
    static constexpr qint32 kLevel = 1;

    // Opens the record database; a file that does not exist yet is created only when something
    // is written. EXMLIOError when the file cannot be opened or is not a package.
    explicit TPackage(const QString& fileName);
    // Closes as Close does, swallowing a failure (call Close to learn of it).
    ~TPackage();
    TPackage(const TPackage&) = delete;
    TPackage& operator=(const TPackage&) = delete;

    // Reads the header and every item with the password the user typed. A new (empty) file gets
    // its header, written when the package is closed.
    TPackageStatus Open(const QString& password, const TPackageProgressFn& progress = {});
    bool IsOpen() const { return fStatus == pkOpened; }
    TPackageStatus Status() const { return fStatus; }
    // True when the file held no record when it was opened.
    bool IsNew() const { return fNew; }
    const QString& FileName() const { return fFileName; }

    const std::vector<std::unique_ptr<TIEXML>>& Items() const { return fItems; }
    // Adds a document as a new item with a free record number (written by Commit or Close).
    void AddItem(std::unique_ptr<XMLNode> node);
    // Removes the items at these positions of Items().
    void DeleteItems(std::vector<int> positions);
    // The header's password (empty when none); a blank one removes it.
    QString Password() const { return fPassword; }
    void SetPassword(const QString& password);

    // Writes the pending changes now.
    void Commit();
    // Open: writes the pending changes and releases the file. Not open: releases it without
    // writing anything. Raises what the commit raises (the file is released anyway).
    void Close();
    bool Closed() const { return fDB == nullptr; }

private:
    QString fFileName;
    std::unique_ptr<XMLDB> fDB;
    std::vector<std::unique_ptr<TIEXML>> fItems;
    TPackageStatus fStatus = pkUnreadable;
    QString fPassword;
    qint32 fLevel = kLevel;
    bool fNew = false;

    void saveHeader();
    void requireOpen() const;
};

// A copy of a document (attributes, children and chunks).
std::unique_ptr<XMLNode> CloneDocument(const XMLNode& node);
