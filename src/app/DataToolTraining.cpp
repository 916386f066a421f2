// halvora-data commands on the training data: the exercise dictionary, an account's workouts and
// personal records as CSV, and the set arithmetic's grammars.
#include "app/DataTool.h"

#include "accounts/UsersData.h"
#include "base/Configurator.h"
#include "base/DataFolder.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "storage/RecordFile.h"
#include "storage/XMLDatabase.h"
#include "training/ExerciseDictionary.h"
#include "training/PersonalRecords.h"
#include "training/SetArithmetic.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// tdmNone, and any value outside the switch, gives an empty field.
QString measureText(TDM m) {
    switch (m) {
    case tdmWeight:
        return QStringLiteral("weight");
    case tdmReps:
        return QStringLiteral("reps");
    case tdmTime:
        return QStringLiteral("time");
    case tdmDistanceTime:
        return QStringLiteral("distance/time");
    case tdmDistance:
        return QStringLiteral("distance");
    case tdmNone:
        break;
    }
    return QString(); // not classified
}

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Every exercise of GDDB.DAT, read without the start-up's additions (which write): the active
// ones by name, then the deleted ones in file order. Damaged records are skipped with a warning.
int exercises(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("data")}) || !a.positional.isEmpty())
        throw ToolUsageError{};
    UseDataFolderOption(a);
    const QString path = GetDataFolder() + QStringLiteral("GDDB.DAT");
    if (!QFileInfo::exists(path))
        throw ToolDataError{
            QStringLiteral("no exercise dictionary (GDDB.DAT) in %1").arg(GetDataFolder())};

    TDrillList active, deleted;
    // Reads the dictionary file directly, record by record. The first lambda receives each
    // readable record, and the second receives the error for each unreadable one.
    TRecordFile file(kExerciseSignature, "exercise dictionary");
    file.Open(path);
    file.ForEachReadableRecord(
        [&](qint32 id, const XMLNode& doc) {
            // Records with IDs below kFirstExerciseID are not exercises and are left out.
            if (id < kFirstExerciseID)
                return;
            auto d = DrillFromXML(doc);
            // The record's ID becomes the exercise's DID, so the id column shows the record ID
            // rather than anything stored in the document.
            d->DID = id;
            (d->Deleted ? deleted : active).push_back(std::move(d));
        },
        [&io](const EHalvoraError& e) {
            // Damaged records only produce warnings here; the command still ends with status 0.
            ToolWarning(io, ErrorText(e) + QStringLiteral("; skipped"));
        });
    file.Close(); // nothing is pending: this writes nothing
    // stable_sort keeps file order among exercises whose names compare equal. The deleted list is
    // not sorted and stays in file order.
    std::stable_sort(active.begin(), active.end(),
                     [](const auto& x, const auto& y) { return ExerciseNameBefore(*x, *y); });

    QByteArray out =
        ToolCsvRow({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("short_name"),
                    QStringLiteral("measure"), QStringLiteral("unilateral"),
                    QStringLiteral("muscles"), QStringLiteral("equipment"),
                    QStringLiteral("movement"), QStringLiteral("ud1"), QStringLiteral("ud2"),
                    QStringLiteral("ud3"), QStringLiteral("ud4"), QStringLiteral("deleted")});
    // Active exercises are written first, then deleted ones, all under one header.
    for (const TDrillList* list : {&active, &deleted})
        for (const auto& d : *list)
            out += ToolCsvRow({QString::number(d->DID), d->Name, d->ShorterName,
                               measureText(d->DrillTDM), flag(d->Lat == tlUnilateral), d->Muscles,
                               d->Equipment, d->TOM, d->UD1, d->UD2, d->UD3, d->UD4,
                               flag(d->Deleted)});
    io.out.write(out);
    return 0;
}

// The live settings for one command, with "." decimals: started here when nobody else has.
class LiveSettings {
public:
    // Same scheme as elsewhere: it starts the configurator only when none is running and forces
    // '.' as the decimal character.
    LiveSettings() : fOwn(!ConfiguratorIfStarted()) {
        if (fOwn)
            StartConfigurator();
        fChar = Configurator().FloatingChar();
        Configurator().SetFloatingChar(QLatin1Char('.'));
    }
    // Stops a configurator it started; otherwise it restores the saved decimal character.
    ~LiveSettings() {
        if (fOwn)
            StopConfigurator();
        else
            Configurator().SetFloatingChar(fChar);
    }
    LiveSettings(const LiveSettings&) = delete;
    LiveSettings& operator=(const LiveSettings&) = delete;

private:
    bool fOwn;
    QChar fChar;
};

