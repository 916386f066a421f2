// The shared food database: the categories of foods.dat, then "User-Added Foods", then
// "Recipes"; the serving-unit dictionary (FW.DAT); the food search; the look-up that fills
// missing nutrients of stored foods by name.
#pragma once

#include "nutrition/FoodData.h"

#include <memory>
#include <vector>

// The tree, or none when foods.dat was missing at start-up.
TFoodTree* FoodTree();
// Reads foods.dat of the data folder into a new tree (EInvalidXMLFile when it is not readable).
void LoadFoodFile();
// Destroys the tree and the name look-up cache.
void FreeFoodDatabase();
// Appends an empty category (the user-food and recipe loaders fill theirs).
TFoodList* AddCategory(const QString& name);
// "User-Added Foods": the category before the last.
TFoodList* UserFoodsCategory();
int UserFoodsCategoryIndex();
// "Recipes": the last category.
TFoodList* RecipesCategory();
int RecipesCategoryIndex();
// Index of the category whose list holds this very object, or -1.
int CategoryOfFood(const TFoodItem* f);

// The serving-unit dictionary.
std::vector<TWeightItem>& ServingUnits();
// From FW.DAT, or the 23 default units when it does not exist (only when not loaded yet).
void LoadServingUnits();
void SaveServingUnits();
void FreeServingUnits();
std::vector<TWeightItem> DefaultServingUnits();

// The hits of a search, owned by the caller (the list is refilled by every search).
using TSearchResults = std::vector<TSFoodItem>;
constexpr int kMaxSearchHits = 3000;
// Finds the foods whose name has every word of the query at a word start; category -1 searches
// all categories. Frequent foods rank first (most used first), then earlier word starts.
void SearchFoods(TSearchResults& results, const QString& query, int category, bool showMessages);
// One hit per recipe in category order, however many there are.
void ListRecipes(TSearchResults& results);
// Copies the additional nutrients and fiber (and with alsoMainValues energy, protein, fat,
// carbohydrate and alcohol) from the database food of the same name; false when there is none.
bool FillNutrientsFromDatabase(TFoodItem& item, bool alsoMainValues);
