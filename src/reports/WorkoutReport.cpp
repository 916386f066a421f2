/*
 * Builds HTML report pages through TMyReport's table calls: a workout page and a one-exercise
 * preview. The workout page has its grid rows, a totals table and, when asked, an exercise table.
 * Both pages use AddExerciseInformation's three-column table. Each table opens with StartTable and
 * a header row, each row ends with EndRow, each table ends with EndTable, and Finish is called
 * last before the report is returned.
 */
#include "reports/WorkoutReport.h"

#include "storage/XMLData.h"
#include "training/DrillEditing.h"
#include "training/ExerciseDictionary.h"

#include <set>

void AddExerciseInformation(TMyReport& r, const std::vector<const TDrill*>& drills,
                            bool useShortNames) {
    r.StartTable();
    r.AddHeader();
    for (const char* h : {"Exercise", "Information", "Image"})
        r.AddCol(QString::fromLatin1(h));
    r.EndRow();
    for (const TDrill* d : drills) {
        r.StartRow();
        // The short name is used only when short names are asked for and the drill has one;
        // otherwise the full name.
        r.AddCol(useShortNames && !d->ShorterName.isEmpty() ? d->ShorterName : d->Name);
        const QString info = DrillInformationHtml(*d);
        // An empty information cell gets a non-breaking space, so the column never holds an empty
        // cell.
        r.AddHTMLCol(info.isEmpty() ? QStringLiteral("&nbsp;") : info);
        if (d->URLImage.isEmpty())
            r.AddCol(QStringLiteral("N/A"));
        else
            r.AddHTMLCol(QStringLiteral("<img src=\"") + EscapeXMLText(d->URLImage) +
                         QStringLiteral("\">"));
        r.EndRow();
    }
    r.EndTable();
}

TMyReport ExercisePreviewReport(const TDrill& d, bool useShortNames) {
    TMyReport r;
    r.ReportTitle = useShortNames && !d.ShorterName.isEmpty() ? d.ShorterName : d.Name;
    AddExerciseInformation(r, {&d}, useShortNames);
    r.Finish();
    return r;
}

TMyReport WorkoutReport(TWorkout& w, const TColMap& cols, const TWorkoutPanel& totals,
                        bool printDrills, bool useShortNames, const TWorkoutCellText& cellText) {
    // Trimming happens before any row is counted, so the grid and the exercise list both see the
    // workout without its trailing empty rows; this is why w is not const.
    w.TrimEmptyRows();
    TMyReport r;
    r.ReportTitle = w.Name;
    r.AddH1(w.Name);
    r.ReportHTML << EscapeXMLText(w.Notes) + QStringLiteral("<br>");

    std::vector<const TColRec*> visible;
    // The loop is bounded by both ColCnt and kColMapSlots, so a ColCnt above the slot count never
    // indexes past Cols. The same visible list drives the header and every row, which keeps cells
    // under their headers.
    for (int i = 0; i < cols.ColCnt && i < kColMapSlots; ++i)
        if (!cols.Cols[size_t(i)].Hidden)
            visible.push_back(&cols.Cols[size_t(i)]);
    r.StartTable();
    r.AddHeader();
    for (const TColRec* c : visible)
        r.AddCol(ColumnHeader(*c));
    r.EndRow();
    for (int row = 0; row < w.RowCount(); ++row) {
        // Section rows get the table_subheader class; other rows get none.
        r.StartRow(w.SectionAt(row) ? QStringLiteral("table_subheader") : QString());
        for (const TColRec* c : visible)
            r.AddCol(cellText(w, row, *c));
        r.EndRow();
    }
    r.EndTable();

    r.StartTable();
    r.AddHeader();
    for (const char* h :
         {"Total Volume", "Avg. %1RM", "Number of Lifts", "Total TUT", "Duration", "Density"})
        r.AddCol(QString::fromLatin1(h));
    r.EndRow();
    r.StartRow();
    // These values are in the same order as the header names above; reordering one list without
    // the other mislabels the totals.
    for (const QString* v : {&totals.Volume, &totals.Intensity, &totals.Lifts, &totals.TUT,
                             &totals.Duration, &totals.Density})
        r.AddCol(*v);
    r.EndRow();
    r.EndTable();

    if (printDrills) {
        r.AddH2(QStringLiteral("Exercise Information"));
        std::vector<const TDrill*> drills;
        std::set<qint32> seen;
        for (int row = 0; row < w.RowCount(); ++row) {
            const TDrillSet* s = w.SetAt(row);
            // Skips rows without a set, sets whose drill ID is -1, and repeats, because insert's
            // second member is false for an ID already seen. Each exercise is therefore listed
            // once, in first-met order: rows with IDs 5, -1, 5, 7 yield 5 and 7.
            if (!s || s->WDrillID == -1 || !seen.insert(s->WDrillID).second)
                continue;
            // IDs that the dictionary does not know are dropped without a row.
            if (const TDrill* d = FindExercise(s->WDrillID))
                drills.push_back(d);
        }
        AddExerciseInformation(r, drills, useShortNames);
    }
    r.Finish();
    return r;
}
