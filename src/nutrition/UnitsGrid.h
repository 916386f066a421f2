// The grids of serving units as the user types them: a food's units in the food editor and the
// serving-unit dictionary in the food weights library. Rows of amount, unit name and grams texts,
// the row operations of both screens and the checks that turn the rows into units.
#pragma once

#include "nutrition/FoodData.h"

#include <QString>
#include <optional>
#include <vector>

enum class TUnitsGridKind {
    FoodUnits, // the food editor's "Default Serving Sizes": at least 20 rows, empty rows skipped
    Library,   // the food weights library: one row per dictionary unit
};

// Columns of both grids: "Amount", "Unit of measurement", "= grams".
enum TUnitsColumn { ucAmount = 0, ucUnit = 1, ucGrams = 2 };
constexpr int kUnitsColumnCount = 3;

struct TUnitsRow {
    QString Cells[kUnitsColumnCount];
    // All three cells are empty after trimming.
    bool IsEmpty() const;
};

// A cell to select; Edit asks for its editor to be opened.
struct TUnitsCell {
    int Row = -1;
    int Column = -1;
    bool Edit = false;
};

// The first failing cell of a check and its message.
struct TUnitsProblem {
    QString Message;
    int Row = -1;
    int Column = -1;
};

// The most an amount may count and a unit may weigh (100 kg).
constexpr double kMaxUnitAmount = 100000;
constexpr double kMaxUnitGrams = 100000;

class TUnitsGrid {
public:
    static constexpr int kMinFoodRows = 20;
    explicit TUnitsGrid(TUnitsGridKind kind);

    TUnitsGridKind Kind() const { return fKind; }
    // One row per unit: amount = Quant, grams with 2 decimals (empty when not known); the food
    // units grid is padded with empty rows to 20.
    void Load(const std::vector<TWeightItem>& units);
    int RowCount() const { return static_cast<int>(fRows.size()); }
    const TUnitsRow& Row(int row) const { return fRows[row]; }
    QString Cell(int row, int column) const;
    // The cell texts of a unit as both grids show it.
    static TUnitsRow RowOf(const TWeightItem& unit);

    // The user enters a cell. Entering the amount cell of a food units row whose amount and grams
    // read as numbers above 0 takes them as the basis of rescaling that row (until another amount
    // cell is entered, the row's grams are typed or rows move).
    void EnterCell(int row, int column);
    // A cell's text changed. An amount above 0 typed into the cell that holds the basis rescales
    // the row's grams (2 decimals) and becomes the new basis; true when the grams changed.
    bool SetCell(int row, int column, const QString& text);

    // "New" with `selectedRow` selected: the food units grid fills the first empty row at or
    // after it with "1", "unit", "grams" (adding a row when none); the library appends a row with
    // amount "1". Returns the unit cell to select.
    TUnitsCell New(int selectedRow);
    // "Copy <<": the dictionary unit into the first empty row at or after selectedRow (adding a
    // row when none); returns its amount cell, to be edited.
    TUnitsCell CopyUnit(const TWeightItem& unit, int selectedRow);
    // "Delete": asks (Yes/No) and removes the row on Yes; the library refuses to delete its last
    // row, the food units grid keeps 20 rows. True when removed.
    bool Delete(int row);
    // The question "Delete" asks for a row.
    QString DeleteQuestion(int row) const;
    // "Up" / "Down": swaps the row with its neighbour; returns the row's new position (the same
    // row when it cannot move).
    int MoveUp(int row);
    int MoveDown(int row);

    // OK of the food editor: every non-empty row must hold an amount above 0, a unit name and
    // grams above 0; units receives one unit per such row (the single unit "grams", 100 in 100 g,
    // when there are none).
    std::optional<TUnitsProblem> CheckFoodUnits(std::vector<TWeightItem>& units) const;
    // OK of the library: every row needs an amount above 0, a name, and grams above 0 unless its
    // grams cell is empty (grams not known).
    std::optional<TUnitsProblem> CheckLibrary(std::vector<TWeightItem>& units) const;

private:
    int firstEmptyFrom(int row);
    void pad();

    TUnitsGridKind fKind;
    std::vector<TUnitsRow> fRows;
    int fBasisRow = -1;
    double fBasisAmount = 0;
    double fBasisGrams = 0;
};

// A grid amount or grams text read as a quantity ("2", "1.5", "3/4", "1 1/2"); nullopt when it is
// not a finite number.
std::optional<double> ReadGridNumber(const QString& text);
