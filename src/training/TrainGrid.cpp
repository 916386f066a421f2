/*
 * Turns a workout's sections and sets into grid cell text and colours, and turns typed text back
 * into stored values, without any widget. Each call takes a TGridContext built by GridContextFor.
 * For dated workouts, RecordForRow finds the personal record that reps expressions and the
 * computed load, 1RM, NRM, TUT and volume columns are measured against. Editing runs in this
 * order: CanEditCell, then EditStartText or EditStartSeconds to fill the editor, then CommitCell
 * or CommitSeconds. The commit functions check CanEditCell again, and text that does not read or
 * falls out of range leaves the stored value unchanged. The exercise column uses CompleteExercise,
 * then SetRowExercise or ClearRowExercise.
 */
#include "training/TrainGrid.h"

#include "base/Configurator.h"
#include "base/Formatting.h"
#include "training/ExerciseDictionary.h"
#include "training/PersonalRecords.h"
#include "training/SetArithmetic.h"
#include "training/TrainingOptions.h"

#include <QStringList>
#include <cmath>

namespace {

// Upper bounds for typed input: sets, reps, load in the row's unit and distance in the row's unit.
// kSecondsPerDay caps typed times and decides when a stored time is written out by hand.
constexpr int kMaxSets = 100;
constexpr int kMaxReps = 1000;
constexpr double kMaxLoad = 2000;
constexpr double kMaxDistance = 100000;
constexpr int kSecondsPerDay = 86400;

const TDrill* drillOf(const TDrillSet& s) {
    // -1 marks a row without exercise and skips the dictionary lookup.
    return s.WDrillID == -1 ? nullptr : FindExercise(s.WDrillID);
}

TDM measureOf(const TDrillSet& s) {
    // A row without exercise counts as tdmNone, and so does a row whose drill is not found.
    const TDrill* d = drillOf(s);
    return d ? d->DrillTDM : tdmNone;
}

bool usesTime(TDM m) {
    return m == tdmTime || m == tdmDistanceTime;
}

bool usesDistance(TDM m) {
    return m == tdmDistance || m == tdmDistanceTime;
}

// Seconds as h:mm:ss / mm:ss. Stored counts of a day or more (only a damaged or foreign file has
// them) are written out rather than wrapped.
QString hmsText(qint32 seconds) {
    // Negative means unset and shows as an empty cell.
    if (seconds < 0)
        return QString();
    if (seconds < kSecondsPerDay)
        return TimeToHMSText(SecondsToTime(seconds));
    // Example: 90061 seconds gives 90061/3600 = 25 hours, 1501 % 60 = 1 minute and 1 second, so
    // "25:01:01".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString minSecText(qint32 seconds) {
    if (seconds < 0)
        return QString();
    // Under a day it is shown as minutes and seconds; a day or more falls back to the h:mm:ss form
    // above.
    if (seconds < kSecondsPerDay)
        return MinSecToText(SecondsToTime(seconds));
    return hmsText(seconds);
}

// "h:mm:ss", "mm:ss" or plain seconds; -1 for an empty text, -2 when it does not read.
qint32 parseSeconds(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return -1;
    const QStringList parts = t.split(QLatin1Char(':'));
    // More than three parts, for example "1:2:3:4", gives -2.
    if (parts.size() > 3)
        return -2;
    // Each part shifts the running total by 60: "1:02:03" gives ((1)*60+2)*60+3 = 3723, "2:30"
    // gives 150 and "90" gives 90. Parts are capped at 1000000, so three of them fit in qint64
    // before the day check.
    qint64 total = 0;
    for (const QString& p : parts) {
        bool ok = false;
        const int v = p.trimmed().toInt(&ok);
        if (!ok || v < 0 || v > 1000000)
            return -2;
        total = total * 60 + v;
    }
    // A total of a day or more is rejected like unreadable text, so typed times always stay below
    // 86400.
    return total < kSecondsPerDay ? qint32(total) : -2;
}

// The unit a load text names at its end, if any.
std::optional<TWeightType> loadUnitOf(const QString& t) {
    // Examples: "100kg" and "5k" give kg, "225 lb" and "225lbs" give lbs, and "50" gives none, so
    // the caller keeps the row's unit.
    const QString l = t.toLower();
    if (l.endsWith(QLatin1String("kg")) || l.endsWith(QLatin1Char('k')))
        return tdtKG;
    if (l.endsWith(QLatin1String("lbs")) || l.endsWith(QLatin1String("lb")) ||
        l.endsWith(QLatin1Char('l')))
        return tdtLBS;
    return std::nullopt;
}

QString withoutUnitLetters(QString t) {
    // Strips trailing B, G, K, L and S letters in any case and mix, so "100 kg" becomes "100". A
    // text made only of those letters becomes empty.
    while (!t.isEmpty()) {
        const QChar c = t.back().toUpper();
        if (c != u'B' && c != u'G' && c != u'K' && c != u'L' && c != u'S')
            break;
        t.chop(1);
    }
    return t.trimmed();
}

bool inRange(double v, double low, double high) {
    // Rejects NaN and infinity as well as values outside [low, high].
    return std::isfinite(v) && v >= low && v <= high;
}

void commitWeight(TDrillSet& s, const QString& text, const TDrillPR* pr, bool dated) {
    const QString t = text.trimmed();
    // The unit comes from the text, or else stays the row's current unit. store writes it only
    // together with an accepted value.
    const TWeightType unit = loadUnitOf(t).value_or(s.WWeight.WMetric);
    const QString load = withoutUnitLetters(t);
    auto store = [&](const QString& q) {
        s.WWeight.Quant = q;
        s.WWeight.WMetric = unit;
    };
    // First try: read the load with -1 as the last argument. A result in 0..2000 is stored as a
    // number with 3 digits.
    const double absolute = EvalWeight(load, 0, -1);
    if (inRange(absolute, 0, kMaxLoad)) {
        store(FormatNumber(absolute, 3));
        return;
    }
    // A record counts only when its reps are in 1..kMaxRM and it has a non-empty load, so Get1RM
    // has something to work from.
    const bool recordHasLoad =
        pr && pr->PRReps >= 1 && pr->PRReps <= kMaxRM && !pr->PRWeight.Quant.trimmed().isEmpty();
    // In a dated workout with such a record, the text is evaluated against the record's 1RM in the
    // chosen unit. If that fails, nothing is stored and the template path below is not tried.
    if (dated && recordHasLoad) {
        const double v = EvalWeight(load, 0, pr->Get1RM(unit));
        if (inRange(v, 0, kMaxLoad))
            store(FormatNumber(v, 3));
        return;
    }
    // Otherwise the text itself is kept, not a number, provided it evaluates into range with 1000
    // as the last argument.
    if (inRange(EvalWeight(load, 0, 1000), 0, kMaxLoad))
        store(load);
}

void commitReps(TDrillSet& s, const QString& text, const TDrillPR* pr, bool dated) {
    const QString t = text.trimmed();
    // count is the plain reading with -1; countOK limits it to 1..1000.
    const int count = ParseReps(t, -1);
    const bool countOK = count >= 1 && count <= kMaxReps;
    if (measureOf(s) == tdmReps) {
        // For a reps exercise in a dated workout with a record, the typed text is kept as written
        // when it reads to 1..1000 against the record's reps. Otherwise nothing changes.
        if (dated && pr && pr->PRReps > 0) {
            const int v = ParseReps(t, pr->PRReps);
            if (v >= 1 && v <= kMaxReps)
                s.WReps = t;
            return;
        }
        // A plain count is stored in normal form, for example " 8 " becomes "8". A template also
        // keeps text that reads against kMaxReps.
        if (countOK)
            s.WReps = QString::number(count);
        else if (!dated && ParseReps(t, kMaxReps) > 0)
            s.WReps = t;
        return;
    }
    // Exercises measured otherwise accept only a plain count.
    if (countOK)
        s.WReps = QString::number(count);
}

// The unit a distance word names; none leaves the unit.
std::optional<TDistType> distUnitOf(const QString& word, bool metric) {
    const QString w = word.toUpper();
    if (w.isEmpty())
        return std::nullopt;
    // A bare "M" means meters in metric mode and miles otherwise. "ME…" and "MI…" are checked
    // before the first-letter switch, so "MILES" gives miles and "KM" gives kilometres. A word
    // such as "X" gives none.
    if (w == QLatin1String("M"))
        return metric ? tdtMeters : tdtMiles;
    if (w.startsWith(QLatin1String("ME")))
        return tdtMeters;
    if (w.startsWith(QLatin1String("MI")))
        return tdtMiles;
    switch (w.front().unicode()) {
    case u'C':
        return tdtCentimeters;
    case u'F':
        return tdtFeet;
    case u'I':
        return tdtInches;
    case u'K':
        return tdtKM;
    case u'Y':
        return tdtYards;
    default:
        return std::nullopt;
    }
}

void commitDistance(TDrillSet& s, const QString& text, bool metric) {
    const QString t = text.trimmed();
    qsizetype end = t.size();
    // Splits off trailing letters: "5km" gives number "5" and word "km", and "400 m" gives "400"
    // and "m".
    while (end > 0 && t[end - 1].isLetter())
        --end;
    const TDistType unit = distUnitOf(t.mid(end), metric).value_or(s.WDist.DMetric);
    const double v = EvalWeight(t.left(end).trimmed(), 0, -1);
    // Unlike load, a distance of 0 is not accepted. Unit and value change only together.
    if (std::isfinite(v) && v > 0 && v <= kMaxDistance) {
        s.WDist.Quant = v;
        s.WDist.DMetric = unit;
    }
}

} // namespace