// An account's collections and the exercise dictionary, opened so that nothing is written: the
// collections defer their writes and are discarded, the dictionary is read with commits held.
class ReadOnlyAccount {
public:
    // Users are loaded before the account is opened. If opening throws, release() runs here
    // because the destructor will not run for a constructor that throws.
    explicit ReadOnlyAccount(const ToolArgs& a) {
        FillRMFraction();
        LoadUsers();
        try {
            open(a);
        } catch (...) {
            release();
            throw;
        }
    }
    ~ReadOnlyAccount() { release(); }
    ReadOnlyAccount(const ReadOnlyAccount&) = delete;
    ReadOnlyAccount& operator=(const ReadOnlyAccount&) = delete;

private:
    static void open(const ToolArgs& a) {
        OpenTrainingReadOnly(ToolAccount(a));
    }
    // Releases in a fixed order: collections are discarded without writing, then the record index,
    // the exercise dictionary and the users.
    static void release() {
        DiscardUserCollections();
        InvalidatePRIndex();
        FreeExerciseDictionary();
        FreeUsers();
    }
};

QString dayText(double d) {
    return DaysToDate(d).toString(QStringLiteral("yyyy-MM-dd"));
}

// Empty for -1 (not set or not computable).
QString num(double v, int decimals = 6) {
    // -1 and any non-finite value give an empty field, so num(-1) is "" while num(0) is a
    // formatted zero. Callers also pass ints such as seconds, which -1 likewise blanks.
    return v == -1 || !std::isfinite(v) ? QString() : ToolNumber(v, decimals);
}

// Any limb other than left or right, including lBiLateral, prints as "both".
QString limbText(TLimb l) {
    switch (l) {
    case lLeft:
        return QStringLiteral("left");
    case lRight:
        return QStringLiteral("right");
    case lBiLateral:
        break;
    }
    return QStringLiteral("both");
}

QString distUnitText(TDistType t) {
    return DistUnitWord(t, false);
}

