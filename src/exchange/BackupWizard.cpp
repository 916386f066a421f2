/*
 * Drives the two-step backup/restore wizard: step 1 needs an operation chosen, step 2 needs a file
 * picked through Browse, and Next then runs backup() or restore(). Every message, question, file
 * dialog and progress window goes through Dialogs(). Browse sets fFileName only for a file that
 * passes its checks, so Next does nothing in step 2 until one was picked. A restore that changed
 * the data, or may have, sets fEnd and calls EndProgramAfterRestore, which runs the handler
 * installed by SetProgramEndHandler or else exits the process at once.
 */
#include "exchange/BackupWizard.h"

#include "base/DialogService.h"
#include "exchange/Backup.h"
#include "exchange/Restore.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {
// Empty until SetProgramEndHandler installs a handler; while it is set, EndProgramAfterRestore
// calls it instead of exiting.
std::function<void()> gEndHandler;

// The lambda captures handle by reference, so the progress window must outlive every call;
// backup() and restore() keep it alive for the whole try block that runs the operation. Update's
// result passes straight through, so a false from the window cancels with EBackupCancelled.
TBackupProgressFn progressOf(TProgressHandle& handle) {
    return [&handle](qint64 done, qint64 total) {
        return handle.Update(done, total);
    };
}

// Native separators are used only in the texts shown; fFileName keeps the form the file dialog
// returned.
QString shown(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}
} // namespace