TGridContext GridContextFor(const TWorkout& w) {
    TGridContext ctx;
    // Dated when the workout has a date, that is, WDate is not -1. Without a started configurator,
    // Metric stays true.
    ctx.Dated = w.WDate != -1;
    ctx.Date = w.WDate;
    ctx.UseShortNames = LoadTrainingOptions().UseShortNames;
    const TConfigurator* c = ConfiguratorIfStarted();
    ctx.Metric = !c || c->MetricSystem() == msMetric;
    return ctx;
}

// ---- display ----

QString DrillDisplayName(const TDrill& d, bool useShortNames) {
    return useShortNames && !d.ShorterName.isEmpty() ? d.ShorterName : d.Name;
}

QString LimbSuffix(TLimb limb) {
    switch (limb) {
    case lLeft:
        return QStringLiteral(" (Left)");
    case lRight:
        return QStringLiteral(" (Right)");
    case lBiLateral:
        break;
    }
    return QString();
}

const TDrillPR* RecordForRow(const TWorkout& w, int row, const TGridContext& ctx) {
    const TDrillSet* s = w.SetAt(row);
    // Templates, rows past the end and rows without exercise get no record. The lookup keys on
    // drill, side and the context date, so each side can have its own record.
    if (!ctx.Dated || !s || s->WDrillID == -1)
        return nullptr;
    return FindRecordForSet(s->WDrillID, s->WLimb, ctx.Date);
}

