/*
 * Keeps the phases screen's working list, loaded from storage and sorted latest start first. Edits
 * arrive by list index, and the date setters return a refusal text instead of changing anything
 * when a rule is broken. Sorting reports where a followed phase moved so the screen can keep its
 * selection. The list is stored only by Save.
 */
#include "energy/PhasesLog.h"

#include "base/Formatting.h"
#include "storage/DateTime.h"

#include <algorithm>
#include <numeric>

QStringList TPhasesLog::NameSuggestions() {
    return {QStringLiteral("Bulking Phase"),
            QStringLiteral("Cutting Phase"),
            QStringLiteral("Strength Phase"),
            QStringLiteral("Weight Loss Phase"),
            QStringLiteral("Hypertrophy Phase"),
            QStringLiteral("GPP Phase"),
            QStringLiteral("SPP Phase"),
            QStringLiteral("Endurance Phase"),
            QStringLiteral("Strength Endurance Phase")};
}

void TPhasesLog::Open() {
    fUnreadable.clear();
    fList = CopyPhases(&fUnreadable);
    SortUp();
}

std::vector<TPhaseRow> TPhasesLog::Rows() const {
    std::vector<TPhaseRow> rows;
    rows.reserve(fList.size());
    // An end of -1 is shown as a blank end date, and a phase without colour as a blank colour.
    for (const TPhaseStat& p : fList)
        rows.push_back({p.PhaseName, DateToShortText(p.StartDate),
                        p.EndDate == -1 ? QString() : DateToShortText(p.EndDate),
                        p.HasColor() ? PhaseColorName(p.PhaseColor) : QString()});
    return rows;
}

int TPhasesLog::sortBy(bool latestFirst, int follow) {
    // Sorts a permutation of indexes instead of the phases, so the new position of the followed
    // index can be found while the phases are moved into place.
    std::vector<size_t> order(fList.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so phases with the same start day keep their relative order.
    std::stable_sort(order.begin(), order.end(), [this, latestFirst](size_t a, size_t b) {
        const int da = WholeDay(fList[a].StartDate), db = WholeDay(fList[b].StartDate);
        return latestFirst ? da > db : da < db;
    });
    TPhaseList sorted;
    sorted.reserve(fList.size());
    int moved = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (int(order[i]) == follow)
            moved = int(i);
        // Moves each phase out of the old list, which is replaced right after.
        sorted.push_back(std::move(fList[order[i]]));
    }
    fList = std::move(sorted);
    return moved;
}

int TPhasesLog::SortUp(int follow) {
    return sortBy(true, follow);
}

int TPhasesLog::SortDown(int follow) {
    return sortBy(false, follow);
}

// except lets a phase keep its own start day when its start is re-set.
bool TPhasesLog::startTaken(int day, int except) const {
    for (size_t i = 0; i < fList.size(); ++i)
        if (int(i) != except && WholeDay(fList[i].StartDate) == day)
            return true;
    return false;
}

int TPhasesLog::New() {
    int day = Clock::Today();
    // One phase per start day: two of the same day would overwrite each other when stored.
    while (startTaken(day, -1))
        --day;
    TPhaseStat p;
    p.PhaseName = QStringLiteral("A New Phase");
    p.StartDate = day;
    p.EndDate = day;
    // Appended unsorted at the end, so the returned index is the last one.
    fList.push_back(p);
    return int(fList.size()) - 1;
}

void TPhasesLog::SetName(int index, const QString& name) {
    if (index >= 0 && index < int(fList.size()))
        fList[index].PhaseName = name;
}

void TPhasesLog::SetColor(int index, quint32 color) {
    if (index >= 0 && index < int(fList.size()))
        fList[index].PhaseColor = color;
}

void TPhasesLog::SetNotes(int index, const QString& notes) {
    if (index >= 0 && index < int(fList.size()))
        fList[index].PhaseNotes = notes;
}

QString TPhasesLog::SetStart(int index, double day) {
    if (index < 0 || index >= int(fList.size()))
        return {};
    const int d = WholeDay(day);
    TPhaseStat& p = fList[index];
    // A start after the end is refused unless the phase has no end (-1); the same day as the end
    // is allowed.
    if (p.EndDate != -1 && d > WholeDay(p.EndDate))
        return QStringLiteral("Please, select a starting date that is before the ending date");
    if (startTaken(d, index))
        return QStringLiteral("You have already defined a phase starting on ") + DateToLongText(d) +
               QStringLiteral("!\r\nPlease select another date!");
    p.StartDate = d;
    return {};
}

QString TPhasesLog::SetEnd(int index, double day) {
    if (index < 0 || index >= int(fList.size()))
        return {};
    const int d = WholeDay(day);
    TPhaseStat& p = fList[index];
    // An end before the start is refused; ending on the start day is allowed.
    if (d < WholeDay(p.StartDate))
        return QStringLiteral("Please, select an ending date that is after the starting date");
    p.EndDate = d;
    return {};
}

QString TPhasesLog::DeleteQuestion(const QString& name) {
    return QStringLiteral("Do you really want to delete phase: ") + name + QStringLiteral(" ?");
}

void TPhasesLog::Delete(int index) {
    if (index >= 0 && index < int(fList.size()))
        fList.erase(fList.begin() + index);
}

void TPhasesLog::Save() {
    ReplacePhases(fList);
}
