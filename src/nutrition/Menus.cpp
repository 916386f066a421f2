/*
 * Keeps FM.DAT as one record file and mirrors its menus in an in-memory list that lives until
 * FreeSavedMenus. Each record is parsed with DayFromXML and tagged with its record id as MID.
 * SaveMenu, DeleteMenu and ReloadMenu use that id to address the record.
 */
#include "nutrition/Menus.h"

#include "base/DataFolder.h"
#include "nutrition/FoodXML.h"
#include "nutrition/Recipes.h"
#include "storage/Errors.h"
#include "storage/RecordFile.h"
#include "storage/XMLUtil.h"

namespace {

TRecordFile gFile(834763, "menus");
std::unique_ptr<TMenuList> gMenus;

// MID is set after parsing, so the menu always carries the id of the record it was read from.
std::unique_ptr<TDaysMeals> readMenu(qint32 id, const XMLNode& doc) {
    auto menu = DayFromXML(doc);
    menu->MID = id;
    return menu;
}

} // namespace

void OpenMenusFile() {
    gFile.Open(GetDataFolder() + QStringLiteral("FM.DAT"));
}

void CloseMenusFile() {
    gFile.Close();
}

void CommitMenusFile() {
    gFile.Commit();
}

void DiscardMenusFile() {
    gFile.Discard();
}

bool MenusFileOpen() {
    return gFile.IsOpen();
}

void LoadSavedMenus() {
    if (gMenus)
        return;
    auto loaded = std::make_unique<TMenuList>();
    gFile.ForEachRecord(
        [&loaded](qint32 id, const XMLNode& doc) { loaded->push_back(readMenu(id, doc)); });
    gMenus = std::move(loaded);
}

void FreeSavedMenus() {
    gMenus.reset();
}

TMenuList* SavedMenus() {
    return gMenus.get();
}

void SaveMenu(TDaysMeals& m) {
    gFile.SaveRecord(m.MID, DayToXML(m));
}

void DeleteMenu(TDaysMeals& m) {
    gFile.DeleteRecord(m.MID);
}

// The MID is copied first because the assignment below destroys the entry, which may be m itself.
// A missing list, MID -1, an id not in the list or an unreadable record all give null and leave
// the list unchanged.
TDaysMeals* ReloadMenu(const TDaysMeals& m) {
    const int mid = m.MID; // m may be the entry that is replaced
    if (!gMenus || mid == -1)
        return nullptr;
    for (auto& entry : *gMenus) {
        if (entry->MID != mid)
            continue;
        const XMLNode* doc = gFile.Get().Load(mid, 0, GetDataPassword());
        if (!doc)
            return nullptr;
        auto fresh = readMenu(mid, *doc);
        entry = std::move(fresh);
        return entry.get();
    }
    return nullptr;
}

// Only foods whose additional nutrients are all zero are refilled. A menu is rewritten only when
// some fill reported a change. Putting the call before `|| changed` makes every food's fill run,
// even after an earlier one succeeded.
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
