// Foods that users add (UA.DAT in the data folder, shared by every account), kept in the food
// database's "User-Added Foods" category.
#pragma once

#include "nutrition/FoodData.h"
#include "storage/XMLData.h"

#include <memory>

class TUserFood : public TFoodItem {
public:
    TUserFood() = default;
    // A copy of any food without its recipe, filed under that food's category.
    explicit TUserFood(const TFoodItem& food);
    TUserFood(const TUserFood& other);
    // A new food: all values 0, no units, never saved, filed nowhere.
    explicit TUserFood(const QString& name);
    // Makes this food equal to another again (name, values, serving size, units, FID, category).
    void Overwrite(const TUserFood& other);

    int FID = -1;
    // The category it is filed under for searching; -1 unknown.
    int CategoryID = -1;
    // The serving (grams) in which the values were entered; they are stored per 100 g.
    double ServingSize = 100;
};

std::unique_ptr<XMLNode> UserFoodToXML(const TUserFood& u);
std::unique_ptr<TUserFood> UserFoodFromXML(const XMLNode& n);

// UA.DAT held open across many writes (an import): while it is open, SaveUserFood and
// DeleteUserFood write into it and nothing reaches the disk before CloseUserFoodsFile commits.
void OpenUserFoodsFile();
// Commits and releases the file (released even when the commit fails; the error is raised).
void CloseUserFoodsFile();
// Releases the file without writing what is pending.
void DiscardUserFoodsFile();
bool UserFoodsFileOpen();

// Reads every user food of UA.DAT (records 10 and above) into a new "User-Added Foods" category
// of the food tree (creating the file when missing); EInvalidXMLFile for an unreadable record.
void LoadUserFoods();
// Stores the food under its FID (a free number is taken first when it is -1): into the open
// file, or with UA.DAT opened and committed around the write.
void SaveUserFood(TUserFood& u);
// Deletes the food's record when it has one and sets FID to -1.
void DeleteUserFood(TUserFood& u);
