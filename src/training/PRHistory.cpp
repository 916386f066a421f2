/*
 * Holds the decisions of the records screen and the record editor, without widgets. PRHistoryRows
 * loads every stored day and lists the valid records whose exercise name passes FilterMatch.
 * CheckPREditor checks the editor's fields against the exercise's measure and writes the record
 * only when all of them pass. The remaining functions build the confirmation questions and convert
 * between editor seconds and stored day fractions.
 */
#include "training/PRHistory.h"

#include "base/Formatting.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "training/ExerciseDictionary.h"

#include <cmath>

namespace {

// A number above 0 and not above the cap, or -1.
double positiveNumber(const QString& text, double cap) {
    try {
        // A conversion error and any non-finite, zero, negative or over-cap value all give -1,
        // e.g. '0', or '2500' with a cap of 2000.
        const double v = ParseNumber(text.trimmed());
        return std::isfinite(v) && v > 0 && v <= cap ? v : -1;
    } catch (const EConvertError&) {
        return -1;
    }
}

int positiveInteger(const QString& text, int cap) {
    bool ok = false;
    // toInt rejects text such as '12.5', which gives -1 just as zero, negatives and values over
    // the cap do.
    const int v = text.trimmed().toInt(&ok);
    return ok && v > 0 && v <= cap ? v : -1;
}

TPREditorCheck refuse(TPREditorField f, const char* message) {
    return {f, QString::fromLatin1(message)};
}

const char* const kWeightMessage = "Please, enter a valid Weight";
const char* const kRepsMessage = "Please, enter a valid number of repetitions";
const char* const kTimeMessage = "Please, enter a valid time(duration)";
const char* const kDistanceMessage = "Please, enter a valid distance";

} // namespace

std::vector<TPRIndex> PRHistoryRows(const QString& filter) {
    std::vector<TPRIndex> rows;
    if (!UserCollectionsOpen())
        return rows;
    for (const auto& rec : Collection(kRecordsCollection)) {
        try {
            rec->Load();
        } catch (const EHalvoraError&) {
            continue; // an unreadable day is not listed and left as it is
        }
        const auto* w = rec->Data<TPRWrapper>();
        // Each row holds the day and the record's position in that day's list, which PRAt resolves
        // later.
        for (size_t i = 0; i < w->PRList.size(); ++i) {
            const TDrillPR& pr = *w->PRList[i];
            if (pr.IsValid() && FilterMatch(pr.GetDrillName(), filter))
                rows.push_back({rec->IDDate, int(i)});
        }
    }
    return rows;
}

TPREditorCheck CheckPREditor(const TDrill& drill, const TPREditorInput& in, TDrillPR& pr) {
    // Works on a copy, so a refusal returns with pr untouched. Every measure field is reset first,
    // so values belonging to another measure never survive.
    TDrillPR r = pr;
    r.DrillID = drill.DID;
    r.PRLimb = lBiLateral;
    r.PRWeight.Quant.clear();
    r.PRReps = -1;
    r.PRTime = -1;
    r.PRDistance.Quant = -1;
    // Accepts 1 to 86399 seconds, that is, a positive time under one day.
    const bool timeOk = in.TimeSeconds > 0 && in.TimeSeconds < 86400;
    switch (drill.DrillTDM) {
    case tdmWeight: {
        if (positiveNumber(in.Weight, kMaxRecordLoad) < 0)
            return refuse(TPREditorField::Weight, kWeightMessage);
        const int reps = positiveInteger(in.Reps, kMaxRecordReps);
        if (reps < 0)
            return refuse(TPREditorField::Reps, kRepsMessage);
        // The weight is kept as the trimmed text, not as the parsed number.
        r.PRWeight.Quant = in.Weight.trimmed();
        r.PRWeight.WMetric = in.WeightUnit;
        r.PRReps = reps;
        break;
    }
    case tdmReps: {
        const int reps = positiveInteger(in.Reps, kMaxRecordReps);
        if (reps < 0)
            return refuse(TPREditorField::Reps, kRepsMessage);
        r.PRReps = reps;
        break;
    }
    case tdmTime:
        if (!timeOk)
            return refuse(TPREditorField::Time, kTimeMessage);
        r.PRTime = RecordTimeFromSeconds(in.TimeSeconds);
        break;
    case tdmDistanceTime: {
        // Distance is checked before time, so when both are wrong the editor points at Distance.
        const double d = positiveNumber(in.Distance, kMaxRecordDistance);
        if (d < 0)
            return refuse(TPREditorField::Distance, kDistanceMessage);
        if (!timeOk)
            return refuse(TPREditorField::Time, kTimeMessage);
        r.PRDistance.Quant = d;
        r.PRDistance.DMetric = in.DistUnit;
        r.PRTime = RecordTimeFromSeconds(in.TimeSeconds);
        break;
    }
    case tdmDistance: {
        const double d = positiveNumber(in.Distance, kMaxRecordDistance);
        if (d < 0)
            return refuse(TPREditorField::Distance, kDistanceMessage);
        r.PRDistance.Quant = d;
        r.PRDistance.DMetric = in.DistUnit;
        break;
    }
    case tdmNone:
        break;
    }
    // A bilateral exercise keeps the lBiLateral set above, which IsValid requires.
    if (drill.Lat == tlUnilateral)
        r.PRLimb = in.LeftLimb ? lLeft : lRight;
    r.PRNotes = in.Notes;
    pr = r;
    return {};
}

// On a parse error or an invalid day number, PRDate keeps its earlier value.
bool ReadRecordDate(const QString& text, TDrillPR& pr) {
    try {
        const double d = TextToDate(text);
        if (!IsValidDayNumber(d))
            return false;
        pr.PRDate = d;
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

QString DeleteRecordQuestion(const TDrillPR& pr) {
    return QStringLiteral("Do you really want to delete the ") + pr.GetDrillName() +
           QStringLiteral(" Record?");
}

QString ReplaceRecordQuestion(const TDrillPR& replaced) {
    return QStringLiteral("There is already a %1 record on %2 (%3). Do you want to replace it?")
        .arg(replaced.GetDrillName(), DateToLongText(replaced.PRDate), replaced.GetRecordStr());
}

int RecordTimeSeconds(double t) {
    // Fractions outside 0 up to 1 give 0; otherwise the seconds are rounded and wrapped, e.g. 0.5
    // gives 43200, and a fraction that rounds to 86400 gives 0.
    if (!std::isfinite(t) || t < 0 || t >= 1)
        return 0;
    return int(std::lround(t * 86400)) % 86400;
}

double RecordTimeFromSeconds(int seconds) {
    // Zero or negative seconds give 0; e.g. 3600 gives 1/24.
    return seconds <= 0 ? 0 : seconds / 86400.0;
}
