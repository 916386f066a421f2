/*
 * The running instance listens on a local socket whose name is built from its single-instance lock
 * path. A later start calls AskToRaise, which connects, writes one request line and waits at most
 * a second per step. The listener emits raiseRequested when a connection's data starts with that
 * request, then closes the connection. BringToFront is the step a receiver of that signal can
 * take.
 */
#include "app/InstanceChannel.h"

#include "startup/SingleInstance.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace {
const QByteArray kRaise = QByteArrayLiteral("raise\n");
constexpr int kTimeoutMs = 1000;
} // namespace

QString TInstanceChannel::ServerName(const QString& name) {
    QString path = TSingleInstance::LockPath(name);
    // When the lock path lacks that suffix, the lock path itself is used unchanged.
    path.replace(QStringLiteral(".instance.lock"), QStringLiteral(".instance.sock"));
    return path;
}

TInstanceChannel::TInstanceChannel(const QString& name, QObject* parent)
    : QObject(parent), fServer(new QLocalServer(this)) {
    const QString server = ServerName(name);
    // Clears a socket left under the same name first; otherwise listen can fail when a dead
    // process left one behind.
    QLocalServer::removeServer(server);
    fServer->setSocketOptions(QLocalServer::UserAccessOption);
    fServer->listen(server);
    connect(fServer, &QLocalServer::newConnection, this, &TInstanceChannel::acceptConnection);
}

TInstanceChannel::~TInstanceChannel() = default;

bool TInstanceChannel::IsListening() const {
    return fServer->isListening();
}

void TInstanceChannel::acceptConnection() {
    while (QLocalSocket* socket = fServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Only the one request is understood; anything else is read and dropped.
            const QByteArray request = socket->readAll();
            // Compared without its newline, so the request matches with or without one; only the
            // first data received is looked at, since the connection is closed right after.
            if (request.startsWith(kRaise.trimmed()))
                Q_EMIT raiseRequested();
            socket->disconnectFromServer();
        });
    }
}

bool TInstanceChannel::AskToRaise(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(ServerName(name), QIODevice::WriteOnly);
    // Each wait blocks for up to kTimeoutMs, so with no listener the call returns false after
    // about one second.
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    socket.write(kRaise);
    const bool written = socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
    return written;
}

void TInstanceChannel::BringToFront(QWidget& mainWindow) {
    // showNormal restores a minimised window; show only makes a hidden one visible again.
    if (mainWindow.isMinimized())
        mainWindow.showNormal();
    else
        mainWindow.show();
    mainWindow.raise();
    mainWindow.activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}
