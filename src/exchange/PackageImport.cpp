/*
 * Runs one import of chosen package items through the item handlers in two passes. First every
 * chosen item is checked with CheckItem. Only if none is refused and the user did not cancel does
 * each handler involved get StartImport, then its items through PutItem, then one EndImport. Each
 * chosen entry keeps the index of its result line, so later passes update outcomes in place.
 */
#include "exchange/PackageImport.h"

#include "exchange/PackageItems.h"
#include "storage/Errors.h"

#include <algorithm>

namespace {
// Pairs an item with a handler that accepts it; line is an index into the result lines, not a
// pointer, because the vector may reallocate while lines are added.
struct Chosen {
    const XMLNode* xml;
    TIEBase* handler;
    size_t line;
};
} // namespace

QString ItemExistsQuestion(const QString& name) {
    return QStringLiteral("Import Item \"") + name +
           QStringLiteral("\" already exists. Do you want to import it now?");
}

// Gathers only the refused lines as "type "name": reason", so a run without refusals gives an
// empty text.
QString RefusedItemsText(const TImportResult& result) {
    QStringList lines;
    for (const TImportLine& l : result.lines)
        if (l.outcome == TImportOutcome::Refused)
            lines << QStringLiteral("%1 \"%2\": %3").arg(l.type, l.name, l.reason);
    if (lines.isEmpty())
        return {};
    return QStringLiteral("These items of the package cannot be imported, so nothing was "
                          "imported:\n") +
           lines.join(QLatin1Char('\n'));
}

TImportResult ImportPackageItems(const TPackage& package, const std::vector<int>& positions,
                                 const std::vector<TIEBase*>& handlers,
                                 const TExistsQuestion& exists, const TImportProgressFn& progress) {
    TImportResult r;
    const auto& items = package.Items();
    std::vector<Chosen> chosen;
    // Positions outside Items() are passed over. An item that several handlers accept gets one
    // line per handler.
    for (int p : positions) {
        if (p < 0 || p >= static_cast<int>(items.size()))
            continue;
        const XMLNode& xml = *items[p]->XML;
        for (TIEBase* h : handlers) {
            if (!h || !h->IsXMLThisType(xml))
                continue;
            TImportLine line;
            line.type = h->GetItemType();
            line.name = h->GetItemNameFromXML(xml);
            r.lines.push_back(line);
            chosen.push_back({&xml, h, r.lines.size() - 1});
        }
    }
    const qint64 total = static_cast<qint64>(chosen.size());

    // Every item is checked before anything is written.
    for (qint64 i = 0; i < total; ++i) {
        // Checks fill the first half of the progress range. With 3 chosen items they report 0, 1,
        // 2 of 6, the writes report 3, 4, 5 of 6, and the end reports 6 of 6.
        if (progress && !progress(i, 2 * total)) {
            r.cancelled = true;
            return r;
        }
        const Chosen& c = chosen[i];
        const QString why = c.handler->CheckItem(*c.xml);
        if (!why.isEmpty()) {
            r.lines[c.line].outcome = TImportOutcome::Refused;
            r.lines[c.line].reason = why;
            r.refused = true;
        }
    }
    if (r.refused || chosen.empty())
        return r;

    std::vector<TIEBase*> used;
    for (const Chosen& c : chosen)
        if (std::find(used.begin(), used.end(), c.handler) == used.end())
            used.push_back(c.handler);
    // Only handlers whose StartImport returned are abandoned on an error.
    std::vector<TIEBase*> started;
    try {
        for (TIEBase* h : used) {
            h->StartImport();
            started.push_back(h);
        }
        bool noToAll = false, yesToAll = false;
        for (qint64 i = 0; i < total; ++i) {
            if (progress)
                progress(total + i, 2 * total); // writing is not cancelled
            const Chosen& c = chosen[i];
            TImportLine& line = r.lines[c.line];
            // Yes to All stops the asking and takes every existing item. No to All stops it and
            // skips them. Without a question callback the answer is No.
            if (c.handler->ItemExists(*c.xml) && !yesToAll) {
                bool take = false;
                if (!noToAll) {
                    const TAnswer a = exists ? exists(line.name) : TAnswer::No;
                    take = a == TAnswer::Yes || a == TAnswer::YesToAll;
                    yesToAll = a == TAnswer::YesToAll;
                    noToAll = a == TAnswer::NoToAll;
                }
                if (!take) {
                    line.outcome = TImportOutcome::Skipped;
                    line.reason = QStringLiteral("an item of that name exists");
                    continue;
                }
            }
            c.handler->PutItem(*c.xml);
            line.outcome = TImportOutcome::Imported;
        }
    } catch (...) {
        for (TIEBase* h : started)
            h->AbandonImport();
        throw;
    }
    if (progress)
        progress(2 * total, 2 * total);

    // One commit per dictionary; a failed one takes back only its own items.
    for (TIEBase* h : used) {
        try {
            h->EndImport();
        } catch (const EHalvoraError& e) {
            r.failed << QStringLiteral("%1: %2").arg(h->GetItemType(), ErrorReason(e));
            for (const Chosen& c : chosen)
                if (c.handler == h && r.lines[c.line].outcome == TImportOutcome::Imported) {
                    r.lines[c.line].outcome = TImportOutcome::NotImported;
                    r.lines[c.line].reason = QStringLiteral("the dictionary could not be saved");
                }
        }
    }
    // Counted after the commits, so lines downgraded above are left out.
    r.imported = static_cast<int>(std::count_if(r.lines.begin(), r.lines.end(), [](const auto& l) {
        return l.outcome == TImportOutcome::Imported;
    }));
    return r;
}
