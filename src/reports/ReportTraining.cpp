// The training report: the day and period rows of the training figures, summed by the training
// graphs' counting so that a report cell and a graph point of the same day agree.
#include "reports/ReportCatalogue.h"

#include "base/Configurator.h"
#include "base/Formatting.h"
#include "training/ExerciseDictionary.h"
#include "training/SetArithmetic.h"
#include "training/TrainGraphs.h"

#include <algorithm>
#include <cmath>

namespace {

// Stored weights are multiplied by this under imperial settings.
constexpr double kLbsPerKg = 2.2;

// The same as the catalogue's fmt, but the bound is 1e15.
QString fmt(double x, int decimals) {
    return std::isfinite(x) && std::fabs(x) < 1e15 ? FormatNumber(x, decimals)
                                                   : QStringLiteral("N/A");
}

// Whole seconds as hh:mm:ss; the hours go on past a day (a period's total can).
QString hms(qint64 s) {
    // For example, 93784 seconds prints as 26:03:04.
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Writes one cell per checked column from a set of sums, in column order. Day rows and the period
// row both use it, so the same rules apply to each.
void sumCells(TMyReport& r, const std::vector<const TReportColumn*>& columns, const TTrainSums& s,
              TDistType unit) {
    const QString kNA = QStringLiteral("N/A");
    const bool lbs = Configurator().MetricSystem() == msUS_Imperial;
    const double wf = lbs ? kLbsPerKg : 1;
    const QString wUnit = lbs ? QStringLiteral(" lbs") : QStringLiteral(" kg");
    // Non-finite seconds become 0 before the cast, so the time cell prints N/A.
    const qint64 seconds = std::isfinite(s.Seconds) ? qint64(s.Seconds) : 0;
    const qint64 paceSeconds = std::isfinite(s.PaceSeconds) ? qint64(s.PaceSeconds) : 0;
    TDistWrap pace;
    pace.Quant = s.PaceDistance;
    pace.DMetric = unit;
    const QString cls = QStringLiteral("trc");
    for (const TReportColumn* c : columns) {
        const QString& code = c->Code;
        QString v;
        // A weighted mean: a sum of 1600 over a weight of 20 prints 80%. It needs a positive sum
        // and a weight of at least 1.
        if (code == QLatin1String("C0"))
            v = s.PctOneRMSum > 0 && s.PctOneRMWeight >= 1
                    ? fmt(s.PctOneRMSum / s.PctOneRMWeight, 0) + QLatin1Char('%')
                    : kNA;
        else if (code == QLatin1String("C1"))
            v = s.PctNRMSum > 0 && s.PctNRMWeight >= 1
                    ? fmt(s.PctNRMSum / s.PctNRMWeight, 0) + QLatin1Char('%')
                    : kNA;
        else if (code == QLatin1String("C2"))
            v = fmt(s.VolumeKg * wf, 0) + wUnit;
        else if (code == QLatin1String("C3"))
            v = fmt(s.Lifts, 0) + QStringLiteral(" lifts");
        else if (code == QLatin1String("C4"))
            // The minutes of the workouts that gave the volume, as the density graph counts.
            v = s.VolumeMinutes >= 1 && s.VolumeKg > 0
                    ? fmt(s.VolumeKg * wf / s.VolumeMinutes, 0) + wUnit + QStringLiteral(" per min")
                    : kNA;
        else if (code == QLatin1String("C5"))
            v = s.Distance > 0 ? fmt(s.Distance, 3) + DistanceSuffix(unit) : kNA;
        else if (code == QLatin1String("C6"))
            v = seconds > 0 ? hms(seconds) : kNA;
        else if (code == QLatin1String("C7"))
            v = PaceText(pace, int(std::min<qint64>(paceSeconds, 2147483647)));
        else if (code == QLatin1String("C8"))
            v = SpeedText(pace, int(std::min<qint64>(paceSeconds, 2147483647)));
        // When the pace or speed text comes back empty, the cell shows N/A.
        if ((code == QLatin1String("C7") || code == QLatin1String("C8")) && v.isEmpty())
            v = kNA;
        r.AddCol(v, cls);
    }
}

} // namespace

void TrainingReportBody(TMyReport& report, const std::vector<const TReportColumn*>& columns,
                        double from, double to, const TTrainingReportOptions& options) {
    TTrainCountRequest request;
    request.From = from;
    request.To = to;
    request.Unit = options.DistanceUnit;
    // Either every exercise of the period, or the chosen identifiers that FindExercise finds, in
    // list order with duplicates dropped.
    if (options.AllExercises) {
        request.Exercises = PeriodExercises(from, to);
    } else {
        for (qint32 did : options.Exercises)
            if (FindExercise(did) &&
                std::find(request.Exercises.begin(), request.Exercises.end(), did) ==
                    request.Exercises.end())
                request.Exercises.push_back(did);
    }
    // With no exercises, the table is closed with only its title row and no exercises heading.
    if (request.Exercises.empty()) {
        report.EndTable();
        return;
    }
    if (options.AllExercises) {
        report.AddH2(QStringLiteral("Exercises: All from the period"));
    } else {
        QString names;
        for (qint32 did : request.Exercises)
            names += FindExercise(did)->Name + QStringLiteral("; ");
        report.AddH2(QStringLiteral("Exercises: ") + names);
    }
    // One count gives both the per-day sums and the period total, using the training graphs'
    // counting.
    const TTrainCountResult counted = CountTraining(request);
    for (const TTrainDaySums& d : counted.Days) {
        report.StartRow();
        report.AddCol(DateToLongText(d.Day), QStringLiteral("trl"));
        sumCells(report, columns, d.Sums, options.DistanceUnit);
        report.EndRow();
    }
    // The period row uses the subheader class and the same cell rules as the day rows.
    report.StartRow(QStringLiteral("table_subheader"));
    report.AddCol(QStringLiteral("For The Whole Period"), QStringLiteral("trl"));
    sumCells(report, columns, counted.Period, options.DistanceUnit);
    report.EndRow();
    report.EndTable();
}
