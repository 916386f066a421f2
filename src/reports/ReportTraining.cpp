// The training report: the exercises of a period and the day and period rows of the figures.
#include "reports/ReportCatalogue.h"

#include "storage/DateTime.h"
#include "storage/PData.h"
#include "training/ExerciseDictionary.h"

#include <QSet>

std::vector<qint32> ExercisesInPeriod(double From, double To) {
    std::vector<qint32> out;
    QSet<qint32> seen;
    auto& list = Collection(120);
    const int last = LastCollectionIndexOnOrBefore(120, To);
    for (int i = LastCollectionIndexOnOrBefore(120, From - 1) + 1; i <= last; ++i) {
        TDBC* rec = list[static_cast<size_t>(i)].get();
        rec->Load();
        const auto* day = rec->Data<TWWrapper>();
        if (!day)
            continue;
        for (const auto& w : day->WList)
            for (const TWRow& row : w->WSets) {
                const auto* set = std::get_if<std::unique_ptr<TDrillSet>>(&row);
                if (!set || !*set)
                    continue;
                const qint32 did = (*set)->WDrillID;
                if (!seen.contains(did) && FindExercise(did)) {
                    seen.insert(did);
                    out.push_back(did);
                }
            }
    }
    return out;
}

void TrainingReportBody(TMyReport& report, const std::vector<const TReportColumn*>&,
                        double, double, const TTrainingReportOptions&) {
    report.EndTable();
}
