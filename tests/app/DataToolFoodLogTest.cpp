/*
 * Checks the data tool's foodlog and serving commands from outside. Each test builds data through
 * the application's own modules and shuts them down. It then runs the tool with --data and
 * compares its exact CSV, exit status and error text. Status 0 means success, 1 a refused account
 * or bad value, and 2 a malformed command line.
 */
#include "../nutrition/SmallFoodTree.h"
#include "TestSupport.h"
#include "ToolRunner.h"
#include "base/Configurator.h"
#include "base/DataFolder.h"
#include "nutrition/FoodLogs.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"

#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
double day(int y, int m, int d) {
    return DateToDays(QDate(y, m, d));
}

// Sets only energy and protein, so fat, carbohydrate, alcohol and fibre print as 0. With no unit,
// WIndex 0 equals the size of the empty Weights list, which the output shows as grams; with a
// unit, index 0 picks that copied unit.
std::unique_ptr<TWFoodItem> logged(const QString& name, double kcal, double protein,
                                   const TWeightItem* unit, double quantity, const char* text) {
    TFoodItem f(name);
    f.Energy = kcal;
    f.Proteins = protein;
    if (unit)
        f.Weights.push_back(*unit);
    auto w = std::make_unique<TWFoodItem>(f);
    w->WIndex = 0;
    w->WModifier = quantity;
    w->WModifierString = QString::fromLatin1(text);
    return w;
}

// Every file's size and modification time under a folder.
QStringList snapshot(const QString& folder) {
    QStringList s;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        s << fi.filePath() + QString::number(fi.size()) +
                 fi.lastModified().toString(Qt::ISODateWithMs);
    }
    // Sorting removes the iterator's visiting order, so two snapshots match only if no file was
    // added, removed, resized or touched.
    s.sort();
    return s;
}
} // namespace

