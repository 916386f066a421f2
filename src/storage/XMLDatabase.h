// A record database: one file of numbered, dated records, each a scrambled document. Opening
// indexes the record headers; documents load on demand; changes stay in memory until a commit
// rewrites the whole file through its temporary file.
#pragma once

#include "storage/XMLData.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

enum THandleOperation { xmlToAdd, xmlToDel, xmlToKeep };

struct XMLHandle {
    qint32 hXMLID = 0;
    double hXMLDate = 0;
    qint32 hXMLSize = 0;
    // File offset of the image; kNotInFile for a pending addition.
    qint64 hFilePosition = 0;
    std::unique_ptr<XMLNode> hXMLNode;
    THandleOperation hOperation = xmlToKeep;
    QByteArray hPassword;
    // A pending addition may carry an image copied byte for byte from another database.
    QByteArray hRawImage;

    static constexpr qint64 kNotInFile = 2147483647;
};

class XMLDB {
public:
    static constexpr quint32 kMagic = 0x00BC614F;
    // A file with more records is refused (EXMLIOError): the index costs about 150 bytes a
    // record, and no file of the program comes near this.
    static constexpr int kMaxRecords = 2000000;
    // Where a file cannot be mapped into memory it is read whole, up to this size.
    static constexpr qint64 kMaxUnmappedSize = 512LL * 1024 * 1024;

    // Opens and indexes the file, or creates it with its 8-byte header. EXMLIOError for a wrong
    // magic or signature, a truncated record, or a file that cannot be read or created. Every
    // storage error of the database names its file (EHalvoraError::fileName) and says why.
    // With createOnCommit a missing file is not created now but by the first commit that has
    // something to write, so that a database can be used where nothing may be written.
    XMLDB(const QString& dbFileName, qint32 subSign, bool createOnCommit = false);
    // Commits what is pending (as Close does) but cannot report a failure; call Close to know.
    ~XMLDB();
    XMLDB(const XMLDB&) = delete;
    XMLDB& operator=(const XMLDB&) = delete;

    // The document of a record, owned by the database until the next commit; none when the key
    // is unknown or deleted. EInvalidXMLFile when the image does not read with the password.
    XMLNode* Load(qint32 xmlID, double xmlDate, const QByteArray& xmlPassword);
    // Stores a document for the key; nothing reaches the disk before Commit. A document whose
    // text equals what the file already holds for the key changes nothing.
    void Save(std::unique_ptr<XMLNode> node, qint32 xmlID, double xmlDate,
              const QByteArray& xmlPassword);
    void Delete(qint32 xmlID, double xmlDate);
    // A record number in [lowRange, highRange) that no handle uses (EInternalError when 1000 draws
    // find none).
    qint32 GetFreeID(qint32 lowRange, qint32 highRange);
    // Writes every pending change; the old file stays intact until the new one is complete.
    void Commit();
    void FreeComitted();
    // Commit, FreeComitted and release of every handle (the database is then empty and closed).
    void Close();
    // Drops every pending change and closes without writing anything.
    void Discard();
    // While held, no database of the process writes anything (commits do nothing): the program
    // is ending after an unexpected error, and what was pending then is meant to be lost.
    static void HoldCommits(bool held);
    static bool CommitsHeld();
    // Drops what is pending without writing it and closes (after a commit that failed).
    void Abandon();

    // The raw bytes of a record as stored: its 16-byte header followed by its image.
    QByteArray RawRecord(int index);
    // A pending addition whose image is copied as it is (from RawRecord of another database).
    void AppendRawRecord(const QByteArray& rawRecord);

    int FindXMLHandle(qint32 xmlID, double xmlDate) const;
    // "record 12 dated 45000", as errors and warnings name a record.
    static QString RecordName(qint32 xmlID, double xmlDate);
    int Count() const { return static_cast<int>(fHandles.size()); }
    const XMLHandle& Handle(int index) const { return *fHandles[index]; }
    bool HasPendingChanges() const;
    qint32 SubSign() const { return fSubSign; }

    QString FileName;

private:
    struct Key {
        qint32 id;
        quint64 date;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const noexcept {
            return std::hash<quint64>()(k.date * 0x9E3779B97F4A7C15ull ^ quint32(k.id));
        }
    };
    static Key keyOf(qint32 id, double date);

    qint32 fSubSign;
    // The file does not exist yet (created on commit).
    bool fNotCreated = false;
    std::vector<std::unique_ptr<XMLHandle>> fHandles;
    std::unordered_map<Key, int, KeyHash> fIndex; // key -> index of the newest handle
    bool fClosed = false;

    // Read access to the file's bytes, mapped on first use and released before every rewrite.
    QFile fReadFile;
    const uchar* fMap = nullptr;
    qint64 fMapSize = 0;
    QByteArray fFallback;

    void open();
    void commitChanges();
    const uchar* fileBytes(qint64& size);
    void releaseFileBytes();
    void rebuildIndex();
    void appendHandle(std::unique_ptr<XMLHandle> h);
    // Whether the record at index holds a document with exactly the text of node.
    bool holdsDocument(int index, const XMLNode& node, const QByteArray& password);
};
