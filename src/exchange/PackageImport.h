// One import run over chosen items of an open package: every chosen item is checked first, then
// the dictionaries take the items, each committed once.
#pragma once

#include "base/DialogService.h"
#include "exchange/Package.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TIEBase;

enum class TImportOutcome { Imported, Skipped, Refused, NotImported };

struct TImportLine {
    QString type;
    QString name;
    TImportOutcome outcome = TImportOutcome::NotImported;
    QString reason;
};

struct TImportResult {
    // One line per chosen item that a handler accepts, in the order of the run.
    std::vector<TImportLine> lines;
    // Items that reached their dictionary and stayed there.
    int imported = 0;
    // An item was refused: nothing was imported.
    bool refused = false;
    // The user cancelled while the items were checked: nothing was imported.
    bool cancelled = false;
    // Dictionaries whose commit failed (their items of this run were taken out again), with the
    // reason.
    QStringList failed;
};

// Asked for every item that exists locally under its name, unless an earlier answer of the run
// (No to All, Yes to All) decided already.
using TExistsQuestion = std::function<TAnswer(const QString& name)>;
// Progress over the checked and then the imported items; false cancels (honoured only while
// checking).
using TImportProgressFn = std::function<bool(qint64 done, qint64 total)>;

// Imports the package items at these positions with the given handlers (those a handler does not
// accept are passed over). Storage errors of the writes abandon the run (nothing is written, the
// items are taken out of memory again) and propagate.
TImportResult ImportPackageItems(const TPackage& package, const std::vector<int>& positions,
                                 const std::vector<TIEBase*>& handlers,
                                 const TExistsQuestion& exists,
                                 const TImportProgressFn& progress = {});

// "Import Item "X" already exists. Do you want to import it now?"
QString ItemExistsQuestion(const QString& name);
// The message that lists refused items ("" when none).
QString RefusedItemsText(const TImportResult& result);
