// The application object: routes every exception that escapes an event handler to the error
// report screen once the main window has installed the handler.
#pragma once

#include <QApplication>

class HalvoraApplication : public QApplication {
    Q_OBJECT
public:
    HalvoraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    void InstallErrorHandler(bool on) { fHandlerInstalled = on; }
    bool ErrorHandlerInstalled() const { return fHandlerInstalled; }

private:
    bool fHandlerInstalled = false;
    bool fReporting = false;
};
