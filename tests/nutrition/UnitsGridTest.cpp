/*
 * Tests TUnitsGrid, a three-column table of amount, unit name and grams that edits a list of
 * TWeightItem, in both its FoodUnits and Library kinds. Each test loads units, edits cells,
 * inserts, deletes or moves rows, and reads back cell texts. The check methods then either turn
 * the rows into units or report the first problem with its row and column. The food grid is padded
 * with empty rows, rescales grams when an entered amount changes, and requires grams. The library
 * keeps one row per unit, never rescales, and allows unknown grams. Confirmations and warnings go
 * through ScriptedDialogs.
 */
#include "nutrition/UnitsGrid.h"
#include "ScriptedDialogs.h"
#include "base/Configurator.h"

#include <gtest/gtest.h>

namespace {

class UnitsGridTest : public ::testing::Test {
protected:
    void SetUp() override { StartConfigurator(); }
    void TearDown() override { StopConfigurator(); }
    ScriptedDialogs dialogs;
};

// A food grid loaded with the given units, padded to 20 rows as the first test shows.
TUnitsGrid foodGrid(std::vector<TWeightItem> units) {
    TUnitsGrid g(TUnitsGridKind::FoodUnits);
    g.Load(units);
    return g;
}

// The three cell texts of a row, in column order, for whole-row comparisons.
QStringList rowTexts(const TUnitsGrid& g, int row) {
    return {g.Cell(row, ucAmount), g.Cell(row, ucUnit), g.Cell(row, ucGrams)};
}

} // namespace

TEST_F(UnitsGridTest, LoadingShowsAmountNameAndGramsAndPadsTheFoodGrid) {
    const TUnitsGrid g = foodGrid({TWeightItem(QStringLiteral("cup"), 240.456, 1),
                                   TWeightItem(QStringLiteral("slice"), 30, 2)});
    // Grams are shown to two decimals, so 240.456 becomes "240.46", and the rows past the units
    // are empty up to 20.
    EXPECT_EQ(g.RowCount(), 20);
    EXPECT_EQ(rowTexts(g, 0), QStringList({"1", "cup", "240.46"}));
    EXPECT_EQ(rowTexts(g, 1), QStringList({"2", "slice", "30"}));
    EXPECT_TRUE(g.Row(2).IsEmpty());

    TUnitsGrid library(TUnitsGridKind::Library);
    // kUnknownGrams shows as an empty grams cell, and the library adds no padding.
    library.Load({TWeightItem(QStringLiteral("pint"), TWeightItem::kUnknownGrams, 1)});
    EXPECT_EQ(library.RowCount(), 1);
    EXPECT_EQ(rowTexts(library, 0), QStringList({"1", "pint", ""}));
}

