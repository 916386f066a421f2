/*
 * Implements the dialog service with Qt's standard dialogs. Each one is parented to whatever
 * window is active when it is called and, except where the caller supplies a caption, titled with
 * the program name. Every method blocks until the user answers and turns the answer into the
 * service's types: a bool, a TAnswer, an empty string or nullopt when cancelled. Progress returns
 * a handle that repaints a modal progress dialog and checks its Cancel button each time the caller
 * reports work.
 */
#include "app/QtDialogService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace {
QWidget* owner() {
    // Qt returns nullptr when no window of the program is active, so the dialog then has no
    // parent.
    return QApplication::activeWindow();
}
QString title() {
    return QStringLiteral("Halvora");
}
} // namespace

void QtDialogService::Warning(const QString& text) {
    QMessageBox::warning(owner(), title(), text);
}

void QtDialogService::Information(const QString& text) {
    QMessageBox::information(owner(), title(), text);
}

void QtDialogService::Error(const QString& text) {
    QMessageBox::critical(owner(), title(), text);
}

bool QtDialogService::Question(const QString& text) {
    // No is the default button, so pressing Enter without choosing answers false.
    return QMessageBox::question(owner(), title(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

TAnswer QtDialogService::QuestionAll(const QString& text) {
    const auto r = QMessageBox::question(owner(), title(), text,
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::NoToAll |
                                             QMessageBox::YesToAll,
                                         QMessageBox::No);
    switch (r) {
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::YesToAll:
        return TAnswer::YesToAll;
    case QMessageBox::NoToAll:
        return TAnswer::NoToAll;
    // Any other result, including a box closed without pressing a button, counts as No.
    default:
        return TAnswer::No;
    }
}

QString QtDialogService::OpenFileName(const QString& caption, const QString& filter,
                                      const QString& folder) {
    return QFileDialog::getOpenFileName(owner(), caption, folder, filter);
}

QString QtDialogService::SaveFileName(const QString& caption, const QString& filter,
                                      const QString& folder) {
    return QFileDialog::getSaveFileName(owner(), caption, folder, filter);
}

QString QtDialogService::CreateOrOpenFileName(const QString& caption, const QString& filter,
                                              const QString& folder,
                                              const QString& defaultSuffix) {
    // Unlike SaveFileName, choosing an existing file asks no overwrite question. Qt appends
    // defaultSuffix to a typed name that has no suffix.
    QFileDialog dialog(owner(), caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogService::Password(const QString& title, const QString& label,
                                                 const QString& note) {
    QInputDialog dialog(owner());
    dialog.setWindowTitle(title);
    // Example: note "Old file" and label "Password" give "Old file", a blank line, then
    // "Password:". With no note the text is just "Password:".
    dialog.setLabelText(note.isEmpty() ? label + QLatin1Char(':')
                                       : note + QStringLiteral("\n\n") + label + QLatin1Char(':'));
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setInputMode(QInputDialog::TextInput);
    // Returning nullopt on cancel keeps a cancelled dialog distinct from an accepted empty
    // password.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

bool QtDialogService::PrintHtml(const QString& caption, const QString& html, TPrintMode mode) {
    QTextDocument document;
    document.setHtml(html);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(caption);
    // In preview the document is painted into the printer each time the preview asks for it. The
    // result is whether the preview dialog was accepted.
    if (mode == TPrintMode::Preview) {
        QPrintPreviewDialog preview(&printer, owner());
        preview.setWindowTitle(caption);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&document](QPrinter* p) { document.print(p); });
        return preview.exec() == QDialog::Accepted;
    }
    QPrintDialog dialog(&printer, owner());
    dialog.setWindowTitle(caption);
    // Nothing is printed unless the print dialog is accepted.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    document.print(&printer);
    return true;
}

namespace {
// A modal progress dialog driven from the one thread: each update paints it and lets the Cancel
// button be clicked, a few times a second at most.
class QtProgress : public TProgressHandle {
public:
    // The 0 to 1000 range makes the value per mille. The dialog appears only if the work lasts
    // beyond 400 ms. With auto close and auto reset off, reaching the maximum neither closes nor
    // resets it, so it stays until the handle is destroyed.
    explicit QtProgress(const QString& text, QWidget* owner)
        : fDialog(text, QStringLiteral("Cancel"), 0, 1000, owner) {
        fDialog.setWindowTitle(QStringLiteral("Halvora"));
        fDialog.setWindowModality(Qt::WindowModal);
        fDialog.setMinimumDuration(400);
        fDialog.setAutoClose(false);
        fDialog.setAutoReset(false);
        fTimer.start();
    }
    bool Update(qint64 done, qint64 total) override {
        // Repainting and event processing happen at most once per 50 ms. Example: done 250 of 1000
        // gives 250; done 3 of 2 is clamped to 1000; a total of 0 gives 0.
        if (fTimer.elapsed() >= 50) {
            fTimer.restart();
            fDialog.setValue(
                total > 0 ? static_cast<int>(std::min<qint64>(done, total) * 1000 / total) : 0);
            QCoreApplication::processEvents();
        }
        // Cancel is checked on every call, including throttled ones, so the caller sees false as
        // soon as the user has cancelled.
        return !fDialog.wasCanceled();
    }

private:
    QProgressDialog fDialog;
    QElapsedTimer fTimer;
};
} // namespace

std::unique_ptr<TProgressHandle> QtDialogService::Progress(const QString& text) {
    return std::make_unique<QtProgress>(text, owner());
}
