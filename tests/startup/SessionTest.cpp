/*
 * Exercises the account session: creating an account, logging in and off, the shared dictionaries,
 * the string store, the single-instance lock, the start-up warning and a faulty installation. The
 * SessionTest fixture gives each test a temporary data folder, a fixed clock and started modules,
 * and shuts the modules down afterwards; tests that need other set-up are plain TESTs. Tests
 * create an account, then log off and back in, so that checks read what is on disk.
 * FileSizeLimit(0) makes writes fail inside its scope, which drives the failure paths.
 * pendingWeighIn and storedWeighIn show whether a saved but uncommitted record reaches disk,
 * depending on how the session ends.
 */
#include "startup/Session.h"
#include "ScriptedDialogs.h"
#include "TestAccount.h"
#include "TestSupport.h"
#include "activities/Activities.h"
#include "base/Configurator.h"
#include "base/DataFolder.h"
#include "base/HelpSystem.h"
#include "base/StringResources.h"
#include "energy/CalorieStat.h"
#include "energy/WeightStat.h"
#include "nutrition/FoodData.h"
#include "nutrition/FrequentFoods.h"
#include "startup/SingleInstance.h"
#include "startup/Startup.h"
#include "startup/UpgradeData.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The shared test account, with its activity level set to 1.
TNewAccount ada() {
    TNewAccount a = TestAccount();
    a.ActivityLevel = 1;
    return a;
}

class SessionTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    FixedClock clock{2025, 6, 15};
    void SetUp() override { ModuleStartup(); }
    void TearDown() override { ModuleShutdown(); }
};
} // namespace

TEST_F(SessionTest, CreatingAnAccountWritesItsFiles) {
    // The decimal character set before creation must be stored in the account's CI.DAT.
    Configurator().SetFloatingChar(QLatin1Char(','));
    TUser* u = CreateAccount(ada());
    ASSERT_EQ(CurrentUser(), u);
    for (const char* f : {"LI.DAT", "CI.DAT", "MI.DAT", "PS22025.dat"})
        EXPECT_TRUE(QFileInfo::exists(u->FilePath(QString::fromLatin1(f)))) << f;
    auto ci = LoadXMLFile(u->FilePath(QStringLiteral("CI.DAT")), GetDataPassword());
    EXPECT_EQ(ci->GetAttrS(QStringLiteral("FloatChar")), QStringLiteral(","));
    EXPECT_EQ(
        LoadXMLFile(u->FilePath(QStringLiteral("MI.DAT")), GetDataPassword())->Children.size(), 6u);

    // Today's energy record and weigh-in are on disk.
    LogOffAccount();
    EXPECT_EQ(CurrentUser(), nullptr);
    LoginAccount(*u);
    TDBC* day = FindCollectionRecord(112, Clock::Today());
    ASSERT_NE(day, nullptr);
    day->Load();
    EXPECT_DOUBLE_EQ(day->Data<TCalStat>()->PW, 60);
    EXPECT_FLOAT_EQ(day->Data<TCalStat>()->AC, 1.476f);
    TDBC* weigh = FindCollectionRecord(111, Clock::Today());
    ASSERT_NE(weigh, nullptr);
    weigh->Load();
    EXPECT_DOUBLE_EQ(weigh->Data<TWeightStat>()->Weight, 60);
    EXPECT_TRUE(MealDictionaryLoaded());
}

TEST_F(SessionTest, LoginAppliesTheAccountSettings) {
    Configurator().SetTimeFormat(hr24);
    Configurator().SetFloatingChar(QLatin1Char(','));
    TUser* u = CreateAccount(ada());
    LogOffAccount();
    Configurator().SetFloatingChar(QLatin1Char('.'));
    Configurator().SetTimeFormat(hr12);
    LoginAccount(*u);
    EXPECT_EQ(Configurator().FloatingChar(), QLatin1Char(','));
    EXPECT_EQ(Configurator().TimeFormat(), hr24);
    LogOffAccount();
}

// CI.DAT is overwritten with 40 bytes of 'x'. The login throws and leaves no user, no open
// collections and no meal dictionary.
TEST_F(SessionTest, UnreadableSettingsStopTheLoginCleanly) {
    TUser* u = CreateAccount(ada());
    LogOffAccount();
    WriteFileBytes(u->FilePath(QStringLiteral("CI.DAT")), QByteArray(40, 'x'));
    EXPECT_THROW(LoginAccount(*u), EInvalidXMLFile);
    EXPECT_EQ(CurrentUser(), nullptr);
    EXPECT_FALSE(UserCollectionsOpen());
    EXPECT_FALSE(MealDictionaryLoaded());
}

