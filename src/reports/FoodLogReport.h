// The printout of a food log or menu as shown in the food log screen.
#pragma once

#include "reports/MyReports.h"

class TDaysMeals;

// The finished report of a document: heading, notes, meals with their foods, totals and the
// additional nutrients. Energy is always in kilocalories.
TMyReport FoodLogReport(const TDaysMeals& document);
