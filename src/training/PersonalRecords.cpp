/*
 * Stores and looks up personal records, grouped per day in a records collection where each day's
 * TPRWrapper owns its list of TDrillPR. StorePR, RemovePR and MovePR change a day, save it and
 * call InvalidatePRIndex. FindRecordForSet finds the latest record on or before a date through an
 * index keyed by exercise and side, built when first needed. A record's validity and texts depend
 * on its exercise's measure and laterality in the loaded exercise dictionary, so a record whose
 * exercise is not found there is invalid and has no name.
 */
#include "training/PersonalRecords.h"

#include "base/Formatting.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "training/ExerciseDictionary.h"
#include "training/SetArithmetic.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

const QString kDrillPR = QStringLiteral("DrillPR");

const XMLAttr& requireAttr(const XMLNode& node, const char* key) {
    const XMLAttr* a = node.FindAttr(QLatin1String(key));
    if (!a)
        ThrowWithDetail<EInvalidXMLFile>(
            QStringLiteral("%1 has no attribute %2").arg(node.Name, QLatin1String(key)));
    return *a;
}

// Checked before ParseXMLFloat, so text naming infinity or NaN counts as unreadable (-1) instead
// of being parsed.
bool namesNonFinite(const QString& text) {
    return text.contains(QLatin1String("inf"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("nan"), Qt::CaseInsensitive);
}

// The look-up of FindRecordForSet: per exercise and side, the days holding a valid record with the
// position of the first one, oldest first. Entries are positions, never pointers, and are checked
// when used, so a stale index is rebuilt instead of read.
struct TRecordIndex {
    // day is a whole day number; pos is the record's position within that day's list.
    struct Entry {
        int day;
        int pos;
    };
    // Keyed by keyOf. Each vector ascends by day because days are visited oldest first, and the
    // upper_bound in FindRecordForSet relies on that.
    std::unordered_map<qint64, std::vector<Entry>> byKey;
    // What the index was built from.
    size_t days = 0;
    size_t exercises = 0;
    // Compared with gGeneration; every store or removal increments the latter, which marks the
    // index stale.
    quint64 generation = 0;
    bool built = false;
};
TRecordIndex gIndex;
// Starts at 1, so a default index, whose generation is 0, never matches it.
quint64 gGeneration = 1;

qint64 keyOf(qint32 did, TLimb limb) {
    // Packs DID and side into one key; different pairs stay apart while the limb value is below 4.
    return qint64(did) * 4 + limb;
}

// Null for a missing or unreadable day, so callers just skip that day.
TPRWrapper* loadedDay(TDBC* rec) {
    if (!rec)
        return nullptr;
    try {
        rec->Load();
    } catch (const EHalvoraError&) {
        return nullptr; // an unreadable day is skipped, never rewritten
    }
    return rec->Data<TPRWrapper>();
}

size_t dictionarySize() {
    // Counts both exercise lists plus one, so a loaded but empty dictionary (1) differs from an
    // unloaded one (0), and loading or freeing it makes the index stale.
    return ExerciseDictionaryLoaded() ? Exercises().size() + DeletedExercises().size() + 1 : 0;
}

void rebuildIndex() {
    gIndex = TRecordIndex();
    gIndex.days = Collection(kRecordsCollection).size();
    gIndex.exercises = dictionarySize();
    gIndex.generation = gGeneration;
    gIndex.built = true;
    for (const auto& rec : Collection(kRecordsCollection)) {
        const TPRWrapper* w = loadedDay(rec.get());
        if (!w)
            continue;
        const int day = WholeDay(rec->IDDate);
        for (size_t i = 0; i < w->PRList.size(); ++i) {
            const TDrillPR& pr = *w->PRList[i];
            if (!pr.IsValid())
                continue;
            auto& list = gIndex.byKey[keyOf(pr.DrillID, pr.PRLimb)];
            // Only the first valid record per key and day is kept, so later records of the same
            // exercise and side on that day are not indexed.
            if (list.empty() || list.back().day != day)
                list.push_back({day, int(i)});
        }
    }
}

bool indexCurrent() {
    // Besides the generation, a change in the number of days or of exercises also forces a
    // rebuild; this catches changes made without InvalidatePRIndex.
    return gIndex.built && gIndex.generation == gGeneration &&
           gIndex.days == Collection(kRecordsCollection).size() &&
           gIndex.exercises == dictionarySize();
}

} // namespace

