// The machinery behind SearchFoods: the query's words, the word-start index over the upper-cased
// food names, and the plain scan over every food that the index must answer exactly like.
#pragma once

#include "nutrition/FoodDatabase.h"

#include <QStringList>

// The words of a query as the search compares them: the query is split at spaces (runs of
// spaces count as one) and each word is upper-cased as a whole, the way the names are, so that
// a letter whose capital is longer ("ß" to "SS") compares alike in both. At most 50 words.
QStringList FoodQueryWords(const QString& query);

// The search without the index: every food of every searched category is compared. Same
// results, ranks, order, 3,000-hit rule and messages as SearchFoods.
void ScanFoods(TSearchResults& results, const QString& query, int category, bool showMessages);

// Forgets the index; the tree was loaded (its first shippedCategories categories are those of
// foods.dat, which nothing changes afterwards) or freed (0).
void ResetFoodSearchIndex(int shippedCategories);
