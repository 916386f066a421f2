#include "nutrition/FoodLogs.h"
#include "TestSupport.h"
#include "energy/CalorieStat.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodXML.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <gtest/gtest.h>

namespace {
double day(int y, int m, int d) {
    return DateToDays(QDate(y, m, d));
}

std::unique_ptr<TWFoodItem> bread(double grams, double calcium = 0) {
    TFoodItem f(QStringLiteral("Bread, whole wheat"));
    f.Energy = 250;
    f.Proteins = 10;
    f.Fats = 3;
    f.Carbs = 45;
    f.EN[1] = calcium;
    auto w = std::make_unique<TWFoodItem>(f);
    w->WIndex = 0; // no units: grams
    w->WModifier = grams;
    w->WModifierString = QString::number(grams);
    return w;
}

class FoodLogsTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    FixedClock clock{2025, 6, 30};
    const double today = day(2025, 6, 30);
    TUser* user = nullptr;

    void SetUp() override {
        ModuleStartup();
        TNewAccount a;
        a.Name = QStringLiteral("Lou");
        a.BirthDate = day(1980, 1, 1);
        a.HeightCm = 180;
        a.WeightKg = 80;
        user = CreateAccount(a);
        OpenFoodLogFiles(user->UDir);
    }
    void TearDown() override {
        CloseFoodLogFiles();
        ModuleShutdown();
    }

    void saveLog(double d, double grams) {
        TDaysMeals log(d);
        log.Meals[0]->WFL.push_back(bread(grams));
        SaveFoodLog(log);
    }

    bool inFile(XMLDB& f, double d) { return f.FindXMLHandle(12, d) >= 0; }
};
} // namespace

TEST_F(FoodLogsTest, SavedLogsReadBackAndFeedTheDayRecord) {
    TDaysMeals log(today + 0.6);
    log.Meals[2]->WFL.push_back(bread(200));
    log.Meals[0]->WFL.push_back(bread(50));
    SaveFoodLog(log);
    EXPECT_EQ(log.ForDate, today);

    auto back = LoadFoodLog(today + 0.2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Meals.size(), 6u);
    EXPECT_EQ(back->Meals[0]->MealName, QStringLiteral("Breakfast"));
    EXPECT_DOUBLE_EQ(back->GetDietComp().Calories, 625);
    EXPECT_EQ(LoadFoodLog(today - 1), nullptr);

    TDBC* r = FindCollectionRecord(112, today);
    ASSERT_NE(r, nullptr);
    r->Load();
    const TCalStat& cal = *r->Data<TCalStat>();
    EXPECT_DOUBLE_EQ(cal.E, 625);
    EXPECT_DOUBLE_EQ(cal.P, 25);
    EXPECT_DOUBLE_EQ(cal.C, 112.5);

    // An empty day still writes its record with zero intake.
    TDaysMeals empty(today - 1);
    SaveFoodLog(empty);
    r = FindCollectionRecord(112, today - 1);
    ASSERT_NE(r, nullptr);
    r->Load();
    EXPECT_EQ(r->Data<TCalStat>()->E, 0);
    EXPECT_EQ(LoadFoodLog(today - 1)->Meals.size(), 6u);
}

TEST_F(FoodLogsTest, NewLogsGoToTheFileOfTheirAge) {
    saveLog(today - 29, 100);
    saveLog(today - 30, 100);
    saveLog(today + 29, 100);
    EXPECT_TRUE(inFile(CurrentFoodLogFile(), today - 29));
    EXPECT_TRUE(inFile(ArchivedFoodLogFile(), today - 30));
    EXPECT_TRUE(inFile(CurrentFoodLogFile(), today + 29));
    // A log already in the archive stays there, however recent.
    {
        TDaysMeals log(today - 2);
        XMLDB& archive = ArchivedFoodLogFile();
        archive.Save(DayToXML(log), 12, today - 2, GetDataPassword());
        archive.Commit();
    }
    saveLog(today - 2, 300);
    EXPECT_FALSE(inFile(CurrentFoodLogFile(), today - 2));
    EXPECT_DOUBLE_EQ(LoadFoodLog(today - 2)->GetDietComp().Calories, 750);
}

