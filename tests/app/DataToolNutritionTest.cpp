#include "TestSupport.h"
#include "ToolRunner.h"
#include "energy/WeightStat.h"
#include "nutrition/FoodLogs.h"
#include "base/DataFolder.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"
#include "storage/XMLUtil.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
double day(int y, int m, int d) {
    return DateToDays(QDate(y, m, d));
}

void writeFoods(const QString& folder) {
    XMLNode root(QStringLiteral("FoodDatabase"));
    XMLNode* c = root.AddNode(QStringLiteral("c"));
    c->AddAttr(QStringLiteral("name"), QStringLiteral("Fruits and Fruit Juices"));
    for (const auto& [name, kcal] :
         {std::pair{"Apples, raw", "52"}, {"Crab, apple-glazed", "120.5"}}) {
        XMLNode* f = c->AddNode(QStringLiteral("f"));
        f->AddAttr(QStringLiteral("name"), QString::fromLatin1(name));
        f->AddAttr(QStringLiteral("E"), QString::fromLatin1(kcal));
        for (const char* k : {"P", "F", "C"})
            f->AddAttr(QString::fromLatin1(k), QStringLiteral("0"));
        f->AddAttr(QStringLiteral("O"), QStringLiteral("0"));
    }
    SaveXMLFile(root, folder + QStringLiteral("/foods.dat"), GetDataPassword());
}
} // namespace

TEST(DataToolNutrition, SearchPrintsRankedHits) {
    TempDataFolder dir;
    writeFoods(dir.path());
    SetDataFolder(QString());
    auto r = RunTool(
        {QStringLiteral("search"), QStringLiteral("apple"), QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QByteArray("1\tFruits and Fruit Juices\tApples, raw\t52\n"
                                "7\tFruits and Fruit Juices\tCrab, apple-glazed\t120.5\n"));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("UA.DAT")))); // the tool only reads

    r = RunTool(
        {QStringLiteral("search"), QStringLiteral("kiwi"), QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err, QStringLiteral("Your search found no foods\n"));

    r = RunTool({QStringLiteral("search"), QStringLiteral("apple"), QStringLiteral("--category"),
                 QStringLiteral("9"), QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(r.status, 1);
}

TEST(DataToolNutrition, ExportsAnAccountAsCsv) {
    TempDataFolder dir;
    FixedClock clock(2025, 3, 10);
    ModuleStartup();
    TNewAccount a;
    a.Name = QStringLiteral("Zoë, \"Z\"");
    a.Password = QStringLiteral("pw");
    a.BirthDate = day(1990, 1, 1);
    a.HeightCm = 170;
    a.WeightKg = 70;
    TUser* u = CreateAccount(a);
    const QString folder = QFileInfo(u->UDir).fileName();
    OpenFoodLogFiles(u->UDir);
    TDaysMeals log(day(2025, 3, 10));
    TFoodItem food(QStringLiteral("Toast, with butter"));
    food.Energy = 300;
    food.Proteins = 8;
    food.Weights.emplace_back(QStringLiteral("slice"), 30, 1);
    auto w = std::make_unique<TWFoodItem>(food);
    w->WIndex = 0;
    w->WModifier = 2;
    w->WModifierString = QStringLiteral("2");
    log.Meals[0]->WFL.push_back(std::move(w));
    SaveFoodLog(log);
    CloseFoodLogFiles();
    ModuleShutdown();
    SetDataFolder(QString());

    auto r = RunTool({QStringLiteral("export"), QStringLiteral("Zoë, \"Z\""),
                      QStringLiteral("foods"), QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Invalid password")));

    r = RunTool({QStringLiteral("export"), folder, QStringLiteral("foods"),
                 QStringLiteral("--data"), dir.path(), QStringLiteral("--password"),
                 QStringLiteral("pw")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              QByteArray("date,meal,meal_time,food,quantity,unit,grams,energy_kcal,protein_g,"
                         "fat_g,carbohydrate_g,alcohol_g,fiber_g\n"
                         "2025-03-10,Breakfast,07:30,\"Toast, with butter\",2,slice,60,180,"
                         "4.8,0,0,0,0\n"));

    r = RunTool({QStringLiteral("export"), folder, QStringLiteral("weights"),
                 QStringLiteral("--data"), dir.path(), QStringLiteral("--password"),
                 QStringLiteral("pw")});
    EXPECT_EQ(r.out, QByteArray("date,weight_kg,body_fat_percent,restart\n2025-03-10,70,,0\n"));

    r = RunTool({QStringLiteral("export"), folder, QStringLiteral("energy"),
                 QStringLiteral("--data"), dir.path(), QStringLiteral("--password"),
                 QStringLiteral("pw")});
    ASSERT_EQ(r.status, 0);
    const QList<QByteArray> lines = r.out.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0],
              QByteArray("date,E,P,F,C,A,Fi,AC,CalsPerKg,PW,RMR,PAL,TEF,SECE,TDEE,Balance"));
    EXPECT_TRUE(lines[1].startsWith("2025-03-10,180,4.8,0,0,0,0,1.395,")) << lines[1].constData();
    for (const QByteArray& field : lines[1].split(','))
        EXPECT_FALSE(field.endsWith(' ') || field.startsWith(' '));
}
