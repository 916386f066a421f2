/*
 * Tests the user account store in a temporary data folder. It covers the attribute order of a
 * login file, discovery that skips broken or oversized folders and leaves them on disk, and
 * defaults for attributes that older files lack. It also covers erasure, age counting even for
 * extreme dates, and creation that never reuses an occupied folder number. Accounts go into the
 * global user list, which each test frees at its end.
 */
#include "accounts/UsersData.h"
#include "TestSupport.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// Creates an account with TUser::Create, writes its login file with SaveLogFile and appends it to
// the global list. The returned pointer is owned by that list.
TUser* makeUser(const QString& name) {
    auto u = TUser::Create();
    u->UName = name;
    u->UHeight = 175.26;
    u->UBirthDate = DateToDays(QDate(1980, 5, 17));
    u->UCreationDate = Clock::Today();
    u->USex = sexFemale;
    u->UActivityLevel = 1;
    u->SaveLogFile();
    Users().push_back(std::move(u));
    return Users().back().get();
}
} // namespace

TEST(UsersData, LoginFileHoldsTheAttributesInOrder) {
    TempDataFolder dir;
    // The fixed date makes the age exact: born 17 May 1980, the user is 44 on 30 January 2025.
    FixedClock clock(2025, 1, 30);
    TUser* u = makeUser(QStringLiteral("Ada"));
    EXPECT_TRUE(QFileInfo(u->UDir).fileName().startsWith(QStringLiteral("usr")));
    auto doc = LoadXMLFile(u->FilePath(QStringLiteral("LI.DAT")), GetDataPassword());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Name, QStringLiteral("LoginInformation"));
    QStringList keys;
    for (const auto& a : doc->Attrs)
        keys << a.Key;
    // The key order is part of the file's format, so it is compared as one comma-joined string.
    EXPECT_EQ(keys.join(','),
              QStringLiteral("UserName,Password,AutoLogin,UserHeight,UserBirthDate,UserSex,"
                             "UserCreationDate,UserActivityLevel,UserFreqFoodsUpgraded,"
                             "UserFoodLogsUpgraded"));
    EXPECT_EQ(doc->GetAttrS(QStringLiteral("AutoLogin")), QStringLiteral("0"));
    // sexFemale is written as 1.
    EXPECT_EQ(doc->GetAttrS(QStringLiteral("UserSex")), QStringLiteral("1"));
    EXPECT_EQ(doc->GetAttrS(QStringLiteral("UserFreqFoodsUpgraded")), QStringLiteral("0"));
    EXPECT_EQ(u->GetUserAge(), 44);
    FreeUsers();
}

TEST(UsersData, DiscoverySkipsBrokenAccountsAndKeepsThem) {
    TempDataFolder dir;
    makeUser(QStringLiteral("Ada"));
    makeUser(QStringLiteral("Ben"));
    // usr1 has no login file and usr2 an unreadable one. Both must be reported as skipped, and the
    // extra file in usr2 must survive.
    QDir(dir.path()).mkdir(QStringLiteral("usr1")); // no LI.DAT
    QDir(dir.path()).mkdir(QStringLiteral("usr2"));
    WriteFileBytes(dir.file(QStringLiteral("usr2/LI.DAT")), "garbage"); // unreadable
    WriteFileBytes(dir.file(QStringLiteral("usr2/keep.txt")), "mine");
    FreeUsers();

    const QStringList skipped = LoadUsers();
    ASSERT_EQ(Users().size(), 2u);
    // The order in which users load is not fixed, so the names are sorted before they are
    // compared.
    QStringList names{Users()[0]->UName, Users()[1]->UName};
    names.sort();
    EXPECT_EQ(names, QStringList({QStringLiteral("Ada"), QStringLiteral("Ben")}));
    ASSERT_EQ(skipped.size(), 2);
    EXPECT_TRUE(skipped[0].endsWith(QStringLiteral("usr1")));
    EXPECT_EQ(ReadFileBytes(dir.file(QStringLiteral("usr2/keep.txt"))), QByteArray("mine"));
    FreeUsers();
}

TEST(UsersData, MissingUpgradeFlagsReadAsFalse) {
    TempDataFolder dir;
    QDir(dir.path()).mkdir(QStringLiteral("usr7"));
    // Written without Password, UserFreqFoodsUpgraded or UserFoodLogsUpgraded, and with AutoLogin
    // as the word "True" instead of "0" or "1".
    XMLNode root(QStringLiteral("LoginInformation"));
    root.AddAttr(QStringLiteral("UserName"), QStringLiteral("Old"));
    root.AddAttr(QStringLiteral("AutoLogin"), QStringLiteral("True"));
    root.AddAttrF(QStringLiteral("UserHeight"), 180);
    root.AddAttrF(QStringLiteral("UserBirthDate"), 30000);
    root.AddAttrI(QStringLiteral("UserSex"), 0);
    root.AddAttrF(QStringLiteral("UserCreationDate"), 40000);
    root.AddAttrI(QStringLiteral("UserActivityLevel"), 2);
    SaveXMLFile(root, dir.file(QStringLiteral("usr7/LI.DAT")), GetDataPassword());
    // An empty list of skipped folders means usr7 loaded.
    EXPECT_TRUE(LoadUsers().isEmpty());
    ASSERT_EQ(Users().size(), 1u);
    const TUser& u = *Users()[0];
    EXPECT_TRUE(u.UAutoLogin);
    EXPECT_EQ(u.UPass, QString());
    EXPECT_FALSE(u.UFreqFoodsUpgraded);
    EXPECT_FALSE(u.UFoodLogsUpgraded);
    EXPECT_EQ(u.UActivityLevel, 2);
    FreeUsers();
}