TEST_F(FoodLogsTest, ArchivePassMovesOldLogsOnce) {
    // Written straight into the current file, as an earlier version left them.
    auto put = [](double d) {
        TDaysMeals log(d);
        log.Meals[0]->WFL.push_back(bread(100));
        CurrentFoodLogFile().Save(DayToXML(log), 12, d, GetDataPassword());
    };
    for (int age : {59, 45, 31, 30, 29, 5})
        put(today - age);
    CurrentFoodLogFile().Commit();
    CloseFoodLogFiles();
    OpenFoodLogFiles(user->UDir);
    EXPECT_EQ(CurrentFoodLogFile().Count(), 6); // the oldest is 59 days old: nothing moves

    put(today - 60);
    CurrentFoodLogFile().Commit();
    const QByteArray raw = CurrentFoodLogFile().RawRecord(CurrentFoodLogFile().Count() - 1);
    CloseFoodLogFiles();
    OpenFoodLogFiles(user->UDir);
    // The 60-day-old log is last in the file, so only it moves; the rest wait for their turn.
    EXPECT_EQ(CurrentFoodLogFile().Count(), 6);
    ASSERT_EQ(ArchivedFoodLogFile().Count(), 1);
    EXPECT_EQ(ArchivedFoodLogFile().RawRecord(0), raw); // byte for byte

    CloseFoodLogFiles();
    Clock::SetFixedNow(QDateTime(QDate(2025, 7, 30), QTime(12, 0)));
    OpenFoodLogFiles(user->UDir);
    // Now the first log is 89 days old: every log of 30 days or more moves.
    EXPECT_EQ(CurrentFoodLogFile().Count(), 0);
    EXPECT_EQ(ArchivedFoodLogFile().Count(), 7);
    EXPECT_NE(LoadFoodLog(today - 45), nullptr);
}

TEST_F(FoodLogsTest, UpgradeFillsMissingNutrientsFromTheDatabase) {
    XMLNode root(QStringLiteral("FoodDatabase"));
    XMLNode* c = root.AddNode(QStringLiteral("c"));
    c->AddAttr(QStringLiteral("name"), QStringLiteral("Baked"));
    XMLNode* f = c->AddNode(QStringLiteral("f"));
    f->AddAttr(QStringLiteral("name"), QStringLiteral("Bread, whole wheat"));
    for (const char* k : {"E", "P", "F", "C"})
        f->AddAttr(QString::fromLatin1(k), QStringLiteral("1"));
    f->AddAttr(QStringLiteral("FI"), QStringLiteral("7"));
    f->AddAttr(QStringLiteral("O"), QStringLiteral("4:161:250:450:0.7:0"));
    SaveXMLFile(root, dir.file(QStringLiteral("foods.dat")), GetDataPassword());
    LoadFoodFile();
    AddCategory(QStringLiteral("User-Added Foods"));
    AddCategory(QStringLiteral("Recipes"));

    saveLog(today, 100);
    saveLog(today - 100, 100);
    UpgradeFoodLogs();
    for (double d : {today, today - 100}) {
        auto log = LoadFoodLog(d);
        const TWFoodItem& food = *log->Meals[0]->WFL[0];
        EXPECT_DOUBLE_EQ(food.EN[1], 161);
        EXPECT_DOUBLE_EQ(food.Fiber, 7);
        EXPECT_DOUBLE_EQ(food.Energy, 250); // the logged values are kept
    }
    FreeFoodDatabase();
}

TEST_F(FoodLogsTest, UnreadableLogIsRefusedAndKept) {
    CurrentFoodLogFile().Save(std::make_unique<XMLNode>(QStringLiteral("FoodLog")), 12, today,
                              GetDataPassword());
    CurrentFoodLogFile().Commit();
    const QByteArray before = ReadFileBytes(user->FilePath(QStringLiteral("FDBC.DAT")));
    EXPECT_THROW(LoadFoodLog(today), EInvalidXMLFile);
    EXPECT_EQ(ReadFileBytes(user->FilePath(QStringLiteral("FDBC.DAT"))), before);
}

TEST_F(FoodLogsTest, SavingALogInTheEstimationSpanReplaysTheEstimation) {
    // The account's first weigh-in is today; three days later the day after it has an intake
    // that no replay has seen yet, so the days after it have no projected weight.
    Clock::SetFixedNow(QDateTime(DaysToDate(today + 3), QTime(12, 0)));
    TDBC* eaten = GetCollectionRecord(112, today + 1);
    eaten->Load();
    eaten->Data<TCalStat>()->E = 3500;
    eaten->Save();
    auto projected = [this]() {
        TDBC* r = FindCollectionRecord(112, today + 2);
        if (!r)
            return -1.0;
        r->Load();
        return r->Data<TCalStat>()->PW;
    };

    // Days outside the span: before the first weigh-in and after today.
    saveLog(today - 1, 100);
    saveLog(today + 4, 100);
    EXPECT_EQ(projected(), -1);

    saveLog(today + 3, 100);
    EXPECT_GT(projected(), 80); // the surplus of the day before shows
}
