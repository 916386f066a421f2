/*
 * Copies the account's meals into plain name and time rows, so no meal object changes until OK.
 * Row arguments are not range-checked, except in Delete. SortByTime reorders through an index
 * permutation so the caller can keep its selection. OK builds fresh meals from the rows and hands
 * them to SetMealDictionary.
 */
#include "nutrition/MealDictionaryEdit.h"

#include "base/DialogService.h"
#include "base/Formatting.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

#include <algorithm>

TMealDictionaryEdit::TMealDictionaryEdit(const TMealList& meals) {
    fRows.reserve(meals.size());
    for (const auto& m : meals)
        fRows.push_back({m->MealName, m->TOD});
}

QString TMealDictionaryEdit::TimeText(int row) const {
    return TimeToText(fRows[row].TOD);
}

void TMealDictionaryEdit::SetName(int row, const QString& name) {
    fRows[row].Name = name;
}

void TMealDictionaryEdit::SetTime(int row, double t) {
    fRows[row].TOD = DayFraction(t);
}

int TMealDictionaryEdit::New() {
    fRows.push_back({kNewDictionaryMealName, DayFraction(Clock::NowDays())});
    return Count() - 1;
}

QString TMealDictionaryEdit::DeleteQuestion(int row) const {
    return QStringLiteral("Do you really want to delete the selected meal \nMeal: \t") +
           fRows[row].Name + QStringLiteral("\nTime: \t") + TimeText(row);
}

// The range check comes first, so a bad row neither warns nor asks. The one-meal rule is checked
// before the question, so the user is never asked about a deletion that would be refused.
bool TMealDictionaryEdit::Delete(int row) {
    if (row < 0 || row >= Count())
        return false;
    if (Count() <= 1) {
        Dialogs().Warning(QStringLiteral("At least 1 meal is required!"));
        return false;
    }
    if (!Dialogs().Question(DeleteQuestion(row)))
        return false;
    fRows.erase(fRows.begin() + row);
    return true;
}

int TMealDictionaryEdit::SortByTime(int follow) {
    // Sorting indices instead of rows lets the loop below find where `follow` landed. Example:
    // times 0.5, 0.25, 0.5 with follow 2 give order 1, 0, 2, so the result is 2. Stable sorting
    // keeps row 0 before row 2.
    std::vector<int> order(fRows.size());
    for (int i = 0; i < Count(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return fRows[a].TOD < fRows[b].TOD; });
    std::vector<Row> sorted;
    sorted.reserve(fRows.size());
    int moved = -1;
    for (int i = 0; i < Count(); ++i) {
        sorted.push_back(fRows[order[i]]);
        if (order[i] == follow)
            moved = i;
    }
    fRows = std::move(sorted);
    return moved;
}

// Checks run in order: no rows, then the first blank name. An empty list and a failed save both
// return the default Result, not saved with no row to select.
TMealDictionaryEdit::Result TMealDictionaryEdit::OK(const QString& userFolder) const {
    if (fRows.empty()) {
        Dialogs().Warning(QStringLiteral("At least 1 meal is required!"));
        return {};
    }
    for (int r = 0; r < Count(); ++r) {
        if (fRows[r].Name.trimmed().isEmpty()) {
            Dialogs().Warning(QStringLiteral("Meal names are required!"));
            return {false, r};
        }
    }
    TMealList meals;
    meals.reserve(fRows.size());
    for (const Row& r : fRows)
        meals.push_back(std::make_unique<TMeal>(r.Name, r.TOD));
    try {
        SetMealDictionary(std::move(meals), userFolder);
    } catch (const EHalvoraError& e) {
        Dialogs().Warning(QStringLiteral("The meals could not be saved.\n") + ErrorText(e));
        return {};
    }
    return {true, -1};
}
