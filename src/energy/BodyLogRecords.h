// Reading and replacing the stored records of the body logs (measurements, phases, recovery):
// an unreadable record is skipped when copying, reported once, and kept as stored on replacing.
#pragma once

#include "storage/PData.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <set>

// Calls use(record) for every readable record of the collection, oldest first. An unreadable
// record is left out and one line naming its day (after what) is added to unreadable.
void ForEachReadableRecord(qint32 id, const QString& what, const std::function<void(TDBC&)>& use,
                           QStringList* unreadable);

// Makes room for the entries of newDays (whole days): a readable stored record whose day is in
// newDays and for which unchanged(record) holds is left untouched (so not rewritten) and its day
// returned; every other readable record is deleted, and an unreadable one only where newDays hold
// a replacement.
std::set<int> DeleteReplacedRecords(qint32 id, const std::set<int>& newDays,
                                    const std::function<bool(TDBC&)>& unchanged);

// A stored number that must be finite; false for text that names an infinity or a NaN or that
// overflows. Empty text gives false as well.
bool ReadFiniteAttr(const XMLNode& x, const QString& key, double& value);

// A stored integer, or fallback when the attribute is absent or empty.
qint32 ReadIntAttr(const XMLNode& x, const QString& key, qint32 fallback);
