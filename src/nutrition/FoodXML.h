// The stored forms of foods, logged foods, meals and days ("w", "Food", "WFood", "MealInfo",
// "FoodLog", "UFood", "FFood"), shared by food logs, user foods, frequent foods, recipes, menus
// and packages.
#pragma once

#include "nutrition/FoodData.h"
#include "storage/XMLData.h"

#include <memory>

class TUserFood;
class TFrequentFood;

std::unique_ptr<XMLNode> WeightToXML(const TWeightItem& w);
TWeightItem WeightFromXML(const XMLNode& n);

std::unique_ptr<XMLNode> FoodToXML(const TFoodItem& f);
std::unique_ptr<TFoodItem> FoodFromXML(const XMLNode& n);

std::unique_ptr<XMLNode> WFoodToXML(const TWFoodItem& w);
std::unique_ptr<TWFoodItem> WFoodFromXML(const XMLNode& n);

std::unique_ptr<XMLNode> MealToXML(const TMeal& m);
std::unique_ptr<TMeal> MealFromXML(const XMLNode& n);

std::unique_ptr<XMLNode> DayToXML(const TDaysMeals& d);
std::unique_ptr<TDaysMeals> DayFromXML(const XMLNode& n);

// The food form's attributes and children written into an element of any name (the derived
// forms append their own attributes after these).
void WriteFoodForm(const TFoodItem& f, XMLNode& x);
// Reads the food form's values, units and recipe into f (EInvalidXMLFile when a required
// attribute is missing). allowRecipe is false for forms that never carry one.
void ReadFoodForm(const XMLNode& n, TFoodItem& f, bool allowRecipe = true);
