// The meal dictionary editor's working list ("Edit my default daily meals"): a copy of the
// account's meals that the user renames, re-times, adds to, deletes from and sorts, and the OK
// step that checks it and makes it the account's dictionary.
#pragma once

#include "nutrition/FoodData.h"

#include <QString>
#include <vector>

inline const QString kNewDictionaryMealName = QStringLiteral("A new meal");

class TMealDictionaryEdit {
public:
    struct Row {
        QString Name; // as typed
        double TOD = 0;
    };

    // A copy of the meals (name and time of day only).
    explicit TMealDictionaryEdit(const TMealList& meals);

    int Count() const { return static_cast<int>(fRows.size()); }
    const Row& At(int row) const { return fRows[row]; }
    // The time column's text (after the time-format setting).
    QString TimeText(int row) const;
    void SetName(int row, const QString& name);
    // Keeps the time of day only.
    void SetTime(int row, double timeOfDay);

    // "New Meal": appends "A new meal" at the current time of day; returns its row.
    int New();
    // "Delete Meal": refuses the last meal with a warning, asks (Yes/No) otherwise; true when the
    // row was removed.
    bool Delete(int row);
    QString DeleteQuestion(int row) const;
    // "Sort by time": ascending time of day, meals of the same time keep their order. Returns
    // where the meal at `follow` went (-1 for -1).
    int SortByTime(int follow = -1);

    // The outcome of OK: Saved, or the row to select (-1 for none) after a refusal.
    struct Result {
        bool Saved = false;
        int Row = -1;
    };
    // "OK": every name must be non-empty after trimming (the first offending row is returned)
    // and there must be a meal; then the rows, names as typed, become the account's dictionary
    // in time order and MI.DAT in userFolder is written. A failed write is shown and changes
    // neither the dictionary nor the file.
    Result OK(const QString& userFolder) const;

private:
    std::vector<Row> fRows;
};
