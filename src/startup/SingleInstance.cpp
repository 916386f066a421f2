#include "startup/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

QString TSingleInstance::LockPath(const QString& name) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(name + QStringLiteral(".instance.lock"));
}

TSingleInstance::TSingleInstance(const QString& name)
    : fLock(std::make_unique<QLockFile>(LockPath(name))) {
    // Only a lock whose process is gone counts as stale, however long the first instance runs.
    fLock->setStaleLockTime(0);
    fFirst = fLock->tryLock(100);
}

TSingleInstance::~TSingleInstance() = default;
