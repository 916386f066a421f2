// The recipe file (RBOX.DAT in the data folder); the recipes themselves live in the food
// database's "Recipes" category.
#pragma once

#include "nutrition/FoodData.h"

void OpenRecipeFile();
// Commits and closes RBOX.DAT.
void CloseRecipeFile();
bool RecipeFileOpen();
// Writes the pending changes of RBOX.DAT and keeps it open.
void CommitRecipeFile();
// Releases RBOX.DAT without writing what is pending.
void DiscardRecipeFile();
// Reads every recipe (records 10 and above) into the "Recipes" category.
void LoadRecipes();
// Stores a recipe under its RID (a free number is taken first when it is -1).
void SaveRecipe(TFoodItem& recipe);
void DeleteRecipe(TFoodItem& recipe);
// Gives an older stored food the values of the database food of the same name: the food itself,
// or for a recipe each ingredient (and then the recipe's totals are recomputed). True when any
// value changed. The upgrade passes of recipes, menus, frequent foods and food logs share it.
bool FillStoredFoodFromDatabase(TFoodItem& food, bool alsoMainValues);
// The one-time pass that fills missing nutrients of recipe ingredients from the food database.
void UpgradeRecipes();
