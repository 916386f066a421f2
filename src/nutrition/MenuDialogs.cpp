/*
 * Pure helpers behind the food log's small dialogs. They turn a day's composition, its names and
 * the saved-menu list into texts and values. Non-finite nutrient figures are read as 0 throughout,
 * so NaN or infinite totals show as 0 instead of spreading into percentages. The saved-menu
 * helpers read the list kept by Menus and return empty results when it has not been loaded.
 */
#include "nutrition/MenuDialogs.h"

#include "base/Formatting.h"
#include "nutrition/Menus.h"

#include <cmath>

namespace {
// Turns calories into kilojoules for the energy column when kj is asked for.
constexpr double kJoulesPerCalorie = 4.184;

double finiteOr0(double v) {
    return std::isfinite(v) ? v : 0;
}
} // namespace

// Example: P 10, F 0, C 20, A 0 give two slices, Protein 40 and Carbs 80. Fats and Alcohol are
// dropped because their energy is 0, so the pie never gets an empty slice.
std::vector<TEnergySlice> EnergySlices(const TDietComp& c) {
    const TEnergySlice all[] = {
        {QStringLiteral("Protein"), finiteOr0(c.P) * 4, QStringLiteral("#C0DCC0")},
        {QStringLiteral("Fats"), finiteOr0(c.F) * 9, QStringLiteral("#0000FF")},
        {QStringLiteral("Carbs"), finiteOr0(c.C) * 4, QStringLiteral("#FF0000")},
        {QStringLiteral("Alcohol"), finiteOr0(c.A) * 7, QStringLiteral("#000000")},
    };
    std::vector<TEnergySlice> slices;
    for (const TEnergySlice& s : all)
        if (s.Energy > 0)
            slices.push_back(s);
    return slices;
}

QString CheckNewMealName(const QString& name) {
    return name.trimmed().isEmpty() ? QStringLiteral("Please, specify a meal name") : QString();
}

TMenuOptionsTexts MenuOptionsTexts(const TDaysMeals& d) {
    if (d.IsMenu())
        return {QStringLiteral("Menu Options and its current Dietary Composition"),
                QStringLiteral("Menu Name"),
                QStringLiteral("Menu Notes"),
                QStringLiteral("Menu Composition"),
                d.MenuName,
                true};
    return {QStringLiteral("Food Log Notes and Dietary Composition"),
            QStringLiteral("Log Date"),
            QStringLiteral("Log Notes"),
            QStringLiteral("Log Composition"),
            QStringLiteral("Food Log ") + DateToLongText(d.ForDate),
            false};
}

QStringList CompositionHeadings(bool kj) {
    QStringList h{QStringLiteral("Protein (g)"), QStringLiteral("Fats (g)"),
                  QStringLiteral("Carbs (g)")};
    if (kj)
        h << QStringLiteral("Energy (kj)") << QStringLiteral("Protein (%kj)")
          << QStringLiteral("Fats (%kj)") << QStringLiteral("Carbs (%kj)");
    else
        h << QStringLiteral("Calories (kcal)") << QStringLiteral("Protein (%cal)")
          << QStringLiteral("Fats (%cal)") << QStringLiteral("Carbs (%cal)");
    return h;
}

// Each share divides a macronutrient's energy by the stated Calories, not by the sum of the
// slices, so the shares need not add up to 100. Example: P 25 with Calories 500 gives 100 / 500,
// shown as 20%. Only the energy column changes with kj; the shares do not.
QStringList CompositionRow(const TDietComp& c, bool kj) {
    const double p = finiteOr0(c.P), f = finiteOr0(c.F), carbs = finiteOr0(c.C),
                 cal = finiteOr0(c.Calories);
    // A share needs energy to be a share of; without it (or without the nutrient) it is 0%.
    auto share = [cal](double nutrientEnergy) {
        if (nutrientEnergy <= 0 || cal <= 0)
            return QStringLiteral("0%");
        return FormatNumber(nutrientEnergy / cal * 100, 0) + QLatin1Char('%');
    };
    return {FormatNumber(p, 0),     FormatNumber(f, 0),
            FormatNumber(carbs, 0), FormatNumber(kj ? cal * kJoulesPerCalorie : cal, 0),
            share(p * 4),           share(f * 9),
            share(carbs * 4)};
}

QString CheckMenuName(const QString& name) {
    return name.trimmed().isEmpty() ? QStringLiteral("Please, enter a menu name!") : QString();
}

void ApplyMenuOptions(TDaysMeals& d, const QString& name, const QString& notes) {
    d.MenuName = name;
    d.MenuNotes = notes;
}

QStringList SavedMenuNames() {
    QStringList names;
    if (const TMenuList* list = SavedMenus())
        for (const auto& m : *list)
            names << m->MenuName;
    return names;
}

// An unloaded list or a position outside it gives an empty text instead of indexing the vector.
QString SavedMenuNotes(int index) {
    const TMenuList* list = SavedMenus();
    if (!list || index < 0 || index >= static_cast<int>(list->size()))
        return {};
    return (*list)[static_cast<size_t>(index)]->MenuNotes;
}

// Days are plain day numbers, so the neighbours are today plus or minus whole days, listed in the
// order the captions appear.
std::vector<TQuickDay> QuickLogDays(int today) {
    return {{QStringLiteral("The day before yesterday"), today - 2},
            {QStringLiteral("Yesterday"), today - 1},
            {QStringLiteral("Today"), today},
            {QStringLiteral("Tomorrow"), today + 1}};
}