TEST(UsersData, EraseRemovesTheFolder) {
    TempDataFolder dir;
    TUser* u = makeUser(QStringLiteral("Gone"));
    WriteFileBytes(u->FilePath(QStringLiteral("CI.DAT")), "x");
    const QString folder = u->UDir;
    // Erasing removes the whole folder, including files other than the login file. A second erase
    // finds nothing and throws EXMLIOError.
    u->EraseFromDisk();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_THROW(u->EraseFromDisk(), EXMLIOError);
    // RemoveUser takes the account out of the global list, leaving the list empty.
    RemoveUser(u);
    EXPECT_TRUE(Users().empty());
}

TEST(UsersData, AgeCountsYearsOf365Days) {
    // A day short of the anniversary gives one year less. Swapping the two dates gives the same
    // count.
    EXPECT_EQ(YearsBetween(DateToDays(QDate(2000, 1, 1)), DateToDays(QDate(2010, 1, 1))), 10);
    EXPECT_EQ(YearsBetween(DateToDays(QDate(2000, 1, 2)), DateToDays(QDate(2010, 1, 1))), 9);
    EXPECT_EQ(YearsBetween(DateToDays(QDate(2010, 1, 1)), DateToDays(QDate(2000, 1, 1))), 10);
}

TEST(UsersData, CreationNeverTakesOverAnExistingFolder) {
    TempDataFolder dir;
    QDir(dir.path()).mkdir(QStringLiteral("usr7"));
    WriteFileBytes(dir.file(QStringLiteral("usr7/LI.DAT")), "someone else's");
    int draws = 0;
    // Every draw returns 7 while usr7 is taken. Creation gives up with EUserCreationError after
    // exactly 100 draws and leaves the other account's file untouched.
    SetFolderNumberSource([&draws] {
        ++draws;
        return 7;
    });
    EXPECT_THROW(TUser::Create(), EUserCreationError);
    EXPECT_EQ(draws, 100);
    EXPECT_EQ(ReadFileBytes(dir.file(QStringLiteral("usr7/LI.DAT"))), "someone else's");

    // A free number among the draws is taken.
    draws = 0;
    // The first two draws give 7 and the third gives 8, so the new account lands in usr8.
    SetFolderNumberSource([&draws] { return ++draws < 3 ? 7 : 8; });
    const auto u = TUser::Create();
    EXPECT_EQ(QFileInfo(u->UDir).fileName(), QStringLiteral("usr8"));
    SetFolderNumberSource({});
}

// Birth dates far out of range, or NaN, must still give a non-negative age. -2147483647 days is
// about 5.88 million years before today, hence the lower bound of 5000000.
TEST(UsersData, DamagedBirthDatesGiveAnAgeWithoutOverflow) {
    const double today = DateToDays(QDate(2025, 1, 30));
    const struct {
        double birth;
        int atLeast;
    } cases[] = {
        {1e300, 0},
        {-1e300, 0},
        {std::nan(""), 0},
        {-2147483647.0, 5000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.birth);
        TUser u;
        u.UBirthDate = c.birth;
        EXPECT_GE(u.AgeOn(today), c.atLeast);
    }
    // Even the widest span gives a large positive count, above eleven million.
    EXPECT_GT(YearsBetween(-1e300, 1e300), 11000000);
}

TEST(UsersData, OneHostileAccountLeavesTheOthersListed) {
    TempDataFolder dir;
    makeUser(QStringLiteral("Ada"));
    FreeUsers();
    const struct {
        const char* folder;
        const char* says;
    } bad[] = {{"usr7", "elements"}, {"usr8", "larger than"}};
    // A login file that inflates into a tree of millions of elements.
    QDir(dir.path()).mkdir(QStringLiteral("usr7"));
    // usr7 holds a scrambled document with one element more than kMaxDocumentElements. usr8 holds
    // a sparse 64 GB file. Each must be skipped with a reason that names its file and the limit it
    // hit.
    WriteFileBytes(dir.file(QStringLiteral("usr7/LI.DAT")),
                   ScrambleBytes(DocumentBomb(kMaxDocumentElements + 1)));
    // A sparse login file of 64 GB.
    QDir(dir.path()).mkdir(QStringLiteral("usr8"));
    {
        QFile f(dir.file(QStringLiteral("usr8/LI.DAT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(64LL * 1024 * 1024 * 1024));
    }
    QStringList reasons;
    // The test pairs bad[i] with both skipped[i] and reasons[i], so the two lists must share one
    // order, usr7 first.
    const QStringList skipped = LoadUsers(&reasons);
    ASSERT_EQ(Users().size(), 1u);
    EXPECT_EQ(Users()[0]->UName, QStringLiteral("Ada"));
    ASSERT_EQ(skipped.size(), 2);
    ASSERT_EQ(reasons.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(skipped[i].endsWith(QLatin1String(bad[i].folder)));
        EXPECT_TRUE(reasons[i].contains(QLatin1String(bad[i].folder) + QStringLiteral("/LI.DAT")))
            << reasons[i].toStdString();
        EXPECT_TRUE(reasons[i].contains(QLatin1String(bad[i].says))) << reasons[i].toStdString();
    }
    FreeUsers();
}
