// The installation's upgrade flags (UPH.DAT): which one-time data upgrades have run.
#pragma once

#include <QString>

class TUpgradeInfo {
public:
    // Reads the flags from the file; a missing or unreadable file leaves both false, so the
    // passes (which only fill in values that are missing) run again and the file is rewritten.
    explicit TUpgradeInfo(const QString& fileName);
    void SaveToFile(const QString& fileName) const;
    // Saves to UPH.DAT in the data folder.
    void Save() const;

    bool RecipesUpgraded = false;
    bool MenusUpgraded = false;
};

// The process-wide flags (read at module start-up).
TUpgradeInfo& UpgradeInfo();
void LoadUpgradeInfo();
void FreeUpgradeInfo();