// Inside this scope the first file write fails after the account folder was made. Afterwards there
// is no user and no usr folder.
TEST_F(SessionTest, FailedCreationLeavesNothingBehind) {
    // A data folder that refuses new files makes the creation fail after the folder was made.
    {
        FileSizeLimit limit(0);
        EXPECT_THROW(CreateAccount(ada()), EXMLIOError);
    }
    EXPECT_TRUE(Users().empty());
    EXPECT_EQ(CurrentUser(), nullptr);
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("usr*")}, QDir::Dirs).isEmpty());
}

TEST_F(SessionTest, SharedDictionariesNeedTheFoodFile) {
    // Without foods.dat nothing loads and UA.DAT is not created.
    LoadSharedDictionaries();
    EXPECT_FALSE(SharedDictionariesLoaded());
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("UA.DAT"))));

    // foods.dat is saved with an empty Foods root.
    WriteFileBytes(dir.file(QStringLiteral("foods.dat")), QByteArray());
    SaveXMLFile(XMLNode(QStringLiteral("Foods")), dir.file(QStringLiteral("foods.dat")),
                GetDataPassword());
    LoadSharedDictionaries();
    EXPECT_TRUE(SharedDictionariesLoaded());
    // Each of the other dictionary files is created, 8 bytes long.
    for (const char* f : {"UA.DAT", "RBOX.DAT", "FM.DAT", "SAA.DAT", "PWTD.DAT", "Help.dat"})
        EXPECT_EQ(ReadFileBytes(dir.file(QString::fromLatin1(f))).size(), 8) << f;
    // The exercise dictionary stores its seven classifications when the file has none.
    EXPECT_EQ(XMLDB(dir.file(QStringLiteral("GDDB.DAT")), 94387390).Count(), 7);
    EXPECT_TRUE(HelpDatabaseOpen());
    ASSERT_TRUE(Activities());
    EXPECT_TRUE(Activities()->empty());
    FreeSharedDictionaries();
    EXPECT_EQ(Activities(), nullptr);
}

TEST_F(SessionTest, StringStoreEntries) {
    // An empty store falls back to the built-in version, and an unknown id throws EInternalError.
    EXPECT_EQ(VersionText(), QStringLiteral(HALVORA_VERSION)); // empty store: built-in version
    try {
        LoadStringResource(10);
        FAIL();
    } catch (const EInternalError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("bad sid10"));
    }
    // The store is closed and reopened after writing, so the new entry is read.
    CloseStringResources();
    {
        XMLDB rs(dir.file(QStringLiteral("rs.dat")), 654);
        // Entry 10 is saved with its own number as the last argument; the damaged-entry test below
        // uses another.
        rs.Save(std::make_unique<XMLNode>(QStringLiteral("S"), QStringLiteral("9.9 beta")), 10, 10,
                "10");
        rs.Close();
    }
    OpenStringResources();
    EXPECT_EQ(LoadStringResource(10), QStringLiteral("9.9 beta"));
    EXPECT_EQ(VersionText(), QStringLiteral("9.9 beta"));
}

// The lock is released when first and second go out of scope, so a third instance is first again.
TEST(SingleInstance, SecondStartIsRefused) {
    const QString name = QStringLiteral("halvora-test-%1").arg(QCoreApplication::applicationPid());
    {
        TSingleInstance first(name);
        EXPECT_TRUE(first.IsFirst());
        TSingleInstance second(name);
        EXPECT_FALSE(second.IsFirst());
    }
    TSingleInstance again(name);
    EXPECT_TRUE(again.IsFirst());
}

TEST(StartupWarning, NamesEveryUnreadableAccountOnce) {
    ScriptedDialogs dialogs;
    // An empty list shows no dialog.
    WarnAboutSkippedAccounts({});
    EXPECT_TRUE(dialogs.shown.empty());
    // Both paths go into one warning, one per line.
    WarnAboutSkippedAccounts({QStringLiteral("/data/usr1"), QStringLiteral("/data/usr2")});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Warning_);
    EXPECT_TRUE(dialogs.last().contains(QStringLiteral("/data/usr1\n/data/usr2")));
}

