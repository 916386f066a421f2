// halvora-screenshot: draws the main window of an account, offscreen, into a PNG file, for the
// README's picture (scripts/screenshot). Not installed.
// usage: halvora-screenshot --data DIR --user NAME --out FILE.png [--day yyyy-mm-dd]
#include "accounts/UsersData.h"
#include "app/HalvoraApplication.h"
#include "app/MainWindow.h"
#include "base/DataFolder.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"
#include "storage/XMLUtil.h"

#include "energy/screens/DayCalendar.h"
#include <QCommandLineParser>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    HalvoraApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions(
        {{QStringLiteral("data"), QStringLiteral("data folder"), QStringLiteral("DIR")},
         {QStringLiteral("user"), QStringLiteral("user name"), QStringLiteral("NAME")},
         {QStringLiteral("out"), QStringLiteral("PNG file"), QStringLiteral("FILE")},
         {QStringLiteral("day"), QStringLiteral("day shown"), QStringLiteral("DAY")}});
    parser.process(app);
    if (!parser.isSet(QStringLiteral("data")) || !parser.isSet(QStringLiteral("user")) ||
        !parser.isSet(QStringLiteral("out"))) {
        std::fprintf(stderr, "usage: halvora-screenshot --data DIR --user NAME --out FILE.png "
                             "[--day yyyy-mm-dd]\n");
        return 2;
    }
    SetDataFolder(parser.value(QStringLiteral("data")));
    int rc = 0;
    try {
        ModuleStartup();
        LoadSharedDictionaries();
        TUser* user = nullptr;
        for (const auto& u : Users())
            if (u->UName == parser.value(QStringLiteral("user")))
                user = u.get();
        if (!user) {
            std::fprintf(stderr, "halvora-screenshot: no such account\n");
            ModuleShutdown();
            return 1;
        }
        LoginAccount(*user);
        TFMainForm window;
        window.resize(1200, 720);
        window.show();
        window.RunActivationSequence();
        // Showing the window runs its activation (which selects today) once more: the day is
        // chosen after it, then the layouts settle to the texts shown.
        for (int i = 0; i < 3; ++i)
            app.processEvents();
        if (parser.isSet(QStringLiteral("day"))) {
            const QDate day = QDate::fromString(parser.value(QStringLiteral("day")), Qt::ISODate);
            window.Calendar()->setSelectedDate(day);
        }
        for (int i = 0; i < 3; ++i)
            app.processEvents();
        if (!window.grab().save(parser.value(QStringLiteral("out")), "PNG")) {
            std::fprintf(stderr, "halvora-screenshot: the picture could not be written\n");
            rc = 1;
        }
        window.close();
        ModuleShutdown(TLogOff::Discard);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "halvora-screenshot: %s\n", e.what());
        return 1;
    }
    return rc;
}
