// What the "Backup / Restore Center" decides, without widgets: its two steps, the texts it
// shows, the checks of the chosen file and the backup or restore itself (through the dialog
// service for every message, question, file dialog and progress window).
#pragma once

#include <QString>
#include <functional>

enum class TWizardOperation { None, Backup, Restore };

class TBackupWizard {
public:
    // dataFolder: the folder backed up and restored into.
    explicit TBackupWizard(const QString& dataFolder);

    int Step() const { return fStep; }
    TWizardOperation Operation() const { return fOperation; }
    void SetOperation(TWizardOperation op) { fOperation = op; }
    QString FileName() const { return fFileName; }
    QString StepTitle() const;
    QString StepHint() const;
    bool NextVisible() const { return fStep == 1 || !fFileName.isEmpty(); }
    bool PreviousVisible() const { return fStep == 2; }
    bool BrowseVisible() const { return fStep == 2; }

    // "Next Step >": true when the wizard closes.
    bool Next();
    void Previous();
    void Browse();
    // After a restore that changed the data (or may have): the program must end now.
    bool ProgramMustEnd() const { return fEnd; }

private:
    QString fData;
    int fStep = 1;
    TWizardOperation fOperation = TWizardOperation::None;
    QString fFileName;
    bool fEnd = false;

    bool backup();
    bool restore();
};

// Ends the program at once, writing nothing more (the restored data must not be overwritten
// by what the running program still holds). Tests install a handler instead.
void EndProgramAfterRestore();
void SetProgramEndHandler(std::function<void()> handler);
