/*
 * Wraps one owned XMLDB that stores one document per numbered record. Open replaces any previous
 * file, and Get guards every record operation against a closed file. Close, Discard and Commit do
 * nothing without an open file. ForEachReadableRecord walks the handles and loads the newest
 * record of each number with the data password. SaveRecord and DeleteRecord keep the caller's id
 * in step with the file.
 */
#include "storage/RecordFile.h"

#include "storage/Errors.h"
#include "storage/XMLUtil.h"

void TRecordFile::Open(const QString& path) {
    Close();
    fFile = std::make_unique<XMLDB>(path, fSignature);
}

void TRecordFile::Close() {
    if (!fFile)
        return;
    // Moving the file out first leaves IsOpen false even when Close throws, and db is destroyed on
    // leaving either way.
    const std::unique_ptr<XMLDB> db = std::move(fFile);
    try {
        db->Close();
    } catch (...) {
        db->Discard(); // no second attempt from the destructor
        throw;
    }
}

void TRecordFile::Discard() {
    if (!fFile)
        return;
    const std::unique_ptr<XMLDB> db = std::move(fFile);
    db->Discard();
}

void TRecordFile::Commit() {
    if (!fFile)
        return;
    fFile->Commit();
    fFile->FreeComitted();
}

XMLDB& TRecordFile::Get() const {
    if (!fFile)
        throw EInternalError(
            QStringLiteral("The %1 file is not open").arg(QString::fromLatin1(fDescription)));
    return *fFile;
}

void TRecordFile::ForEachRecord(const std::function<void(qint32, const XMLNode&)>& f) const {
    ForEachReadableRecord(f, nullptr);
}

void TRecordFile::ForEachReadableRecord(
    const std::function<void(qint32, const XMLNode&)>& f,
    const std::function<void(const EHalvoraError&)>& onDamaged) const {
    XMLDB& db = Get();
    for (int i = 0; i < db.Count(); ++i) {
        const XMLHandle& h = db.Handle(i);
        // Only the newest record of a number counts.
        if (h.hXMLID < kFirstRecord || db.FindXMLHandle(h.hXMLID, h.hXMLDate) != i)
            continue;
        const qint32 id = h.hXMLID;
        const double date = h.hXMLDate;
        try {
            // A null document from Load is skipped without calling f.
            if (const XMLNode* doc = db.Load(id, date, GetDataPassword()))
                f(id, *doc);
        } catch (EHalvoraError& e) {
            // Errors of the record's reader name the file and the record as the database does.
            if (e.fileName().isEmpty()) {
                e.setFileName(db.FileName);
                e.prefixDetail(XMLDB::RecordName(id, date));
            }
            // ForEachRecord passes no onDamaged, so there the annotated error propagates and the
            // walk stops at that record.
            if (!onDamaged)
                throw;
            onDamaged(e);
        }
    }
}

void TRecordFile::SaveRecord(int& id, std::unique_ptr<XMLNode> doc) {
    XMLDB& db = Get();
    // Records of this file are all saved with date value 0, and new numbers come from kFirstRecord
    // to kLastRecord.
    const qint32 number = id == -1 ? db.GetFreeID(kFirstRecord, kLastRecord) : id;
    db.Save(std::move(doc), number, 0, GetDataPassword());
    // The caller's id changes only after Save returns, so a failed save leaves -1 and the next
    // save asks for a free number again.
    id = number;
}

void TRecordFile::DeleteRecord(int& id) {
    if (id == -1)
        return;
    // Date 0 matches the value SaveRecord stores every record under.
    Get().Delete(id, 0);
    id = -1;
}
