// The five tabular reports over a period of days (nutrition and energy, bodyweight, training,
// recovery, measurements): their column catalogue and the building of a finished report.
#pragma once

#include "reports/MyReports.h"
#include "training/Workout.h"

#include <QString>
#include <QStringList>
#include <vector>

enum class TReportKind { Nutrition, Bodyweight, Training, Recovery, Measurements };

// One check box of a report page: its code ("A0"), its caption and the column titles it adds
// (two for the left and right measurements, one otherwise).
struct TReportColumn {
    QString Code;
    QString Caption;
    QStringList Titles;
};

// A report kind as the screen and the command line name it.
struct TReportKindInfo {
    TReportKind Kind;
    // "nutrition", "bodyweight", "training", "recovery", "measurements".
    QString Name;
    // The page caption: "Nutrition", ...
    QString Page;
    // The heading: "Nutrition Report", ...
    QString Title;
    // In table order; captions follow the live energy and measurement settings.
    std::vector<TReportColumn> Columns;
};

// The five kinds in page order, with captions for the live settings.
std::vector<TReportKindInfo> ReportKinds();
const TReportKindInfo* FindReportKind(const std::vector<TReportKindInfo>& kinds,
                                      const QString& name);

// What the training page adds to the period and the columns.
struct TTrainingReportOptions {
    // "All exercises from the selected period"; otherwise only Exercises count.
    bool AllExercises = true;
    // Exercise identifiers (DID) of the "Specify" choice, in list order.
    std::vector<qint32> Exercises;
    // tdtMiles, tdtFeet, tdtYards, tdtMeters or tdtKM.
    TDistType DistanceUnit = tdtKM;

    // Kilometers with metric units, miles with imperial ones; all exercises.
    static TTrainingReportOptions Defaults();
};

// The finished report of a kind over the days From..To (both included, whole days) with the
// columns whose codes are in `checked` (unknown codes are ignored). Reads the logged-in account's
// records; From must not be after To. The training figures are the training graphs' sums.
TMyReport BuildReport(TReportKind kind, double From, double To, const QStringList& checked,
                      const TTrainingReportOptions& training = TTrainingReportOptions::Defaults());