QString CellText(const TWorkout& w, const TColRec& col, int row, const TGridContext& ctx) {
    // Sections are checked first, and a row that is neither section nor set shows empty.
    if (const TWSection* sec = w.SectionAt(row)) {
        switch (col.ColID) {
        case col_section_drill:
            return sec->Name;
        case col_reps:
            return sec->Reps == -1 ? QString() : QString::number(sec->Reps);
        case col_duration:
            return hmsText(sec->Duration);
        case col_rest:
            return minSecText(sec->Rest);
        case col_notes:
            return sec->Notes;
        case col_user_def:
            return sec->GetUDCVal(col.UDCName);
        default:
            return QString();
        }
    }
    const TDrillSet* s = w.SetAt(row);
    if (!s)
        return QString();
    // Notes and user columns show on any set row, even one without exercise.
    if (col.ColID == col_notes)
        return s->WNotes;
    if (col.ColID == col_user_def)
        return s->GetUDCVal(col.UDCName);
    if (s->WDrillID == -1)
        return QString();
    const TDrill* d = drillOf(*s);
    // An unknown drill shows only in the exercise cell, with its id.
    if (!d)
        return col.ColID == col_section_drill
                   ? QStringLiteral("Unknown exercise (#%1)").arg(s->WDrillID)
                   : QString();
    const TDM m = d->DrillTDM;
    const TDrillPR* pr = RecordForRow(w, row, ctx);
    switch (col.ColID) {
    case col_section_drill:
        return DrillDisplayName(*d, ctx.UseShortNames) + LimbSuffix(s->WLimb);
    case col_sets:
        return s->WSets == -1 ? QString() : QString::number(s->WSets);
    case col_reps:
        // In a dated reps exercise with a record, reps are read against the record's reps. Text
        // that does not read (-1) is shown as typed.
        if (ctx.Dated && m == tdmReps && pr) {
            if (s->WReps.isEmpty())
                return QString();
            const int r = ParseReps(s->WReps, pr->PRReps);
            return r == -1 ? s->WReps : QString::number(r);
        }
        return s->WReps;
    case col_weight:
        if (m != tdmWeight)
            return QString();
        // Dated rows show the load computed from the record; templates show the stored load.
        return ctx.Dated ? s->CalculateWeightStr(pr) : s->ReturnWeight();
    case col_1RM:
        return m == tdmWeight ? s->CalculatePNRMStr(1, pr) : QString();
    case col_NRM: {
        if (m != tdmWeight)
            return QString();
        const int n = s->CalculateReps(pr);
        // NRM shows only when the computed reps fall in 1..kMaxRM.
        return n >= 1 && n <= kMaxRM ? s->CalculatePNRMStr(n, pr) : QString();
    }
    case col_tempo:
        // Distance-and-time exercises show speed in the tempo column instead of tempo.
        return m == tdmDistanceTime ? SpeedText(s->WDist, s->WDuration) : s->WTempo;
    case col_tut:
        return s->CalculateTUTStr(pr);
    case col_volume:
        return s->CalculateVolumeStr(pr);
    case col_pace:
        return m == tdmDistanceTime ? PaceText(s->WDist, s->WDuration) : QString();
    case col_distance:
        return usesDistance(m) ? s->WDist.GetString() : QString();
    case col_duration:
        return usesTime(m) ? hmsText(s->WDuration) : QString();
    case col_rest:
        return minSecText(s->WRest);
    default:
        return QString();
    }
}

