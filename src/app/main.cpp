// Entry point of the desktop application.
#include "app/HalvoraApplication.h"
#include "app/InstanceChannel.h"
#include "app/MainWindow.h"
#include "app/QtDialogService.h"
#include "base/DialogService.h"
#include "startup/SingleInstance.h"
#include "startup/Startup.h"
#include "storage/XMLUtil.h"
#include "widgets/HelpForm.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSplashScreen>
#include <QTimer>
#include <cstdio>

namespace {
// Without a display Qt would abort with a long platform-plugin message; say it in one line.
bool hasGraphicalSession() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

QPixmap splashPicture() {
    QPixmap pix(480, 260);
    QPainter p(&pix);
    QLinearGradient g(0, 0, 480, 260);
    g.setColorAt(0, QColor(0x1f, 0x6f, 0x5c));
    g.setColorAt(1, QColor(0x2e, 0x9c, 0x7f));
    p.fillRect(pix.rect(), g);
    p.setPen(Qt::white);
    QFont title(QStringLiteral("DejaVu Sans"), 40, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(0, 60, 480, 80), Qt::AlignCenter, QStringLiteral("Halvora"));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    p.drawText(QRect(0, 150, 480, 40), Qt::AlignCenter,
               QStringLiteral("Bodyweight, nutrition and training"));
    return pix;
}

} // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    if (!hasGraphicalSession()) {
        std::fprintf(stderr, "Halvora needs a graphical session: no display was found.\n");
        return 1;
    }
    HalvoraApplication app(argc, argv);

    // A second start ends at once, without a window of its own; it asks the running program to
    // come to the front, so the user sees it. The lock is named after the executable.
    const QString instanceName = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    TSingleInstance instance(instanceName);
    if (!instance.IsFirst()) {
        TInstanceChannel::AskToRaise(instanceName);
        return 0;
    }
    TInstanceChannel channel(instanceName);

    QtDialogService dialogs;
    SetDialogService(&dialogs);
    QStringList skippedAccounts;
    try {
        skippedAccounts = ModuleStartup();
    } catch (const EStartupError& e) {
        Dialogs().Error(e.message());
        SetDialogService(nullptr);
        return 1;
    }
    WarnAboutSkippedAccounts(skippedAccounts);

    TFMainForm window;
    QObject::connect(&window, &TFMainForm::programEnd, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&channel, &TInstanceChannel::raiseRequested, &window,
                     [&window] { TInstanceChannel::BringToFront(window); });
    QSplashScreen splash(splashPicture(), Qt::WindowStaysOnTopHint);
    splash.show();
    splash.repaint();
    app.processEvents();
    bool loaded = true;
    try {
        LoadSharedDictionaries();
    } catch (const std::exception& e) {
        loaded = false;
        splash.close(); // the message must not be hidden behind it
        Dialogs().Error(QStringLiteral("The shared data could not be loaded completely.\n%1")
                            .arg(QString::fromLocal8Bit(e.what())));
    }
    if (loaded)
        app.InstallErrorHandler(true);
    // Help buttons and F1 open the help window (at "No Help Found" when Help.dat is not open).
    THelpDesk help;

    // The main window (and with it the first screen of the activation sequence) appears only
    // as the splash goes, so the splash never covers it. The window is shown first: closing the
    // last visible window would end the program.
    QTimer::singleShot(splash.isVisible() ? 1000 : 0, &window, [&] {
        window.show();
        splash.close();
    });
    const int rc = app.exec();
    // After an unexpected error what was not committed before it is not written now.
    ModuleShutdown(app.UnexpectedErrorReported() ? TLogOff::Discard : TLogOff::Commit);
    SetDialogService(nullptr);
    return rc;
}