// Only the exact yyyy-MM-dd form is accepted. An absent option returns the fallback unchanged.
double dayOption(const ToolArgs& a, const QString& name, double fallback) {
    if (!a.has(name))
        return fallback;
    const QDate d = QDate::fromString(a.value(name), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw ToolUsageError{QStringLiteral("--%1 is a date written yyyy-mm-dd").arg(name)};
    return DateToDays(d);
}

// Says each unreadable day on standard error; the command then ends with status 1.
void reportDamaged(DataToolIO& io, const EHalvoraError& e) {
    // Writes straight to the error stream. The caller sets the flag that turns the exit status to
    // 1.
    io.err << "halvora-data: " << ErrorText(e) << "; skipped\n";
}

QByteArray setRow(const TWorkout& w, int row, const QString& section, int repeat) {
    // An exercise ID of -1 has no exercise. A workout date of -1 skips the record lookup, but
    // workouts() fills in missing dates first, so the lookup normally happens.
    const TDrillSet& s = *w.SetAt(row);
    const TDrill* d = s.WDrillID == -1 ? nullptr : FindExercise(s.WDrillID);
    const TDrillPR* pr = w.WDate == -1 ? nullptr : FindRecordForSet(s.WDrillID, s.WLimb, w.WDate);
    const bool weight = d && d->DrillTDM == tdmWeight;
    const int reps = s.CalculateReps(pr);
    QString lifts;
    if (weight && reps != -1)
        lifts = QString::number(qint64(reps) * (s.WSets > 0 ? s.WSets : 1));
    QString pnrm;
    // The percentage of N-rep max is computed only for weight exercises with 1 to kMaxRM reps.
    // pct_1rm, further down, needs only a weight exercise.
    if (weight && reps >= 1 && reps <= kMaxRM)
        pnrm = num(s.CalculatePNRM(reps, pr));
    const int seconds = s.WDuration;
    // The field order must match the header in workouts(). A new field here needs a header name in
    // the same position.
    return ToolCsvRow({dayText(w.WDate),
                       w.Name,
                       QString::number(row + 1),
                       section,
                       QString::number(repeat),
                       s.WDrillID == -1 ? QString() : QString::number(s.WDrillID),
                       d ? d->Name : QString(),
                       limbText(s.WLimb),
                       d ? measureText(d->DrillTDM) : QString(),
                       s.WSets == -1 ? QString() : QString::number(s.WSets),
                       s.WReps,
                       num(reps),
                       s.WWeight.Quant,
                       s.WWeight.GetMetricStr(),
                       num(s.CalculateWeight(pr)),
                       weight ? num(s.CalculatePNRM(1, pr)) : QString(),
                       pnrm,
                       num(s.CalculateVolume(pr)),
                       lifts,
                       num(s.CalculateTUT(pr)),
                       s.WTempo,
                       num(s.WDist.Quant),
                       distUnitText(s.WDist.DMetric),
                       num(seconds),
                       num(s.WRest),
                       PaceText(s.WDist, seconds),
                       SpeedText(s.WDist, seconds),
                       pr ? dayText(pr->PRDate) : QString(),
                       s.WNotes});
}

int workouts(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    QStringList rest = args;
    // --totals is taken out before parsing because the parse list has no flags, so it would
    // otherwise be rejected.
    const bool totals = rest.removeAll(QStringLiteral("--totals")) > 0;
    if (!a.parse(rest, {QStringLiteral("data"), QStringLiteral("password"), QStringLiteral("from"),
                        QStringLiteral("to")}) ||
        a.positional.size() != 1)
        throw ToolUsageError{};
    // Without --from or --to, the period runs from the first valid day to the last one.
    const double from = dayOption(a, QStringLiteral("from"), DayNumbers::kFirstValidDay);
    const double to = dayOption(a, QStringLiteral("to"), DayNumbers::kLastValidDay);
    UseDataFolderOption(a);
    LiveSettings live;
    ReadOnlyAccount account(a);

    QByteArray out =
        totals ? ToolCsvRow({QStringLiteral("date"), QStringLiteral("workout"),
                             QStringLiteral("volume_kg"), QStringLiteral("lifts"),
                             QStringLiteral("tut"), QStringLiteral("intensity")})
               : ToolCsvRow(QStringLiteral("date,workout,row,section,repeat,exercise_id,exercise,"
                                           "side,measure,sets,reps_text,reps,load_text,load_unit,"
                                           "load,pct_1rm,pct_nrm,volume,lifts,tut,tempo,distance,"
                                           "distance_unit,duration,rest,pace,speed,record_date,"
                                           "notes")
                                .split(QLatin1Char(',')));
    bool damaged = false;
    for (const auto& rec : Collection(kWorkoutsCollection)) {
        const int day = WholeDay(rec->IDDate);
        // Compares whole days, so a record stamped during the --to day is kept. Records outside
        // the period are skipped before Load, so they are never read.
        if (day < WholeDay(from) || day > WholeDay(to))
            continue;
        try {
            rec->Load();
        } catch (const EHalvoraError& e) {
            reportDamaged(io, e);
            damaged = true;
            continue;
        }
        for (const auto& stored : rec->Data<TWWrapper>()->WList) {
            // A copy is used so that a missing date can be set to the record's day without
            // changing the stored workout.
            TWorkout w = *stored;
            if (w.WDate == -1)
                w.WDate = day;
            if (totals) {
                out += ToolCsvRow({dayText(w.WDate), w.Name, num(w.GetVolume(tdtKG)),
                                   QString::number(w.GetLifts()), QString::number(w.GetTTut()),
                                   num(w.GetIntensity())});
                continue;
            }
            QString section;
            int repeat = 1;
            for (int i = 0; i < w.RowCount(); ++i) {
                // A section row is not printed. It sets the name and repeat count for the sets
                // after it, and a section Reps of -1 counts as 1.
                if (const TWSection* sec = w.SectionAt(i)) {
                    section = sec->Name;
                    repeat = sec->Reps == -1 ? 1 : sec->Reps;
                    continue;
                }
                // A set without an exercise ends the current section. The reset happens before the
                // row is written, so that row already has an empty section.
                if (w.SetAt(i)->WDrillID == -1) {
                    section.clear();
                    repeat = 1;
                }
                out += setRow(w, i, section, repeat);
            }
        }
    }
    io.out.write(out);
    // Flushes the warnings so they are out before the exit status is returned.
    io.err.flush();
    return damaged ? 1 : 0;
}

QString kindText(const TDrillPR& pr) {
    const TDrill* d = FindExercise(pr.DrillID);
    return d ? measureText(d->DrillTDM) : QString();
}

int prs(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("data"), QStringLiteral("password")}) ||
        a.positional.size() != 1)
        throw ToolUsageError{};
    UseDataFolderOption(a);
    LiveSettings live;
    ReadOnlyAccount account(a);
    QByteArray out = ToolCsvRow(QStringLiteral("date,exercise_id,exercise,side,kind,record,load,"
                                               "load_unit,reps,time,distance,distance_unit,"
                                               "one_rm_kg,valid,notes")
                                    .split(QLatin1Char(',')));
    bool damaged = false;
    for (const auto& rec : Collection(kRecordsCollection)) {
        try {
            rec->Load();
        } catch (const EHalvoraError& e) {
            reportDamaged(io, e);
            damaged = true;
            continue;
        }
        for (const auto& pr : rec->Data<TPRWrapper>()->PRList) {
            // PRTime is a fraction of a day turned into rounded seconds: 0.001 gives 86.4, which
            // rounds to 86. When RecordTimeText is empty the value is -1, and num then leaves the
            // time field blank.
            const int seconds =
                RecordTimeText(pr->PRTime).isEmpty() ? -1 : int(std::lround(pr->PRTime * 86400));
            out += ToolCsvRow(
                {dayText(pr->PRDate == -1 ? rec->IDDate : pr->PRDate), QString::number(pr->DrillID),
                 pr->GetDrillName(), limbText(pr->PRLimb), kindText(*pr), pr->GetRecordStr(),
                 pr->PRWeight.Quant, pr->PRWeight.GetMetricStr(),
                 pr->PRReps == -1 ? QString() : QString::number(pr->PRReps), num(seconds),
                 num(pr->PRDistance.Quant), distUnitText(pr->PRDistance.DMetric),
                 num(pr->Get1RM(tdtKG)), flag(pr->IsValid()), pr->PRNotes});
        }
    }
    io.out.write(out);
    io.err.flush();
    return damaged ? 1 : 0;
}

