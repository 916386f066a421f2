// Body circumference measurements of one day (collection 115) and the working list the
// measurements screen edits.
#pragma once

#include "storage/PData.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class TMeasureStat : public TDBD {
public:
    static constexpr int kValueCount = 13;

    void CopyFromXML(const XMLNode& x) override;
    std::unique_ptr<XMLNode> CopyToXML() override;

    // All thirteen values not measured.
    bool Empty() const;
    // The values in field order (Neck ... RCalf).
    std::array<double*, kValueCount> Values();
    std::array<double, kValueCount> ValuesCopy() const;
    void SetValues(const std::array<double, kValueCount>& values);

    // Centimetres; -1 when not measured.
    double Neck = -1, Shoulders = -1, Chest = -1, LBiceps = -1, RBiceps = -1, LForeArm = -1,
           RForeArm = -1, Waist = -1, Hips = -1, LThigh = -1, RThigh = -1, LCalf = -1, RCalf = -1;
    // The day (working copy only).
    double MDate = 0;

    // The attribute names, in field order.
    static const std::array<const char*, kValueCount>& AttrNames();
};

using TMeasureList = std::vector<TMeasureStat>;

// A working list of every readable stored record (the day in MDate); each unreadable record
// adds one line to unreadable.
TMeasureList CopyMeasurements(QStringList* unreadable = nullptr);
// Replaces the stored records by the non-empty entries and commits the record files. An
// unreadable stored record is kept unless an entry of its day replaces it.
void ReplaceMeasurements(const TMeasureList& list);
void FreeMeasurements(TMeasureList& list);
