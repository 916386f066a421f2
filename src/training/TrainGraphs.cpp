/*
 * Counts training over a period. The workouts collection's day records inside the period are found
 * by bisection and loaded one at a time. countWorkout sums each workout into a TTrainSums, and
 * those sums are added up per day and over the whole period. Only the requested exercises count,
 * and MeasureCache looks up their measures once per run. A graph then reads one value per day, or
 * per workout for time, pace and speed, from those sums through TTrainSums::Value, where -1 means
 * no point. Records that fail to load are skipped and described in a list of texts.
 */
#include "training/TrainGraphs.h"

#include "base/Formatting.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "training/ExerciseDictionary.h"
#include "training/PersonalRecords.h"
#include "training/SetArithmetic.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

constexpr quint32 kGreen = 0x008000;
constexpr quint32 kLime = 0x00FF00;
constexpr quint32 kSilver = 0xC0C0C0;
constexpr quint32 kBlue = 0x0000FF;

// The entries follow TTrainGraphKind's order, because TrainGraphInfo and TrainGraphKindFromName
// index this table by the kind's value.
const TTrainGraphInfo kInfos[kTrainGraphCount] = {
    {"Avg. %1RM", "Average %1RM Graph", "%1RM", "pct1rm", TChartKind::Line, kGreen, false},
    {"Avg. %NRM", "Average %NRM Graph", "%NRM", "pctnrm", TChartKind::Line, kLime, false},
    {"Volume", "Volume Graph", "Volume", "volume", TChartKind::Bars, kSilver, false},
    {"Total Lifts", "Total Lifts Graph", "Number of Lifts", "lifts", TChartKind::Bars, kBlue,
     false},
    {"Density", "Density Graph", "Density", "density", TChartKind::Bars, 0x80FF80, false},
    {"Distance", "Distance Graph", "Distance", "distance", TChartKind::Bars, kBlue, false},
    {"Time", "Time/Duration Graph", "Time", "time", TChartKind::Bars, 0xFF8080, true},
    {"Avg. Pace", "Average Pace Graph", "Pace", "pace", TChartKind::Line, kSilver, true},
    {"Avg. Speed", "Average Speed Graph", "Speed", "speed", TChartKind::Line, kGreen, true},
};

constexpr double kLbsPerKg = 2.2;

// The day records of collection 120 from `from` to `to` (whole days), found by bisection.
template <class F> void forEachDayRecord(double from, double to, F&& f) {
    auto& days = Collection(kWorkoutsCollection);
    const int first = WholeDay(from);
    const int last = WholeDay(to);
    // lower_bound needs the collection ordered by day. It finds the first record on or after
    // from's day, and the loop stops past to's day, so both ends are included.
    auto it = std::lower_bound(
        days.begin(), days.end(), first,
        [](const std::unique_ptr<TDBC>& r, int day) { return WholeDay(r->IDDate) < day; });
    for (; it != days.end() && WholeDay((*it)->IDDate) <= last; ++it)
        f(**it);
}

// The loaded workouts of a day record, or none when it cannot be read (named in unreadable).
const TWWrapper* loadDay(TDBC& rec, QStringList* unreadable) {
    try {
        rec.Load();
    } catch (const EHalvoraError& e) {
        // With a null list a failure is only skipped; otherwise the text is the record's short
        // date, a colon and the error text.
        if (unreadable)
            unreadable->append(DateToShortText(rec.IDDate) + QStringLiteral(": ") + ErrorText(e));
        return nullptr;
    }
    return rec.Data<TWWrapper>();
}

// The measures of the exercises counted in one run, looked up once each.
class MeasureCache {
public:
    explicit MeasureCache(const std::vector<qint32>& wanted) {
        // Unknown exercises and -1 get no entry, so Of reports tdmNone for them, just as for
        // exercises that were not requested.
        for (qint32 did : wanted)
            if (const TDrill* d = did == -1 ? nullptr : FindExercise(did))
                fMeasures.insert(did, d->DrillTDM);
    }
    // The measure of a counted exercise; tdmNone for anything else.
    TDM Of(qint32 did) const { return fMeasures.value(did, tdmNone); }

private:
    QHash<qint32, TDM> fMeasures;
};

