/*
 * Keeps the training log screen's state and commands apart from its widgets. Each tab holds a
 * working copy of a logged workout or a template, plus where that copy was last stored. The
 * current index fCurrent and the shared Columns state change together through SelectTab and
 * StoreColumns. Saving a logged workout removes its old stored copy, appends the new one to the
 * day's list, and writes an energy entry whose secType is the 1-based list position, so every
 * removal renumbers both lists and the stored positions of other open tabs. Row commands edit only
 * the current tab, and the panels format its statistics.
 */
#include "training/TrainingLog.h"

#include "accounts/UsersData.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "training/ExerciseDictionary.h"
#include "training/PersonalRecords.h"
#include "training/SetArithmetic.h"
#include "training/TrainColumns.h"
#include "training/TrainingOptions.h"
#include "training/WorkoutTemplates.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace {

// Collection id of the per-day energy records, read as TCalStat, which hold one SECE entry per
// stored workout of the day.
constexpr qint32 kEnergyCollection = 112;

// Day values carry the time of day as their fraction; flooring gives the day used as a record key,
// e.g. 45000.75 gives 45000.
double wholeDay(double d) {
    return std::floor(d);
}

// An integer typed without sign or blanks inside; none otherwise (and for more than 9 digits).
std::optional<int> readInteger(const QString& text) {
    // The length limit keeps toInt within int range: "-99999999" passes, while "1234567890" is
    // refused.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    // Only one leading sign is skipped before the digit check; a sign with nothing after it is
    // refused below.
    int start = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (start == t.size())
        return std::nullopt;
    for (int i = start; i < t.size(); ++i)
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return std::nullopt;
    return t.toInt();
}

// Returns null for a missing record; Load can throw EHalvoraError, so callers check the day with
// TrainingDayReadable before writing.
TWWrapper* dayWorkouts(TDBC* r) {
    if (!r)
        return nullptr;
    r->Load();
    return r->Data<TWWrapper>();
}

TCalStat* dayEnergy(TDBC* r) {
    if (!r)
        return nullptr;
    r->Load();
    return r->Data<TCalStat>();
}

// Only a set that names an exercise (-1 means none) which FindExercise knows, and whose DrillTDM
// is tdmWeight, counts; unknown ids give false.
bool isWeightSet(const TDrillSet* s) {
    if (!s || s->WDrillID == -1)
        return false;
    const TDrill* d = FindExercise(s->WDrillID);
    return d && d->DrillTDM == tdmWeight;
}

TWRow fixedCopy(const TWRow& row) {
    TWRow c = CopyRow(row);
    if (auto* s = std::get_if<std::unique_ptr<TDrillSet>>(&c))
        (*s)->FixMetrics();
    return c;
}

// The metric system gives kilograms and any other setting gives pounds; unitWord always follows
// this choice.
TWeightType panelUnit() {
    return Configurator().MetricSystem() == msMetric ? tdtKG : tdtLBS;
}

QString unitWord() {
    return panelUnit() == tdtKG ? QStringLiteral(" kg") : QStringLiteral(" lbs");
}

// Rounds to a whole percent; anything that rounds to 0 (e.g. 0.4) shows as N/A.
QString intensityText(double p) {
    const double r = std::round(p);
    return r == 0 ? QStringLiteral("N/A") : FormatNumber(r, 0) + QLatin1Char('%');
}

// Volume per minute in the panel unit, e.g. 3000 kg over 60 minutes gives "50 kg/min"; zero or
// negative minutes show N/A instead of dividing.
QString densityText(double volume, int minutes) {
    if (minutes <= 0)
        return QStringLiteral("N/A");
    return FormatNumber(volume / minutes, 0) + unitWord() + QStringLiteral("/min");
}

} // namespace

TRowClipboard& RowClipboard() {
    // Function-local static, made on first use and shared by every TTrainingLog and tab.
    static TRowClipboard clipboard;
    return clipboard;
}

// A row that is not a set is taken to be a section; std::get throws if the variant holds neither.
TWRow CopyRow(const TWRow& row) {
    if (const auto* s = std::get_if<std::unique_ptr<TDrillSet>>(&row))
        return std::make_unique<TDrillSet>(**s);
    return std::make_unique<TWSection>(*std::get<std::unique_ptr<TWSection>>(row));
}