TEST_F(UnitsGridTest, EditingAnEnteredAmountRescalesTheGrams) {
    TUnitsGrid g = foodGrid({TWeightItem(QStringLiteral("cup"), 240, 1),
                             TWeightItem(QStringLiteral("pinch"), TWeightItem::kUnknownGrams, 1)});
    // Entering the cell records the row's amount and grams as the basis, here 1 cup of 240 g, so 2
    // gives 480 g.
    g.EnterCell(0, ucAmount);
    EXPECT_TRUE(g.SetCell(0, ucAmount, QStringLiteral("2")));
    EXPECT_EQ(g.Cell(0, ucGrams), QStringLiteral("480"));
    // The new pair is the basis of the next edit; fractions are amounts too.
    EXPECT_TRUE(g.SetCell(0, ucAmount, QStringLiteral("1/3")));
    // From the basis 2 and 480, 1/3 gives 480 × (1/3) / 2 = 80.
    EXPECT_EQ(g.Cell(0, ucGrams), QStringLiteral("80"));
    // Text that is no amount above 0 leaves the grams alone.
    for (const char* text : {"abc", "0", "-1", ""})
        EXPECT_FALSE(g.SetCell(0, ucAmount, QString::fromLatin1(text))) << text;
    EXPECT_EQ(g.Cell(0, ucGrams), QStringLiteral("80"));
    EXPECT_TRUE(g.SetCell(0, ucAmount, QStringLiteral("1 1/2")));
    // From 1/3 and 80, 1 1/2 gives 80 × 1.5 × 3 = 360.
    EXPECT_EQ(g.Cell(0, ucGrams), QStringLiteral("360"));

    // Grams typed by hand end the rescaling until the amount is entered again.
    g.SetCell(0, ucGrams, QStringLiteral("100"));
    EXPECT_FALSE(g.SetCell(0, ucAmount, QStringLiteral("3")));
    EXPECT_EQ(g.Cell(0, ucGrams), QStringLiteral("100"));
    // Entering the amount again takes 3 and 100 as the basis, so 6 gives 200.
    g.EnterCell(0, ucAmount);
    EXPECT_TRUE(g.SetCell(0, ucAmount, QStringLiteral("6")));
    EXPECT_EQ(g.Cell(0, ucGrams), QStringLiteral("200"));

    // No basis without grams, nor on another row.
    g.EnterCell(1, ucAmount);
    // The pinch has unknown grams, and entering its row also drops row 0's basis, so 12 there
    // changes nothing.
    EXPECT_FALSE(g.SetCell(1, ucAmount, QStringLiteral("2")));
    EXPECT_EQ(g.Cell(1, ucGrams), QString());
    EXPECT_FALSE(g.SetCell(0, ucAmount, QStringLiteral("12")));
    EXPECT_EQ(g.Cell(0, ucGrams), QStringLiteral("200"));

    // The library does not rescale.
    TUnitsGrid library(TUnitsGridKind::Library);
    library.Load({TWeightItem(QStringLiteral("cup"), 240, 1)});
    library.EnterCell(0, ucAmount);
    EXPECT_FALSE(library.SetCell(0, ucAmount, QStringLiteral("2")));
    EXPECT_EQ(library.Cell(0, ucGrams), QStringLiteral("240"));
}

TEST_F(UnitsGridTest, NewAndCopyFillTheFirstEmptyRowAtOrAfterTheSelection) {
    TUnitsGrid g = foodGrid({TWeightItem(QStringLiteral("cup"), 240, 1)});
    // Row 2 is taken by its unit name alone, which New must step over.
    g.SetCell(2, ucUnit, QStringLiteral("taken"));
    // New writes "1", "unit" and "grams" and puts the cursor on the unit column; from 0, row 1 is
    // the first empty row.
    TUnitsCell c = g.New(0);
    EXPECT_EQ(c.Row, 1);
    EXPECT_EQ(c.Column, ucUnit);
    EXPECT_EQ(rowTexts(g, 1), QStringList({"1", "unit", "grams"}));
    // From 1, the search passes the filled rows 1 and 2 to reach 3; from -1, it starts at the top
    // and finds row 4.
    c = g.New(1);
    EXPECT_EQ(c.Row, 3);
    c = g.New(-1);
    EXPECT_EQ(c.Row, 4);

    const TWeightItem tablespoon(QStringLiteral("tablespoon(s)"), TWeightItem::kUnknownGrams, 1);
    // CopyUnit lands on the selected row when it is empty and opens the amount cell for editing.
    c = g.CopyUnit(tablespoon, 19);
    EXPECT_EQ(c.Row, 19);
    EXPECT_EQ(c.Column, ucAmount);
    EXPECT_TRUE(c.Edit);
    EXPECT_EQ(rowTexts(g, 19), QStringList({"1", "tablespoon(s)", ""}));
    // No empty row left from the selection: one is added at the end.
    c = g.CopyUnit(TWeightItem(QStringLiteral("dl"), 10, 1), 19);
    EXPECT_EQ(c.Row, 20);
    EXPECT_EQ(g.RowCount(), 21);
    EXPECT_EQ(rowTexts(g, 20), QStringList({"1", "dl", "10"}));
    // A copied unit with grams is rescaled as soon as its amount cell is entered for editing.
    g.EnterCell(c.Row, c.Column);
    // The basis is 1 dl of 10 g, so 3 gives 30.
    EXPECT_TRUE(g.SetCell(20, ucAmount, QStringLiteral("3")));
    EXPECT_EQ(g.Cell(20, ucGrams), QStringLiteral("30"));

    TUnitsGrid library(TUnitsGridKind::Library);
    library.Load({TWeightItem(QStringLiteral("cup"), 240, 1)});
    // The library's new row has only its amount filled.
    c = library.New(0);
    EXPECT_EQ(c.Row, 1);
    EXPECT_EQ(c.Column, ucUnit);
    EXPECT_EQ(rowTexts(library, 1), QStringList({"1", "", ""}));
}

