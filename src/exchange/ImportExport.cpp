/*
 * Backs the import/export screen. The left rows list items of one kind from the program's
 * dictionaries through that kind's handler; the right rows list the open package's items matched
 * against every handler; both are filtered by PassesFilter. Commands receive row positions and map
 * them through TRow.index to dictionary indexes or package positions, so each command refreshes
 * the lists after changing the package or the dictionaries. The package is owned by fPackage:
 * opening another closes the current one first, and ClosePackage saves and releases it. Progress
 * windows appear only for runs of more than kProgressOver items.
 */
#include "exchange/ImportExport.h"

#include "base/DialogService.h"
#include "exchange/PackageImport.h"
#include "storage/Errors.h"
#include "training/ExerciseDictionary.h"

#include <algorithm>

namespace {

// A progress window that appears only for runs longer than the limit.
class TLongRunProgress {
public:
    // The window is created on the first Update whose item count exceeds kProgressOver and lives
    // as long as this object. With 50 items Update just returns true and nothing is shown; with 51
    // a window opens and its answer can cancel.
    explicit TLongRunProgress(QString text) : fText(std::move(text)) {}
    bool Update(qint64 done, qint64 total, qint64 items) {
        if (items <= TImportExport::kProgressOver)
            return true;
        if (!fHandle)
            fHandle = Dialogs().Progress(fText);
        return fHandle->Update(done, total);
    }

private:
    QString fText;
    std::unique_ptr<TProgressHandle> fHandle;
};

const QString kCouldNotOpen = QStringLiteral("Halvora could not open the selected file.");

} // namespace

// Handlers are made before RefreshLeft so the first left list is filled for tab 0.
TImportExport::TImportExport() : fHandlers(MakeItemHandlers()) {
    RefreshLeft();
}

TImportExport::~TImportExport() {
    ClosePackage();
}

// Returns nullptr for a kind outside fHandlers; RefreshLeft copes with a null handler by leaving
// the list empty.
TIEBase* TImportExport::Handler(int kind) const {
    return kind >= 0 && kind < static_cast<int>(fHandlers.size()) ? fHandlers[kind].get() : nullptr;
}

bool TImportExport::PassesFilter(const QString& name, const QString& filter) {
    return FilterMatch(name, filter);
}

void TImportExport::SetLeftTab(int kind) {
    // The left side has no "All Items" tab, so it clamps to 0..kKinds-1 (SetLeftTab(9) gives 5);
    // the right side clamps to 0..kKinds, 0 meaning all.
    fLeftTab = std::clamp(kind, 0, kKinds - 1);
    RefreshLeft();
}

void TImportExport::SetLeftFilter(const QString& filter) {
    fLeftFilter = filter;
    RefreshLeft();
}

void TImportExport::RefreshLeft() {
    fLeft.clear();
    const TIEBase* h = Handler(fLeftTab);
    if (!h)
        return;
    const int n = h->GetItemCount();
    const QString type = h->GetItemType();
    fLeft.reserve(n);
    // index stores the dictionary index i, not the row's position, so filtered rows still point at
    // the right item.
    for (int i = 0; i < n; ++i) {
        QString name = h->GetItemName(i);
        if (PassesFilter(name, fLeftFilter))
            fLeft.push_back({std::move(name), type, i, fLeftTab});
    }
}

void TImportExport::SetRightTab(int tab) {
    fRightTab = std::clamp(tab, 0, kKinds);
    RefreshRight();
}

void TImportExport::SetRightFilter(const QString& filter) {
    fRightFilter = filter;
    RefreshRight();
}

// Each package item is tested against every handler; kind stores the handler index k while
// fRightTab counts from 1, so tab 3 shows rows with k == 2. An item no handler claims gets no row.
void TImportExport::RefreshRight() {
    fRight.clear();
    if (!fPackage)
        return;
    const auto& items = fPackage->Items();
    for (int p = 0; p < static_cast<int>(items.size()); ++p) {
        const XMLNode& xml = *items[p]->XML;
        for (int k = 0; k < static_cast<int>(fHandlers.size()); ++k) {
            const TIEBase& h = *fHandlers[k];
            if (!h.IsXMLThisType(xml) || (fRightTab != 0 && fRightTab != k + 1))
                continue;
            QString name = h.GetItemNameFromXML(xml);
            if (PassesFilter(name, fRightFilter))
                fRight.push_back({std::move(name), h.GetItemType(), p, k});
        }
    }
}

