// The one way the program talks to the user in message boxes, questions, file dialogs and
// print dialogs.
// The application installs a service that shows Qt dialogs; tests install a scripted one that
// records every text and returns prepared answers.
#pragma once

#include <QString>
#include <memory>
#include <optional>

enum class TAnswer { Yes, No, YesToAll, NoToAll };
// What a print request asks for: the print dialog, then printing; or the print preview.
enum class TPrintMode { Print, Preview };

// A long operation's progress window; Update returns false once the user has cancelled.
class TProgressHandle {
public:
    virtual ~TProgressHandle() = default;
    virtual bool Update(qint64 done, qint64 total) = 0;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // A warning box with an OK button (invalid input, refusals).
    virtual void Warning(const QString& text) = 0;
    // An information box with an OK button.
    virtual void Information(const QString& text) = 0;
    // An error box with an OK button.
    virtual void Error(const QString& text) = 0;
    // A Yes/No confirmation; true for Yes.
    virtual bool Question(const QString& text) = 0;
    // A Yes / No / No to All / Yes to All question.
    virtual TAnswer QuestionAll(const QString& text) = 0;
    // File dialogs; an empty result means cancelled.
    virtual QString OpenFileName(const QString& title, const QString& filter,
                                 const QString& folder) = 0;
    virtual QString SaveFileName(const QString& title, const QString& filter,
                                 const QString& folder) = 0;
    // A file dialog for a file that is opened when it exists and created when it does not: the
    // folder must exist, the file need not, and an existing file is not "overwritten" (no
    // question). By default the save dialog.
    virtual QString CreateOrOpenFileName(const QString& title, const QString& filter,
                                         const QString& folder, const QString& defaultSuffix);
    // A dialog titled title with one masked field labelled label (a note above it when given), OK
    // and Cancel; the typed text, or none when cancelled (the fallback cancels).
    virtual std::optional<QString> Password(const QString& title, const QString& label,
                                            const QString& note = QString());
    // Prints an HTML page after the print dialog, or shows its print preview (from which the
    // user may print). False when the user cancelled or nothing could be printed; the
    // fallback has no printer and answers false.
    virtual bool PrintHtml(const QString& title, const QString& html, TPrintMode mode);
    // A progress window with a Cancel button, open while the handle lives (by default none,
    // and nothing cancels).
    virtual std::unique_ptr<TProgressHandle> Progress(const QString& text);
};

// The installed service. Without one, messages go to standard error and questions answer No.
DialogService& Dialogs();
// Installs a service (not owned; nullptr returns to the fallback).
void SetDialogService(DialogService* service);
