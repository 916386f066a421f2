// Where the installation's data lives: the folder "Data" beside the executable, unless a test or
// the data tool points elsewhere.
#pragma once

#include <QString>

// The data folder with a trailing separator.
QString GetDataFolder();
// Points the data folder elsewhere (tests, halvora-data --data); an empty path restores the
// default.
void SetDataFolder(const QString& folder);
