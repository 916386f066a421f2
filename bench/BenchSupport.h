// Shared by the benchmarks: a scratch data folder that lives for the whole run.
#pragma once

#include "startup/DataFolder.h"

#include <QTemporaryDir>

inline const QString& BenchFolder() {
    static QTemporaryDir dir;
    static const bool set = (SetDataFolder(dir.path()), true);
    (void)set;
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}