TDrillPR::TDrillPR() : PRDate(Clock::Today()) {}

// Valid only when the exercise is in the dictionary, the values fit its measure and the side fits
// its laterality: Left or Right when unilateral, lBiLateral otherwise. tdmNone checks only the
// side.
bool TDrillPR::IsValid() const {
    const TDrill* d = FindExercise(DrillID);
    if (!d)
        return false;
    bool ok = true;
    switch (d->DrillTDM) {
    case tdmWeight:
        ok = !PRWeight.Quant.trimmed().isEmpty() && PRReps >= 1;
        break;
    case tdmReps:
        ok = PRReps > 0;
        break;
    case tdmTime:
        ok = PRTime >= 0 && PRDistance.Quant == -1;
        break;
    case tdmDistanceTime:
        ok = PRTime >= 0 && PRDistance.Quant > 0;
        break;
    case tdmDistance:
        ok = PRDistance.Quant > 0 && PRTime == -1;
        break;
    case tdmNone:
        break;
    }
    if (!ok)
        return false;
    return d->Lat == tlUnilateral ? PRLimb == lLeft || PRLimb == lRight : PRLimb == lBiLateral;
}

double TDrillPR::Get1RM(TWeightType unit) const {
    // Returns -1 for reps outside 1 to kMaxRM or for an unreadable or non-positive load. The
    // estimate is the load divided by RMFraction of the reps, converted by a factor of 2.2 when
    // the requested unit differs; e.g. 100 stored in kilograms gives 220 for the other unit.
    if (PRReps < 1 || PRReps > kMaxRM)
        return -1;
    double load = 0;
    try {
        load = ParseNumber(PRWeight.Quant.trimmed());
    } catch (const EConvertError&) {
        return -1;
    }
    if (!std::isfinite(load) || load <= 0)
        return -1;
    double v = load / RMFraction(PRReps);
    if (unit != PRWeight.WMetric)
        v = unit == tdtKG ? v / 2.2 : v * 2.2;
    return std::isfinite(v) ? v : -1;
}

QString TDrillPR::GetDrillName() const {
    const TDrill* d = FindExercise(DrillID);
    if (!d)
        return QString();
    if (d->Lat != tlUnilateral)
        return d->Name;
    // Unilateral names get the side appended with no space, e.g. 'Curl(Left)'.
    return d->Name + (PRLimb == lLeft ? QStringLiteral("(Left)") : QStringLiteral("(Right)"));
}

QString RecordTimeText(double t) {
    // t is a fraction of a day: 0.5 is 43200 seconds and prints as hours, minutes and seconds,
    // while 90 seconds print as minutes and seconds. Negative or non-finite values, or anything
    // that rounds to a whole day, give an empty text.
    if (!std::isfinite(t) || t < 0)
        return QString();
    const double seconds = std::round(t * 86400);
    if (!(seconds < 86400))
        return QString();
    const double time = SecondsToTime(int(seconds));
    return seconds >= 3600 ? TimeToHMSText(time) : MinSecToText(time);
}

QString TDrillPR::GetRecordStr() const {
    const TDrill* d = FindExercise(DrillID);
    if (!d)
        return QString();
    switch (d->DrillTDM) {
    case tdmWeight:
        return QString::number(PRReps) + QStringLiteral(" reps x ") + PRWeight.Quant +
               QLatin1Char(' ') + PRWeight.GetMetricStr();
    case tdmReps:
        return QString::number(PRReps) + QStringLiteral(" repetitions");
    case tdmTime:
        return RecordTimeText(PRTime);
    case tdmDistanceTime:
        return PRDistance.GetString() + QStringLiteral(" in ") + RecordTimeText(PRTime);
    case tdmDistance:
        return PRDistance.GetString();
    case tdmNone:
        break;
    }
    return QString();
}