TTrainSums countWorkout(const TWorkout& w, double day, const MeasureCache& measures,
                        TDistType unit) {
    TTrainSums s;
    // A workout without its own date takes the day's date, and the record in force is looked up
    // for that date.
    const double date = w.WDate == -1 ? day : w.WDate;
    double mult = 1;
    for (int i = 0; i < w.RowCount(); ++i) {
        if (const TWSection* sec = w.SectionAt(i)) {
            // A section's repetition count multiplies every later row up to the next section; rows
            // before any section, or under a section of -1, count once.
            mult = sec->Reps == -1 ? 1 : sec->Reps;
            continue;
        }
        const TDrillSet* row = w.SetAt(i);
        if (!row || row->WDrillID == -1)
            continue;
        const TDM tdm = measures.Of(row->WDrillID);
        const double sets = row->WSets == -1 ? 1 : row->WSets;
        if (tdm == tdmWeight) {
            const int r = row->CalculateReps(nullptr);
            // A row whose repetitions cannot be worked out adds nothing at all, not even volume.
            if (r == -1)
                continue;
            const TDrillPR* pr = FindRecordForSet(row->WDrillID, row->WLimb, date);
            // Example: under a section of 3, a row of 5 repetitions in 4 sets gives a = 3 x 5 x 4
            // = 60 lifts.
            const double a = mult * r * sets;
            s.Lifts += a;
            if (const double p = row->CalculatePNRM(1, pr); p != -1) {
                // Percentages are weighted by lifts, so Value later gives the average percentage
                // per lift.
                s.PctOneRMSum += p * a;
                s.PctOneRMWeight += a;
            }
            // A %NRM needs an r inside the RM table; larger counts still add to lifts and volume.
            if (r >= 1 && r <= kMaxRM)
                if (const double p = row->CalculatePNRM(r, pr); p != -1) {
                    s.PctNRMSum += p * a;
                    s.PctNRMWeight += a;
                }
            if (double load = row->CalculateWeight(pr); load != -1) {
                // A load in pounds is brought to kilograms: 110 lbs over 60 lifts adds 50 x 60 =
                // 3000 kg.
                if (row->WWeight.WMetric == tdtLBS)
                    load /= kLbsPerKg;
                s.VolumeKg += a * load;
            }
            continue;
        }
        // A row of an exercise that was not requested has tdmNone, so both flags are false and the
        // row adds 0.
        const bool hasDistance =
            (tdm == tdmDistance || tdm == tdmDistanceTime) && row->WDist.Quant != -1;
        const bool hasTime = (tdm == tdmTime || tdm == tdmDistanceTime) && row->WDuration != -1;
        const double distance = hasDistance ? row->WDist.GetQuantIn(unit) * mult * sets : 0;
        const double seconds = hasTime ? double(row->WDuration) * mult * sets : 0;
        s.Distance += distance;
        s.Seconds += seconds;
        // Only rows that hold both figures feed pace and speed, so a time-only row cannot lengthen
        // the pace.
        if (tdm == tdmDistanceTime && hasDistance && hasTime) {
            s.PaceDistance += distance;
            s.PaceSeconds += seconds;
        }
    }
    // Density divides volume only by the minutes of workouts that gave volume, so a workout
    // without lifts does not dilute it.
    if (w.Duration != -1) {
        s.WorkoutMinutes = w.Duration;
        if (s.VolumeKg > 0)
            s.VolumeMinutes = w.Duration;
    }
    return s;
}

} // namespace

const TTrainGraphInfo& TrainGraphInfo(TTrainGraphKind kind) {
    // A kind out of range is clamped to the first or last graph rather than read past the table.
    return kInfos[std::clamp(int(kind), 0, kTrainGraphCount - 1)];
}

bool TrainGraphKindFromName(const QString& name, TTrainGraphKind* kind) {
    // The match is exact and case-sensitive, and kind is left untouched when nothing matches.
    for (int i = 0; i < kTrainGraphCount; ++i)
        if (name == QLatin1String(kInfos[i].Name)) {
            *kind = TTrainGraphKind(i);
            return true;
        }
    return false;
}

