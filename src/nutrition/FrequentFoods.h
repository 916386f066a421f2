// The account's frequent foods (FF.DAT): every food it logs, with a usage count; the shown ones
// are its favourite foods, and all of them rank first in food searches.
#pragma once

#include "nutrition/FoodData.h"
#include "storage/XMLData.h"

#include <memory>
#include <vector>

class TSFoodItem;

class TFrequentFood : public TFoodItem {
public:
    TFrequentFood() = default;
    // A deep copy of a food: UsageCount 1, not shown, never saved.
    explicit TFrequentFood(const TFoodItem& food);
    // Takes the edited food's name, values, units and recipe, keeps the count and the flag, and
    // saves the entry.
    void Update(const TFoodItem& food);

    int FID = -1;
    int UsageCount = 1;
    bool Showed = false;
};

using TFrequentFoodList = std::vector<std::unique_ptr<TFrequentFood>>;

std::unique_ptr<XMLNode> FrequentFoodToXML(const TFrequentFood& q);
std::unique_ptr<TFrequentFood> FrequentFoodFromXML(const XMLNode& n);

// FF.DAT of the logged-in account's folder, open from login (or account creation) to log-off.
void OpenFrequentFoodsFile(const QString& userFolder);
// Commits and closes the file.
void CloseFrequentFoodsFile();
// Closes the file without writing what is pending.
void DiscardFrequentFoodsFile();
bool FrequentFoodsFileOpen();
void CommitFrequentFoods();
// Reads every entry (records 10 and above) when the list does not exist yet; sorted by usage.
void LoadFrequentFoods();
void FreeFrequentFoods();
// The list, or none when no account is logged in.
TFrequentFoodList* FrequentFoodList();

void SaveFrequentFood(TFrequentFood& q);
void DeleteFrequentFood(TFrequentFood& q);
// Index of the entry whose upper-cased name equals the food's, or -1.
int FindFrequentFood(const TFoodItem& food);
void IncreaseUsage(TFrequentFood& q);
// Counts one use of the food a search hit stands for.
void CountFoodUse(const TSFoodItem& hit);
void AddToFavorites(const TSFoodItem& hit);
// The same for any food (a logged food counts as the food it is a copy of).
void CountFoodUse(const TFoodItem& food);
void AddToFavorites(const TFoodItem& food);
// Sorts by a column of the favourites tab: 0 name, 1 protein, 2 fats, 3 carbs, 4 energy;
// positive ascending, negative descending (name always ascending).
void SortFrequentFoods(int key);
// Highest usage first.
void SortFrequentFoodsByUsage();
// The one-time pass that fills missing additional nutrients from the food database.
void UpgradeFrequentFoods();