QString WorkoutLogName(double day) {
    return QStringLiteral("Workout Log ") + DateToShortText(wholeDay(day));
}

QString NewTemplateName() {
    return QStringLiteral("A New Workout Template");
}

QString NotSavedQuestion(const QString& name) {
    return name + QStringLiteral(" is not saved. Do you want to save it now?");
}

QString DeleteWorkoutQuestion(const QString& name) {
    return QStringLiteral("Do you really want to delete ") + name + QLatin1Char('?');
}

QString DiscardChangesQuestion() {
    return QStringLiteral(
        "Some workouts are not saved. Do you want to close and discard the changes?");
}

QString ReplaceRowsQuestion(const QString& target, const QString& source) {
    return QStringLiteral("Do you want to replace all rows of ") + target +
           QStringLiteral(" with the rows of ") + source + QLatin1Char('?');
}

QString UnreadableDayMessage(double day) {
    return QStringLiteral("The workouts of ") + DateToLongText(wholeDay(day)) +
           QStringLiteral(" cannot be read.");
}

QString DurationNotNumericMessage() {
    return QStringLiteral("Please select a numeric value for the workout duration!");
}

// An absent record is skipped. The first record whose Load throws EHalvoraError makes the whole
// day unreadable.
bool TrainingDayReadable(double day) {
    for (qint32 id : {kWorkoutsCollection, kRecordsCollection, kEnergyCollection}) {
        TDBC* r = FindCollectionRecord(id, wholeDay(day));
        if (!r)
            continue;
        try {
            r->Load();
        } catch (const EHalvoraError&) {
            return false;
        }
    }
    return true;
}

// Walks upward from row. With rows [section, set A, set B], row 2 passes B and A and returns 0. A
// row that is neither a section nor a set with an exercise ends the walk with -1.
int GetCurSection(const TWorkout& w, int row) {
    if (row < 0 || row >= w.RowCount())
        return -1;
    for (int r = row; r >= 0; --r) {
        if (w.SectionAt(r))
            return r;
        if (const TDrillSet* s = w.SetAt(r); !s || s->WDrillID == -1)
            return -1;
    }
    return -1;
}

