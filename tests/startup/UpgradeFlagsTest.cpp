// The one-time upgrade passes: the installation's flags in UPH.DAT and the account's flags in
// its login file, and when each pass runs and what it writes.
#include "TestAccount.h"
#include "TestSupport.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "startup/UpgradeData.h"
#include "storage/XMLUtil.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class UpgradeFlagsTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    FixedClock clock{2025, 6, 15};

    QString uph() const { return dir.file(QStringLiteral("UPH.DAT")); }

    // A data folder with an (empty) food database, so that the shared dictionaries load.
    void SetUp() override {
        SaveXMLFile(XMLNode(QStringLiteral("Foods")), dir.file(QStringLiteral("foods.dat")),
                    GetDataPassword());
    }
    void TearDown() override { ModuleShutdown(); }

    void start() {
        ModuleStartup();
        LoadSharedDictionaries();
    }
    void restart() {
        ModuleShutdown();
        start();
    }
};

QStringList attributes(const QString& file) {
    QStringList result;
    auto doc = LoadXMLFile(file, GetDataPassword());
    if (doc)
        for (const XMLAttr& a : doc->Attrs)
            result << a.Key + QLatin1Char('=') + a.Value;
    return result;
}

} // namespace

TEST_F(UpgradeFlagsTest, FileKeepsBothFlagsInOrder) {
    const struct {
        bool recipes, menus;
        const char* text;
    } cases[] = {{false, false, "RecipesUpgraded=0,MenusUpgraded=0"},
                 {true, false, "RecipesUpgraded=-1,MenusUpgraded=0"},
                 {false, true, "RecipesUpgraded=0,MenusUpgraded=-1"},
                 {true, true, "RecipesUpgraded=-1,MenusUpgraded=-1"}};
    for (const auto& c : cases) {
        TUpgradeInfo written(uph());
        written.RecipesUpgraded = c.recipes;
        written.MenusUpgraded = c.menus;
        written.SaveToFile(uph());
        EXPECT_EQ(attributes(uph()).join(QLatin1Char(',')), QString::fromLatin1(c.text));
        const TUpgradeInfo read(uph());
        EXPECT_EQ(read.RecipesUpgraded, c.recipes) << c.text;
        EXPECT_EQ(read.MenusUpgraded, c.menus) << c.text;
    }
}

TEST_F(UpgradeFlagsTest, MissingOrUnreadableFileReadsAsNothingUpgraded) {
    const TUpgradeInfo missing(uph());
    EXPECT_FALSE(missing.RecipesUpgraded);
    EXPECT_FALSE(missing.MenusUpgraded);

    // Unreadable forms: not a scrambled file, a document that lacks a flag. Both read as "not
    // upgraded", so the passes (which only fill in missing values) run again and the file is
    // written anew.
    WriteFileBytes(uph(), QByteArray(40, 'x'));
    EXPECT_FALSE(TUpgradeInfo(uph()).RecipesUpgraded);
    XMLNode partial(QStringLiteral("UpgradeInformation"));
    partial.AddAttr(QStringLiteral("RecipesUpgraded"), QStringLiteral("-1"));
    SaveXMLFile(partial, uph(), GetDataPassword());
    const TUpgradeInfo lacking(uph());
    EXPECT_FALSE(lacking.RecipesUpgraded);
    EXPECT_FALSE(lacking.MenusUpgraded);
}

TEST_F(UpgradeFlagsTest, NewInstallationRunsThePassesOnceAndWritesTheFile) {
    ASSERT_FALSE(QFileInfo::exists(uph()));
    start();
    EXPECT_TRUE(UpgradeInfo().RecipesUpgraded);
    EXPECT_TRUE(UpgradeInfo().MenusUpgraded);
    EXPECT_EQ(attributes(uph()).join(QLatin1Char(',')),
              QStringLiteral("RecipesUpgraded=-1,MenusUpgraded=-1"));

    // The next start finds both flags and writes nothing.
    const QByteArray bytes = ReadFileBytes(uph());
    restart();
    EXPECT_TRUE(UpgradeInfo().RecipesUpgraded);
    EXPECT_EQ(ReadFileBytes(uph()), bytes);

    // A damaged file makes the next start run the passes again and repair it.
    WriteFileBytes(uph(), QByteArray(40, 'x'));
    restart();
    EXPECT_EQ(attributes(uph()).join(QLatin1Char(',')),
              QStringLiteral("RecipesUpgraded=-1,MenusUpgraded=-1"));
}

TEST_F(UpgradeFlagsTest, FirstLoginRunsTheAccountPassesAndRewritesTheLoginFile) {
    start();
    TUser* u = CreateAccount(TestAccount());
    const QString li = u->FilePath(QStringLiteral("LI.DAT"));
    // Account creation runs no pass.
    EXPECT_FALSE(u->UFreqFoodsUpgraded);
    EXPECT_FALSE(u->UFoodLogsUpgraded);
    EXPECT_TRUE(attributes(li).contains(QStringLiteral("UserFreqFoodsUpgraded=0")));
    EXPECT_TRUE(attributes(li).contains(QStringLiteral("UserFoodLogsUpgraded=0")));
    LogOffAccount();

    LoginAccount(*u);
    EXPECT_TRUE(u->UFreqFoodsUpgraded);
    EXPECT_TRUE(u->UFoodLogsUpgraded);
    EXPECT_TRUE(attributes(li).contains(QStringLiteral("UserFreqFoodsUpgraded=-1")));
    EXPECT_TRUE(attributes(li).contains(QStringLiteral("UserFoodLogsUpgraded=-1")));
    LogOffAccount();

    // The next login leaves the login file as it is.
    const QByteArray bytes = ReadFileBytes(li);
    LoginAccount(*u);
    LogOffAccount();
    EXPECT_EQ(ReadFileBytes(li), bytes);

    // A login file written without the two flags (by an earlier version) runs both passes again.
    auto doc = LoadXMLFile(li, GetDataPassword());
    ASSERT_TRUE(doc);
    std::erase_if(doc->Attrs,
                  [](const XMLAttr& a) { return a.Key.endsWith(QLatin1String("Upgraded")); });
    SaveXMLFile(*doc, li, GetDataPassword());
    restart();
    ASSERT_EQ(Users().size(), 1u);
    TUser& again = *Users().front();
    EXPECT_FALSE(again.UFreqFoodsUpgraded);
    LoginAccount(again);
    EXPECT_TRUE(attributes(li).contains(QStringLiteral("UserFreqFoodsUpgraded=-1")));
    EXPECT_TRUE(attributes(li).contains(QStringLiteral("UserFoodLogsUpgraded=-1")));
}