// Absent gives the fallback. Present must be an integer within low..high inclusive, or it is a
// usage error.
int intOption(const ToolArgs& a, const QString& name, int fallback, int low, int high) {
    if (!a.has(name))
        return fallback;
    bool ok = false;
    const int v = a.value(name).toInt(&ok);
    if (!ok || v < low || v > high)
        throw ToolUsageError{
            QStringLiteral("--%1 is a whole number from %2 to %3").arg(name).arg(low).arg(high)};
    return v;
}

int setcalc(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("n"), QStringLiteral("one-rm"), QStringLiteral("base")}) ||
        a.positional.isEmpty())
        throw ToolUsageError{};
    LiveSettings live;
    // Must run before the rm, load and reps evaluations, which use the RM fractions.
    FillRMFraction();
    const QString what = a.positional.first();
    const QStringList exprs = a.positional.mid(1);
    QByteArray out;
    if (what == QLatin1String("rm")) {
        if (!exprs.isEmpty())
            throw ToolUsageError{};
        // One row per rep count from 1 to kMaxRM, each with RMFraction(r) to 6 decimals.
        for (int r = 1; r <= kMaxRM; ++r)
            out += ToolCsvRow({QString::number(r), ToolNumber(RMFraction(r), 6)});
    } else if (what == QLatin1String("load")) {
        // n defaults to 0. oneRM stays at -1 when --one-rm is absent and is otherwise checked to
        // be a finite number above 0.
        const int n = intOption(a, QStringLiteral("n"), 0, 0, kMaxRM);
        double oneRM = -1;
        if (a.has(QStringLiteral("one-rm"))) {
            bool ok = false;
            oneRM = a.value(QStringLiteral("one-rm")).toDouble(&ok);
            if (!ok || !std::isfinite(oneRM) || oneRM <= 0)
                throw ToolUsageError{QStringLiteral("--one-rm is a number above 0")};
        }
        for (const QString& e : exprs) {
            // The classification is computed separately from EvalWeight, so an expression can
            // print as invalid and still have a value, or the reverse.
            const QString kind = IsAbsoluteLoad(e)   ? QStringLiteral("absolute")
                                 : IsRelativeLoad(e) ? QStringLiteral("relative")
                                                     : QStringLiteral("invalid");
            out += ToolCsvRow({e, num(EvalWeight(e, n, oneRM)), kind});
        }
    } else if (what == QLatin1String("reps")) {
        // base is -1 when --base is absent, but a given --base must lie in 1..1000000.
        const int base = intOption(a, QStringLiteral("base"), -1, 1, 1000000);
        for (const QString& e : exprs) {
            // An expression is absolute if it parses to more than 0 with no base (-1). It is
            // relative if it does so only with a base of 100. Otherwise it is invalid.
            const QString kind = ParseReps(e, -1) > 0    ? QStringLiteral("absolute")
                                 : ParseReps(e, 100) > 0 ? QStringLiteral("relative")
                                                         : QStringLiteral("invalid");
            out += ToolCsvRow({e, num(ParseReps(e, base)), kind});
        }
    } else {
        throw ToolUsageError{QStringLiteral("setcalc computes load, reps or rm")};
    }
    io.out.write(out);
    return 0;
}

} // namespace

// Registers the four training commands with their usage lines and handlers.
void AddTrainingCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back(
        {QStringLiteral("exercises"), QStringLiteral("exercises [--data DIR]"), exercises});
    commands.push_back({QStringLiteral("workouts"),
                        QStringLiteral("workouts ACCOUNT [--from YYYY-MM-DD] [--to YYYY-MM-DD] "
                                       "[--totals] [--data DIR] [--password P]"),
                        workouts});
    commands.push_back(
        {QStringLiteral("prs"), QStringLiteral("prs ACCOUNT [--data DIR] [--password P]"), prs});
    commands.push_back({QStringLiteral("setcalc"),
                        QStringLiteral("setcalc load EXPR... [--n N] [--one-rm X] | setcalc reps "
                                       "EXPR... [--base R] | setcalc rm"),
                        setcalc});
}
