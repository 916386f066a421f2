/*
 * Builds and shows the report screen for an error that no other screen handled, then ends the
 * program. HandleUnexpectedError turns the exception and its sender into a message and a class
 * name. UnexpectedErrorReport wraps these in the report text, and TFException shows that text with
 * two buttons. Once the screen is closed, by either button or by the window, the handler runs the
 * hook set through SetProgramEndHook, or exits the application with code 1 if no hook is set.
 */
#include "startup/screens/ExceptionForm.h"

#include "widgets/ScreenRunner.h"
#include "storage/Errors.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {
// Empty until SetProgramEndHook is called; HandleUnexpectedError then falls back to
// QApplication::exit(1).
ProgramEndHook gEndHook;
const QString kTitle = QStringLiteral("Unexpected Program Behavior!");
} // namespace

QString SupportAddress() {
    return QStringLiteral("support@halvora.app");
}

QString UnexpectedErrorReport(const QString& message, const QString& senderClass) {
    // The paragraphs are joined with CRLF, so the text keeps its line breaks both in the text box
    // and when it is put into the mail body.
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("An unexpected event occurred within Halvora! These kinds of events "
                          "usually happen due to errors with the program. We apologize for the "
                          "inconvenience and hope to resolve the problem as soon as possible "
                          "with your help. ") +
           crlf +
           QStringLiteral("Please copy the message below, describe what you did just before this "
                          "happened, and send both to the Support Team at %1.")
               .arg(SupportAddress()) +
           crlf + QStringLiteral("Event Message: ") + message + crlf +
           QStringLiteral("Event Sender: ") + senderClass + crlf +
           QStringLiteral("Thank you, for helping us improve Halvora");
}

// The report text is built once and kept in fText, so the text box, the mail body and ReportText
// all give the same string.
TFException::TFException(const QString& message, const QString& senderClass, QWidget* parent)
    : QDialog(parent), fText(UnexpectedErrorReport(message, senderClass)) {
    setObjectName(QStringLiteral("TFException"));
    setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(kTitle, this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);
    layout->addWidget(heading);
    auto* text = new QPlainTextEdit(fText, this);
    text->setObjectName(QStringLiteral("reportText"));
    text->setReadOnly(true);
    text->setMinimumSize(520, 200);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    auto* send = new QPushButton(QStringLiteral("Send Report to the Support Team"), this);
    send->setObjectName(QStringLiteral("sendButton"));
    auto* terminate = new QPushButton(QStringLiteral("Terminate Halvora"), this);
    terminate->setObjectName(QStringLiteral("terminateButton"));
    row->addWidget(send);
    row->addStretch();
    row->addWidget(terminate);
    layout->addLayout(row);
    // The mail client is opened with the report as a URL-encoded body, and the screen stays open;
    // only the terminate button or closing the window ends ExecScreen.
    connect(send, &QPushButton::clicked, this, [this] {
        QUrl mail(QStringLiteral("mailto:") + SupportAddress());
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("subject"), QStringLiteral("Unexpected Halvora Behavior"));
        q.addQueryItem(QStringLiteral("body"), fText);
        mail.setQuery(q);
        QDesktopServices::openUrl(mail);
    });
    // Terminating only closes the screen; the program actually ends in HandleUnexpectedError after
    // ExecScreen returns.
    connect(terminate, &QPushButton::clicked, this, &QDialog::accept);
}

QString TFException::ReportText() const {
    return fText;
}

void HandleUnexpectedError(QObject* sender, const std::exception& error) {
    QString message;
    // A project error gives its message, which is empty for storage errors that carry no text; any
    // other exception gives what(), read in the local 8-bit encoding.
    if (auto* e = dynamic_cast<const EHalvoraError*>(&error))
        message = e->message();
    else
        message = QString::fromLocal8Bit(error.what());
    // A null sender leaves the sender line of the report empty.
    const QString senderClass =
        sender ? QString::fromLatin1(sender->metaObject()->className()) : QString();
    {
        // The screen lives in its own scope so that it is destroyed before the end hook or exit
        // runs.
        TFException screen(message, senderClass);
        ExecScreen(screen);
    }
    if (gEndHook)
        gEndHook();
    else
        QApplication::exit(1);
}

void SetProgramEndHook(ProgramEndHook hook) {
    // An empty hook brings back the default exit with code 1.
    gEndHook = std::move(hook);
}