TEST_F(UnitsGridTest, DeleteAsksAndKeepsTheRowsTheGridNeeds) {
    TUnitsGrid g = foodGrid(
        {TWeightItem(QStringLiteral("cup"), 240, 1), TWeightItem(QStringLiteral("slice"), 30, 1)});
    const QString question = QStringLiteral(
        "Do you really want to delete the selected\nAmount: \t1\nUnit: \t\tcup\nGrams: \t\t240");
    // The scripted answer replies to the confirmation question, which lists the row's three
    // values.
    dialogs.answer(false);
    EXPECT_FALSE(g.Delete(0));
    EXPECT_EQ(dialogs.last(), question);
    EXPECT_EQ(g.Cell(0, ucUnit), QStringLiteral("cup"));
    dialogs.answer(true);
    // The rows below move up and an empty row is added at the end, keeping 20.
    EXPECT_TRUE(g.Delete(0));
    EXPECT_EQ(g.Cell(0, ucUnit), QStringLiteral("slice"));
    EXPECT_EQ(g.RowCount(), 20);

    TUnitsGrid library(TUnitsGridKind::Library);
    library.Load({TWeightItem(QStringLiteral("pint"), TWeightItem::kUnknownGrams, 1),
                  TWeightItem(QStringLiteral("ml"), 1, 1)});
    dialogs.answer(true);
    EXPECT_TRUE(library.Delete(0));
    // Unknown grams appear as N/A in the question.
    EXPECT_EQ(dialogs.last(), QStringLiteral("Do you really want to delete the selected\nAmount: "
                                             "\t1\nUnit: \t\tpint\nGrams: \t\tN/A"));
    dialogs.clear();
    // The last library row cannot be deleted: a warning is shown instead of the question, and the
    // row stays.
    EXPECT_FALSE(library.Delete(0));
    EXPECT_EQ(dialogs.texts(), QStringList({"At least 1 food weight is required!"}));
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Warning_);
    EXPECT_EQ(library.RowCount(), 1);
}

TEST_F(UnitsGridTest, UpAndDownSwapWithTheNeighbour) {
    TUnitsGrid g =
        foodGrid({TWeightItem(QStringLiteral("a"), 1, 1), TWeightItem(QStringLiteral("b"), 2, 1)});
    // Moves return the row where the selection ends; row 0 cannot go up and row 19 cannot go down,
    // so those calls return the row unchanged.
    EXPECT_EQ(g.MoveUp(0), 0);
    EXPECT_EQ(g.MoveDown(0), 1);
    EXPECT_EQ(g.Cell(0, ucUnit), QStringLiteral("b"));
    EXPECT_EQ(g.Cell(1, ucUnit), QStringLiteral("a"));
    EXPECT_EQ(g.MoveUp(1), 0);
    EXPECT_EQ(g.Cell(0, ucUnit), QStringLiteral("a"));
    EXPECT_EQ(g.MoveDown(19), 19);
}

