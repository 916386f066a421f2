/*
 * Checks the data tool's recipes and menus commands against a folder the fixture builds and then
 * closes. SetUp creates a password-protected account with two meals, a recipe, a plain food in the
 * recipe file, and two menus, keeping their ids for the expected CSV. Each test compares exact
 * CSV, status and error text, with folder snapshots before and after showing the tool writes
 * nothing.
 */
#include "TestSupport.h"
#include "ToolRunner.h"
#include "base/DataFolder.h"
#include "nutrition/FoodXML.h"
#include "nutrition/Menus.h"
#include "nutrition/Recipes.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"
#include "storage/RecordFile.h"

#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Converts a clock time to a day fraction: 7:30 is 450 / 1440 = 0.3125.
double hm(int h, int m) {
    return (h * 60 + m) / 1440.0;
}

TFoodItem food(const char* name, double kcal, double p, double f, double c) {
    TFoodItem item(QString::fromLatin1(name));
    item.Energy = kcal;
    item.Proteins = p;
    item.Fats = f;
    item.Carbs = c;
    return item;
}

// unit < 0: grams.
std::unique_ptr<TWFoodItem> logged(const TFoodItem& f, int unit, double quantity) {
    auto w = std::make_unique<TWFoodItem>(f);
    // A negative unit selects Weights.size(), one past the last unit, which the output shows as
    // grams.
    w->WIndex = unit < 0 ? static_cast<int>(f.Weights.size()) : unit;
    w->WModifier = quantity;
    w->WModifierString = QString::number(quantity);
    return w;
}

// Holds each file's path, size and modification time, sorted, so equal snapshots mean no file
// changed.
QStringList snapshot(const QString& folder) {
    QStringList s;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        s << fi.filePath() + QString::number(fi.size()) +
                 fi.lastModified().toString(Qt::ISODateWithMs);
    }
    s.sort();
    return s;
}

// A data folder with one account (Mo, password "pw", meals Breakfast 07:00 and Dinner 19:00), a
// recipe and a damaged recipe record, and two saved menus.
class DataToolMenusTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    FixedClock clock{2025, 3, 10};
    TFoodItem flour = food("Flour", 364, 10, 1, 76);
    TFoodItem egg = food("Egg", 143, 12.6, 9.5, 0.7);
    int rid = -1, mid1 = -1, mid2 = -1;

    void SetUp() override {
        // The large unit is added before any logged(egg, 0, ...), so index 0 means one 50 g egg.
        egg.Weights.emplace_back(QStringLiteral("large"), 50, 1);
        ModuleStartup();
        TNewAccount a;
        a.Name = QStringLiteral("Mo");
        a.Password = QStringLiteral("pw");
        a.BirthDate = DateToDays(QDate(1990, 1, 1));
        a.HeightCm = 170;
        a.WeightKg = 70;
        TUser* u = CreateAccount(a);
        TMealList meals;
        // Dinner is added before Breakfast, yet the menus output orders meals by time.
        meals.push_back(std::make_unique<TMeal>(QStringLiteral("Dinner"), hm(19, 0)));
        meals.push_back(std::make_unique<TMeal>(QStringLiteral("Breakfast"), hm(7, 0)));
        SetMealDictionary(std::move(meals), u->UDir);

        // The recipe's own figures are 0, while its recipe row is the sum of its ingredients.
        TFoodItem pancakes = food("Pancakes", 0, 0, 0, 0);
        pancakes.Weights.emplace_back(QStringLiteral("serving(s)"), 100, 4);
        pancakes.Recepta = std::make_unique<TRecepta>();
        pancakes.Recepta->ServingsStr = QStringLiteral("4");
        pancakes.Recepta->NumServings = 4;
        pancakes.Recepta->Ingredients.push_back(logged(flour, -1, 200));
        pancakes.Recepta->Ingredients.push_back(logged(egg, 0, 2));
        OpenRecipeFile();
        SaveRecipe(pancakes);
        CloseRecipeFile();
        rid = pancakes.Recepta->RID;
        // A record that is no recipe.
        TRecordFile rbox(1394257, "recipes");
        rbox.Open(GetDataFolder() + QStringLiteral("RBOX.DAT"));
        int broth = -1;
        rbox.SaveRecord(broth, FoodToXML(food("Broth", 20, 1, 1, 1)));
        rbox.Close();

        // Lean day has Late (food, no account meal), Snack (empty) and Breakfast at 07:30, not the
        // account's 07:00.
        TDaysMeals lean;
        lean.MenuName = QStringLiteral("Lean day");
        lean.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Late"), hm(22, 0)));
        lean.Meals.back()->WFL.push_back(logged(flour, -1, 50));
        lean.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Snack"), hm(10, 0)));
        lean.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Breakfast"), hm(7, 30)));
        lean.Meals.back()->WFL.push_back(logged(egg, 0, 2));
        TDaysMeals empty;
        empty.MenuName = QStringLiteral("Blank, plain");
        OpenMenusFile();
        SaveMenu(lean);
        SaveMenu(empty);
        CloseMenusFile();
        mid1 = lean.MID;
        mid2 = empty.MID;

        LogOffAccount();
        ModuleShutdown();
        SetDataFolder(QString());
    }

    ToolResult run(QStringList args) {
        args << QStringLiteral("--data") << dir.path();
        return RunTool(args);
    }
};

} // namespace

