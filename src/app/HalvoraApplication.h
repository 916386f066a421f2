// The application object: routes every exception that escapes an event handler to the error
// report screen once the main window has installed the handler; before that (or without it) the
// error is shown in a plain message box and the program goes on.
#pragma once

#include <QApplication>

class HalvoraApplication : public QApplication {
    Q_OBJECT
public:
    HalvoraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    void InstallErrorHandler(bool on) { fHandlerInstalled = on; }
    bool ErrorHandlerInstalled() const { return fHandlerInstalled; }
    // An error reached the error report: the program ends, and what was not committed before it
    // is meant to be lost.
    bool UnexpectedErrorReported() const { return fErrorReported; }
    // Tests: back to normal after a reported error (commits are written again).
    void ClearUnexpectedError();

private:
    void handle(QObject* receiver, const std::exception& e);

    bool fHandlerInstalled = false;
    bool fReporting = false;
    bool fErrorReported = false;
};