// Conversion errors and non-finite values give none. The year is taken from the floored day, and
// the result carries no time of day.
std::optional<double> ReadWorkoutDate(const QString& text) {
    double d = 0;
    try {
        d = TextToDate(text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    if (!std::isfinite(d))
        return std::nullopt;
    const int year = DaysToDate(wholeDay(d)).year();
    if (year < 1900 || year > 2100)
        return std::nullopt;
    return wholeDay(d);
}

// Blank text is 0 minutes, not an error; "90" gives 90, while "1441" and "1.5" give none.
std::optional<int> ReadWorkoutMinutes(const QString& text) {
    if (text.trimmed().isEmpty())
        return 0;
    const auto m = readInteger(text);
    if (!m || *m < 0 || *m > kMaxWorkoutMinutes)
        return std::nullopt;
    return m;
}

std::optional<double> ReadWorkoutMET(const QString& text) {
    double met = 0;
    try {
        met = ParseNumber(text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    // NaN and infinities are refused before the range test, because comparisons with NaN are
    // always false.
    if (!std::isfinite(met) || met < 0 || met > kMaxWorkoutMET)
        return std::nullopt;
    return met;
}

// Templates (WDate -1) keep their typed loads, since there is no date to look a record up for. The
// range is clamped to the rows, so first 3 and count 10 on 5 rows touches rows 3 and 4.
void ResolveLoads(TWorkout& w, int first, int count) {
    if (w.WDate == -1)
        return;
    const int end = std::min(first + count, w.RowCount());
    for (int r = std::max(first, 0); r < end; ++r) {
        TDrillSet* s = w.SetAt(r);
        if (!isWeightSet(s))
            continue;
        // The record is looked up by exercise, limb and workout date. A result of -1 leaves the
        // old Quant in place; any other value is stored with 3 decimals.
        const double v = s->CalculateWeight(FindRecordForSet(s->WDrillID, s->WLimb, w.WDate));
        if (v != -1)
            s->WWeight.Quant = FormatNumber(v, 3);
    }
}

// ---- TTrainingLog ----

TTrainingLog::TTrainingLog(double calendarDay) : fDay(wholeDay(calendarDay)) {}

// Bounds-checked; null when no tab is current.
TTrainTab* TTrainingLog::curTab() const {
    return fCurrent >= 0 && fCurrent < TabCount() ? fTabs[size_t(fCurrent)].get() : nullptr;
}

// Columns mirrors only the current tab, so it must be written back before that tab is left, closed
// or saved, or its layout is lost.
void TTrainingLog::StoreColumns() {
    if (TTrainTab* t = curTab())
        t->W->WCols = Columns;
}

void TTrainingLog::SelectTab(int i) {
    if (i < 0 || i >= TabCount())
        return;
    // This must happen before fCurrent changes; otherwise the old tab's columns would be written
    // into the new tab.
    StoreColumns();
    fCurrent = i;
    TWorkout& w = *fTabs[size_t(i)]->W;
    if (w.WCols.ColCnt <= 0)
        w.WCols = LoadDefaultColumns();
    Columns = w.WCols;
}

// Options are loaded and the template file is opened first. Returns Nothing for a day without a
// workouts record or with an empty list, and Unreadable when any record of the day fails to load.
// Exactly one workout is opened directly, and a refused open also gives Nothing.
TTrainingLog::TStart TTrainingLog::Start() {
    LoadTrainingOptions();
    if (!TemplateFileOpen())
        OpenTemplateFile();
    TDBC* r = FindCollectionRecord(kWorkoutsCollection, fDay);
    if (!r)
        return TStart::Nothing;
    if (!TrainingDayReadable(fDay))
        return TStart::Unreadable;
    const size_t n = dayWorkouts(r)->WList.size();
    if (n == 1) {
        QString unused;
        return OpenWorkout(fDay, 0, &unused) >= 0 ? TStart::OpenedOne : TStart::Nothing;
    }
    return n == 0 ? TStart::Nothing : TStart::ChooseFromDay;
}

// New tabs are always appended and selected, so the result is TabCount() - 1.
int TTrainingLog::addTab(std::unique_ptr<TWorkout> w, double day, int pos) {
    auto t = std::make_unique<TTrainTab>();
    if (w->WCols.ColCnt <= 0)
        w->WCols = LoadDefaultColumns();
    t->W = std::move(w);
    t->StoredDay = day;
    t->StoredPos = pos;
    fTabs.push_back(std::move(t));
    SelectTab(TabCount() - 1);
    return fCurrent;
}

int TTrainingLog::NewWorkout(double now) {
    if (!CanAddTab())
        return -1;
    auto w = std::make_unique<TWorkout>();
    w->Name = WorkoutLogName(fDay);
    w->WDate = fDay;
    // Only the fraction of now is used as the time of day; the date is the calendar day, not the
    // day of now.
    w->TOD = now - std::floor(now);
    return addTab(std::move(w), -1, -1);
}

int TTrainingLog::NewTemplate() {
    if (!CanAddTab())
        return -1;
    auto w = std::make_unique<TWorkout>();
    w->Name = NewTemplateName();
    return addTab(std::move(w), -1, -1);
}

// An already open copy of the same stored slot is selected instead, so two tabs never save over
// one slot. This check comes before the tab limit, so it still works with 15 tabs open. message is
// dereferenced without a null check.
int TTrainingLog::OpenWorkout(double day, int pos, QString* message) {
    day = wholeDay(day);
    for (int i = 0; i < TabCount(); ++i) {
        const TTrainTab& t = Tab(i);
        if (!t.IsTemplate() && t.StoredDay == day && t.StoredPos == pos) {
            SelectTab(i);
            *message = QStringLiteral("You have already opened this workout");
            return -1;
        }
    }
    if (!CanAddTab())
        return -1;
    if (!TrainingDayReadable(day)) {
        *message = UnreadableDayMessage(day);
        return -1;
    }
    // Opening a second copy first needs the day readable and pos inside the day's list.
    TWWrapper* list = dayWorkouts(FindCollectionRecord(kWorkoutsCollection, day));
    if (!list || pos < 0 || pos >= int(list->WList.size()))
        return -1;
    // Exercises missing from the dictionary keep their ids: the grid shows them as empty and
    // saving stores them back unchanged.
    auto w = std::make_unique<TWorkout>(*list->WList[size_t(pos)]);
    return addTab(std::move(w), day, pos);
}

int TTrainingLog::OpenTemplate(int pos, QString* message) {
    for (int i = 0; i < TabCount(); ++i) {
        const TTrainTab& t = Tab(i);
        if (t.IsTemplate() && t.StoredPos == pos) {
            SelectTab(i);
            *message = QStringLiteral("You have already opened this workout template");
            return -1;
        }
    }
    const TWorkoutList& list = WorkoutTemplates();
    if (!CanAddTab() || pos < 0 || pos >= int(list.size()))
        return -1;
    auto w = std::make_unique<TWorkout>(*list[size_t(pos)]);
    // WDate is forced to -1 so IsTemplate holds for the copy; template tabs match by position
    // alone.
    w->WDate = -1;
    return addTab(std::move(w), -1, pos);
}

// Checks run in order (name for templates, date for logged workouts, duration, MET), and the first
// failure returns its field and message before anything is stored.
TTrainCheck TTrainingLog::VerifyControls(const TTrainHeader& h) {
    TTrainTab* t = curTab();
    if (!t)
        return {};
    TWorkout& w = *t->W;
    const QString name = h.Name.trimmed();
    if (t->IsTemplate() && name.isEmpty())
        return {TTrainField::Name, QStringLiteral("Please, enter a name for the workout template!")};
    std::optional<double> date;
    if (!t->IsTemplate()) {
        date = ReadWorkoutDate(h.Date);
        if (!date)
            return {TTrainField::Date, QStringLiteral("Please select a workout date!")};
    }
    int minutes = 0;
    // A duration that is not a plain integer (e.g. "abc") is not refused here and counts as 0;
    // only an integer outside 0 to 1440 fails.
    if (!h.Duration.trimmed().isEmpty() && readInteger(h.Duration)) {
        const auto m = ReadWorkoutMinutes(h.Duration);
        if (!m)
            return {TTrainField::Duration,
                    QStringLiteral("The workout duration must be from 0 to 1440 minutes!")};
        minutes = *m;
    }
    // -1 stands for a blank MET; saveLogged stores it as 0.
    float met = -1;
    if (!h.MET.trimmed().isEmpty()) {
        const auto m = ReadWorkoutMET(h.MET);
        if (!m)
            return {TTrainField::MET, QStringLiteral("Please, enter a valid MET value")};
        met = float(*m);
    }
    // Compared before the fields are assigned, so Modified is set only by a real change; templates
    // skip the date and time part.
    const bool same = w.Name == name && (!date || (w.WDate == *date && w.TOD == h.Time - std::floor(h.Time))) &&
                      w.Duration == minutes && w.Notes == h.Notes && w.MET == met &&
                      w.METName == h.METName;
    w.Name = name;
    if (date) {
        w.WDate = *date;
        w.TOD = h.Time - std::floor(h.Time);
    }
    w.Duration = minutes;
    w.Notes = h.Notes;
    w.MET = met;
    w.METName = h.METName;
    if (!same)
        t->Modified = true;
    return {};
}

void TTrainingLog::noteDayChanged(double day) {
    // Only the first change inside the span matters, because Finish replays the estimation once.
    if (!fReplay && IsInEstimationSpan(day))
        fReplay = true;
}

// Energy entries use secType = pos + 1. Removing pos 1 from three workouts deletes type 2 and
// renumbers type 3 to 2. Open tabs of the same day with later positions shift down, so they still
// point at their workouts.
void TTrainingLog::removeStored(double day, int pos) {
    TDBC* r = FindCollectionRecord(kWorkoutsCollection, day);
    TWWrapper* list = dayWorkouts(r);
    // A position the day's list does not have is stale: nothing of that day is touched.
    if (!list || pos < 0 || pos >= int(list->WList.size()))
        return;
    list->WList.erase(list->WList.begin() + pos);
    // An emptied list deletes the day's record instead of saving an empty one.
    if (list->WList.empty())
        DeleteCollectionRecord(kWorkoutsCollection, day);
    else
        r->Save();
    if (TDBC* e = FindCollectionRecord(kEnergyCollection, day)) {
        TCalStat* cs = dayEnergy(e);
        const qint32 type = pos + 1;
        auto it = std::find_if(cs->SECE.begin(), cs->SECE.end(),
                               [type](const TSECERec& s) { return s.secType == type; });
        if (it != cs->SECE.end())
            cs->SECE.erase(it);
        for (TSECERec& s : cs->SECE)
            if (s.secType > type)
                --s.secType;
        e->Save();
    }
    for (auto& t : fTabs)
        if (!t->IsTemplate() && t->StoredDay == day && t->StoredPos > pos)
            --t->StoredPos;
    noteDayChanged(day);
}

// Both the old stored day and the target day must be readable before anything is written, because
// moving a workout to another date touches both days.
bool TTrainingLog::saveLogged(TTrainTab& t, QString* message) {
    TWorkout& w = *t.W;
    const double day = wholeDay(w.WDate);
    for (double d : {t.IsStored() ? t.StoredDay : day, day})
        if (!TrainingDayReadable(d)) {
            *message = UnreadableDayMessage(d);
            return false;
        }
    // Every save removes and appends again, so a re-saved workout moves to the end of its day's
    // list even when its date is unchanged. The removal shifts other tabs before the new position
    // is taken.
    if (t.IsStored())
        removeStored(t.StoredDay, t.StoredPos);

    TDBC* r = GetCollectionRecord(kWorkoutsCollection, day);
    TWWrapper* list = dayWorkouts(r);
    list->WList.push_back(std::make_unique<TWorkout>(w));
    const int pos = int(list->WList.size()) - 1;
    r->Save();
    t.StoredDay = day;
    t.StoredPos = pos;

    TDBC* e = GetCollectionRecord(kEnergyCollection, day);
    TCalStat* cs = dayEnergy(e);
    TSECERec entry;
    // An unset time of day (-1) and a blank MET (-1) are stored as 0.
    entry.secTime = w.TOD == -1 ? 0 : w.TOD;
    entry.secName = w.Name;
    entry.secMET = std::max(w.MET, 0.0f);
    entry.secDUR = std::max(w.Duration, 0);
    entry.secType = pos + 1;
    // An entry left behind for this place (a damaged history) is replaced, never doubled.
    auto it = std::find_if(cs->SECE.begin(), cs->SECE.end(),
                           [&](const TSECERec& s) { return s.secType == entry.secType; });
    if (it != cs->SECE.end())
        *it = entry;
    else
        cs->SECE.push_back(entry);
    e->Save();
    noteDayChanged(day);
    t.Modified = false;
    return true;
}

// The stored position is kept only while that slot still holds a template with the same WID;
// otherwise the tab is treated as new and its template is appended.
bool TTrainingLog::saveTemplate(TTrainTab& t) {
    if (!TemplateFileOpen())
        OpenTemplateFile();
    TWorkoutList& list = WorkoutTemplates();
    auto copy = std::make_unique<TWorkout>(*t.W);
    if (!(t.IsStored() && t.StoredPos < int(list.size()) &&
          list[size_t(t.StoredPos)]->WID == t.W->WID))
        t.StoredPos = -1;
    SaveWorkoutTemplate(*copy);
    // The copy's WID after SaveWorkoutTemplate is carried back, so the next save finds the slot by
    // WID.
    t.W->WID = copy->WID;
    if (t.StoredPos < 0) {
        list.push_back(std::move(copy));
        t.StoredPos = int(list.size()) - 1;
    } else {
        list[size_t(t.StoredPos)] = std::move(copy);
    }
    t.Modified = false;
    return true;
}

bool TTrainingLog::Save(int i, QString* message) {
    if (i < 0 || i >= TabCount())
        return false;
    // The grid's columns go into the workout first, so the stored copy has the current layout.
    if (i == fCurrent)
        StoreColumns();
    TTrainTab& t = Tab(i);
    // Template saves always report success; only logged saves can be refused.
    return t.IsTemplate() ? saveTemplate(t) : saveLogged(t, message);
}

bool TTrainingLog::Delete(int i, QString* message) {
    if (i < 0 || i >= TabCount())
        return false;
    TTrainTab& t = Tab(i);
    // A logged workout needs a readable day before it is removed. An unstored tab is just closed.
    if (t.IsStored() && !t.IsTemplate()) {
        if (!TrainingDayReadable(t.StoredDay)) {
            *message = UnreadableDayMessage(t.StoredDay);
            return false;
        }
        removeStored(t.StoredDay, t.StoredPos);
    } else if (t.IsStored()) {
        TWorkoutList& list = WorkoutTemplates();
        const int pos = t.StoredPos;
        // The template is deleted only while its slot still holds the same WID. Later template
        // tabs shift down to stay on their templates.
        if (pos < int(list.size()) && list[size_t(pos)]->WID == t.W->WID) {
            if (!TemplateFileOpen())
                OpenTemplateFile();
            DeleteWorkoutTemplate(*list[size_t(pos)]);
            list.erase(list.begin() + pos);
            for (auto& o : fTabs)
                if (o->IsTemplate() && o->StoredPos > pos)
                    --o->StoredPos;
        }
    }
    CloseTab(i);
    return true;
}

// When another tab is closed, the current tab's columns are stored first. When the current tab is
// closed, fCurrent is set to -1 before SelectTab, so its columns are not written into the tab that
// slides into its index. Closing tab 2 of 4 selects the old tab 3; closing the last tab selects
// the new last.
void TTrainingLog::CloseTab(int i) {
    if (i < 0 || i >= TabCount())
        return;
    const bool wasCurrent = i == fCurrent;
    if (!wasCurrent)
        StoreColumns();
    fTabs.erase(fTabs.begin() + i);
    if (fTabs.empty()) {
        fCurrent = -1;
        return;
    }
    if (wasCurrent) {
        fCurrent = -1;
        SelectTab(std::min(i, TabCount() - 1));
    } else if (fCurrent > i) {
        --fCurrent;
    }
}

bool TTrainingLog::AnyModified() const {
    return std::any_of(fTabs.begin(), fTabs.end(), [](const auto& t) { return t->Modified; });
}

// The source is unchanged. The target gets metric-fixed copies, its loads are recomputed for its
// own date, and it is marked modified.
void TTrainingLog::ReplaceRows(int source, int target) {
    if (source == target || source < 0 || target < 0 || source >= TabCount() ||
        target >= TabCount())
        return;
    TWorkout& to = *Tab(target).W;
    std::vector<TWRow> rows;
    for (const TWRow& r : Tab(source).W->WSets)
        rows.push_back(fixedCopy(r));
    to.WSets = std::move(rows);
    ResolveLoads(to, 0, to.RowCount());
    Tab(target).Modified = true;
}

bool TTrainingLog::InsertSection(int row) {
    TTrainTab* t = curTab();
    // row may equal RowCount here, which appends; InsertEmptyRow cannot append.
    if (!t || row < 0 || row > t->W->RowCount())
        return false;
    auto s = std::make_unique<TWSection>();
    s->Name = QStringLiteral("A New Section");
    t->W->WSets.insert(t->W->WSets.begin() + row, std::move(s));
    t->Modified = true;
    return true;
}

bool TTrainingLog::InsertEmptyRow(int row) {
    TTrainTab* t = curTab();
    if (!t || row < 0 || row >= t->W->RowCount())
        return false;
    t->W->WSets.insert(t->W->WSets.begin() + row, std::make_unique<TDrillSet>());
    t->Modified = true;
    return true;
}

bool TTrainingLog::RepeatRow(int row) {
    TTrainTab* t = curTab();
    if (!t || row < 0 || row >= t->W->RowCount())
        return false;
    // The copy goes in at row, so the original moves to row + 1.
    TWRow copy = CopyRow(t->W->WSets[size_t(row)]);
    t->W->WSets.insert(t->W->WSets.begin() + row, std::move(copy));
    t->Modified = true;
    return true;
}

bool TTrainingLog::DeleteRow(int row) {
    TTrainTab* t = curTab();
    if (!t || row < 0 || row >= t->W->RowCount())
        return false;
    t->W->WSets.erase(t->W->WSets.begin() + row);
    t->Modified = true;
    return true;
}

bool TTrainingLog::MoveRowUp(int row) {
    TTrainTab* t = curTab();
    if (!t || row < 1 || row >= t->W->RowCount())
        return false;
    std::swap(t->W->WSets[size_t(row)], t->W->WSets[size_t(row - 1)]);
    t->Modified = true;
    return true;
}

bool TTrainingLog::MoveRowDown(int row) {
    TTrainTab* t = curTab();
    if (!t || row < 0 || row + 1 >= t->W->RowCount())
        return false;
    std::swap(t->W->WSets[size_t(row)], t->W->WSets[size_t(row + 1)]);
    t->Modified = true;
    return true;
}

// The clipboard is cleared first. A set row is copied alone; a section brings along the rows below
// it up to the first row that is not a set with an exercise.
bool TTrainingLog::CopyRowOrSection(int row) {
    TTrainTab* t = curTab();
    if (!t || row < 0 || row >= t->W->RowCount())
        return false;
    const TWorkout& w = *t->W;
    TRowClipboard& clip = RowClipboard();
    clip.clear();
    clip.push_back(fixedCopy(w.WSets[size_t(row)]));
    if (w.SectionAt(row))
        for (int r = row + 1; r < w.RowCount(); ++r) {
            const TDrillSet* s = w.SetAt(r);
            if (!s || s->WDrillID == -1)
                break;
            clip.push_back(fixedCopy(w.WSets[size_t(r)]));
        }
    return true;
}

bool TTrainingLog::CopyWorkout() {
    TTrainTab* t = curTab();
    if (!t)
        return false;
    TRowClipboard& clip = RowClipboard();
    clip.clear();
    // Trimming edits the tab's workout itself without marking it modified. The result is false
    // when no rows remain.
    t->W->TrimEmptyRows();
    for (const TWRow& r : t->W->WSets)
        clip.push_back(fixedCopy(r));
    return !clip.empty();
}

int TTrainingLog::Paste(int row) {
    TTrainTab* t = curTab();
    const TRowClipboard& clip = RowClipboard();
    if (!t || clip.empty() || row < 0 || row > t->W->RowCount())
        return 0;
    // Fresh copies are pasted, so the clipboard stays filled for repeated pastes. Loads are
    // recomputed only over the pasted rows.
    std::vector<TWRow> copies;
    for (const TWRow& r : clip)
        copies.push_back(CopyRow(r));
    auto& rows = t->W->WSets;
    rows.insert(rows.begin() + row, std::make_move_iterator(copies.begin()),
                std::make_move_iterator(copies.end()));
    ResolveLoads(*t->W, row, int(clip.size()));
    t->Modified = true;
    return int(clip.size());
}

// Duration is shown as typed; when it is not a plain integer, density uses 0 minutes and shows
// N/A.
TWorkoutPanel TTrainingLog::SummaryPanel(const QString& duration) const {
    TWorkoutPanel p;
    const TTrainTab* t = curTab();
    if (!t)
        return p;
    const TWorkout& w = *t->W;
    const double volume = w.GetVolume(panelUnit());
    p.Volume = FormatNumber(volume, 0) + unitWord();
    p.Lifts = QString::number(w.GetLifts()) + QStringLiteral(" lifts");
    p.Intensity = intensityText(w.GetIntensity());
    p.Duration = duration.trimmed() + QStringLiteral(" min");
    p.TUT = QString::number(w.GetTTut()) + QStringLiteral(" sec");
    const auto minutes = readInteger(duration);
    p.Density = densityText(volume, minutes ? *minutes : 0);
    return p;
}

TSectionPanel TTrainingLog::SectionPanel(int row) const {
    TSectionPanel p;
    const TTrainTab* t = curTab();
    const int sec = t ? GetCurSection(*t->W, row) : -1;
    if (sec < 0) {
        p.Caption = QStringLiteral("No Section Data");
        return p;
    }
    const TWorkout& w = *t->W;
    const TWSection& s = *w.SectionAt(sec);
    const QString title = QStringLiteral("Section ") + s.Name;
    // The caption is cut to 38 characters, or to 27 when Reps of 2 or more adds the repeat suffix.
    p.Caption = s.Reps < 2 ? ShortenText(title, 38)
                           : ShortenText(title, 27) + QStringLiteral(" (repeat %1 times)").arg(s.Reps);
    // Section Duration is divided into whole minutes, e.g. 150 gives 2 mins. Below 60 it gives 0,
    // so density shows N/A.
    const int minutes = s.Duration > 0 ? s.Duration / 60 : 0;
    p.Duration = s.Duration > 0 ? QString::number(minutes) + QStringLiteral(" mins")
                                : QStringLiteral("NOT SET");
    const double volume = w.GetSecVolume(panelUnit(), sec);
    p.Volume = FormatNumber(volume, 0) + unitWord();
    p.Lifts = QString::number(w.GetSecLifts(sec)) + QStringLiteral(" lifts");
    p.TUT = QString::number(w.GetSecTUT(sec)) + QStringLiteral(" sec");
    p.Density = densityText(volume, minutes);
    p.Intensity = intensityText(w.GetSecIntensity(sec));
    return p;
}

// A blank or non-integer duration gives N/A here, unlike ReadWorkoutMinutes. The daily RMR is
// spread per minute. For 60 minutes at MET 6 with RMR 1800, total = 60·6·1800/1440 = 450 cals, and
// additional uses MET − 1.2: 60·4.8·1800/1440 = 360. For kJ both are multiplied by 4.184.
TEnergyPanel TTrainingLog::EnergyPanel(const QString& met, const QString& duration) {
    TEnergyPanel p;
    const bool kj = Configurator().EnergySystem() == eKJ;
    p.Title = kj ? QStringLiteral("Energy Expenditure") : QStringLiteral("Calorie Expenditure");
    p.TotalTitle = kj ? QStringLiteral("Total Kilojoules") : QStringLiteral("Total Calories");
    p.AdditionalTitle =
        kj ? QStringLiteral("Additional Kilojoules") : QStringLiteral("Additional Calories");
    p.Total = p.Additional = QStringLiteral("N/A");
    const TTrainTab* t = curTab();
    if (!t)
        return p;
    const auto m = ReadWorkoutMET(met);
    const auto minutes = readInteger(duration);
    if (!m || !minutes || *minutes < 0 || *minutes > kMaxWorkoutMinutes)
        return p;
    const double rmr = GetCurRMR(t->W->WDate);
    if (!(rmr > 0))
        return p;
    const double factor = kj ? 4.184 : 1;
    const QString unit = kj ? QStringLiteral(" kj") : QStringLiteral(" cals");
    const double total = *minutes * *m * rmr / 1440 * factor;
    const double added = *minutes * std::max(*m - 1.2, 0.0) * rmr / 1440 * factor;
    p.Total = FormatNumber(total, 0) + unit;
    p.Additional = FormatNumber(added, 0) + unit;
    return p;
}

// Results are cached per whole day, failures (-1) included, so each day is computed once per log.
// A readable energy record with PW set wins. Otherwise the estimate uses today's weight and
// projected body fat, even for a past workout day.
double TTrainingLog::GetCurRMR(double workoutDate) {
    const double day = workoutDate == -1 ? double(Clock::Today()) : wholeDay(workoutDate);
    const int key = int(day);
    if (auto it = fRMR.find(key); it != fRMR.end())
        return it->second;
    double rmr = -1;
    bool known = false;
    if (TDBC* r = FindCollectionRecord(kEnergyCollection, day)) {
        try {
            TCalStat* cs = dayEnergy(r);
            if (cs->PW != -1) {
                rmr = cs->GetRMR();
                known = true;
            }
        } catch (const EHalvoraError&) {
            // An unreadable day falls back on the estimate below.
        }
    }
    if (!known)
        if (const TUser* u = CurrentUser()) {
            const double weight = GetTodayWeight();
            if (weight > 0)
                rmr = EstimateRMR(u->GetUserAge(), u->USex, GetProjectedBodyFat(Clock::Today()),
                                  u->UHeight, weight);
        }
    fRMR[key] = rmr;
    return rmr;
}

// The template file is closed and the collections committed before the replay, so the estimation
// reads the saved data. fReplay is cleared first.
void TTrainingLog::Finish() {
    if (TemplateFileOpen())
        CloseTemplateFile();
    if (UserCollectionsOpen())
        UserDBFManager().CommitAll();
    if (fReplay) {
        fReplay = false;
        UpdateCalorieEstimations();
    }
}
