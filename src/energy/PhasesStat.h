// Training and nutrition phases (collection 116, keyed by the start day) and the working list the
// phases screen edits.
#pragma once

#include "storage/PData.h"

#include <QString>
#include <QStringList>
#include <vector>

class TPhaseStat : public TDBD {
public:
    // The colour value meaning "no colour".
    static constexpr quint32 kNoColor = 0x1FFFFFFF;

    void CopyFromXML(const XMLNode& x) override;
    std::unique_ptr<XMLNode> CopyToXML() override;

    bool HasColor() const { return PhaseColor != kNoColor; }
    bool operator==(const TPhaseStat& o) const;

    // The record's day.
    double StartDate = 0;
    // -1 when not set (a damaged record).
    double EndDate = -1;
    // Red in the lowest byte, green next, blue third.
    quint32 PhaseColor = kNoColor;
    QString PhaseName;
    QString PhaseNotes;
};

using TPhaseList = std::vector<TPhaseStat>;

// A working list of every readable stored phase (the start day in StartDate), in collection
// order; each unreadable record adds one line to unreadable.
TPhaseList CopyPhases(QStringList* unreadable = nullptr);
// Replaces the stored phases by the list (every entry kept) and commits the record files. An
// unreadable stored record is kept unless a phase starting on its day replaces it.
void ReplacePhases(const TPhaseList& list);
void FreePhases(TPhaseList& list);

// "#rrggbb" of a stored colour.
QString PhaseColorName(quint32 color);

// The colours of the stored phases that cover a day (start and end days included), in
// collection order; phases without a colour and unreadable records are left out.
std::vector<quint32> PhaseColoursOn(double day);
// Makes the calendar draw the phase flags (the phases source of the day marks).
void InstallPhaseFlags();
