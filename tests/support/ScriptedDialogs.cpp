/*
 * Implements the scripted dialog service. The constructor installs the object as the dialog
 * service and the destructor installs nullptr. Every dialog call first appends a kind and text
 * pair to shown, then answers from its own queue. Questions take answers from fAnswers, file
 * prompts from fFiles, password prompts from fPasswords and progress windows from
 * cancelProgressAt, each taken from the front. An empty queue gives defaultAnswer, an empty path,
 * nullopt or never-cancel.
 */
#include "ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs() {
    fPrevious = &Dialogs();
    SetDialogService(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    SetDialogService(nullptr);
}

QStringList ScriptedDialogs::texts() const {
    QStringList l;
    for (const Shown& s : shown)
        l << s.text;
    return l;
}

TAnswer ScriptedDialogs::next() {
    if (fAnswers.empty())
        return defaultAnswer;
    const TAnswer a = fAnswers.front();
    fAnswers.pop_front();
    return a;
}

bool ScriptedDialogs::Question(const QString& text) {
    shown.push_back({Question_, text});
    // Only Yes gives true. A scripted Cancel or any other TAnswer, like the default No, gives
    // false.
    return next() == TAnswer::Yes;
}

TAnswer ScriptedDialogs::QuestionAll(const QString& text) {
    shown.push_back({QuestionAll_, text});
    return next();
}

QString ScriptedDialogs::OpenFileName(const QString& title, const QString&, const QString&) {
    shown.push_back({OpenFile_, title});
    if (fFiles.empty())
        return {};
    const QString f = fFiles.front();
    fFiles.pop_front();
    return f;
}

QString ScriptedDialogs::SaveFileName(const QString& title, const QString&, const QString&) {
    shown.push_back({SaveFile_, title});
    if (fFiles.empty())
        return {};
    const QString f = fFiles.front();
    fFiles.pop_front();
    return f;
}

bool ScriptedDialogs::PrintHtml(const QString& title, const QString& html, TPrintMode mode) {
    // The title is what shown records; the page itself goes to printed, one entry per request.
    shown.push_back({mode == TPrintMode::Preview ? PrintPreview_ : Print_, title});
    printed << html;
    return printAnswer;
}

std::unique_ptr<TProgressHandle> ScriptedDialogs::Progress(const QString& text) {
    shown.push_back({Progress_, text});
    struct Scripted : TProgressHandle {
        qint64 cancelAt;
        // Returning false cancels. With cancelAt 3, done 0 to 2 continue and done 3 or more
        // cancels; with -1 every update continues.
        bool Update(qint64 done, qint64) override { return cancelAt < 0 || done < cancelAt; }
    };
    auto p = std::make_unique<Scripted>();
    p->cancelAt = -1;
    if (!cancelProgressAt.empty()) {
        p->cancelAt = cancelProgressAt.front();
        cancelProgressAt.pop_front();
    }
    return p;
}

std::optional<QString> ScriptedDialogs::Password(const QString& title, const QString&,
                                                 const QString& note) {
    shown.push_back({Password_, title});
    // Kept even when the prompt is then cancelled by an empty queue or cancelPassword.
    passwordNote = note;
    if (fPasswords.empty())
        return std::nullopt;
    const std::optional<QString> p = fPasswords.front();
    fPasswords.pop_front();
    return p;
}
