/*
 * Turns a set's typed text into numbers. Loads are sums of absolute numbers, percentages of a
 * k-repetition maximum and nRM terms; repetitions are integer sums with percentages of a base
 * count; tempo digits become seconds. The TDrillSet methods combine these with the personal record
 * for the exercise and side, found by the workout's date. They give weight, percent of nRM, volume
 * and time under tension, each -1 when it cannot be worked out, and text forms of these. Workout
 * totals walk the rows through forEachSet, which tracks section repeat multipliers. The RM
 * fraction table is shared and filled on first use.
 */
#include "training/SetArithmetic.h"

#include "base/Formatting.h"
#include "storage/Errors.h"
#include "training/ExerciseDictionary.h"
#include "training/PersonalRecords.h"

#include <array>
#include <climits>
#include <cmath>

namespace {

// Slots 1 to kMaxRM hold the fraction of 1RM liftable for that many reps; slot 0 stays unused.
std::array<double, kMaxRM + 1> gRMFraction{};
bool gRMFilled = false;

// A purely relative load gives the same percentage whatever the 1RM, so two evaluations with
// different 1RMs agreeing within this tolerance mark the text as relative.
constexpr double kSame = 0.0001;

bool isNumberChar(QChar c) {
    // Both comma and dot are let through as decimal marks; ParseNumber decides whether the run is
    // a number.
    return (c >= u'0' && c <= u'9') || c == u',' || c == u'.';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A run of digits with at most nine after its leading zeros, as an integer; -1 for anything else.
int smallInteger(QStringView s) {
    if (s.isEmpty())
        return -1;
    // Leading zeros are dropped but one digit is kept, so "000" gives 0 and "007" gives 7. The
    // nine-digit cap keeps the value inside int.
    while (s.size() > 1 && s.front() == u'0')
        s = s.mid(1);
    if (s.size() > 9)
        return -1;
    int v = 0;
    for (QChar c : s) {
        if (!isDigit(c))
            return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

QString withoutSpaces(const QString& text) {
    QString s = text;
    s.remove(QLatin1Char(' '));
    return s;
}

qint64 saturatingMul(qint64 a, qint64 b) {
    qint64 r = 0;
    // On overflow the result clamps to the extreme that has the sign of the true product.
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? LLONG_MIN : LLONG_MAX;
    return r;
}

qint64 saturatingAdd(qint64 a, qint64 b) {
    qint64 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return a < 0 ? LLONG_MIN : LLONG_MAX;
    return r;
}

const TDrill* exerciseOf(const TDrillSet& s) {
    return s.WDrillID == -1 ? nullptr : FindExercise(s.WDrillID);
}

bool prHasLoad(const TDrillPR* pr) {
    // A record can supply a 1RM only with 1 to kMaxRM reps and a non-blank load; Get1RM can still
    // refuse a load that is not a number.
    return pr && pr->PRReps >= 1 && pr->PRReps <= kMaxRM && !pr->PRWeight.Quant.trimmed().isEmpty();
}

const TDrillPR* recordFor(const TWorkout& w, const TDrillSet& s) {
    // A workout without a date gets no record, so loads and reps relative to a record stay
    // unresolved.
    if (w.WDate == -1)
        return nullptr;
    return FindRecordForSet(s.WDrillID, s.WLimb, w.WDate);
}

// Calls f(set, multiplier) for every exercise row, whole workout (section = -1) or the rows of the
// section at that row.
template <class F> void forEachSet(const TWorkout& w, int section, F f) {
    int mult = 1;
    int first = 0;
    if (section >= 0) {
        const TWSection* sec = w.SectionAt(section);
        if (!sec)
            return;
        // In section mode the rows after the header count Reps times; -1 counts once and 0 makes
        // their figures count nothing.
        mult = sec->Reps == -1 ? 1 : sec->Reps;
        first = section + 1;
    }
    for (int i = first; i < w.RowCount(); ++i) {
        if (const TWSection* sec = w.SectionAt(i)) {
            // In section mode the next header ends the walk; in whole-workout mode each header
            // sets the multiplier for the rows after it.
            if (section >= 0)
                return;
            mult = sec->Reps == -1 ? 1 : sec->Reps;
            continue;
        }
        const TDrillSet* s = w.SetAt(i);
        // A row without an exercise ends a section, and in whole-workout mode it resets the
        // multiplier to 1.
        if (s->WDrillID == -1) {
            if (section >= 0)
                return;
            mult = 1;
            continue;
        }
        f(*s, mult);
    }
}

double volumeOf(const TWorkout& w, TWeightType unit, int section) {
    double sum = 0;
    forEachSet(w, section, [&](const TDrillSet& s, int mult) {
        const TDrill* d = exerciseOf(s);
        if (!d || d->DrillTDM != tdmWeight)
            return;
        double v = s.CalculateVolume(recordFor(w, s));
        if (v == -1)
            return;
        if (s.WWeight.WMetric != unit)
            v = unit == tdtKG ? v / 2.2 : v * 2.2;
        sum += mult * v;
    });
    return sum;
}

qint64 liftsOf(const TWorkout& w, int section) {
    qint64 sum = 0;
    forEachSet(w, section, [&](const TDrillSet& s, int mult) {
        const TDrill* d = exerciseOf(s);
        if (!d || d->DrillTDM != tdmWeight)
            return;
        const int reps = s.CalculateReps(recordFor(w, s));
        if (reps == -1)
            return;
        const qint64 n = saturatingMul(mult, reps);
        // A WSets of 0 or -1 counts the reps once instead of multiplying.
        sum = saturatingAdd(sum, s.WSets > 0 ? saturatingMul(n, s.WSets) : n);
    });
    return sum;
}

qint64 tutOf(const TWorkout& w, int section) {
    qint64 sum = 0;
    forEachSet(w, section, [&](const TDrillSet& s, int mult) {
        const TDrill* d = exerciseOf(s);
        if (!d || (d->DrillTDM != tdmWeight && d->DrillTDM != tdmReps))
            return;
        const int t = s.CalculateTUT(recordFor(w, s));
        if (t != -1)
            sum = saturatingAdd(sum, saturatingMul(mult, t));
    });
    return sum;
}

double intensityOf(const TWorkout& w, int section) {
    double weighted = 0;
    double count = 0;
    forEachSet(w, section, [&](const TDrillSet& s, int mult) {
        const TDrill* d = exerciseOf(s);
        if (!d || d->DrillTDM != tdmWeight)
            return;
        // The percentage may use the record, but reps come from the set's own text only, so sets
        // whose reps depend on the record are left out. Sets of 80% × 5 × 3 and 90% × 3 × 1
        // average (1200 + 270) / 18 ≈ 81.67.
        const double p = s.CalculatePNRM(1, recordFor(w, s));
        const int reps = s.CalculateReps(nullptr);
        if (p == -1 || reps == -1)
            return;
        const double n = double(mult) * reps * (s.WSets == -1 ? 1 : s.WSets);
        weighted += p * n;
        count += n;
    });
    // Only a positive count divides: sections repeated 0 times or sets of 0 add nothing.
    if (weighted == 0 || count <= 0)
        return 0;
    const double r = weighted / count;
    return std::isfinite(r) ? r : 0;
}

} // namespace

// ---- repetition maximum ----

void FillRMFraction() {
    // Up to 7 reps the fraction falls linearly from 100% at r = 1 to 83.32% at r = 7; beyond that
    // an exponential curve takes over, giving about 80.28% at r = 8.
    for (int r = 1; r <= kMaxRM; ++r)
        gRMFraction[size_t(r)] =
            r <= 7 ? (102.78 - 2.78 * r) / 100 : (53.3 + 41.9 * std::exp(-0.055 * r)) / 100;
    gRMFilled = true;
}

double RMFraction(int r) {
    // Out-of-range counts give 0, which EvalWeight refuses as a divisor.
    if (r < 1 || r > kMaxRM)
        return 0;
    if (!gRMFilled)
        FillRMFraction();
    return gRMFraction[size_t(r)];
}

// ---- loads ----

double EvalWeightTerm(const QString& term, double oneRM) {
    qsizetype i = 0;
    while (i < term.size() && isNumberChar(term[i]))
        ++i;
    double number = 0;
    try {
        number = ParseNumber(QStringView(term).left(i));
    } catch (const EConvertError&) {
        return -1;
    }
    if (!std::isfinite(number) || number < 0)
        return -1;
    const QStringView rest = QStringView(term).mid(i);
    // A term is a number alone (absolute), a number followed by "%kRM" (that percent of the k-rep
    // maximum), or a whole number followed by "RM" (the maximum for that many reps).
    if (rest.isEmpty())
        return number;
    if (rest.front() == u'%') {
        qsizetype j = 1;
        while (j < rest.size() && isDigit(rest[j]))
            ++j;
        const int k = smallInteger(rest.mid(1, j - 1));
        if (rest.mid(j).compare(QLatin1String("RM"), Qt::CaseInsensitive) != 0)
            return -1;
        if (k < 1 || k > kMaxRM || !(oneRM > 0))
            return -1;
        // With a 1RM of 100, "80%5RM" gives 0.8 × 100 × 0.8888 ≈ 71.1. A bare "80%" or "%RM"
        // without digits is refused.
        return number / 100 * oneRM * RMFraction(k);
    }
    if (rest.compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0) {
        if (number != std::floor(number) || number < 1 || number > kMaxRM || !(oneRM > 0))
            return -1;
        return oneRM * RMFraction(int(number));
    }
    return -1;
}

double EvalWeight(const QString& text, int n, double oneRM) {
    const QString s = withoutSpaces(text);
    if (s.isEmpty())
        return -1;
    // The first term is seeded with "0", so a leading sign such as "-5" has a term to close, and
    // "5RM" reads as "05RM".
    QString term = QStringLiteral("0");
    double sum = 0;
    bool minus = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const QChar u = c.toUpper();
        // Letters are collected loosely here; EvalWeightTerm checks their order.
        if (isNumberChar(c) || u == u'%' || u == u'M' || u == u'R') {
            term += c;
        } else if (c == u'+' || c == u'-') {
            // An empty term means two signs in a row; a sign as the last character is refused.
            if (term.isEmpty() || i == s.size() - 1)
                return -1;
            const double v = EvalWeightTerm(term, oneRM);
            if (v == -1)
                return -1;
            sum += minus ? -v : v;
            minus = c == u'-';
            term.clear();
        } else {
            return -1;
        }
    }
    if (!term.isEmpty()) {
        const double v = EvalWeightTerm(term, oneRM);
        if (v == -1)
            return -1;
        sum += minus ? -v : v;
    }
    // A negative total is no load.
    if (!std::isfinite(sum) || sum < 0)
        return -1;
    // With n = 0 the load itself is returned. Otherwise it becomes a percentage of the n-rep
    // maximum: 80 with a 1RM of 100 and n = 1 gives 80.
    if (n == 0)
        return sum;
    if (!(oneRM > 0))
        return -1;
    const double d = RMFraction(n) * oneRM;
    if (d == 0)
        return -1;
    const double r = sum / d * 100;
    return std::isfinite(r) ? r : -1;
}

bool IsAbsoluteLoad(const QString& text) {
    return EvalWeight(text, 0, -1) != -1;
}

bool IsRelativeLoad(const QString& text) {
    if (IsAbsoluteLoad(text))
        return false;
    const double a = EvalWeight(text, 2, 100);
    const double b = EvalWeight(text, 2, 1000);
    // "80%1RM" gives about 82.29 against both 1RMs and is relative; "50+80%1RM" differs between
    // them and counts as neither.
    return a != -1 && b != -1 && std::fabs(a - b) <= kSame;
}

// ---- repetitions ----

int ParseReps(const QString& text, int base) {
    const QString s = withoutSpaces(text);
    if (s.isEmpty())
        return -1;
    QString term = QStringLiteral("0");
    qint64 sum = 0;
    bool minus = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (isDigit(c)) {
            term += c;
        } else if (c == u'+' || c == u'-') {
            if (i == s.size() - 1)
                return -1;
            const int v = smallInteger(term);
            if (v < 0)
                return -1;
            sum += minus ? -v : v;
            minus = c == u'-';
            term.clear();
        } else if (c == u'%' && i > 0) {
            const int p = smallInteger(term);
            if (p < 0)
                return -1;
            if (i + 1 < s.size() && s[i + 1].toUpper() == u'M') {
                if (i + 2 >= s.size() || s[i + 2].toUpper() != u'R')
                    return -1;
                i += 2;
            }
            if (base <= 0)
                return -1;
            // p × base / 100 rounded half to even, in integers.
            const qint64 num = qint64(p) * base;
            qint64 q = num / 100;
            const qint64 r = num % 100;
            // With base 10, "75%" gives 750 = 7 r 50; since 7 is odd it rounds to 8. "65%" gives 6
            // r 50 and stays 6.
            if (r > 50 || (r == 50 && (q & 1)))
                ++q;
            term = QString::number(q);
        } else {
            return -1;
        }
    }
    if (!term.isEmpty()) {
        const int v = smallInteger(term);
        if (v < 0)
            return -1;
        sum += minus ? -v : v;
    }
    // Totals outside the int range give -1.
    return sum > INT_MAX || sum < INT_MIN + 1 ? -1 : int(sum);
}

int TempoSeconds(const QString& tempo) {
    int t = 0;
    // Each digit 1 to 9 adds that many seconds; zeros, letters and other characters add none, so
    // "3010" gives 4.
    for (QChar c : tempo)
        if (c >= u'1' && c <= u'9')
            t += c.unicode() - u'0';
    return t;
}

// ---- set figures ----

int TDrillSet::CalculateReps(const TDrillPR* pr) const {
    const TDrill* d = exerciseOf(*this);
    if (!d)
        return -1;
    // A base of -1 makes percentage text fail, so only plain counts pass this first try.
    int r = ParseReps(WReps, -1);
    if (r > 0)
        return r;
    // Only repetition exercises resolve a percentage against the record's reps; results of 0 or
    // less count as none.
    if (d->DrillTDM == tdmReps && pr) {
        r = ParseReps(WReps, pr->PRReps);
        if (r > 0)
            return r;
    }
    return -1;
}

double TDrillSet::CalculateWeight(const TDrillPR* pr) const {
    if (!exerciseOf(*this))
        return -1;
    double w = EvalWeight(WWeight.Quant, 0, -1);
    // Relative loads are evaluated only with a record that has a usable load, taking its 1RM in
    // the set's unit.
    if (w < 0 && pr) {
        if (!prHasLoad(pr))
            return -1;
        w = EvalWeight(WWeight.Quant, 0, pr->Get1RM(WWeight.WMetric));
    }
    return w < 0 ? -1 : w;
}

double TDrillSet::CalculatePNRM(int n, const TDrillPR* pr) const {
    if (!exerciseOf(*this))
        return -1;
    // A relative load's percentage needs no record; it is accepted when evaluations against two
    // 1RMs agree. Blank or unparseable text fails both and gives -1.
    if (!IsAbsoluteLoad(WWeight.Quant)) {
        const double r = EvalWeight(WWeight.Quant, n, 1000);
        const double r2 = EvalWeight(WWeight.Quant, n, 100);
        return r != -1 && r2 != -1 && std::fabs(r - r2) <= kSame ? r : -1;
    }
    if (!prHasLoad(pr))
        return -1;
    return EvalWeight(WWeight.Quant, n, pr->Get1RM(WWeight.WMetric));
}

double TDrillSet::CalculateVolume(const TDrillPR* pr) const {
    const TDrill* d = exerciseOf(*this);
    if (!d || (d->DrillTDM != tdmWeight && d->DrillTDM != tdmReps))
        return -1;
    const int reps = CalculateReps(pr);
    if (reps == -1 || WSets <= 0)
        return -1;
    if (d->DrillTDM == tdmReps)
        return double(reps) * WSets;
    const double w = CalculateWeight(pr);
    return w == -1 ? -1 : w * reps * WSets;
}

int TDrillSet::CalculateTUT(const TDrillPR* pr) const {
    const int reps = CalculateReps(pr);
    if (reps == -1)
        return -1;
    qint64 t = saturatingMul(reps, TempoSeconds(WTempo));
    // A WSets of -1 counts once, so 5 reps at tempo "3010" over 3 sets gives 60.
    if (WSets != -1)
        t = saturatingMul(t, WSets);
    return t > INT_MAX || t < 0 ? -1 : int(t);
}

QString TDrillSet::ReturnWeight() const {
    const double a = EvalWeight(WWeight.Quant, 2, 100);
    const double b = EvalWeight(WWeight.Quant, 2, 1000);
    const double abs = EvalWeight(WWeight.Quant, 0, -1);
    // The unit is appended for positive absolute loads and for loads that mix absolute and
    // relative terms. Pure percentages, "0" and unparseable text come back as typed.
    if (std::fabs(a - b) > kSame || abs > 0)
        return WWeight.Quant + QLatin1Char(' ') + WWeight.GetMetricStr();
    return WWeight.Quant;
}

QString TDrillSet::CalculateWeightStr(const TDrillPR* pr) const {
    if (!exerciseOf(*this))
        return QString();
    // Only with a usable record is the computed weight shown; otherwise the typed text is used.
    if (prHasLoad(pr)) {
        const double w = CalculateWeight(pr);
        if (w != -1)
            return FormatNumber(w, 3) + QLatin1Char(' ') + WWeight.GetMetricStr();
    }
    return ReturnWeight();
}

QString TDrillSet::CalculatePNRMStr(int n, const TDrillPR* pr) const {
    const double v = CalculatePNRM(n, pr);
    if (v == -1)
        return QString();
    // n = 1 gives "82%", other n give the form "82%3RM".
    return FormatNumber(v, 0) + (n == 1 ? QStringLiteral("%") : QStringLiteral("%%1RM").arg(n));
}

QString TDrillSet::CalculateVolumeStr(const TDrillPR* pr) const {
    const TDrill* d = exerciseOf(*this);
    if (!d)
        return QString();
    const double v = CalculateVolume(pr);
    if (v == -1)
        return QString();
    if (d->DrillTDM == tdmReps)
        return FormatNumber(v, 0) + QStringLiteral(" reps");
    if (d->DrillTDM == tdmWeight)
        return FormatNumber(v, 0) + QLatin1Char(' ') + WWeight.GetMetricStr();
    return QString();
}

QString TDrillSet::CalculateTUTStr(const TDrillPR* pr) const {
    const TDrill* d = exerciseOf(*this);
    if (!d || (d->DrillTDM != tdmWeight && d->DrillTDM != tdmReps))
        return QString();
    const int t = CalculateTUT(pr);
    return t == -1 ? QString() : QString::number(t);
}

void TDrillSet::ClearFields() {
    const TDrill* d = exerciseOf(*this);
    if (!d)
        return;
    const bool load = d->DrillTDM == tdmWeight;
    const bool distance = d->DrillTDM == tdmDistanceTime || d->DrillTDM == tdmDistance;
    const bool duration = d->DrillTDM == tdmTime || d->DrillTDM == tdmDistanceTime;
    const bool tempo = d->DrillTDM == tdmWeight || d->DrillTDM == tdmReps;
    // A measure of tdmNone keeps every field. Otherwise weight keeps load and tempo, reps keeps
    // tempo, distance keeps distance, time keeps duration, and distance-time keeps distance and
    // duration.
    if (d->DrillTDM == tdmNone)
        return;
    if (!load)
        WWeight.Quant.clear();
    if (!distance)
        WDist.Quant = -1;
    if (!duration)
        WDuration = -1;
    if (!tempo)
        WTempo.clear();
}

void TDrillSet::FixMetrics() {
    const QString& q = WWeight.Quant;
    // Percentage and blank loads take the default unit; text that is neither absolute nor relative
    // keeps its unit.
    if (!IsAbsoluteLoad(q) && (IsRelativeLoad(q) || q.trimmed().isEmpty()))
        WWeight.WMetric = DefaultWeightType();
}

// ---- workout aggregates ----

double TWorkout::GetVolume(TWeightType unit) const {
    return volumeOf(*this, unit, -1);
}

qint64 TWorkout::GetLifts() const {
    return liftsOf(*this, -1);
}

qint64 TWorkout::GetTTut() const {
    return tutOf(*this, -1);
}

double TWorkout::GetIntensity() const {
    return intensityOf(*this, -1);
}

double TWorkout::GetSecVolume(TWeightType unit, int row) const {
    // A row that is not a section header gives 0.
    return SectionAt(row) ? volumeOf(*this, unit, row) : 0;
}

qint64 TWorkout::GetSecLifts(int row) const {
    return SectionAt(row) ? liftsOf(*this, row) : 0;
}

qint64 TWorkout::GetSecTUT(int row) const {
    return SectionAt(row) ? tutOf(*this, row) : 0;
}

double TWorkout::GetSecIntensity(int row) const {
    return SectionAt(row) ? intensityOf(*this, row) : 0;
}

// ---- pace and speed ----

QString PaceText(const TDistWrap& distance, int seconds) {
    if (!(distance.Quant > 0) || seconds <= 0)
        return QString();
    // Seconds per distance unit are truncated; a pace of a day or more gives empty text.
    const double per = std::trunc(seconds / distance.Quant);
    if (!(per < 86400))
        return QString();
    const int s = int(per);
    const double t = SecondsToTime(s);
    // Under an hour the pace shows minutes and seconds; from an hour on it also shows hours.
    const QString time = s >= 3600 ? TimeToHMSText(t) : MinSecToText(t);
    return time + QStringLiteral(" per ") + DistUnitWord(distance.DMetric, true);
}

QString SpeedText(const TDistWrap& distance, int seconds) {
    if (!(distance.Quant > 0) || seconds <= 0)
        return QString();
    // Distance per hour, so 10 km in 3000 s gives 12 kph.
    const double speed = distance.Quant / (seconds / 3600.0);
    QString unit;
    switch (distance.DMetric) {
    case tdtMiles:
        unit = QStringLiteral("mph");
        break;
    case tdtFeet:
        unit = QStringLiteral("feet per hour");
        break;
    case tdtYards:
        unit = QStringLiteral("yards per hour");
        break;
    case tdtInches:
        unit = QStringLiteral("in per hour");
        break;
    case tdtMeters:
        unit = QStringLiteral("meters per hour");
        break;
    case tdtKM:
        unit = QStringLiteral("kph");
        break;
    case tdtCentimeters:
        unit = QStringLiteral("cm per hour");
        break;
    }
    return FormatNumber(speed, 2) + QLatin1Char(' ') + unit;
}

void PurgeUnknownExercises(TWorkout& workout) {
    // Sets whose exercise is no longer in the dictionary are marked -1, so the figures above skip
    // them and forEachSet treats them as section ends.
    for (int i = 0; i < workout.RowCount(); ++i)
        if (TDrillSet* s = workout.SetAt(i); s && s->WDrillID != -1 && !FindExercise(s->WDrillID))
            s->WDrillID = -1;
}
