// Small data folders and hand-made archives for the backup and restore tests.
#pragma once

#include "accounts/UsersData.h"
#include "exchange/BackupArchive.h"
#include "storage/Coder.h"
#include "storage/XMLData.h"
#include "storage/XMLDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QtEndian>

// Every file (its bytes) and folder ("<folder>") under folder, by relative path.
inline QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> m;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString rel = QDir(folder).relativeFilePath(it.filePath());
        if (it.fileInfo().isDir()) {
            m.insert(rel, QByteArrayLiteral("<folder>"));
        } else {
            QFile f(it.filePath());
            f.open(QIODevice::ReadOnly);
            m.insert(rel, f.readAll());
        }
    }
    return m;
}

inline void PutFile(const QString& folder, const QString& rel, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(rel);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// An account folder with its login file.
inline void PutAccount(const QString& folder, const QString& dirName, const QString& userName,
                       const QByteArray& extra = {}) {
    TUser u;
    u.UDir = QDir(folder).filePath(dirName);
    u.UName = userName;
    QDir().mkpath(u.UDir);
    u.SaveLogFile();
    PutFile(u.UDir, QStringLiteral("FDBC.DAT"), extra.isEmpty() ? userName.toUtf8() : extra);
}

// A string store whose entry 10 is version.
inline void PutStringStore(const QString& folder, const QString& version) {
    XMLDB db(QDir(folder).filePath(QStringLiteral("rs.dat")), 654);
    db.Save(std::make_unique<XMLNode>(QStringLiteral("S"), version), 10, 10,
            QByteArrayLiteral("10"));
    db.Close();
}

struct RawEntry {
    int kind; // 0 folder, 1 file, anything else to test the reader
    QByteArray path;
    QByteArray data;
    qint64 size = -1; // the size field when it should not be data.size()
};

// An archive of the given entries; the CRC is right unless crcDelta is given.
inline QByteArray RawArchive(const std::vector<RawEntry>& entries, quint32 crcDelta = 0) {
    QByteArray body;
    for (const auto& e : entries) {
        char head[6];
        head[0] = static_cast<char>(e.kind);
        qToLittleEndian<quint32>(
            static_cast<quint32>(e.size >= 0 || e.size < -1 ? e.size : e.data.size()), head + 1);
        head[5] = static_cast<char>(e.path.size());
        body += QByteArray(head, 6) + e.path + e.data;
    }
    QByteArray out(8, '\0');
    qToLittleEndian<quint32>(kBackupMagic, out.data());
    qToLittleEndian<quint32>(CRC32Of(body.constData(), body.size()) + crcDelta, out.data() + 4);
    return out + body;
}
