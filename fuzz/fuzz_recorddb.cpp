// Fuzzes the record database: indexing, loading every record, and a commit after a change
// (which must always produce a database that opens again).
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = QStringLiteral("/tmp/halvora-fuzz-db-%1.DAT").arg(::getpid());
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    // Take the signature from the input so that the fuzzer need not guess it.
    const qint32 sign = size >= 8 ? qFromLittleEndian<qint32>(data + 4) : 666;
    try {
        XMLDB db(path, sign);
        for (int i = 0; i < db.Count(); ++i) {
            const XMLHandle& h = db.Handle(i);
            try {
                db.Load(h.hXMLID, h.hXMLDate, GetDataPassword());
            } catch (const EHalvoraError&) {
            }
        }
        if (db.Count() > 0)
            db.Delete(db.Handle(0).hXMLID, db.Handle(0).hXMLDate);
        db.Save(std::make_unique<XMLNode>(QStringLiteral("New")), 12, 45000, GetDataPassword());
        db.Commit();
    } catch (const EXMLIOError&) {
        return 0;
    } catch (const EInternalError&) {
        return 0;
    }
    try {
        XMLDB again(path, sign);
        if (again.FindXMLHandle(12, 45000) < 0)
            std::abort();
        again.Load(12, 45000, GetDataPassword());
    } catch (const EHalvoraError&) {
        std::abort(); // a commit must always leave a readable database
    }
    return 0;
}
