/*
 * Keeps one TUpgradeInfo in gInfo, created from UPH.DAT at module start-up and reset at shutdown.
 * The two flags are stored as attributes of a single XML root node, read and written with the data
 * password.
 */
#include "startup/UpgradeData.h"

#include "base/DataFolder.h"
#include "storage/Errors.h"
#include "storage/XMLUtil.h"

#include <QFileInfo>
#include <memory>

namespace {
std::unique_ptr<TUpgradeInfo> gInfo;
QString upgradeFile() {
    return GetDataFolder() + QStringLiteral("UPH.DAT");
}
} // namespace

TUpgradeInfo::TUpgradeInfo(const QString& fileName) {
    // Both a missing file and a null document leave the flags at their default of false.
    if (!QFileInfo::exists(fileName))
        return;
    try {
        auto doc = LoadXMLFile(fileName, GetDataPassword());
        if (!doc)
            return;
        RecipesUpgraded = TextToBool(doc->GetAttrSL(QStringLiteral("RecipesUpgraded")));
        MenusUpgraded = TextToBool(doc->GetAttrSL(QStringLiteral("MenusUpgraded")));
    } catch (const EHalvoraError&) {
        // Both flags are reset, so a file that failed halfway through reading never leaves one
        // flag set from that file.
        RecipesUpgraded = MenusUpgraded = false;
    }
}

void TUpgradeInfo::SaveToFile(const QString& fileName) const {
    XMLNode root(QStringLiteral("UpgradeInformation"));
    root.AddAttr(QStringLiteral("RecipesUpgraded"), BoolToText(RecipesUpgraded));
    root.AddAttr(QStringLiteral("MenusUpgraded"), BoolToText(MenusUpgraded));
    SaveXMLFile(root, fileName, GetDataPassword());
}

void TUpgradeInfo::Save() const {
    SaveToFile(upgradeFile());
}

TUpgradeInfo& UpgradeInfo() {
    // Throws before LoadUpgradeInfo and after FreeUpgradeInfo, so callers get an error rather than
    // a null dereference.
    if (!gInfo)
        throw EInternalError(QStringLiteral("Upgrade flags are not loaded"));
    return *gInfo;
}

void LoadUpgradeInfo() {
    gInfo = std::make_unique<TUpgradeInfo>(upgradeFile());
}

void FreeUpgradeInfo() {
    gInfo.reset();
}