QString DistanceSuffix(TDistType unit) {
    switch (unit) {
    case tdtMiles:
        return QStringLiteral(" miles");
    case tdtFeet:
        return QStringLiteral(" feet");
    case tdtYards:
        return QStringLiteral(" yards");
    case tdtMeters:
        return QStringLiteral(" meters");
    case tdtKM:
        return QStringLiteral(" km");
    case tdtInches:
        return QStringLiteral(" inches");
    case tdtCentimeters:
        return QStringLiteral(" cm");
    }
    // Any other unit gives an empty suffix, so the titles then show no unit.
    return QString();
}

QString TrainGraphAxisTitle(TTrainGraphKind kind, TMetricSystem metric, TDistType unit) {
    // Every system other than metric shows pounds.
    const bool kg = metric == msMetric;
    switch (kind) {
    case TTrainGraphKind::PctOneRM:
        return QStringLiteral("%1RM");
    case TTrainGraphKind::PctNRM:
        return QStringLiteral("%NRM");
    case TTrainGraphKind::Volume:
        return kg ? QStringLiteral("kg") : QStringLiteral("lbs");
    case TTrainGraphKind::Lifts:
        return QStringLiteral("Number of Lifts");
    case TTrainGraphKind::Density:
        return kg ? QStringLiteral("kg per min") : QStringLiteral("lbs per min");
    case TTrainGraphKind::Distance:
        return QStringLiteral("Distance in") + DistanceSuffix(unit);
    case TTrainGraphKind::Time:
        return QStringLiteral("Time/Duration in minutes");
    case TTrainGraphKind::Pace:
        return QStringLiteral("Minutes per") + DistanceSuffix(unit);
    case TTrainGraphKind::Speed:
        return DistanceSuffix(unit) + QStringLiteral(" per hour");
    }
    return QString();
}

void TTrainSums::Add(const TTrainSums& o) {
    PctOneRMSum += o.PctOneRMSum;
    PctOneRMWeight += o.PctOneRMWeight;
    PctNRMSum += o.PctNRMSum;
    PctNRMWeight += o.PctNRMWeight;
    VolumeKg += o.VolumeKg;
    Lifts += o.Lifts;
    WorkoutMinutes += o.WorkoutMinutes;
    VolumeMinutes += o.VolumeMinutes;
    Distance += o.Distance;
    Seconds += o.Seconds;
    PaceDistance += o.PaceDistance;
    PaceSeconds += o.PaceSeconds;
}

double TTrainSums::Value(TTrainGraphKind kind, TMetricSystem metric) const {
    const double weightFactor = metric == msMetric ? 1 : kLbsPerKg;
    switch (kind) {
    case TTrainGraphKind::PctOneRM:
        // Zero sums give -1 on every graph, which TrainGraphChart takes as no point.
        return PctOneRMSum > 0 && PctOneRMWeight > 0 ? PctOneRMSum / PctOneRMWeight : -1;
    case TTrainGraphKind::PctNRM:
        return PctNRMSum > 0 && PctNRMWeight > 0 ? PctNRMSum / PctNRMWeight : -1;
    case TTrainGraphKind::Volume:
        return VolumeKg > 0 ? VolumeKg * weightFactor : -1;
    case TTrainGraphKind::Lifts:
        return Lifts > 0 ? Lifts : -1;
    case TTrainGraphKind::Density:
        // Example: 3000 kg over 60 minutes gives 50 kg per min, or 3000 x 2.2 / 60 = 110 lbs per
        // min outside the metric system.
        return VolumeKg > 0 && VolumeMinutes > 0 ? VolumeKg * weightFactor / VolumeMinutes : -1;
    case TTrainGraphKind::Distance:
        return Distance > 0 ? Distance : -1;
    case TTrainGraphKind::Time:
        return Seconds > 0 ? Seconds / 60 : -1;
    case TTrainGraphKind::Pace:
        // Example: 1800 seconds over 5 units gives 1800 / 5 / 60 = 6 minutes per unit, and speed
        // gives 5 / 0.5 = 10 units per hour.
        return PaceSeconds > 0 && PaceDistance > 0 ? PaceSeconds / PaceDistance / 60 : -1;
    case TTrainGraphKind::Speed:
        return PaceSeconds > 0 && PaceDistance > 0 ? PaceDistance / (PaceSeconds / 3600) : -1;
    }
    return -1;
}

