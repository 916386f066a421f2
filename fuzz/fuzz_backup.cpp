// Fuzzes backup archives: the input gets the magic and a correct CRC so that the entries are
// what is tested; then the archive is verified, planned (the dry run) and restored into a
// scratch data folder. Whatever the entries say, nothing outside that folder may change.
#include "exchange/Backup.h"
#include "exchange/Restore.h"
#include "storage/Coder.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtEndian>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {
QString root() {
    static const QString r = QStringLiteral("/tmp/halvora-fuzz-backup-%1").arg(::getpid());
    return r;
}

void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Names and contents of everything under folder except its "data" folder.
QByteArray outsideFingerprint(const QString& folder) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList names;
    while (it.hasNext()) {
        it.next();
        const QString rel = QDir(folder).relativeFilePath(it.filePath());
        if (rel == QLatin1String("data") || rel.startsWith(QLatin1String("data/")))
            continue;
        names << rel;
    }
    names.sort();
    for (const QString& n : names) {
        h.addData(n.toUtf8());
        QFile f(QDir(folder).filePath(n));
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
    }
    return h.result();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetRestoreUsesTrash(false);
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (bytes.size() < 8)
        bytes.resize(8, '\0');
    qToLittleEndian<quint32>(kBackupMagic, bytes.data());
    qToLittleEndian<quint32>(CRC32Of(bytes.constData() + 8, bytes.size() - 8), bytes.data() + 4);

    QDir(root()).removeRecursively();
    const QString dataFolder = root() + QStringLiteral("/data");
    put(dataFolder + QStringLiteral("/usr1/LI.DAT"), "login");
    put(dataFolder + QStringLiteral("/FM.DAT"), "menus");
    put(root() + QStringLiteral("/outside/keep.dat"), "outside");
    put(root() + QStringLiteral("/data2/sibling.dat"), "sibling");
    const QString archive = root() + QStringLiteral("/in.hvb");
    put(archive, bytes);
    const QByteArray before = outsideFingerprint(root());

    bool valid = true;
    try {
        VerifyBackup(archive);
    } catch (const EHalvoraError&) {
        valid = false;
    }
    try {
        PlanRestore(archive, dataFolder);
    } catch (const EHalvoraError&) {
        if (valid)
            std::abort(); // the dry run refuses what verification accepted
    }
    try {
        RestoreBackup(archive, dataFolder);
    } catch (const EInvalidBackup&) {
        if (valid)
            std::abort();
    } catch (const EHalvoraError&) {
    }
    if (outsideFingerprint(root()) != before)
        std::abort();
    if (QFileInfo::exists(dataFolder + QStringLiteral("/restore.journal")) ||
        QFileInfo::exists(dataFolder + QStringLiteral("/restore.new")))
        std::abort();
    return 0;
}