TCellLook CellLook(const TWorkout& w, const TColRec& col, int row, const TGridContext& ctx,
                   bool currentRow, bool currentCell) {
    TCellLook look;
    // The first match wins: section, then current row, then an uncomputable load. The current cell
    // then overrides the colours.
    if (w.SectionAt(row)) {
        look.Background = kSectionColour;
        // A section on the current row keeps the grid's own foreground (-1).
        look.Foreground = currentRow ? -1 : kWhite;
        look.LeftAligned = col.ColID == col_section_drill;
    } else if (currentRow) {
        look.Background = kCurrentRowColour;
    } else if (const TDrillSet* s = w.SetAt(row);
               s && ctx.Dated && measureOf(*s) == tdmWeight &&
               s->CalculateWeight(RecordForRow(w, row, ctx)) == -1) {
        // Marks a dated weight row whose load cannot be computed from its record (CalculateWeight
        // gives -1).
        look.Background = kUncomputableColour;
    }
    if (currentCell) {
        look.Background = kCurrentCellColour;
        look.Foreground = kWhite;
    }
    return look;
}

// ---- editing ----

bool CanEditCell(const TWorkout& w, const TColRec& col, int row) {
    // Any row from 0 up passes these checks, including rows past the end, which CommitCell
    // appends.
    if (row < 0)
        return false;
    switch (col.ColID) {
    case col_section_drill:
    case col_notes:
    case col_user_def:
        return true;
    // Computed columns are never editable.
    case col_1RM:
    case col_NRM:
    case col_tut:
    case col_volume:
    case col_pace:
    case col_undef:
        return false;
    default:
        break;
    }
    if (w.SectionAt(row))
        return col.ColID == col_reps || col.ColID == col_duration || col.ColID == col_rest;
    const TDrillSet* s = w.SetAt(row);
    // A set row without exercise, or with an unknown drill, allows only the exercise, notes and
    // user columns.
    if (!s || s->WDrillID == -1)
        return false;
    const TDrill* d = drillOf(*s);
    if (!d)
        return false;
    const TPredefinedCols c = col.ColID;
    // Each measure blocks the columns it does not record. tdmNone falls through and allows every
    // remaining column.
    switch (d->DrillTDM) {
    case tdmWeight:
        return c != col_distance && c != col_duration;
    case tdmReps:
        return c != col_weight && c != col_distance && c != col_duration;
    case tdmTime:
        return c != col_reps && c != col_weight && c != col_tempo && c != col_distance;
    case tdmDistanceTime:
        return c != col_reps && c != col_weight && c != col_tempo;
    case tdmDistance:
        return c != col_reps && c != col_weight && c != col_tempo && c != col_duration;
    case tdmNone:
        break;
    }
    return true;
}

