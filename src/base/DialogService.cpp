/*
 * Holds the installed DialogService and a console fallback used while none is installed. The base
 * class gives defaults for the optional dialogs, so a service needs only the pure ones. Without a
 * user, questions answer No and file dialogs return empty, which callers read as cancelled.
 */
#include "base/DialogService.h"

#include <cstdio>

namespace {
// Used when nothing is installed: the command-line tool and start-up before the main window.
class ConsoleDialogs : public DialogService {
public:
    void Warning(const QString& text) override { print("warning", text); }
    void Information(const QString& text) override { print("note", text); }
    void Error(const QString& text) override { print("error", text); }
    // Answering No makes an unattended run take the refusing branch of every confirmation.
    bool Question(const QString& text) override {
        print("question (answered No)", text);
        return false;
    }
    TAnswer QuestionAll(const QString& text) override {
        print("question (answered No)", text);
        return TAnswer::No;
    }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }

private:
    static void print(const char* kind, const QString& text) {
        std::fprintf(stderr, "%s: %s\n", kind, text.toLocal8Bit().constData());
    }
};

ConsoleDialogs gConsole;
DialogService* gInstalled = nullptr;
} // namespace

bool DialogService::PrintHtml(const QString&, const QString&, TPrintMode) {
    return false;
}

// The default suffix is ignored here; a service that overrides this may use it.
QString DialogService::CreateOrOpenFileName(const QString& title, const QString& filter,
                                            const QString& folder, const QString&) {
    return SaveFileName(title, filter, folder);
}

std::optional<QString> DialogService::Password(const QString&, const QString&, const QString&) {
    return std::nullopt;
}

// Update always returns true, so an operation using this handle is never cancelled.
std::unique_ptr<TProgressHandle> DialogService::Progress(const QString&) {
    struct NoProgress : TProgressHandle {
        bool Update(qint64, qint64) override { return true; }
    };
    return std::make_unique<NoProgress>();
}

DialogService& Dialogs() {
    return gInstalled ? *gInstalled : gConsole;
}

// The pointer is kept as given, so the service must outlive its installation or be replaced with
// nullptr first.
void SetDialogService(DialogService* service) {
    gInstalled = service;
}
