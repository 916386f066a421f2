/*
 * Edits the activity entries of logged days in memory and writes them back on Save. The first time
 * a day is touched, its entries are copied from the TCalStat in collection record 112 for that
 * day. From then on, Rows, LogActivity and DeleteEntry all see the pending copy, so unsaved
 * changes show at once. Days are matched by their floored value, so any time within a day finds
 * the same record. Only entries with secType 0 are treated as activities; the others are carried
 * along unchanged. Save writes every pending day, clears the pending list and calls
 * UpdateCalorieEstimations.
 */
#include "activities/SportsLog.h"

#include "activities/ActivityEnergy.h"
#include "base/Formatting.h"
#include "storage/PData.h"

#include <algorithm>
#include <cmath>

namespace {

double wholeDay(double day) {
    return std::floor(day);
}

const TCalStat* storedDay(double day) {
    TDBC* r = FindCollectionRecord(112, day);
    if (!r)
        return nullptr;
    r->Load();
    return r->Data<TCalStat>();
}

} // namespace

// A linear search over the pending days, compared by whole day.
TSaveRec* TSportsLog::find(double day) {
    const double d = wholeDay(day);
    for (TSaveRec& r : fPending)
        if (r.LDate == d)
            return &r;
    return nullptr;
}

const TSaveRec* TSportsLog::find(double day) const {
    return const_cast<TSportsLog*>(this)->find(day);
}

std::vector<TSECERec>& TSportsLog::GetPendingEntries(double day) {
    if (TSaveRec* r = find(day))
        return r->SECEL;
    TSaveRec rec;
    rec.LDate = wholeDay(day);
    // Copies the whole stored SECE list, entries of other types included, so saving later keeps
    // them.
    if (const TCalStat* s = storedDay(rec.LDate))
        rec.SECEL = s->SECE;
    fPending.push_back(std::move(rec));
    return fPending.back().SECEL;
}

bool TSportsLog::IsPending(double day) const {
    return find(day) != nullptr;
}

// Unlike GetPendingEntries, this only reads: a day without pending changes is not added to
// fPending.
std::vector<TSECERec> TSportsLog::DayEntries(double day) const {
    if (const TSaveRec* r = find(day))
        return r->SECEL;
    if (const TCalStat* s = storedDay(wholeDay(day)))
        return s->SECE;
    return {};
}

std::vector<TLoggedActivityRow> TSportsLog::Rows(double day, double rmr,
                                                 TEnergySystem energy) const {
    std::vector<TLoggedActivityRow> rows;
    const std::vector<TSECERec> entries = DayEntries(day);
    const QString unit = QStringLiteral(" ") + ActivityEnergyUnit(energy);
    // row.Entry is the index in the full entry list, skipped entries included, so DeleteEntry gets
    // the right position. For example, types [1, 0] give a single row with Entry 1.
    for (size_t i = 0; i < entries.size(); ++i) {
        const TSECERec& e = entries[i];
        if (e.secType != 0)
            continue;
        TLoggedActivityRow row;
        row.Entry = static_cast<int>(i);
        row.Caption = TimeToText(e.secTime) + QStringLiteral(" ") + e.secName;
        row.Duration = QString::number(e.secDUR) + QStringLiteral(" min");
        const TActivityEnergyTexts t = ActivityEnergyTexts(e.secMET, e.secDUR, rmr, energy);
        // A stored entry outside the editor's ranges or an RMR of -1 gives no figures, so Burned
        // and Added stay empty.
        if (!t.Burned.isEmpty()) {
            row.Burned = t.Burned + unit;
            row.Added = t.Added + unit;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QString TSportsLog::ListCaption(double day) {
    return QStringLiteral("Logged Activities ") + DateToLongText(wholeDay(day));
}

TActivityFieldState TSportsLog::FieldState(const QString& name, const QString& met,
                                           const QString& minutes, double rmr,
                                           TEnergySystem energy) {
    TActivityFieldState s;
    const auto m = ReadActivityMET(met);
    const auto d = ReadActivityMinutes(minutes);
    if (!m || !d)
        return s;
    const TActivityEnergyTexts t = ActivityEnergyTexts(*m, *d, rmr, energy);
    s.Burned = t.Burned;
    s.Additional = t.Added;
    // The figures show as soon as the MET value and duration are valid; only logging also needs a
    // name.
    s.CanLog = !name.trimmed().isEmpty();
    return s;
}

bool TSportsLog::LogActivity(double day, double time, const QString& name, const QString& met,
                             const QString& minutes) {
    const QString trimmed = name.trimmed();
    const auto m = ReadActivityMET(met);
    const auto d = ReadActivityMinutes(minutes);
    if (trimmed.isEmpty() || !m || !d)
        return false;
    TSECERec e;
    // The time of day only, whole minutes of 0..1439 and never NaN.
    double t = std::isfinite(time) ? time - std::floor(time) : 0;
    // For example, 0.75 gives 1080 minutes (18:00), while 0.9999 rounds to 1440 and is clamped to
    // 1439, so the time never rolls over to the next day.
    qint64 minute = std::llround(t * 1440);
    minute = std::clamp<qint64>(minute, 0, 1439);
    e.secTime = static_cast<double>(minute) / 1440;
    e.secName = trimmed;
    // Stored as float, so a typed value such as 3.3 is kept as the nearest float.
    e.secMET = static_cast<float>(*m);
    e.secDUR = *d;
    e.secType = 0;
    GetPendingEntries(day).push_back(std::move(e));
    return true;
}

QString TSportsLog::DeleteQuestion(const QString& name) {
    return QStringLiteral("Do you really want to delete(unlog)  ") + name + QStringLiteral(" ?");
}

bool TSportsLog::DeleteEntry(double day, int entry) {
    // The day becomes pending even when the index is refused. The index refers to the full list,
    // and entries that are not activities cannot be deleted here.
    std::vector<TSECERec>& list = GetPendingEntries(day);
    if (entry < 0 || entry >= static_cast<int>(list.size()) || list[entry].secType != 0)
        return false;
    list.erase(list.begin() + entry);
    return true;
}

QString TSportsLog::SaveQuestion() {
    return QStringLiteral("Would you like to save the logged activities?");
}

void TSportsLog::Save() {
    for (TSaveRec& r : fPending) {
        TDBC* rec = GetCollectionRecord(112, r.LDate);
        // Loaded first so that only SECE is replaced and the record's other fields are written
        // back as they were.
        rec->Load();
        rec->Data<TCalStat>()->SECE = r.SECEL;
        rec->Save();
    }
    fPending.clear();
    UpdateCalorieEstimations();
}