// Each case damages the data folder. Start-up must throw EStartupError naming the faulty path, in
// native separators, and leave nothing started.
TEST(ModuleStartup, AFaultyInstallationNamesTheFileAndStopsCleanly) {
    struct Case {
        const char* what;
        std::function<void(const QString& folder)> prepare;
        QString named; // relative to the data folder's parent
    };
    const std::vector<Case> cases = {
        {"no data folder", [](const QString& f) { QDir(f).removeRecursively(); },
         QStringLiteral("Data")},
        {"string store of another kind",
         [](const QString& f) { XMLDB(f + QStringLiteral("/rs.dat"), 655).Close(); },
         QStringLiteral("Data/rs.dat")},
        {"string store cut short",
         [](const QString& f) { WriteFileBytes(f + QStringLiteral("/rs.dat"), "\x4f\x61"); },
         QStringLiteral("Data/rs.dat")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir parent;
        const QString folder = parent.path() + QStringLiteral("/Data");
        QDir().mkpath(folder);
        SetDataFolder(folder);
        c.prepare(folder);
        try {
            ModuleStartup();
            ADD_FAILURE() << "start-up went on";
            ModuleShutdown();
        } catch (const EStartupError& e) {
            EXPECT_TRUE(e.message().contains(
                QDir::toNativeSeparators(parent.path() + QLatin1Char('/') + c.named)))
                << e.message().toStdString();
        }
        EXPECT_TRUE(Users().empty());
        EXPECT_THROW(UpgradeInfo(), EInternalError); // nothing is left started
        // The folder is reset so the next case starts from its own folder.
        SetDataFolder(QString());
    }
}

// A damaged entry throws EInvalidXMLFile, while a missing one throws EInternalError.
TEST(StringStore, ADamagedEntryIsNotReportedAsMissing) {
    TempDataFolder dir;
    {
        XMLDB rs(dir.file(QStringLiteral("rs.dat")), 654);
        // Enciphered with a password that is not its number.
        rs.Save(std::make_unique<XMLNode>(QStringLiteral("S"), QStringLiteral("x")), 17, 17, "99");
        rs.Close();
    }
    OpenStringResources();
    EXPECT_THROW(LoadStringResource(17), EInvalidXMLFile);
    try {
        LoadStringResource(18);
        ADD_FAILURE();
    } catch (const EInternalError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("bad sid18"));
    }
    CloseStringResources();
}

namespace {
// A weigh-in for yesterday that is saved in its file but not yet committed.
void pendingWeighIn(double kg) {
    // Saved into yesterday's collection 111 record; it reaches disk only if the log-off commits.
    TDBC* rec = GetCollectionRecord(111, Clock::Today() - 1);
    rec->Load();
    rec->Data<TWeightStat>()->Weight = kg;
    rec->Save();
}

// Reads yesterday's weigh-in, or -1 when there is none, then logs off discarding, so the reading
// itself commits nothing.
double storedWeighIn(TUser& u) {
    LoginAccount(u);
    TDBC* rec = FindCollectionRecord(111, Clock::Today() - 1);
    double kg = -1;
    if (rec) {
        rec->Load();
        kg = rec->Data<TWeightStat>()->Weight;
    }
    LogOffAccount(TLogOff::Discard);
    return kg;
}
} // namespace

TEST_F(SessionTest, LogOffCommitsOrDiscardsWhatIsPending) {
    TUser* u = CreateAccount(ada());
    pendingWeighIn(61);
    // Discard drops the pending weigh-in.
    LogOffAccount(TLogOff::Discard);
    EXPECT_EQ(CurrentUser(), nullptr);
    EXPECT_EQ(storedWeighIn(*u), -1);

    LoginAccount(*u);
    pendingWeighIn(62);
    // Commit writes it to disk.
    LogOffAccount(TLogOff::Commit);
    EXPECT_EQ(storedWeighIn(*u), 62);
}

TEST_F(SessionTest, AFailedCommitStillReleasesTheAccount) {
    TUser* u = CreateAccount(ada());
    pendingWeighIn(61);
    {
        // The commit fails inside the limit; the log-off throws but still releases the session.
        FileSizeLimit limit(0);
        EXPECT_THROW(LogOffAccount(), EXMLIOError);
    }
    EXPECT_EQ(CurrentUser(), nullptr);
    EXPECT_FALSE(UserCollectionsOpen());
    EXPECT_FALSE(FrequentFoodsFileOpen());
    EXPECT_FALSE(MealDictionaryLoaded());
    // The failed commit stored nothing.
    EXPECT_EQ(storedWeighIn(*u), -1);

    // At the end of the program the failure is told once and the shutdown goes on.
    LoginAccount(*u);
    pendingWeighIn(63);
    ScriptedDialogs dialogs;
    {
        FileSizeLimit limit(0);
        ModuleShutdown();
    }
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Error_);
    EXPECT_EQ(dialogs.last(), LogOffFailureMessage());
    EXPECT_EQ(CurrentUser(), nullptr);
    EXPECT_TRUE(Users().empty());
    // Restarts the modules so the fixture's TearDown has something to shut down.
    ModuleStartup(); // for the fixture's own shutdown
}
