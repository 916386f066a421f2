/*
 * Keeps a serving-units grid as raw cell texts until a check turns the rows into TWeightItem
 * units. Load and RowOf fill the rows from units, and New, CopyUnit, Delete and the moves change
 * them. For a food units grid, pad keeps at least kMinFoodRows rows. EnterCell and SetCell share
 * the basis fields (fBasisRow, fBasisAmount, fBasisGrams): EnterCell on an amount cell must come
 * first, so that later amount edits through SetCell rescale that row's grams. Every operation that
 * inserts, removes or moves rows drops the basis. CheckFoodUnits and CheckLibrary report the first
 * failing cell, or fill the units.
 */
#include "nutrition/UnitsGrid.h"

#include "base/DialogService.h"
#include "base/Formatting.h"
#include "storage/Errors.h"

#include <cmath>
#include <utility>

namespace {
// True only for a present value in (0, most]. A nullopt, 0, a negative value or anything above
// most fails, so 100000 passes and 100000.5 does not.
bool above0(const std::optional<double>& v, double most) {
    return v && *v > 0 && *v <= most;
}
} // namespace

// A conversion error from ParseQuantity and a NaN or infinite result both become nullopt, so
// callers test one optional instead of catching exceptions.
std::optional<double> ReadGridNumber(const QString& text) {
    try {
        const double v = ParseQuantity(text);
        if (std::isfinite(v))
            return v;
    } catch (const EConvertError&) {
    }
    return std::nullopt;
}

// A row holding only spaces counts as empty. firstEmptyFrom and CheckFoodUnits both rely on this.
bool TUnitsRow::IsEmpty() const {
    for (const QString& c : Cells)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}

// A new food units grid starts with kMinFoodRows empty rows, and a library grid starts with none.
TUnitsGrid::TUnitsGrid(TUnitsGridKind kind) : fKind(kind) {
    pad();
}

TUnitsRow TUnitsGrid::RowOf(const TWeightItem& unit) {
    TUnitsRow r;
    r.Cells[ucAmount] = FormatNumber(unit.Quant, 2);
    r.Cells[ucUnit] = unit.Name;
    // When a unit's grams are unknown, its grams cell stays empty, and CheckLibrary reads an empty
    // cell back as kUnknownGrams.
    if (unit.Grams != TWeightItem::kUnknownGrams)
        r.Cells[ucGrams] = FormatNumber(unit.Grams, 2);
    return r;
}

void TUnitsGrid::Load(const std::vector<TWeightItem>& units) {
    fRows.clear();
    for (const TWeightItem& w : units)
        fRows.push_back(RowOf(w));
    // Indices into the old rows mean nothing now, so any basis is dropped.
    fBasisRow = -1;
    pad();
}

// Only appends rows, so a grid longer than kMinFoodRows keeps all its rows. After Delete on a
// 20-row food grid, one empty row is added back.
void TUnitsGrid::pad() {
    if (fKind == TUnitsGridKind::FoodUnits)
        while (RowCount() < kMinFoodRows)
            fRows.emplace_back();
}

QString TUnitsGrid::Cell(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= kUnitsColumnCount)
        return QString();
    return fRows[row].Cells[column];
}

void TUnitsGrid::EnterCell(int row, int column) {
    // Only an amount cell of a food units grid can set the basis. Entering any other cell leaves
    // the current basis as it is.
    if (fKind != TUnitsGridKind::FoodUnits || column != ucAmount || row < 0 || row >= RowCount())
        return;
    const auto amount = ReadGridNumber(fRows[row].Cells[ucAmount]);
    const auto grams = ReadGridNumber(fRows[row].Cells[ucGrams]);
    // Cleared first, so entering the amount of a row without usable numbers ends an earlier basis.
    // For example, amount "2" and grams "60" give the basis 2 and 60.
    fBasisRow = -1;
    if (amount && *amount > 0 && grams && *grams > 0) {
        fBasisRow = row;
        fBasisAmount = *amount;
        fBasisGrams = *grams;
    }
}

bool TUnitsGrid::SetCell(int row, int column, const QString& text) {
    if (row < 0 || row >= RowCount() || column < 0 || column >= kUnitsColumnCount)
        return false;
    fRows[row].Cells[column] = text;
    if (row != fBasisRow)
        return false;
    // Any other column, the unit name included, ends the basis. The new text is already stored.
    if (column != ucAmount) {
        // Grams typed by hand end the rescaling of this row.
        fBasisRow = -1;
        return false;
    }
    const auto amount = ReadGridNumber(text);
    // An unreadable or non-positive amount keeps the old basis, so a later valid amount still
    // rescales from the last good pair.
    if (!amount || *amount <= 0)
        return false;
    // With basis 2 and 60, typing 3 gives 3 * (60 / 2) = 90. That becomes the new basis, so typing
    // 1 next gives 30. fBasisAmount is above 0 here, because EnterCell and the check above only
    // let positive amounts become the basis.
    const double grams = *amount * (fBasisGrams / fBasisAmount);
    // A huge amount can overflow to infinity, and that result is not written.
    if (!std::isfinite(grams))
        return false;
    fRows[row].Cells[ucGrams] = FormatNumber(grams, 2);
    fBasisAmount = *amount;
    fBasisGrams = grams;
    return true;
}

// A negative start is clamped to 0, and rows before the start are never searched. When no empty
// row is found, one is appended, so the returned index is always valid.
int TUnitsGrid::firstEmptyFrom(int row) {
    for (int r = std::max(row, 0); r < RowCount(); ++r)
        if (fRows[r].IsEmpty())
            return r;
    fRows.emplace_back();
    return RowCount() - 1;
}