QString EditStartText(const TWorkout& w, const TColRec& col, int row, const TGridContext& ctx) {
    if (const TWSection* sec = w.SectionAt(row)) {
        switch (col.ColID) {
        case col_section_drill:
            return sec->Name;
        case col_reps:
            return sec->Reps == -1 ? QString() : QString::number(sec->Reps);
        default:
            return CellText(w, col, row, ctx);
        }
    }
    const TDrillSet* s = w.SetAt(row);
    if (!s)
        return QString();
    switch (col.ColID) {
    case col_section_drill: {
        // Works on a copy because ExerciseBoxText may set a one-sided row's side to left, and
        // starting an edit must not change the workout.
        TDrillSet copy = *s;
        return ExerciseBoxText(copy, ctx);
    }
    case col_sets:
        return s->WSets == -1 ? QString() : QString::number(s->WSets);
    case col_reps: {
        // A plain count is shown in normal form; an expression is shown as stored.
        const int r = ParseReps(s->WReps, -1);
        return r == -1 ? s->WReps : QString::number(r);
    }
    case col_weight:
        return s->WWeight.Quant;
    case col_tempo:
        return s->WTempo;
    case col_distance:
        // -1 is an unset distance and starts empty. Other distances are formatted with 4 digits.
        return s->WDist.Quant == -1 ? QString() : FormatNumber(s->WDist.Quant, 4);
    case col_duration:
        return hmsText(s->WDuration);
    case col_rest:
        return minSecText(s->WRest);
    case col_notes:
        return s->WNotes;
    case col_user_def:
        return s->GetUDCVal(col.UDCName);
    default:
        return QString();
    }
}

bool IsTimeColumn(const TColRec& col) {
    return col.ColID == col_duration || col.ColID == col_rest;
}

qint32 EditStartSeconds(const TWorkout& w, const TColRec& col, int row) {
    // Gives -1 for non-time columns and for rows that are neither section nor set.
    if (const TWSection* sec = w.SectionAt(row))
        return col.ColID == col_duration ? sec->Duration : col.ColID == col_rest ? sec->Rest : -1;
    if (const TDrillSet* s = w.SetAt(row))
        return col.ColID == col_duration ? s->WDuration : col.ColID == col_rest ? s->WRest : -1;
    return -1;
}

bool CommitCell(TWorkout& w, const TColRec& col, int row, const QString& text,
                const TGridContext& ctx) {
    if (!CanEditCell(w, col, row))
        return false;
    // parseSeconds gives -2 for unreadable text: this reports success and stores nothing. An empty
    // text (-1) unsets the cell through CommitSeconds.
    if (IsTimeColumn(col)) {
        const qint32 seconds = parseSeconds(text);
        return seconds == -2 ? true : CommitSeconds(w, col, row, seconds);
    }
    // Appends rows up to row, so the section or set lookups below find it.
    w.AssertRows(row + 1);
    if (TWSection* sec = w.SectionAt(row)) {
        switch (col.ColID) {
        case col_section_drill:
            // An empty section name is ignored; empty reps clear the section's reps to -1.
            if (!text.trimmed().isEmpty())
                sec->Name = text;
            break;
        case col_reps: {
            if (text.trimmed().isEmpty()) {
                sec->Reps = -1;
                break;
            }
            const int r = ParseReps(text, -1);
            if (r >= 1 && r <= kMaxReps)
                sec->Reps = r;
            break;
        }
        case col_notes:
            sec->Notes = text;
            break;
        case col_user_def:
            sec->SetUDCVal(col.UDCName, text);
            break;
        default:
            break;
        }
        return true;
    }
    TDrillSet* s = w.SetAt(row);
    // The record is looked up before any change, so reps and load are judged against the row's
    // current exercise.
    const TDrillPR* pr = RecordForRow(w, row, ctx);
    switch (col.ColID) {
    case col_section_drill:
        // Empty text takes the exercise off the row. Text with no completion leaves the row as it
        // was.
        if (text.trimmed().isEmpty())
            ClearRowExercise(w, row);
        else if (const auto m = CompleteExercise(text))
            SetRowExercise(w, row, m->DID, m->Limb);
        break;
    case col_sets: {
        const int v = ParseReps(text, -1);
        if (v >= 1 && v <= kMaxSets)
            s->WSets = v;
        break;
    }
    case col_reps:
        commitReps(*s, text, pr, ctx.Dated);
        break;
    case col_weight:
        commitWeight(*s, text, pr, ctx.Dated);
        break;
    case col_tempo:
        s->WTempo = text;
        break;
    case col_distance:
        commitDistance(*s, text, ctx.Metric);
        break;
    case col_notes:
        s->WNotes = text;
        break;
    case col_user_def:
        s->SetUDCVal(col.UDCName, text);
        break;
    default:
        break;
    }
    return true;
}