TEST(DataToolFoodLog, PrintsADayInMealTimeOrderWithTotals) {
    TempDataFolder dir;
    FixedClock clock(2025, 3, 10);
    ModuleStartup();
    TNewAccount a;
    a.Name = QStringLiteral("Mo");
    a.Password = QStringLiteral("pw");
    a.BirthDate = day(1990, 1, 1);
    a.HeightCm = 170;
    a.WeightKg = 70;
    TUser* u = CreateAccount(a);
    // The first run names the account by its folder; the later runs use the name Mo.
    const QString folder = QFileInfo(u->UDir).fileName();
    OpenFoodLogFiles(u->UDir);
    TDaysMeals log(day(2025, 3, 9));
    const TWeightItem slice(QStringLiteral("slice"), 30, 1);
    // Soup goes into Meals[2] before Toast goes into Meals[0]. The expected output calls Meals[2]
    // Lunch and prints it first, so rows follow meal time, not index or insertion.
    log.Meals[2]->WFL.push_back(
        logged(QStringLiteral("Soup, \"red\""), 50, 2, nullptr, 300, "300"));
    log.Meals[0]->WFL.push_back(logged(QStringLiteral("Toast"), 300, 8, &slice, 1.5, "1 1/2"));
    log.Meals[0]->TOD = 0.6; // breakfast now after lunch
    SaveFoodLog(log);
    CloseFoodLogFiles();
    LogOffAccount();
    ModuleShutdown();
    SetDataFolder(QString());

    const QStringList before = snapshot(dir.path());
    auto r = RunTool({QStringLiteral("foodlog"), folder, QStringLiteral("2025-03-09"),
                      QStringLiteral("--data"), dir.path(), QStringLiteral("--password"),
                      QStringLiteral("pw")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Soup is 300 g at 50 kcal and 2 g protein per 100 g, giving 150 kcal and 6 g. Toast is 1.5
    // slices of 30 g, so 45 g, 135 kcal and 3.6 g. The totals are 345 g, 285 kcal and 9.6 g. The
    // soup name is quoted, with inner quotes doubled, because it holds a comma.
    EXPECT_EQ(r.out, QByteArray("meal,food,amount,unit,grams,kcal,protein,fat,carbohydrate,"
                                "alcohol,fibre\n"
                                "Lunch,\"Soup, \"\"red\"\"\",300,grams,300,150,6,0,0,0,0\n"
                                "Breakfast,Toast,1 1/2,slice,45,135,3.6,0,0,0,0\n"
                                "Total,,,,345,285,9.6,0,0,0,0\n"));
    EXPECT_EQ(snapshot(dir.path()), before); // nothing written

    // A day with no saved log still succeeds, with only the header and an all-zero Total.
    r = RunTool({QStringLiteral("foodlog"), QStringLiteral("Mo"), QStringLiteral("2025-03-08"),
                 QStringLiteral("--data"), dir.path(), QStringLiteral("--password"),
                 QStringLiteral("pw")});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QByteArray("meal,food,amount,unit,grams,kcal,protein,fat,carbohydrate,"
                                "alcohol,fibre\nTotal,,,,0,0,0,0,0,0,0\n"));

    // A date not in yyyy-MM-dd form and a missing date give status 2 even without a password.
    for (const QStringList& bad :
         {QStringList{QStringLiteral("foodlog"), QStringLiteral("Mo"), QStringLiteral("9.3.2025"),
                      QStringLiteral("--data"), dir.path()},
          QStringList{QStringLiteral("foodlog"), QStringLiteral("Mo")}})
        EXPECT_EQ(RunTool(bad).status, 2);
    r = RunTool({QStringLiteral("foodlog"), QStringLiteral("Mo"), QStringLiteral("2025-03-09"),
                 QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("password-protected")));
    r = RunTool({QStringLiteral("foodlog"), QStringLiteral("Mo"), QStringLiteral("2025-03-09"),
                 QStringLiteral("--data"), dir.path(), QStringLiteral("--password"),
                 QStringLiteral("wrong")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Invalid password")));
}

TEST(DataToolFoodLog, ServingAppliesTheDialogRules) {
    TempDataFolder dir;
    // Writes the small food tree into dir and releases it, so every serving run reads its foods
    // through --data.
    StartConfigurator();
    LoadSmallFoodTree(dir.path());
    FreeFoodDatabase();
    StopConfigurator();
    SetDataFolder(QString());
    auto run = [&dir](QStringList args) {
        args.prepend(QStringLiteral("serving"));
        args << QStringLiteral("--data") << dir.path();
        return RunTool(args);
    };
    const QByteArray header("food,amount,unit,grams,kcal,protein,fat,carbohydrate,alcohol,fibre\n");
    // err is the exact error text, or nullptr when only the status matters.
    struct Case {
        QStringList args;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {{"banana"}, 0, "Banana,1,medium,120,106.8,1.32,0.36,27.6,0,3.12\n", ""},
        {{"BANANA", "--quantity", "1 / 2"},
         0,
         "Banana,1/2,medium,60,53.4,0.66,0.18,13.8,0,1.56\n",
         ""},
        {{"Banana", "--protein", "2.2"}, 0, "Banana,200,grams,200,178,2.2,0.6,46,0,5.2\n", ""},
        {{"Banana", "--unit", "grams", "--quantity", "50"},
         0,
         "Banana,50,grams,50,44.5,0.55,0.15,11.5,0,1.3\n",
         ""},
        {{"Banana", "--ingredient", "--unit", "grams", "--quantity", "1/4"},
         0,
         "Banana,1/4,grams,0.25,0.2225,0.00275,0.00075,0.0575,0,0.0065\n",
         ""},
        {{"Banana", "--quantity", "0"}, 1, "", "Invalid serving size\n"},
        {{"Banana", "--kcal", "nan"}, 1, "", "Invalid calories number\n"},
        {{"Banana", "--carbs", "1e9"}, 1, "", "Invalid carbs number\n"},
        {{"Banana", "--unit", "cup"}, 1, "", nullptr},
        {{"Kiwi"}, 1, "", nullptr},
        {{"Banana", "--protein", "1", "--fat", "1"}, 2, "", nullptr},
    };
    // A medium banana is 120 g and 106.8 kcal, so 89 kcal and 1.1 g protein per 100 g. Asking for
    // 2.2 g protein therefore yields 200 g, and 1/2 medium yields 60 g. Names match regardless of
    // case, and --ingredient takes 1/4 gram as 0.25 g.
    for (const Case& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        if (c.status == 0) {
            EXPECT_EQ(r.out, header + c.out) << r.err.toStdString();
        } else {
            EXPECT_TRUE(r.out.isEmpty());
        }
        if (c.err) {
            EXPECT_EQ(r.err, QString::fromLatin1(c.err));
        }
    }
}