TEST_F(DataToolMenusTest, RecipesListTheirTotalsAndIngredients) {
    const QStringList before = snapshot(dir.path());
    const ToolResult r = run({QStringLiteral("recipes")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString id = QString::number(rid);
    // Flour is 200 g at 364 kcal per 100 g, so 728 kcal; two 50 g eggs are 100 g and 143 kcal.
    // Summed: 300 g, 871 kcal, 32.6 g protein, 11.5 g fat, 152.7 g carbohydrate.
    EXPECT_EQ(QString::fromUtf8(r.out),
              QStringLiteral("kind,rid,recipe,servings,ingredient,quantity,unit,grams,energy_kcal,"
                             "protein_g,fat_g,carbohydrate_g,alcohol_g,fiber_g\n"
                             "recipe,%1,Pancakes,4,,,,300,871,32.6,11.5,152.7,0,0\n"
                             "ingredient,%1,Pancakes,,Flour,200,grams,200,728,20,2,152,0,0\n"
                             "ingredient,%1,Pancakes,,Egg,2,large,100,143,12.6,9.5,0.7,0,0\n")
                  .arg(id));
    // The record that is no recipe is left out and named.
    EXPECT_TRUE(r.err.contains(QStringLiteral("RBOX.DAT"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("skipped")));
    EXPECT_EQ(snapshot(dir.path()), before);
}

// Lean day's Total is 150 g, 143 + 182 = 325 kcal, and 12.6 + 5 = 17.6 g protein. The menu with no
// meals gets each of the account's meals, and its comma-bearing name is quoted.
TEST_F(DataToolMenusTest, MenusFollowTheAccountsMeals) {
    const QStringList before = snapshot(dir.path());
    const ToolResult r = run({QStringLiteral("menus"), QStringLiteral("Mo"),
                              QStringLiteral("--password"), QStringLiteral("pw")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // The empty "Snack" is not one of the account's meals and goes; "Late" has a food and stays;
    // "Dinner" is added; the existing Breakfast keeps its own time.
    EXPECT_EQ(QString::fromUtf8(r.out),
              QStringLiteral("mid,menu,meal,meal_time,food,quantity,unit,grams,energy_kcal,"
                             "protein_g,fat_g,carbohydrate_g,alcohol_g,fiber_g\n"
                             "%1,Lean day,Breakfast,07:30,Egg,2,large,100,143,12.6,9.5,0.7,0,0\n"
                             "%1,Lean day,Dinner,19:00,,,,,,,,,,\n"
                             "%1,Lean day,Late,22:00,Flour,50,grams,50,182,5,0.5,38,0,0\n"
                             "%1,Lean day,Total,,,,,150,325,17.6,10,38.7,0,0\n"
                             "%2,\"Blank, plain\",Breakfast,07:00,,,,,,,,,,\n"
                             "%2,\"Blank, plain\",Dinner,19:00,,,,,,,,,,\n"
                             "%2,\"Blank, plain\",Total,,,,,0,0,0,0,0,0,0\n")
                  .arg(mid1)
                  .arg(mid2));
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST_F(DataToolMenusTest, UsageAndAccountErrors) {
    const struct {
        QStringList args;
        int status;
        const char* says;
    } cases[] = {
        {{QStringLiteral("recipes"), QStringLiteral("extra")}, 2, ""},
        {{QStringLiteral("recipes"), QStringLiteral("--password"), QStringLiteral("pw")}, 2, ""},
        {{QStringLiteral("menus")}, 2, ""},
        {{QStringLiteral("menus"), QStringLiteral("Mo"), QStringLiteral("Al")}, 2, ""},
        {{QStringLiteral("menus"), QStringLiteral("Nobody"), QStringLiteral("--password"),
          QStringLiteral("pw")},
         1,
         "Nobody"},
        {{QStringLiteral("menus"), QStringLiteral("Mo")}, 1, "password-protected"},
        {{QStringLiteral("menus"), QStringLiteral("Mo"), QStringLiteral("--password"),
          QStringLiteral("no")},
         1,
         "Invalid password"},
    };
    // recipes takes no account or password, and menus needs exactly one account, so those give 2.
    // An empty says matches any error text.
    const QStringList before = snapshot(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolResult r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
    }
    // Refused logins too must leave every file untouched.
    EXPECT_EQ(snapshot(dir.path()), before);
}