void TImportExport::NewOpen() {
    const QString file = Dialogs().CreateOrOpenFileName(
        QStringLiteral("Create/Open existing Import/Export Halvora Package"),
        QStringLiteral("Halvora Packages (*.HVP);;All files (*)"), QString(),
        QStringLiteral("HVP"));
    if (!file.isEmpty())
        OpenPackageFile(file);
}

// The current package is closed and the right list emptied first, so after any failure no package
// is open.
void TImportExport::OpenPackageFile(const QString& file) {
    ClosePackage();
    RefreshRight();
    std::unique_ptr<TPackage> package;
    try {
        package = std::make_unique<TPackage>(file);
    } catch (const EHalvoraError&) {
        Dialogs().Warning(kCouldNotOpen);
        return;
    }
    QString password;
    for (;;) {
        // A fresh progress object per attempt: each read of the package may show its own window,
        // with the record count used as the item count.
        TLongRunProgress progress(QStringLiteral("Reading the package..."));
        const TPackageStatus status =
            package->Open(password, [&progress](qint64 done, qint64 total) {
                return progress.Update(done, total, total);
            });
        if (status == pkOpened)
            break;
        if (status == pkCancelled)
            return;
        if (status == pkNeedsNewer) {
            Dialogs().Warning(
                QStringLiteral("This import/export package requires a newer version of Halvora!"));
            return;
        }
        if (status != pkPassword) {
            Dialogs().Warning(kCouldNotOpen);
            return;
        }
        // The first prompt asks; every later one follows a password that did not fit.
        if (!password.isNull())
            Dialogs().Warning(QStringLiteral("Bad password, please try again or cancel action!"));
        const std::optional<QString> typed = Dialogs().Password(
            QStringLiteral("Please, enter password"), QStringLiteral("Password"));
        if (!typed)
            return;
        // A typed null becomes an empty non-null string, so the next round still counts as a retry
        // and shows the bad-password warning.
        password = typed->isNull() ? QStringLiteral("") : *typed;
    }
    // Only an opened package is kept; on every early return the local pointer destroys it, and
    // TPackage's destructor discards an unopened one.
    fPackage = std::move(package);
    fRightTab = 0;
    RefreshRight();
}

void TImportExport::ExportSelected(const std::vector<int>& leftRows) {
    if (!fPackage) {
        Dialogs().Warning(QStringLiteral("You need to create a new import/export file, or open an "
                                         "existing one before exporting items!"));
        return;
    }
    // Out-of-range rows are dropped, then sorted and made unique: with five left rows, {3, 1, 3,
    // 99} becomes {1, 3}.
    std::vector<int> rows;
    for (int r : leftRows)
        if (r >= 0 && r < static_cast<int>(fLeft.size()))
            rows.push_back(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) {
        Dialogs().Information(QStringLiteral("No items Exported"));
        return;
    }
    int exported = 0;
    try {
        TLongRunProgress progress(QStringLiteral("Exporting items..."));
        const qint64 total = static_cast<qint64>(rows.size());
        for (int r : rows) {
            // The result is ignored, so a progress window here cannot stop the export.
            progress.Update(exported, total, total); // writing is not cancelled
            const TRow& row = fLeft[r];
            fPackage->AddItem(Handler(row.kind)->GetItemXML(row.index));
            ++exported;
        }
        // Commit is reached only when every item was added; on a failure the warning gives the
        // reason and the right list is refreshed anyway, since some items may already be in the
        // package.
        fPackage->Commit();
    } catch (const EHalvoraError& e) {
        Dialogs().Warning(QStringLiteral("The items could not be written to the package: %1")
                              .arg(ErrorReason(e)));
        RefreshRight();
        return;
    }
    Dialogs().Information(QString::number(exported) +
                          QStringLiteral(" item(s) exported successfully"));
    RefreshRight();
}

