/*
 * Maps thirteen body measurements between fields, XML attributes and the account's measurement
 * records. AttrNames, Values and ValuesCopy list the same thirteen entries in one order, so index
 * i links an attribute name to its field. A value of -1 marks a measurement never taken.
 * CopyMeasurements and ReplaceMeasurements copy whole lists out of collection 115 and back into
 * it, and ReplaceMeasurements commits the record files.
 */
#include "energy/MeasureStat.h"

#include "energy/BodyLogRecords.h"
#include "storage/DateTime.h"

#include <cmath>
#include <map>
#include <set>

const std::array<const char*, TMeasureStat::kValueCount>& TMeasureStat::AttrNames() {
    // The order here must match Values and ValuesCopy, or values would be stored under the wrong
    // attribute.
    static const std::array<const char*, kValueCount> names = {
        "Neck",  "Shoulders", "Chest",  "LBiceps", "RBiceps", "LForearm", "RForearm",
        "Waist", "Hips",      "LThigh", "RThigh",  "LCalf",   "RCalf"};
    return names;
}

std::array<double*, TMeasureStat::kValueCount> TMeasureStat::Values() {
    return {&Neck,  &Shoulders, &Chest,  &LBiceps, &RBiceps, &LForeArm, &RForeArm,
            &Waist, &Hips,      &LThigh, &RThigh,  &LCalf,   &RCalf};
}

std::array<double, TMeasureStat::kValueCount> TMeasureStat::ValuesCopy() const {
    return {Neck,  Shoulders, Chest,  LBiceps, RBiceps, LForeArm, RForeArm,
            Waist, Hips,      LThigh, RThigh,  LCalf,   RCalf};
}

void TMeasureStat::SetValues(const std::array<double, kValueCount>& values) {
    const auto fields = Values();
    for (int i = 0; i < kValueCount; ++i)
        *fields[i] = values[i];
}

bool TMeasureStat::Empty() const {
    // A record is empty only when all thirteen values are -1.
    for (double v : ValuesCopy())
        if (v != -1)
            return false;
    return true;
}

void TMeasureStat::CopyFromXML(const XMLNode& x) {
    const auto fields = Values();
    for (int i = 0; i < kValueCount; ++i) {
        double v = -1;
        // A value that is not a positive finite length is one that was never measured.
        if (!ReadFiniteAttr(x, QLatin1String(AttrNames()[i]), v) || !(v > 0))
            v = -1;
        *fields[i] = v;
    }
}

std::unique_ptr<XMLNode> TMeasureStat::CopyToXML() {
    auto x = std::make_unique<XMLNode>(QStringLiteral("SMeasurements"));
    const auto values = ValuesCopy();
    // Unmeasured values are left out, and CopyFromXML reads a missing attribute back as -1.
    for (int i = 0; i < kValueCount; ++i)
        if (values[i] != -1)
            x->AddAttrF(QLatin1String(AttrNames()[i]), values[i]);
    return x;
}

TMeasureList CopyMeasurements(QStringList* unreadable) {
    TMeasureList list;
    ForEachReadableRecord(
        115, QStringLiteral("measurements"),
        [&list](TDBC& r) {
            TMeasureStat m;
            // Values are copied into a new object, so the list shares no payload with the records,
            // and the date loses its time part.
            m.SetValues(r.Data<TMeasureStat>()->ValuesCopy());
            m.MDate = WholeDay(r.IDDate);
            list.push_back(m);
        },
        unreadable);
    return list;
}

void ReplaceMeasurements(const TMeasureList& list) {
    std::set<int> days;
    // Empty entries are ignored. When a day appears twice, byDay keeps the last entry for the
    // comparison, while the loop below adds a record for each non-empty entry of any day that was
    // not kept.
    std::map<int, const TMeasureStat*> byDay;
    for (const TMeasureStat& m : list)
        if (!m.Empty()) {
            days.insert(WholeDay(m.MDate));
            byDay[WholeDay(m.MDate)] = &m;
        }
    // Days whose stored values equal the list entry's values come back in kept and get no new
    // record.
    const std::set<int> kept = DeleteReplacedRecords(115, days, [&byDay](TDBC& r) {
        return r.Data<TMeasureStat>()->ValuesCopy() == byDay.at(WholeDay(r.IDDate))->ValuesCopy();
    });
    for (const TMeasureStat& m : list) {
        if (m.Empty() || kept.count(WholeDay(m.MDate)))
            continue;
        auto p = std::make_unique<TMeasureStat>();
        p->SetValues(m.ValuesCopy());
        AddCollectionRecord(std::move(p), 115, WholeDay(m.MDate))->Save();
    }
    // Commits once, after all the new records are saved.
    UserDBFManager().CommitAll();
}

void FreeMeasurements(TMeasureList& list) {
    list.clear();
    // shrink_to_fit asks the vector to release its capacity as well as its elements.
    list.shrink_to_fit();
}
