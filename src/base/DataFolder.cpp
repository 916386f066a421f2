/*
 * Resolves the data folder: an override from SetDataFolder, otherwise "Data" beside the
 * executable. The result always ends with exactly one separator.
 */
#include "base/DataFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString gOverride;
}

QString GetDataFolder() {
    if (!gOverride.isEmpty())
        return gOverride;
    // Without an application object, the current directory is used in place of the executable's
    // folder.
    const QString exeDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir::cleanPath(exeDir + QStringLiteral("/Data")) + QLatin1Char('/');
}

void SetDataFolder(const QString& folder) {
    if (folder.isEmpty()) {
        gOverride.clear();
        return;
    }
    gOverride = QDir::cleanPath(QDir(folder).absolutePath()) + QLatin1Char('/');
}
