// A dialog service for tests: records every message and question, answers from a script.
#pragma once

#include "base/DialogService.h"

#include <QStringList>
#include <deque>
#include <vector>

class ScriptedDialogs : public DialogService {
public:
    enum Kind {
        Warning_,
        Information_,
        Error_,
        Question_,
        QuestionAll_,
        OpenFile_,
        SaveFile_,
        Print_,
        PrintPreview_,
        Progress_,
        Password_
    };
    struct Shown {
        Kind kind;
        QString text;
    };

    // Installs itself while alive.
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Answers for the next questions, in order; without one a question answers defaultAnswer.
    void answer(bool yes) { fAnswers.push_back(yes ? TAnswer::Yes : TAnswer::No); }
    void answerAll(TAnswer a) { fAnswers.push_back(a); }
    void answerFile(const QString& path) { fFiles.push_back(path); }
    // Answers for the next password prompts, in order; without one a prompt is cancelled.
    void answerPassword(const QString& text) { fPasswords.push_back(text); }
    void cancelPassword() { fPasswords.push_back(std::nullopt); }
    TAnswer defaultAnswer = TAnswer::No;
    // What print requests answer (true: printed / preview closed after printing).
    bool printAnswer = true;
    // The pages handed to print requests, in order (the shown text is the request's title).
    QStringList printed;

    std::vector<Shown> shown;
    // The texts shown, in order (any kind).
    QStringList texts() const;
    QString last() const { return shown.empty() ? QString() : shown.back().text; }
    void clear() { shown.clear(); }

    void Warning(const QString& text) override { shown.push_back({Warning_, text}); }
    void Information(const QString& text) override { shown.push_back({Information_, text}); }
    void Error(const QString& text) override { shown.push_back({Error_, text}); }
    bool Question(const QString& text) override;
    TAnswer QuestionAll(const QString& text) override;
    QString OpenFileName(const QString& title, const QString&, const QString&) override;
    QString SaveFileName(const QString& title, const QString&, const QString&) override;
    bool PrintHtml(const QString& title, const QString& html, TPrintMode mode) override;
    // Progress windows are recorded. Each takes the next value of cancelProgressAt, if any, and
    // is cancelled once its done count reaches it (-1: never).
    std::unique_ptr<TProgressHandle> Progress(const QString& text) override;
    // Recorded with the prompt's title as its text.
    std::optional<QString> Password(const QString& title, const QString& label,
                                    const QString& note) override;
    // The note of the last password prompt.
    QString passwordNote;
    std::deque<qint64> cancelProgressAt;

private:
    std::deque<TAnswer> fAnswers;
    std::deque<QString> fFiles;
    std::deque<std::optional<QString>> fPasswords;
    DialogService* fPrevious = nullptr;
    TAnswer next();
};