// The library ignores selectedRow and always appends. The food grid reuses an empty row, which
// becomes non-empty, so a second New lands on a later row.
TUnitsCell TUnitsGrid::New(int selectedRow) {
    fBasisRow = -1;
    if (fKind == TUnitsGridKind::Library) {
        TUnitsRow r;
        r.Cells[ucAmount] = QStringLiteral("1");
        fRows.push_back(r);
        return {RowCount() - 1, ucUnit, false};
    }
    const int row = firstEmptyFrom(selectedRow);
    fRows[row].Cells[ucAmount] = QStringLiteral("1");
    fRows[row].Cells[ucUnit] = QStringLiteral("unit");
    fRows[row].Cells[ucGrams] = QStringLiteral("grams");
    return {row, ucUnit, false};
}

// All three cells of the target row are replaced. Edit is true so that the amount cell's editor
// opens.
TUnitsCell TUnitsGrid::CopyUnit(const TWeightItem& unit, int selectedRow) {
    fBasisRow = -1;
    const int row = firstEmptyFrom(selectedRow);
    fRows[row] = RowOf(unit);
    return {row, ucAmount, true};
}

// Cell returns empty texts for a row out of range. In the library, an empty grams cell is shown as
// "N/A".
QString TUnitsGrid::DeleteQuestion(int row) const {
    QString grams = Cell(row, ucGrams);
    if (fKind == TUnitsGridKind::Library && grams.trimmed().isEmpty())
        grams += QStringLiteral("N/A");
    return QStringLiteral("Do you really want to delete the selected\nAmount: \t") +
           Cell(row, ucAmount) + QStringLiteral("\nUnit: \t\t") + Cell(row, ucUnit) +
           QStringLiteral("\nGrams: \t\t") + grams;
}

// The checks run in order: range, then the library's last-row warning, then the Yes/No question.
// Only Yes removes the row. pad then refills a food grid to its minimum.
bool TUnitsGrid::Delete(int row) {
    if (row < 0 || row >= RowCount())
        return false;
    if (fKind == TUnitsGridKind::Library && RowCount() <= 1) {
        Dialogs().Warning(QStringLiteral("At least 1 food weight is required!"));
        return false;
    }
    if (!Dialogs().Question(DeleteQuestion(row)))
        return false;
    fRows.erase(fRows.begin() + row);
    fBasisRow = -1;
    pad();
    return true;
}

// Row 0, or a row out of range, comes back unchanged.
int TUnitsGrid::MoveUp(int row) {
    if (row <= 0 || row >= RowCount())
        return row;
    std::swap(fRows[row], fRows[row - 1]);
    fBasisRow = -1;
    return row - 1;
}

// The last row, or a row out of range, comes back unchanged.
int TUnitsGrid::MoveDown(int row) {
    if (row < 0 || row + 1 >= RowCount())
        return row;
    std::swap(fRows[row], fRows[row + 1]);
    fBasisRow = -1;
    return row + 1;
}

// units is assigned only on success; after a problem it keeps its old contents. Empty rows are
// skipped, but a reported Row is still the grid index. Each row is checked in the order amount,
// unit name, grams.
std::optional<TUnitsProblem> TUnitsGrid::CheckFoodUnits(std::vector<TWeightItem>& units) const {
    std::vector<TWeightItem> result;
    for (int r = 0; r < RowCount(); ++r) {
        const TUnitsRow& row = fRows[r];
        if (row.IsEmpty())
            continue;
        const auto amount = ReadGridNumber(row.Cells[ucAmount]);
        if (!above0(amount, kMaxUnitAmount))
            return TUnitsProblem{QStringLiteral("Enter a valid amount for the food serving!"), r,
                                 ucAmount};
        if (row.Cells[ucUnit].trimmed().isEmpty())
            return TUnitsProblem{
                QStringLiteral("Unit of measurement name is required (food serving)!"), r, ucUnit};
        const auto grams = ReadGridNumber(row.Cells[ucGrams]);
        if (!above0(grams, kMaxUnitGrams))
            return TUnitsProblem{
                QStringLiteral("Enter a valid number of grams for the food serving!"), r, ucGrams};
        result.emplace_back(row.Cells[ucUnit], *grams, *amount);
    }
    // When every row is empty, the food still gets the single unit "grams" at 100 in 100 g.
    if (result.empty())
        result.emplace_back(QStringLiteral("grams"), 100, 100);
    units = std::move(result);
    return std::nullopt;
}

// Unlike CheckFoodUnits, this skips no rows, so a blank row fails on its amount. An empty grams
// cell means unknown grams. A grid with no rows gives an empty units list and no problem.
std::optional<TUnitsProblem> TUnitsGrid::CheckLibrary(std::vector<TWeightItem>& units) const {
    std::vector<TWeightItem> result;
    for (int r = 0; r < RowCount(); ++r) {
        const TUnitsRow& row = fRows[r];
        const auto amount = ReadGridNumber(row.Cells[ucAmount]);
        if (!above0(amount, kMaxUnitAmount))
            return TUnitsProblem{QStringLiteral("Enter a valid amount!"), r, ucAmount};
        if (row.Cells[ucUnit].trimmed().isEmpty())
            return TUnitsProblem{QStringLiteral("Unit of measurement name is required!"), r,
                                 ucUnit};
        double grams = TWeightItem::kUnknownGrams;
        if (!row.Cells[ucGrams].trimmed().isEmpty()) {
            const auto g = ReadGridNumber(row.Cells[ucGrams]);
            if (!above0(g, kMaxUnitGrams))
                return TUnitsProblem{QStringLiteral("Enter a valid number of grams!"), r, ucGrams};
            grams = *g;
        }
        result.emplace_back(row.Cells[ucUnit], grams, *amount);
    }
    units = std::move(result);
    return std::nullopt;
}