TEST_F(UnitsGridTest, FoodUnitsCheckEveryNonEmptyRowInOrder) {
    const QString amount = QStringLiteral("Enter a valid amount for the food serving!");
    const QString name = QStringLiteral("Unit of measurement name is required (food serving)!");
    const QString grams = QStringLiteral("Enter a valid number of grams for the food serving!");
    // Each case puts one bad cell in row 3 of an otherwise valid grid. The check stops there with
    // the message, row and column, and the units vector keeps its old content. "grams" is the text
    // New writes, so an untouched new row fails at its grams cell; overflowing or non-finite
    // values are refused, as is 100001.
    const struct {
        QStringList row;
        QString message;
        int column;
    } cases[] = {
        {{"0", "cup", "240"}, amount, ucAmount},   {{"", "cup", "240"}, amount, ucAmount},
        {{"nan", "cup", "240"}, amount, ucAmount}, {{"1e400", "cup", "240"}, amount, ucAmount},
        {{"1", "  ", "240"}, name, ucUnit},        {{"1", "cup", ""}, grams, ucGrams},
        {{"1", "cup", "grams"}, grams, ucGrams},   {{"1", "cup", "-5"}, grams, ucGrams},
        {{"1", "cup", "inf"}, grams, ucGrams},     {{"1", "cup", "100001"}, grams, ucGrams},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.join(QLatin1Char('|')).toStdString());
        TUnitsGrid g = foodGrid({TWeightItem(QStringLiteral("slice"), 30, 1)});
        for (int col = 0; col < 3; ++col)
            g.SetCell(3, col, c.row[col]);
        std::vector<TWeightItem> units{TWeightItem(QStringLiteral("kept"), 1, 1)};
        const auto p = g.CheckFoodUnits(units);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Message, c.message);
        EXPECT_EQ(p->Row, 3);
        EXPECT_EQ(p->Column, c.column);
        ASSERT_EQ(units.size(), 1u);
        EXPECT_EQ(units[0].Name, QStringLiteral("kept"));
    }

    // Valid rows become units in grid order, empty rows skipped; none gives 100 grams.
    TUnitsGrid g = foodGrid({});
    // On success the vector is replaced by the valid rows in grid order, with the cup's 1/2 read
    // as 0.5.
    g.SetCell(1, ucAmount, QStringLiteral("1/2"));
    g.SetCell(1, ucUnit, QStringLiteral("cup"));
    g.SetCell(1, ucGrams, QStringLiteral("120"));
    g.SetCell(4, ucAmount, QStringLiteral("2"));
    g.SetCell(4, ucUnit, QStringLiteral("slice"));
    g.SetCell(4, ucGrams, QStringLiteral("60.5"));
    std::vector<TWeightItem> units;
    ASSERT_FALSE(g.CheckFoodUnits(units));
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].Name, QStringLiteral("cup"));
    EXPECT_DOUBLE_EQ(units[0].Quant, 0.5);
    EXPECT_DOUBLE_EQ(units[0].Grams, 120);
    EXPECT_EQ(units[1].Name, QStringLiteral("slice"));
    EXPECT_DOUBLE_EQ(units[1].Grams, 60.5);

    // With no rows at all, the food gets a single "grams" unit of quantity 100 and 100 g.
    ASSERT_FALSE(foodGrid({}).CheckFoodUnits(units));
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].Name, QStringLiteral("grams"));
    EXPECT_DOUBLE_EQ(units[0].Quant, 100);
    EXPECT_DOUBLE_EQ(units[0].Grams, 100);
}

TEST_F(UnitsGridTest, LibraryChecksEveryRowAndKeepsUnknownGrams) {
    // The library checks every row, even a blank one. A blank grams cell passes, while 0 or text
    // in it fails.
    const struct {
        QStringList row;
        QString message;
        int column;
    } cases[] = {
        {{"", "", ""}, QStringLiteral("Enter a valid amount!"), ucAmount},
        {{"0", "cup", ""}, QStringLiteral("Enter a valid amount!"), ucAmount},
        {{"1", "", ""}, QStringLiteral("Unit of measurement name is required!"), ucUnit},
        {{"1", "cup", "0"}, QStringLiteral("Enter a valid number of grams!"), ucGrams},
        {{"1", "cup", "x"}, QStringLiteral("Enter a valid number of grams!"), ucGrams},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.join(QLatin1Char('|')).toStdString());
        TUnitsGrid g(TUnitsGridKind::Library);
        g.Load({TWeightItem(QStringLiteral("ml"), 1, 1)});
        g.New(0);
        for (int col = 0; col < 3; ++col)
            g.SetCell(1, col, c.row[col]);
        std::vector<TWeightItem> units;
        const auto p = g.CheckLibrary(units);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Message, c.message);
        EXPECT_EQ(p->Row, 1);
        EXPECT_EQ(p->Column, c.column);
    }
    TUnitsGrid g(TUnitsGridKind::Library);
    g.Load({TWeightItem(QStringLiteral("ml"), 1, 1)});
    g.New(0);
    // The new row, given only a name, becomes a unit of amount 1 with kUnknownGrams after the
    // loaded "ml".
    g.SetCell(1, ucUnit, QStringLiteral("scoop"));
    std::vector<TWeightItem> units;
    ASSERT_FALSE(g.CheckLibrary(units));
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[1].Name, QStringLiteral("scoop"));
    EXPECT_EQ(units[1].Grams, TWeightItem::kUnknownGrams);
    EXPECT_DOUBLE_EQ(units[1].Quant, 1);
}
