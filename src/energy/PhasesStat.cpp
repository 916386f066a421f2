/*
 * Stores training phases as records keyed by their start day and turns them into an editable list
 * and back. CopyFromXML cleans the colour and end day on read. CopyPhases builds the working list
 * from the readable records. ReplacePhases compares that list with the stored records by start
 * day, leaves matching records alone, writes the rest and commits. PhaseColoursOn walks the stored
 * phases in order for one day, and InstallPhaseFlags registers it as the phase source of the
 * calendar's day marks.
 */
#include "energy/PhasesStat.h"

#include "energy/BodyLogRecords.h"
#include "energy/DayDashboard.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

#include <map>
#include <set>

void TPhaseStat::CopyFromXML(const XMLNode& x) {
    // The default of kNoColor makes a missing attribute read as no colour.
    const qint32 color = ReadIntAttr(x, QStringLiteral("PColor"), qint32(kNoColor));
    // Only the three colour bytes are a colour; anything else is read as none.
    PhaseColor = color >= 0 && color <= 0xFFFFFF ? quint32(color) : kNoColor;
    double end = -1;
    // A missing, non-finite or invalid end day becomes -1, which HasColor-style checks in
    // PhaseColoursOn treat as not set; a valid one is cut to its whole day.
    EndDate = ReadFiniteAttr(x, QStringLiteral("PEndDate"), end) && IsValidDayNumber(end)
                  ? double(WholeDay(end))
                  : -1;
    PhaseName = x.GetAttrS(QStringLiteral("PName"));
    PhaseNotes = x.GetAttrS(QStringLiteral("PNotes"));
}

std::unique_ptr<XMLNode> TPhaseStat::CopyToXML() {
    auto x = std::make_unique<XMLNode>(QStringLiteral("SPhase"));
    // kNoColor fits in a positive qint32 and lies above 0xFFFFFF, so CopyFromXML maps it back to
    // kNoColor and "no colour" round-trips.
    x->AddAttrI(QStringLiteral("PColor"), qint32(PhaseColor));
    x->AddAttrF(QStringLiteral("PEndDate"), EndDate);
    x->AddAttr(QStringLiteral("PName"), PhaseName);
    x->AddAttr(QStringLiteral("PNotes"), PhaseNotes);
    return x;
}

// Start days are compared as whole days because the stored copy takes its start from the record
// key; ReplacePhases uses this to tell an unchanged record from a changed one.
bool TPhaseStat::operator==(const TPhaseStat& o) const {
    return WholeDay(StartDate) == WholeDay(o.StartDate) && EndDate == o.EndDate &&
           PhaseColor == o.PhaseColor && PhaseName == o.PhaseName && PhaseNotes == o.PhaseNotes;
}

// StartDate is not in the XML, so each copy takes it from the record's IDDate.
TPhaseList CopyPhases(QStringList* unreadable) {
    TPhaseList list;
    ForEachReadableRecord(
        116, QStringLiteral("phase starting on"),
        [&list](TDBC& r) {
            const TPhaseStat* p = r.Data<TPhaseStat>();
            TPhaseStat c;
            c.StartDate = WholeDay(r.IDDate);
            c.EndDate = p->EndDate;
            c.PhaseColor = p->PhaseColor;
            c.PhaseName = p->PhaseName;
            c.PhaseNotes = p->PhaseNotes;
            list.push_back(c);
        },
        unreadable);
    return list;
}

// byDay.at throws for a day it lacks, so the comparison callback relies on being given only
// records whose day is in days.
void ReplacePhases(const TPhaseList& list) {
    std::set<int> days;
    std::map<int, const TPhaseStat*> byDay;
    for (const TPhaseStat& p : list) {
        days.insert(WholeDay(p.StartDate));
        byDay[WholeDay(p.StartDate)] = &p;
    }
    // The days returned are skipped below, so a stored phase equal to its list entry is not
    // rewritten.
    const std::set<int> kept = DeleteReplacedRecords(116, days, [&byDay](TDBC& r) {
        TPhaseStat stored = *r.Data<TPhaseStat>();
        // Without this the stored StartDate would not match the entry's start day and every record
        // would look changed.
        stored.StartDate = WholeDay(r.IDDate);
        return stored == *byDay.at(WholeDay(r.IDDate));
    });
    std::set<int> added;
    for (const TPhaseStat& p : list) {
        const int day = WholeDay(p.StartDate);
        // One record per start day: a second phase of the same day would overwrite the first.
        if (kept.count(day) || !added.insert(day).second)
            continue;
        auto s = std::make_unique<TPhaseStat>();
        s->StartDate = day;
        s->EndDate = p.EndDate;
        s->PhaseColor = p.PhaseColor;
        s->PhaseName = p.PhaseName;
        s->PhaseNotes = p.PhaseNotes;
        AddCollectionRecord(std::move(s), 116, day)->Save();
    }
    // One commit after all the Saves writes the changed record files together.
    UserDBFManager().CommitAll();
}

void FreePhases(TPhaseList& list) {
    list.clear();
    list.shrink_to_fit();
}

// The lowest byte is red, so 0x0000FF gives "#ff0000"; each byte is padded to two lowercase hex
// digits.
QString PhaseColorName(quint32 color) {
    const quint32 r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return QStringLiteral("#%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'));
}

std::vector<quint32> PhaseColoursOn(double day) {
    std::vector<quint32> colours;
    if (!UserCollectionsOpen())
        return colours;
    const int d = WholeDay(day);
    for (const auto& r : Collection(116)) {
        // The list is ordered by start day: later phases cannot cover the day.
        if (WholeDay(r->IDDate) > d)
            break;
        // Records are loaded only when needed; a load failure skips that phase instead of failing
        // the whole day.
        if (!r->DBData) {
            try {
                r->Load();
            } catch (const EHalvoraError&) {
                continue; // reported where the phases are listed
            }
        }
        const TPhaseStat* p = r->Data<TPhaseStat>();
        // The break above already guarantees start <= d, so with a phase from day 10 to 12, day 12
        // is covered and day 13 is not; an end of -1 covers nothing.
        if (p && p->HasColor() && p->EndDate != -1 && d <= WholeDay(p->EndDate))
            colours.push_back(p->PhaseColor);
    }
    return colours;
}

void InstallPhaseFlags() {
    // Colours are appended so marks from other sources stay in place.
    SetDayMarksHook(TDayMarksSource::Phases, [](double day, TDayMarks& marks) {
        const std::vector<quint32> c = PhaseColoursOn(day);
        marks.PhaseColours.insert(marks.PhaseColours.end(), c.begin(), c.end());
    });
}
