// The first running instance listens on a local socket; a second start asks it to bring its
// windows to the front before it ends, so a user who starts the program again sees it.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

class TInstanceChannel : public QObject {
    Q_OBJECT
public:
    // Listens under the instance's name (only the instance that holds the single-instance lock
    // creates the channel, so a socket left by a dead process is safely replaced).
    explicit TInstanceChannel(const QString& name, QObject* parent = nullptr);
    ~TInstanceChannel() override;
    bool IsListening() const;

    // Asks the running instance of that name to raise its windows; false when none answered.
    static bool AskToRaise(const QString& name);
    // Where the channel of a name lives (beside the single-instance lock).
    static QString ServerName(const QString& name);

    // Shows the main window again (restored when minimised or hidden) and brings it, and a modal
    // screen open over it, to the front.
    static void BringToFront(QWidget& mainWindow);

Q_SIGNALS:
    // A second start asked for the windows.
    void raiseRequested();

private:
    void acceptConnection();
    QLocalServer* fServer;
};