std::unique_ptr<XMLNode> TDrillPR::ToXML() const {
    auto n = std::make_unique<XMLNode>(kDrillPR);
    n->AddAttrI(QStringLiteral("DID"), DrillID);
    n->AddAttrI(QStringLiteral("Limb"), PRLimb);
    n->AddNode(PRWeight.ToXML());
    n->AddAttrI(QStringLiteral("Reps"), PRReps);
    n->AddAttrF(QStringLiteral("Time"), PRTime);
    n->AddNode(PRDistance.ToXML());
    // Notes is written only when non-empty; weight and distance go in as child elements.
    if (!PRNotes.isEmpty())
        n->AddAttr(QStringLiteral("Notes"), PRNotes);
    n->AddAttrF(QStringLiteral("Date"), PRDate);
    return n;
}

void TDrillPR::FromXML(const XMLNode& x) {
    if (x.Name != kDrillPR)
        ThrowWithDetail<EInvalidXMLFile>(
            QStringLiteral("element %1 where DrillPR was expected").arg(x.Name));
    // DID, Limb, Reps, Time and Date must be present, but bad values are repaired rather than
    // refused. An unknown limb becomes bilateral, reps below -1 become -1, and a negative or
    // non-finite time becomes -1. An invalid date also becomes -1, which CopyFromXML then
    // replaces.
    requireAttr(x, "DID");
    const XMLAttr& limb = requireAttr(x, "Limb");
    requireAttr(x, "Reps");
    const XMLAttr& time = requireAttr(x, "Time");
    const XMLAttr& date = requireAttr(x, "Date");
    DrillID = x.GetAttrI(QStringLiteral("DID"));
    const int l = x.GetAttrI(QStringLiteral("Limb"));
    Q_UNUSED(limb);
    PRLimb = l >= lLeft && l <= lBiLateral ? TLimb(l) : lBiLateral;
    PRReps = std::max(-1, x.GetAttrI(QStringLiteral("Reps")));
    const double t = namesNonFinite(time.Value) ? -1 : ParseXMLFloat(time.Value);
    PRTime = t >= 0 ? t : -1;
    PRNotes = x.GetAttrS(QStringLiteral("Notes"));
    const double d = namesNonFinite(date.Value) ? -1 : ParseXMLFloat(date.Value);
    PRDate = IsValidDayNumber(d) ? d : -1;
    for (const auto& c : x.Children) {
        if (c->Name == QStringLiteral("WeightWrap"))
            PRWeight.FromXML(*c);
        else if (c->Name == QStringLiteral("DistWrap"))
            PRDistance.FromXML(*c);
    }
}

// ---- TPRWrapper ----

int TPRWrapper::GetPRIndex(const TDrillPR& pr) const {
    // A record dated on a day other than this wrapper's never matches. Within the day, the first
    // entry with the same exercise and side is taken.
    if (Parent && WholeDay(pr.PRDate) != WholeDay(Parent->IDDate))
        return -1;
    for (size_t i = 0; i < PRList.size(); ++i)
        if (PRList[i]->DrillID == pr.DrillID && PRList[i]->PRLimb == pr.PRLimb)
            return int(i);
    return -1;
}

void TPRWrapper::CopyFromXML(const XMLNode& x) {
    PRList.clear();
    for (const auto& c : x.Children) {
        auto pr = std::make_unique<TDrillPR>();
        pr->FromXML(*c);
        // A record whose own date is unreadable belongs to the day it is stored under.
        if (pr->PRDate == -1 && Parent)
            pr->PRDate = WholeDay(Parent->IDDate);
        PRList.push_back(std::move(pr));
    }
}

std::unique_ptr<XMLNode> TPRWrapper::CopyToXML() {
    auto n = std::make_unique<XMLNode>(QStringLiteral("PRWrapper"));
    for (const auto& pr : PRList)
        n->AddNode(pr->ToXML());
    return n;
}

// ---- storing ----

