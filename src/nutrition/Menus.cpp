#include "nutrition/Menus.h"

#include "nutrition/FoodXML.h"
#include "nutrition/Recipes.h"
#include "startup/DataFolder.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

namespace {

constexpr qint32 kSignature = 834763;
constexpr qint32 kFirstRecord = 10;
constexpr qint32 kLastRecord = 2147483642;

std::unique_ptr<XMLDB> gFile;
std::unique_ptr<TMenuList> gMenus;

XMLDB& file() {
    if (!gFile)
        throw EInternalError(QStringLiteral("The menus file is not open"));
    return *gFile;
}

std::unique_ptr<TDaysMeals> readMenu(XMLDB& db, qint32 id, double date) {
    const XMLNode* doc = db.Load(id, date, GetDataPassword());
    if (!doc)
        return nullptr;
    auto menu = DayFromXML(*doc);
    menu->MID = id;
    return menu;
}

} // namespace

void OpenMenusFile() {
    CloseMenusFile();
    gFile = std::make_unique<XMLDB>(GetDataFolder() + QStringLiteral("FM.DAT"), kSignature);
}

void CloseMenusFile() {
    if (!gFile)
        return;
    // Released even when the commit fails: the error still reaches the caller.
    const std::unique_ptr<XMLDB> db = std::move(gFile);
    db->Close();
}

bool MenusFileOpen() {
    return gFile != nullptr;
}

void LoadSavedMenus() {
    if (gMenus)
        return;
    XMLDB& db = file();
    auto loaded = std::make_unique<TMenuList>();
    for (int i = 0; i < db.Count(); ++i) {
        const XMLHandle& h = db.Handle(i);
        if (h.hXMLID < kFirstRecord || db.FindXMLHandle(h.hXMLID, h.hXMLDate) != i)
            continue;
        if (auto menu = readMenu(db, h.hXMLID, h.hXMLDate))
            loaded->push_back(std::move(menu));
    }
    gMenus = std::move(loaded);
}

void FreeSavedMenus() {
    gMenus.reset();
}

TMenuList* SavedMenus() {
    return gMenus.get();
}

void SaveMenu(TDaysMeals& m) {
    XMLDB& db = file();
    const qint32 id = m.MID == -1 ? db.GetFreeID(kFirstRecord, kLastRecord) : m.MID;
    db.Save(DayToXML(m), id, 0, GetDataPassword());
    m.MID = id;
}

void DeleteMenu(TDaysMeals& m) {
    if (m.MID == -1)
        return;
    file().Delete(m.MID, 0);
    m.MID = -1;
}

TDaysMeals* ReloadMenu(const TDaysMeals& m) {
    const int mid = m.MID; // m may be the entry that is replaced
    if (!gMenus || mid == -1)
        return nullptr;
    for (auto& entry : *gMenus) {
        if (entry->MID != mid)
            continue;
        auto fresh = readMenu(file(), mid, 0);
        if (!fresh)
            return nullptr;
        entry = std::move(fresh);
        return entry.get();
    }
    return nullptr;
}

void UpgradeMenus() {
    if (!gMenus)
        return;
    for (const auto& menu : *gMenus) {
        bool changed = false;
        for (const auto& meal : menu->Meals)
            for (const auto& food : meal->WFL)
                if (NutrientsAllZero(food->EN))
                    changed = FillStoredFoodFromDatabase(*food, true) || changed;
        if (changed)
            SaveMenu(*menu);
    }
}