bool ClampPeriod(double& from, double& to) {
    if (!std::isfinite(from) || !std::isfinite(to))
        return false;
    // Both ends are cut to whole days before the bounds apply. A request left at its default To of
    // -1 therefore fails the final test and counts nothing.
    from = std::max<double>(WholeDay(from), kFirstPeriodDay);
    to = std::min<double>(WholeDay(to), kLastPeriodDay);
    return from <= to;
}

std::vector<qint32> PeriodExercises(double from, double to, QStringList* unreadable) {
    std::vector<qint32> list;
    // When the user collections are closed or the period is empty, the list is empty and
    // unreadable gets nothing.
    if (!UserCollectionsOpen() || !ClampPeriod(from, to))
        return list;
    std::unordered_set<qint32> seen;
    forEachDayRecord(from, to, [&](TDBC& rec) {
        const TWWrapper* day = loadDay(rec, unreadable);
        if (!day)
            return;
        // FindExercise leaves out exercises the dictionary does not know, and the set keeps each
        // DID at its first occurrence.
        for (const auto& w : day->WList)
            for (int i = 0; i < w->RowCount(); ++i)
                if (const TDrillSet* s = w->SetAt(i); s && s->WDrillID != -1 &&
                                                      !seen.count(s->WDrillID) &&
                                                      FindExercise(s->WDrillID)) {
                    seen.insert(s->WDrillID);
                    list.push_back(s->WDrillID);
                }
    });
    return list;
}

TTrainCountResult CountTraining(const TTrainCountRequest& request) {
    TTrainCountResult result;
    double from = request.From, to = request.To;
    if (!UserCollectionsOpen() || !ClampPeriod(from, to))
        return result;
    const MeasureCache measures(request.Exercises);
    forEachDayRecord(from, to, [&](TDBC& rec) {
        const TWWrapper* day = loadDay(rec, &result.Unreadable);
        // A day whose record holds no workouts is left out of Days, so no graph has a point for
        // it.
        if (!day || day->WList.empty())
            return;
        TTrainDaySums d;
        d.Day = WholeDay(rec.IDDate);
        int position = 0;
        for (const auto& w : day->WList) {
            TTrainWorkoutSums ws;
            // Positions start at 1 in the order of the day's list and count every workout, whether
            // or not it gave any figures.
            ws.Position = ++position;
            ws.Sums = countWorkout(*w, d.Day, measures, request.Unit);
            d.Sums.Add(ws.Sums);
            d.Workouts.push_back(ws);
        }
        result.Period.Add(d.Sums);
        result.Days.push_back(std::move(d));
    });
    return result;
}

TChartData TrainGraphChart(const TTrainCountResult& counted, TTrainGraphKind kind,
                           TMetricSystem metric, TDistType unit) {
    const TTrainGraphInfo& info = TrainGraphInfo(kind);
    TChartData c;
    c.Title = QString::fromLatin1(info.ChartTitle);
    c.AxisTitle = TrainGraphAxisTitle(kind, metric, unit);
    c.SeriesTitle = QString::fromLatin1(info.SeriesTitle);
    c.Kind = info.Kind;
    c.Colour = info.Colour;
    // Time and pace values are minutes, so only those two graphs use the minutes format.
    c.Format = kind == TTrainGraphKind::Time || kind == TTrainGraphKind::Pace
                   ? TChartValueFormat::Minutes
                   : TChartValueFormat::Number;
    for (const TTrainDaySums& d : counted.Days) {
        if (!info.PerWorkout) {
            // Day graphs give position 0; per-workout graphs carry the workout's position with
            // each point.
            if (const double v = d.Sums.Value(kind, metric); v != -1)
                c.Points.push_back({d.Day, v, 0});
            continue;
        }
        for (const TTrainWorkoutSums& w : d.Workouts)
            if (const double v = w.Sums.Value(kind, metric); v != -1)
                c.Points.push_back({d.Day, v, w.Position});
    }
    return c;
}