// With a handler installed this returns after calling it, which is why restore() still returns
// true afterwards. Without one, std::fflush(nullptr) flushes every C output stream and std::_Exit
// skips destructors and atexit handlers, so nothing the running program still holds is written
// over the restored data.
void EndProgramAfterRestore() {
    if (gEndHandler) {
        gEndHandler();
        return;
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

void SetProgramEndHandler(std::function<void()> handler) {
    gEndHandler = std::move(handler);
}

TBackupWizard::TBackupWizard(const QString& dataFolder) : fData(dataFolder) {}

QString TBackupWizard::StepTitle() const {
    if (fStep == 1)
        return QStringLiteral("  STEP 1: Select An Operation   ");
    return fOperation == TWizardOperation::Backup
               ? QStringLiteral("  STEP 2: Where to backup your data?  ")
               : QStringLiteral("  STEP 2: Select a backup file to restore your data from  ");
}

QString TBackupWizard::StepHint() const {
    if (fStep == 1)
        return {};
    return fOperation == TWizardOperation::Backup
               ? QStringLiteral(
                     "Click the \"Browse\" button to select a new or existing backup file")
               : QStringLiteral("Click the \"Browse\" button to select a backup file");
}

// Always back to step 1 with the file forgotten; the chosen operation is kept, so the next Next
// goes straight to step 2 with no file.
void TBackupWizard::Previous() {
    fStep = 1;
    fFileName.clear();
}

// Returns true only when the wizard should close. Leaving step 1 returns false, and in step 2
// without a file nothing happens (NextVisible hides the button then).
bool TBackupWizard::Next() {
    if (fStep == 1) {
        if (fOperation == TWizardOperation::None) {
            Dialogs().Warning(QStringLiteral("Please select a backup or restore operation"));
            return false;
        }
        fStep = 2;
        fFileName.clear();
        return false;
    }
    if (fFileName.isEmpty())
        return false;
    return fOperation == TWizardOperation::Backup ? backup() : restore();
}

void TBackupWizard::Browse() {
    if (fStep != 2)
        return;
    if (fOperation == TWizardOperation::Backup) {
        QString file = Dialogs().SaveFileName(
            QStringLiteral("Create a New Backup"),
            QStringLiteral("Halvora Backups (*.hvb);;All Files (*)"), QString());
        if (file.isEmpty())
            return;
        // A name with no suffix gets ".hvb": "mydata" becomes "mydata.hvb", while "mydata.bak"
        // keeps its own suffix.
        if (QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".hvb");
        if (!QFileInfo(QFileInfo(file).absolutePath()).isDir()) {
            Dialogs().Warning(QStringLiteral("The folder ") +
                              shown(QFileInfo(file).absolutePath()) +
                              QStringLiteral(" does not exist."));
            return;
        }
        // A backup placed where IsInsideFolder reports it within fData is refused, since a later
        // restore would write over it.
        if (IsInsideFolder(file, fData)) {
            Dialogs().Error(QStringLiteral(
                "You cannot backup your data into your current data folder. It will result in "
                "data loss when you run the restore operation. Please select a folder that is not "
                "in the Halvora data folder"));
            return;
        }
        // Declining the overwrite question returns without touching fFileName, so a file chosen by
        // an earlier Browse stays selected.
        if (QFileInfo::exists(file) &&
            !Dialogs().Question(shown(file) +
                                QStringLiteral(" already exists! Do you want to overwrite it?")))
            return;
        fFileName = file;
        return;
    }
    // Restore branch: the chosen file must be an existing regular file and must not lie inside the
    // data folder.
    const QString file = Dialogs().OpenFileName(
        QStringLiteral("Restore Data From A Backup File"),
        QStringLiteral("Halvora Backups (*.hvb *.HVB);;All Files (*)"), QString());
    if (file.isEmpty())
        return;
    if (!QFileInfo(file).isFile()) {
        Dialogs().Error(QStringLiteral("There is no such backup file!"));
        return;
    }
    if (IsInsideFolder(file, fData)) {
        Dialogs().Error(QStringLiteral("Halvora cannot restore from a backup that is in your data "
                                       "folder. It will result in data loss. Please, move your "
                                       "backup file (") +
                        shown(file) +
                        QStringLiteral(") out of the data folder and then start the restore "
                                       "process again."));
        return;
    }
    fFileName = file;
}

// False (wizard stays open) only on cancel; success and failure both close it. Leaving the try
// block destroys the progress window before any message box appears.
bool TBackupWizard::backup() {
    try {
        auto progress = Dialogs().Progress(QStringLiteral("Backing up your data..."));
        MakeBackup(fFileName, fData, progressOf(*progress));
    } catch (const EBackupCancelled&) {
        Dialogs().Information(QStringLiteral("The backup was cancelled. An earlier file of that "
                                             "name has been left as it was."));
        return false;
    } catch (const EHalvoraError&) {
        Dialogs().Error(QStringLiteral("There was an error trying to backup your files."));
        return true;
    }
    Dialogs().Information(QStringLiteral(
        "All your data has been backed up successfully. Now, this dialog will close."));
    return true;
}

// Two phases: PlanRestore reads and checks the archive without changing the data folder, and only
// after the user confirms does RestoreBackup run. A cancel in either phase returns false, keeping
// the wizard open at step 2.
bool TBackupWizard::restore() {
    const QString name = shown(fFileName);
    TRestorePlan plan;
    try {
        auto progress = Dialogs().Progress(QStringLiteral("Checking the backup file..."));
        plan = PlanRestore(fFileName, fData, progressOf(*progress));
    } catch (const EBackupCancelled&) {
        return false;
    } catch (const EInvalidBackup& e) {
        Dialogs().Error(CorruptBackupText(name, e.message()));
        return true;
    } catch (const EHalvoraError&) {
        Dialogs().Error(QStringLiteral("The backup file ") + name +
                        QStringLiteral(" cannot be read."));
        return true;
    }
    QString question = QStringLiteral(
        "WARNING: Restoring all data from the backup file will OVERWRITE all your current data. "
        "All your current data will be lost. Do you want to continue?");
    // The accounts section is added only when DescribeAccountChanges has something to say.
    const QString accounts = DescribeAccountChanges(plan);
    if (!accounts.isEmpty())
        question += QStringLiteral("\n\nAccounts:\n") + accounts;
    if (plan.archiveIsNewer)
        question += QStringLiteral("\n\nThe backup was made by Halvora %1; this installation is "
                                   "Halvora %2.")
                        .arg(plan.archiveVersion, plan.currentVersion);
    if (!Dialogs().Question(question))
        return false; // back to choosing the file

    TRestoreResult result;
    try {
        auto progress = Dialogs().Progress(QStringLiteral("Restoring your data..."));
        result = RestoreBackup(fFileName, fData, progressOf(*progress));
    } catch (const EBackupCancelled&) {
        return false;
    } catch (const EInvalidBackup& e) {
        Dialogs().Error(CorruptBackupText(name, e.message()));
        return true;
    } catch (const EInternalError& e) {
        Dialogs().Error(e.message());
        return true;
    } catch (const EHalvoraError&) {
        Dialogs().Error(QStringLiteral("ERROR: An error ocurred restoring your data! There may be "
                                       "loss of information. Halvora will close."));
        fEnd = true;
        EndProgramAfterRestore();
        return true;
    }
    if (result.outcome == TRestoreOutcome::Restored) {
        Dialogs().Information(QStringLiteral(
            "All your data has been restored successfully! You will be able to access the new data "
            "the next time you start Halvora. Now, the program will close."));
        fEnd = true;
        EndProgramAfterRestore();
        return true;
    }
    // A cancelled restore keeps the wizard open; any other outcome shows the reason and closes it.
    if (result.outcome == TRestoreOutcome::Cancelled) {
        Dialogs().Information(
            QStringLiteral("The restore was cancelled. Nothing has been changed."));
        return false;
    }
    Dialogs().Error(QStringLiteral("Your data could not be restored. ") + result.reason +
                    QStringLiteral(" Nothing has been changed."));
    return true;
}
