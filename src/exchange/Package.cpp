/*
 * Keeps an import/export package in an XMLDB file: a header record holding the required level and
 * an optional password, and item records numbered from TRecordFile::kFirstRecord. Open must return
 * pkOpened before AddItem, DeleteItems, SetPassword or Commit, which otherwise throw
 * EInternalError; it copies each item document into fItems so the database can free its own. Close
 * saves only an opened package, discarding changes otherwise, and after it the object cannot be
 * opened again.
 */
#include "exchange/Package.h"

#include "storage/Errors.h"
#include "storage/RecordFile.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <algorithm>
#include <unordered_set>

namespace {
const QString kRoot = QStringLiteral("IEHVP");
const QString kReq = QStringLiteral("REQ");
const QString kPass = QStringLiteral("PASS");
constexpr double kHeaderDate = 1;
} // namespace

// Deep copy: a binary node goes through a SaveToText/CreateFromBytes round trip; any other copies
// name, value and attributes and recurses into its children.
std::unique_ptr<XMLNode> CloneDocument(const XMLNode& node) {
    if (node.Binary)
        return XMLNode::CreateFromBytes(node.SaveToText());
    auto copy = std::make_unique<XMLNode>(node.Name, node.Value);
    copy->Attrs = node.Attrs;
    for (const auto& child : node.Children)
        copy->AddNode(CloneDocument(*child));
    return copy;
}

TPackage::TPackage(const QString& fileName)
    : fFileName(fileName), fDB(std::make_unique<XMLDB>(fileName, kSignature, true)) {}

TPackage::~TPackage() {
    try {
        Close();
    } catch (...) {
        // Close reports failures to callers that ask; a destructor cannot.
    }
}

// Each call resets items, status, password and level, so a retry with another password starts
// clean. An empty database is a new package: its header is written at once, with the password
// unless it is blank.
TPackageStatus TPackage::Open(const QString& password, const TPackageProgressFn& progress) {
    if (!fDB)
        throw EInternalError(QStringLiteral("The package is closed"));
    fItems.clear();
    fStatus = pkUnreadable;
    fPassword.clear();
    fLevel = kLevel;
    XMLDB& db = *fDB;
    fNew = db.Count() == 0;
    if (fNew) {
        if (!password.trimmed().isEmpty())
            fPassword = password;
        saveHeader();
        fStatus = pkOpened;
        return fStatus;
    }
    try {
        const XMLNode* header = db.Load(kHeaderRecord, kHeaderDate, GetDataPassword());
        // A missing header, a wrong root name or no REQ attribute leaves the status pkUnreadable.
        if (!header || header->Name != kRoot || !header->FindAttr(kReq))
            return fStatus;
        const qint32 level = header->GetAttrI(kReq);
        if (level > kLevel) {
            fStatus = pkNeedsNewer;
            return fStatus;
        }
        const XMLAttr* pass = header->FindAttr(kPass);
        // The stored password must equal the given one exactly; a package without PASS opens with
        // any password.
        if (pass && pass->Value != password) {
            fStatus = pkPassword;
            return fStatus;
        }
        fLevel = level;
        fPassword = pass ? pass->Value : QString();
        // Only the newest record of a number counts.
        std::vector<int> records;
        for (int i = 0; i < db.Count(); ++i) {
            const XMLHandle& h = db.Handle(i);
            // Handle i is kept only when FindXMLHandle for its id and date returns i itself; the
            // header and other records below kFirstRecord are skipped.
            if (h.hXMLID >= TRecordFile::kFirstRecord &&
                db.FindXMLHandle(h.hXMLID, h.hXMLDate) == i)
                records.push_back(i);
        }
        std::vector<std::unique_ptr<TIEXML>> items;
        items.reserve(records.size());
        const qint64 total = static_cast<qint64>(records.size());
        for (qint64 n = 0; n < total; ++n) {
            // Cancellation is checked before each record; on cancel or a record that does not
            // load, fItems stays empty.
            if (progress && !progress(n, total)) {
                fStatus = pkCancelled;
                return fStatus;
            }
            const XMLHandle& h = db.Handle(records[n]);
            const qint32 id = h.hXMLID;
            const XMLNode* doc = db.Load(id, h.hXMLDate, GetDataPassword());
            if (!doc)
                return fStatus;
            auto item = std::make_unique<TIEXML>();
            item->XID = id;
            item->XML = CloneDocument(*doc);
            items.push_back(std::move(item));
        }
        if (progress)
            progress(total, total);
        // The documents were copied: the database need not keep them.
        db.FreeComitted();
        fItems = std::move(items);
    } catch (const EHalvoraError&) {
        // A record that does not read, or cannot be read: not a readable package.
        return fStatus;
    }
    fStatus = pkOpened;
    return fStatus;
}

void TPackage::requireOpen() const {
    if (!fDB || fStatus != pkOpened)
        throw EInternalError(QStringLiteral("The package is not open"));
}

void TPackage::saveHeader() {
    auto header = std::make_unique<XMLNode>(kRoot);
    header->AddAttrI(kReq, fLevel);
    if (!fPassword.trimmed().isEmpty())
        header->AddAttr(kPass, fPassword);
    fDB->Save(std::move(header), kHeaderRecord, kHeaderDate, GetDataPassword());
}

void TPackage::AddItem(std::unique_ptr<XMLNode> node) {
    requireOpen();
    auto item = std::make_unique<TIEXML>();
    // Each new item gets a free number in the item range and date 0, the same date DeleteItems
    // uses.
    item->XID = fDB->GetFreeID(TRecordFile::kFirstRecord, TRecordFile::kLastRecord);
    item->XML = CloneDocument(*node);
    fDB->Save(std::move(node), item->XID, 0, GetDataPassword());
    fItems.push_back(std::move(item));
}

void TPackage::DeleteItems(std::vector<int> positions) {
    requireOpen();
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // Deleting from the highest position down keeps the lower positions valid while fItems
    // shrinks: {1, 3, 1} becomes {1, 3}, and 3 is erased before 1.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        const int p = *it;
        if (p < 0 || p >= static_cast<int>(fItems.size()))
            continue;
        fDB->Delete(fItems[p]->XID, 0);
        fItems.erase(fItems.begin() + p);
    }
}

void TPackage::SetPassword(const QString& password) {
    requireOpen();
    // A blank password is stored as null, so saveHeader writes no PASS attribute.
    fPassword = password.trimmed().isEmpty() ? QString() : password;
    saveHeader();
}

void TPackage::Commit() {
    requireOpen();
    fDB->Commit();
    fDB->FreeComitted();
}

void TPackage::Close() {
    if (!fDB)
        return;
    // fDB is emptied first, so a second Close or the destructor does nothing. If closing throws,
    // the changes are discarded and the error goes on to the caller.
    const std::unique_ptr<XMLDB> db = std::move(fDB);
    fItems.clear();
    if (fStatus != pkOpened) {
        db->Discard();
        return;
    }
    try {
        db->Close();
    } catch (...) {
        db->Discard();
        throw;
    }
}