void TImportExport::ImportAll() {
    std::vector<int> rows(fRight.size());
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<int>(i);
    importRows(rows);
}

void TImportExport::ImportSelected(const std::vector<int>& rightRows) {
    importRows(rightRows);
}

// Right rows become package positions with duplicates removed in first-seen order, so an item
// claimed by several handlers is imported once. Only the handlers of the current right tab may
// import; an existing item prompts the user through QuestionAll, and the progress window depends
// on the number of positions, not on the total passed by the import.
void TImportExport::importRows(const std::vector<int>& rightRows) {
    if (!fPackage)
        return;
    std::vector<int> positions;
    for (int r : rightRows)
        if (r >= 0 && r < static_cast<int>(fRight.size()) &&
            std::find(positions.begin(), positions.end(), fRight[r].index) == positions.end())
            positions.push_back(fRight[r].index);
    std::vector<TIEBase*> allowed;
    for (int k = 0; k < static_cast<int>(fHandlers.size()); ++k)
        if (fRightTab == 0 || fRightTab == k + 1)
            allowed.push_back(fHandlers[k].get());
    TImportResult r;
    try {
        TLongRunProgress progress(QStringLiteral("Importing items..."));
        const qint64 items = static_cast<qint64>(positions.size());
        r = ImportPackageItems(
            *fPackage, positions, allowed,
            [](const QString& name) { return Dialogs().QuestionAll(ItemExistsQuestion(name)); },
            [&progress, items](qint64 done, qint64 total) {
                return progress.Update(done, total, items);
            });
    } catch (const EHalvoraError& e) {
        Dialogs().Warning(QStringLiteral("Nothing was imported: %1").arg(ErrorReason(e)));
        RefreshLeft();
        RefreshRight();
        return;
    }
    // Cancelled or refused imports return without refreshing the lists.
    if (r.cancelled)
        return;
    if (r.refused) {
        Dialogs().Warning(RefusedItemsText(r));
        return;
    }
    if (!r.failed.isEmpty())
        Dialogs().Warning(QStringLiteral("These dictionaries could not be saved, and their items "
                                         "were not imported:\n") +
                          r.failed.join(QLatin1Char('\n')));
    Dialogs().Information(r.imported > 0 ? QString::number(r.imported) +
                                               QStringLiteral(" item(s) imported successfully")
                                         : QStringLiteral("No items imported"));
    RefreshLeft();
    RefreshRight();
}

bool TImportExport::DeleteSelected(const std::vector<int>& rightRows) {
    if (!fPackage || rightRows.empty())
        return false;
    if (!Dialogs().Question(QStringLiteral("Do you really want to delete the selected item(s)?")))
        return false;
    // Out-of-range rows are dropped here; TPackage::DeleteItems sorts and removes duplicates
    // itself.
    std::vector<int> positions;
    for (int r : rightRows)
        if (r >= 0 && r < static_cast<int>(fRight.size()))
            positions.push_back(fRight[r].index);
    fPackage->DeleteItems(positions);
    RefreshRight();
    return true;
}

void TImportExport::SetFilePassword() {
    if (!fPackage)
        return;
    const std::optional<QString> typed = Dialogs().Password(
        QStringLiteral("Set New Password..."), QStringLiteral("New Password"),
        QStringLiteral("The password is stored in the package, and the items are not encrypted "
                       "with it: it stops the package opening in Halvora, not someone reading the "
                       "file with another tool. A blank password removes it."));
    // No value means the user cancelled; a blank password removes it in TPackage::SetPassword.
    if (typed)
        fPackage->SetPassword(*typed);
}

void TImportExport::ClosePackage() {
    if (!fPackage)
        return;
    // fPackage is emptied before Close runs, so the package counts as closed even when Close
    // throws; the failure only becomes a warning, which the destructor relies on.
    const std::unique_ptr<TPackage> package = std::move(fPackage);
    fRight.clear();
    try {
        package->Close();
    } catch (const EHalvoraError& e) {
        Dialogs().Warning(QStringLiteral("The changes of the package %1 could not be saved: %2")
                              .arg(package->FileName(), ErrorReason(e)));
    }
}
