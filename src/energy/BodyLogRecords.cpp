/*
 * Helpers for dated record collections. One reads every record while skipping and reporting those
 * that fail to load. Another deletes the records that a new set of days replaces, keeping at most
 * one unchanged record per wanted day. Two more read numeric attributes, refusing blank, infinite,
 * NaN and overflowing text.
 */
#include "energy/BodyLogRecords.h"

#include "base/Formatting.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

#include <cmath>
#include <vector>

void ForEachReadableRecord(qint32 id, const QString& what, const std::function<void(TDBC&)>& use,
                           QStringList* unreadable) {
    // A record that fails to load is reported by its date and skipped, so one damaged record does
    // not stop the rest; a record that loads without data is skipped without a report.
    for (const auto& r : Collection(id)) {
        try {
            r->Load();
        } catch (const EHalvoraError&) {
            if (unreadable)
                *unreadable << QStringLiteral("The %1 of %2 cannot be read; they are kept as "
                                              "stored and left out here.")
                                   .arg(what, DateToLongText(r->IDDate));
            continue;
        }
        if (r->DBData)
            use(*r);
    }
}

std::set<int> DeleteReplacedRecords(qint32 id, const std::set<int>& newDays,
                                    const std::function<bool(TDBC&)>& unchanged) {
    std::set<int> kept;
    std::vector<double> doomed;
    for (const auto& r : Collection(id)) {
        bool readable = r->DBData != nullptr;
        if (!readable) {
            try {
                r->Load();
                readable = r->DBData != nullptr;
            } catch (const EHalvoraError&) {
            }
        }
        const int day = WholeDay(r->IDDate);
        const bool wanted = newDays.count(day) != 0;
        // A record is kept only when it reads, its day is wanted, no record was already kept for
        // that day, and the caller finds it unchanged. Every other readable record, and any
        // unreadable one on a wanted day, is deleted; unreadable records on other days stay.
        if (readable && wanted && !kept.count(day) && unchanged(*r))
            kept.insert(day);
        else if (readable || wanted)
            doomed.push_back(r->IDDate);
    }
    // Deletions are collected first and carried out only after the walk over the collection.
    for (double d : doomed)
        DeleteCollectionRecord(id, d);
    return kept;
}

bool ReadFiniteAttr(const XMLNode& x, const QString& key, double& value) {
    const QString text = x.GetAttrS(key).trimmed();
    if (text.isEmpty())
        return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok) {
        if (!std::isfinite(v))
            return false;
        value = v;
        return true;
    }
    // Not plain C-locale text: an overflow, or a form only the general reader takes.
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("inf")) || lower.contains(QLatin1String("nan")))
        return false;
    if (lower.contains(QLatin1Char('e'))) {
        // "1e999" and the like overflow; the general reader would make them 0.
        const qsizetype e = lower.indexOf(QLatin1Char('e'));
        bool expOk = false;
        const int exp = lower.mid(e + 1).toInt(&expOk);
        // "2.5e400" is refused here; exponents up to 300 go on to ParseXMLFloat.
        if (!expOk || exp > 300)
            return false;
    }
    value = ParseXMLFloat(text);
    return std::isfinite(value);
}

qint32 ReadIntAttr(const XMLNode& x, const QString& key, qint32 fallback) {
    const XMLAttr* a = x.FindAttr(key);
    // A missing or blank attribute gives the fallback; any other text goes to GetAttrI.
    if (!a || a->Value.trimmed().isEmpty())
        return fallback;
    return x.GetAttrI(key);
}