bool CommitSeconds(TWorkout& w, const TColRec& col, int row, qint32 seconds) {
    // Checked again here because time editors call this directly, not through CommitCell.
    if (!IsTimeColumn(col) || !CanEditCell(w, col, row))
        return false;
    // Any negative value becomes the single unset marker -1.
    const qint32 v = seconds < 0 ? -1 : seconds;
    if (TWSection* sec = w.SectionAt(row))
        (col.ColID == col_duration ? sec->Duration : sec->Rest) = v;
    else if (TDrillSet* s = w.SetAt(row))
        (col.ColID == col_duration ? s->WDuration : s->WRest) = v;
    return true;
}

// ---- exercise box ----

QString ExerciseBoxText(TDrillSet& s, const TGridContext& ctx) {
    if (s.WDrillID == -1)
        return QString();
    const TDrill* d = drillOf(s);
    if (!d)
        return QStringLiteral("Unknown exercise (#%1)").arg(s.WDrillID);
    // Exercises that are not one-sided show no side, whatever limb the row holds.
    if (d->Lat != tlUnilateral)
        return DrillDisplayName(*d, ctx.UseShortNames);
    // A row logged for the right side keeps it; a side-less row of a one-sided exercise is left.
    if (s.WLimb == lBiLateral)
        s.WLimb = lLeft;
    return DrillDisplayName(*d, ctx.UseShortNames) + LimbSuffix(s.WLimb);
}

// No exercise keeps the box editable. An unknown id or a drill marked Deleted makes it read-only.
bool ExerciseBoxReadOnly(const TWorkout& w, int row) {
    const TDrillSet* s = w.SetAt(row);
    if (!s || s->WDrillID == -1)
        return false;
    const TDrill* d = drillOf(*s);
    return !d || d->Deleted;
}

std::optional<TExerciseMatch> CompleteExercise(const QString& prefix) {
    // Example: "Bench Pz" matches nothing, so it is chopped to "Bench P", which matches "Bench
    // Press" with the caret at 7. An empty prefix skips the loop and gives none.
    QString p = prefix;
    while (!p.isEmpty()) {
        for (const auto& d : Exercises()) {
            const bool one = d->Lat == tlUnilateral;
            // Order per drill: the name, then the shorter name. The first hit across the
            // dictionary wins.
            for (const QString* name : {&d->Name, &d->ShorterName}) {
                if (name->isEmpty())
                    continue;
                auto hit = [&](const QString& candidate,
                               TLimb limb) -> std::optional<TExerciseMatch> {
                    if (!candidate.startsWith(p, Qt::CaseInsensitive))
                        return std::nullopt;
                    // Caret is the length of the prefix that matched after any chopping.
                    return TExerciseMatch{candidate, int(p.size()), d->DID, limb};
                };
                if (!one) {
                    if (auto m = hit(*name, lBiLateral))
                        return m;
                    continue;
                }
                // A one-sided drill matches only with a side: prefix "Cu" gives "Curl (Left)", and
                // "Curl (R" reaches "Curl (Right)".
                if (auto m = hit(*name + LimbSuffix(lLeft), lLeft))
                    return m;
                if (auto m = hit(*name + LimbSuffix(lRight), lRight))
                    return m;
            }
        }
        // Drops the last character and retries until something matches or the prefix is empty.
        p.chop(1);
    }
    return std::nullopt;
}

void SetRowExercise(TWorkout& w, int row, qint32 did, TLimb limb) {
    if (row < 0)
        return;
    // Appends rows up to row, so an exercise can be set on the row just past the end.
    w.AssertRows(row + 1);
    TDrillSet* s = w.SetAt(row);
    if (!s)
        return;
    // The id is set before drillOf, so the side rule below uses the new drill.
    s->WDrillID = did;
    const TDrill* d = drillOf(*s);
    // A one-sided drill gets the given side, with both sides turned into left; any other drill
    // always gets both sides.
    s->WLimb = d && d->Lat == tlUnilateral ? (limb == lBiLateral ? lLeft : limb) : lBiLateral;
    // Sets default to 1 before ClearFields runs.
    if (s->WSets == -1)
        s->WSets = 1;
    s->ClearFields();
}

void ClearRowExercise(TWorkout& w, int row) {
    // No rows are appended: a row past the end is left alone. Notes and user column values stay on
    // the row.
    TDrillSet* s = w.SetAt(row);
    if (!s)
        return;
    s->WDrillID = -1;
    s->WLimb = lBiLateral;
    s->WSets = -1;
    s->WReps.clear();
    s->WWeight.Quant.clear();
    s->WTempo.clear();
    s->WDist = TDistWrap();
    s->WDuration = -1;
    s->WRest = -1;
}
