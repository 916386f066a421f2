// Every enabled command of the main window on a demonstration account of a year: each opens its
// screen over a day with a workout, and nothing greets the user with a message on the way in or
// out. Set HALVORA_SCREEN_GRABS to a folder to get a picture of every screen it opens.
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "accounts/UsersData.h"
#include "app/MainCommands.h"
#include "app/MainWindow.h"
#include "energy/screens/DayCalendar.h"
#include "startup/DemoAccount.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"
#include "storage/PData.h"
#include "training/Workout.h"
#include "widgets/ScreenRunner.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <gtest/gtest.h>

namespace {

class DemoAccountScreensTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    FixedClock clock{2025, 6, 15};

    void SetUp() override {
        for (const char* f : {"foods.dat", "FW.DAT", "GDDB.DAT", "SAA.DAT", "rs.dat", "Help.dat"})
            ASSERT_TRUE(CopyShippedFile(QString::fromLatin1(f), dir.path()))
                << "shipped data not built";
        ModuleStartup();
        LoadSharedDictionaries();
        TDemoOptions o;
        o.Name = QStringLiteral("Sam");
        o.Seed = 5;
        summary = CreateDemoAccount(o);
        for (const auto& u : Users())
            if (u->UName == o.Name)
                LoginAccount(*u);
    }
    void TearDown() override {
        SetScreenHook({});
        ModuleShutdown();
    }
    TDemoSummary summary;
};

} // namespace

TEST_F(DemoAccountScreensTest, EveryEnabledCommandOpensItsScreenWithoutAMessage) {
    ASSERT_NE(CurrentUser(), nullptr);
    ASSERT_GT(summary.Workouts, 0);
    ScriptedDialogs dialogs;
    TFMainForm w;
    w.RunActivationSequence();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // The latest day with a workout, so that the day's screens have something to show.
    const auto& workouts = Collection(kWorkoutsCollection);
    ASSERT_FALSE(workouts.empty());
    w.Calendar()->setSelectedDate(DaysToDate(workouts.back()->IDDate));

    const QString grabs = qEnvironmentVariable("HALVORA_SCREEN_GRABS");
    QStringList opened;
    SetScreenHook([&](QDialog& d) {
        opened << d.objectName();
        if (!grabs.isEmpty())
            d.grab().save(QDir(grabs).filePath(QStringLiteral("demo-%1-%2.png")
                                                   .arg(opened.size())
                                                   .arg(d.objectName())));
        d.reject();
        return int(QDialog::Rejected);
    });
    int tried = 0;
    for (const TMainCommand& c : MainCommands()) {
        const QString name = QLatin1String(c.objectName);
        QAction* a = w.CommandAction(name);
        ASSERT_NE(a, nullptr) << c.objectName;
        // Log off and exit end the session rather than open a screen.
        if (!a->isEnabled() || name == QLatin1String("logOffAction") ||
            name == QLatin1String("exitAction"))
            continue;
        SCOPED_TRACE(c.objectName);
        opened.clear();
        dialogs.clear();
        a->trigger();
        EXPECT_FALSE(opened.isEmpty());
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_NE(CurrentUser(), nullptr);
        ++tried;
    }
    // The commands enabled when this was written; more come as screens are added.
    EXPECT_GE(tried, 24);
}
