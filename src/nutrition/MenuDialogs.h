// What the small dialogs of the food log decide without widgets: the new-meal check, the texts,
// composition row and energy pie of the options dialog, the open-menu list and the open-log
// day buttons.
#pragma once

#include "nutrition/FoodData.h"

#include <QString>
#include <QStringList>
#include <vector>

// One slice of an energy pie: protein, fats, carbs or alcohol with its energy and colour.
struct TEnergySlice {
    QString Label;
    double Energy = 0;
    QString Color;
};
// The slices of the energy sources of c (P × 4, F × 9, C × 4, A × 7), only those above 0.
std::vector<TEnergySlice> EnergySlices(const TDietComp& c);

// New meal: the warning for a name that is empty after trimming, else an empty text.
QString CheckNewMealName(const QString& name);
inline const QString kNewMealDefaultName = QStringLiteral("A new meal");

// The options dialog of a menu or of a food log.
struct TMenuOptionsTexts {
    QString Title, NameLabel, NotesLabel, CompositionLabel;
    QString Name;      // the name field's first text
    bool NameEditable; // a log's name is its date
};
TMenuOptionsTexts MenuOptionsTexts(const TDaysMeals& d);
// The headings and values of the one-row composition table (kilojoules when kj).
QStringList CompositionHeadings(bool kj);
QStringList CompositionRow(const TDietComp& c, bool kj);
// OK: the warning for a name that is empty after trimming, else an empty text.
QString CheckMenuName(const QString& name);
// OK after the check: the name as typed and the notes go into d.
void ApplyMenuOptions(TDaysMeals& d, const QString& name, const QString& notes);

// Open-menu dialog: the saved menus' names in list order.
QStringList SavedMenuNames();
// The notes of the saved menu at a list position (empty outside the list).
QString SavedMenuNotes(int index);

// Open-log dialog: the days of "The day before yesterday", "Yesterday", "Today", "Tomorrow".
struct TQuickDay {
    QString Caption;
    int Day;
};
std::vector<TQuickDay> QuickLogDays(int today);
