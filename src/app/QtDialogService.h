// The dialog service of the desktop application: Qt message boxes, file and print dialogs.
#pragma once

#include "base/DialogService.h"

// Every method overrides DialogService and blocks until the user answers. The file-name methods
// return an empty string on cancel, Password returns nullopt, and PrintHtml returns false. The
// desktop entry point installs one instance through SetDialogService and removes it before
// exiting.
class QtDialogService : public DialogService {
public:
    void Warning(const QString& text) override;
    void Information(const QString& text) override;
    void Error(const QString& text) override;
    bool Question(const QString& text) override;
    TAnswer QuestionAll(const QString& text) override;
    QString OpenFileName(const QString& title, const QString& filter,
                         const QString& folder) override;
    QString SaveFileName(const QString& title, const QString& filter,
                         const QString& folder) override;
    QString CreateOrOpenFileName(const QString& title, const QString& filter,
                                 const QString& folder, const QString& defaultSuffix) override;
    std::optional<QString> Password(const QString& title, const QString& label,
                                    const QString& note) override;
    bool PrintHtml(const QString& title, const QString& html, TPrintMode mode) override;
    std::unique_ptr<TProgressHandle> Progress(const QString& text) override;
};
