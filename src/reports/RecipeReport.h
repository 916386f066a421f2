// The printout of a recipe's directions: "Recipe Instructions", the recipe's name and the
// directions as they are shown in the recipe book.
#pragma once

#include "reports/MyReports.h"

// directionsHtml is a whole rich-text page (only what lies inside its body is used) or, when it
// holds no body, plain text whose lines are kept.
TMyReport RecipeInstructionsReport(const QString& recipeName, const QString& directionsHtml);
