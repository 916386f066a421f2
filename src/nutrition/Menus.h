// Saved menus (FM.DAT in the data folder): planned days shared by every account.
#pragma once

#include "nutrition/FoodData.h"

#include <memory>
#include <vector>

using TMenuList = std::vector<std::unique_ptr<TDaysMeals>>;

void OpenMenusFile();
// Commits and closes FM.DAT.
void CloseMenusFile();
bool MenusFileOpen();
// Releases FM.DAT without writing what is pending.
void DiscardMenusFile();
// Writes what is pending in FM.DAT now.
void CommitMenusFile();
// Reads every menu (records 10 and above) when the list does not exist yet.
void LoadSavedMenus();
void FreeSavedMenus();
// The list, or none before loading.
TMenuList* SavedMenus();
// Stores a menu under its MID (a free number is taken first when it is -1).
void SaveMenu(TDaysMeals& m);
void DeleteMenu(TDaysMeals& m);
// Replaces the list's entry of m's MID by a fresh read of its record (dropping unsaved changes);
// returns the new object.
TDaysMeals* ReloadMenu(const TDaysMeals& m);
// The one-time pass that fills missing nutrients of menu foods from the food database.
void UpgradeMenus();