TDrillPR* StorePR(const TDrillPR& pr) {
    auto copy = std::make_unique<TDrillPR>(pr);
    // The record goes to the day of its own date. A record of the same exercise and side already
    // there is removed, and the new one is appended at the end. The returned pointer points into
    // that day's list.
    TDBC* rec = GetCollectionRecord(kRecordsCollection, WholeDay(pr.PRDate));
    rec->Load();
    auto* w = rec->Data<TPRWrapper>();
    const int i = w->GetPRIndex(*copy);
    if (i >= 0)
        w->PRList.erase(w->PRList.begin() + i);
    TDrillPR* stored = copy.get();
    w->PRList.push_back(std::move(copy));
    rec->Save();
    InvalidatePRIndex();
    return stored;
}

bool RemovePR(double day, int index) {
    TDBC* rec = FindCollectionRecord(kRecordsCollection, day);
    if (!rec)
        return false;
    rec->Load();
    auto* w = rec->Data<TPRWrapper>();
    if (index < 0 || index >= int(w->PRList.size()))
        return false;
    w->PRList.erase(w->PRList.begin() + index);
    // A day left with no records is deleted from the collection instead of being saved.
    if (w->PRList.empty())
        DeleteCollectionRecord(kRecordsCollection, day);
    else
        rec->Save();
    InvalidatePRIndex();
    return true;
}

TDrillPR* MovePR(double day, int index, const TDrillPR& edited) {
    const TDrillPR copy(edited); // edited may be the stored record itself
    // Removing first means a move within the same day replaces the old entry instead of
    // duplicating it.
    RemovePR(day, index);
    return StorePR(copy);
}

TDrillPR* PRAt(double day, int index) {
    TPRWrapper* w = loadedDay(FindCollectionRecord(kRecordsCollection, day));
    if (!w || index < 0 || index >= int(w->PRList.size()))
        return nullptr;
    return w->PRList[size_t(index)].get();
}

const TDrillPR* RecordReplacedBy(const TDrillPR& edited, double originalDay, int originalIndex) {
    // Finds the record on the edited date's day that storing edited would replace, or null. The
    // record's own original slot does not count, so saving an unchanged day and side asks nothing.
    TDBC* rec = FindCollectionRecord(kRecordsCollection, edited.PRDate);
    TPRWrapper* w = loadedDay(rec);
    if (!w)
        return nullptr;
    const int i = w->GetPRIndex(edited);
    if (i < 0)
        return nullptr;
    if (originalIndex == i && originalDay != -1 && WholeDay(originalDay) == WholeDay(rec->IDDate))
        return nullptr;
    return w->PRList[size_t(i)].get();
}

// ---- look-up ----

void InvalidatePRIndex() {
    ++gGeneration;
}

const TDrillPR* FindRecordForSet(qint32 did, TLimb limb, double date) {
    // Returns the record for this exercise and side on the latest indexed day at or before date.
    // E.g. with entries on days 100, 105 and 110 and a date on day 107, upper_bound lands on 110
    // and the entry for 105 is used; a date before day 100 gives null.
    if (date == -1 || did == -1 || !UserCollectionsOpen())
        return nullptr;
    const int day = WholeDay(date);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0 || !indexCurrent())
            rebuildIndex();
        const auto it = gIndex.byKey.find(keyOf(did, limb));
        if (it == gIndex.byKey.end())
            return nullptr;
        const auto& list = it->second;
        const auto after =
            std::upper_bound(list.begin(), list.end(), day,
                             [](int d, const TRecordIndex::Entry& e) { return d < e.day; });
        if (after == list.begin())
            return nullptr;
        const TRecordIndex::Entry& e = *(after - 1);
        TPRWrapper* w = loadedDay(FindCollectionRecord(kRecordsCollection, e.day));
        // The entry is checked against the loaded day, since positions may have shifted; a
        // mismatch leads to a forced rebuild on the second pass.
        if (w && e.pos < int(w->PRList.size())) {
            const TDrillPR* pr = w->PRList[size_t(e.pos)].get();
            if (pr->DrillID == did && pr->PRLimb == limb && pr->IsValid())
                return pr;
        }
        // The records changed behind the index's back: build it again once.
    }
    return nullptr;
}
