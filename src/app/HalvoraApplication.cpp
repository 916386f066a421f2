/*
 * Wraps every event delivery in a try block, so an exception escaping a handler reaches handle
 * instead of leaving the event loop. handle shows one error at a time. After
 * InstallErrorHandler(true), the error goes to HandleUnexpectedError, marks
 * UnexpectedErrorReported and holds database commits until ClearUnexpectedError. Otherwise a
 * message box shows plainErrorText and nothing is held.
 */
#include "app/HalvoraApplication.h"

#include "base/DialogService.h"
#include "startup/screens/ExceptionForm.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "widgets/AppIcon.h"

#include <QDebug>
#include <QProxyStyle>
#include <stdexcept>

namespace {
// Tool tips appear after 150 ms.
class HalvoraStyle : public QProxyStyle {
public:
    // Only the tool-tip wake-up delay is changed; every other hint is answered by the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return 150;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// For the program's own error type, the text is its message, or its class name when the message is
// empty; any other exception gives its what() read as local 8-bit text.
QString plainErrorText(const std::exception& e) {
    QString what;
    if (auto* own = dynamic_cast<const EHalvoraError*>(&e))
        what = own->message().isEmpty() ? QString::fromLatin1(own->className()) : own->message();
    else
        what = QString::fromLocal8Bit(e.what());
    return QStringLiteral("Halvora met an unexpected error and could not complete the action.\n%1")
        .arg(what);
}
} // namespace

HalvoraApplication::HalvoraApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setStyle(new HalvoraStyle);
    setWindowIcon(HalvoraIcon());
    setDesktopFileName(QStringLiteral("halvora"));
}

bool HalvoraApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        handle(receiver, e);
    } catch (...) {
        // Exceptions not derived from std::exception are wrapped, so handle needs only one
        // signature.
        const std::runtime_error unknown("unknown error");
        handle(receiver, unknown);
    }
    // Reached only after a handler threw; the event is then reported as not handled.
    return false;
}

void HalvoraApplication::ClearUnexpectedError() {
    fErrorReported = false;
    XMLDB::HoldCommits(false);
}

void HalvoraApplication::handle(QObject* receiver, const std::exception& e) {
    // An error while the previous one is being shown goes to the log only: one box at a time.
    if (fReporting) {
        qWarning("Halvora: a further error while reporting one: %s", e.what());
        return;
    }
    // The flag is set before anything is shown, so an exception thrown by events that run while
    // the report is open is only logged.
    fReporting = true;
    if (fHandlerInstalled) {
        // Set before the report so that code running while it is shown already sees
        // UnexpectedErrorReported as true.
        fErrorReported = true;
        XMLDB::HoldCommits(true); // whatever runs on until the program ends writes nothing
        HandleUnexpectedError(receiver, e);
    } else {
        Dialogs().Error(plainErrorText(e));
    }
    fReporting = false;
}
