/*
 * Builds the printable page of a food log or menu with TMyReport. The page has a heading, an
 * optional notes table, then one table with a shaded row per meal followed by its foods, a totals
 * row and six rows of additional nutrients. Figures come from the GetDietComp of each meal, each
 * food and the whole document. A value that is not finite, or is too large, prints as an empty
 * cell.
 */
#include "reports/FoodLogReport.h"

#include "base/Formatting.h"
#include "nutrition/FoodData.h"

#include <cmath>

namespace {

QString figure(double x, int decimals) {
    // Infinities, NaN and magnitudes of 1e12 or more give an empty string, which AddCol turns into
    // an empty cell; for example, 1234.567 with 0 decimals goes to FormatNumber, while NaN gives
    // an empty cell.
    return std::isfinite(x) && std::fabs(x) < 1e12 ? FormatNumber(x, decimals) : QString();
}

// Energy with 0 decimals, protein, fat, carbs and fibre with 2: the meal rows' figures, used by
// the food and totals rows as well.
void addFigures(TMyReport& report, const TDietComp& c) {
    report.AddCol(figure(c.Calories, 0));
    report.AddCol(figure(c.P, 2));
    report.AddCol(figure(c.F, 2));
    report.AddCol(figure(c.C, 2));
    report.AddCol(figure(c.Fi, 2));
}

}  // namespace

TMyReport FoodLogReport(const TDaysMeals& document) {
    TMyReport report;
    const bool menu = document.IsMenu();
    report.ReportTitle = menu ? QStringLiteral("Menu ") + document.MenuName
                              : QStringLiteral("Food Log for ") + DateToLongText(document.ForDate);
    report.AddH2(report.ReportTitle);

    // Notes made only of spaces count as none, so no notes table is printed for them.
    if (!document.MenuNotes.trimmed().isEmpty()) {
        report.StartTable();
        report.AddHeader();
        report.AddCol(menu ? QStringLiteral("Menu Notes") : QStringLiteral("Log Notes"),
                      QStringLiteral("trl"));
        report.EndRow();
        report.StartRow();
        report.AddCol(document.MenuNotes, QStringLiteral("trl"));
        report.EndRow();
        report.EndTable();
    }

    report.StartTable();
    report.AddHeader();
    report.AddCol(QStringLiteral("Meal/Foods"), QStringLiteral("trl"));
    for (const char* h : {"Quantity", "Calories", "Protein(g)", "Fat(g)", "Carbs(g)", "Fiber(g)"})
        report.AddCol(QString::fromLatin1(h), QStringLiteral("trc"));
    report.EndRow();
    for (const auto& meal : document.Meals) {
        // A meal with no foods is left out, its heading row included, although the document totals
        // below are still taken from the whole document.
        if (meal->WFL.empty())
            continue;
        TDietComp mc;
        meal->GetDietComp(mc);
        report.StartRow(QStringLiteral("table_subheader"));
        report.AddCol(TimeToText(meal->TOD) + QLatin1Char(' ') + meal->MealName,
                      QStringLiteral("trl"));
        // The Quantity column stays empty on meal and totals rows; only food rows have a weight
        // string.
        report.AddECol();
        addFigures(report, mc);
        report.EndRow();
        for (const auto& food : meal->WFL) {
            report.StartRow();
            report.AddCol(food->Name, QStringLiteral("trl"));
            report.AddCol(food->GetWeightString());
            addFigures(report, food->GetDietComp());
            report.EndRow();
        }
    }
    const TDietComp total = document.GetDietComp();
    report.AddTotals();
    report.AddCol(QStringLiteral("Totals"), QStringLiteral("trr"));
    report.AddECol();
    addFigures(report, total);
    report.EndRow();
    // The additional nutrients by their index in the nutrient list.
    const struct {
        const char* label;
        int index;
        const char* unit;
    } nutrients[] = {{"Saturated Fats", 4, " g"}, {"Cholesterol", 5, " mg"},
                     {"Total Sugars", 0, " g"},   {"Sodium", 3, " mg"},
                     {"Potassium", 2, " mg"},     {"Calcium", 1, " mg"}};
    for (const auto& n : nutrients) {
        report.StartRow();
        report.AddCol(QString::fromLatin1(n.label));
        // For example, a sodium total of 1234.4 prints FormatNumber's 0-decimal text followed by "
        // mg"; a total that figure rejects stays blank, without a unit.
        const QString v = figure(total.EN[static_cast<size_t>(n.index)], 0);
        report.AddCol(v.isEmpty() ? QString() : v + QString::fromLatin1(n.unit));
        // Five blank cells fill the remaining columns, so each nutrient row has the seven cells of
        // the heading row.
        for (int i = 0; i < 5; ++i)
            report.AddECol();
        report.EndRow();
    }
    report.EndTable();
    report.Finish();
    return report;
}
