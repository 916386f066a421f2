// An installation with small dictionaries of every kind, for the package tests.
#pragma once

#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "activities/Activities.h"
#include "exchange/Package.h"
#include "exchange/PackageItems.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodXML.h"
#include "nutrition/Menus.h"
#include "nutrition/Recipes.h"
#include "nutrition/UserFoods.h"
#include "startup/Startup.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"
#include "training/ExerciseDictionary.h"
#include "training/WorkoutTemplates.h"

#include <gtest/gtest.h>

// foods.dat with two categories (indexes 0 and 1; "User-Added Foods" is then 2, "Recipes" 3).
inline void PutSmallFoodDatabase(const QString& folder) {
    // Each category gets one food named "<category> mix", with E, P, F and C set to 1 and six
    // colon-separated zeros in O.
    XMLNode root(QStringLiteral("FoodDatabase"));
    for (const char* cat : {"Fruits", "Fish"}) {
        XMLNode* c = root.AddNode(QStringLiteral("c"));
        c->AddAttr(QStringLiteral("name"), QString::fromLatin1(cat));
        XMLNode* f = c->AddNode(QStringLiteral("f"));
        f->AddAttr(QStringLiteral("name"), QString::fromLatin1(cat) + QStringLiteral(" mix"));
        for (const char* k : {"E", "P", "F", "C"})
            f->AddAttr(QString::fromLatin1(k), QStringLiteral("1"));
        f->AddAttr(QStringLiteral("O"), QStringLiteral("0:0:0:0:0:0"));
    }
    SaveXMLFile(root, folder + QStringLiteral("/foods.dat"), GetDataPassword());
}

// The category defaults to 0, the first category that PutSmallFoodDatabase writes.
inline std::unique_ptr<TUserFood> MakeUserFood(const QString& name, int category = 0) {
    auto u = std::make_unique<TUserFood>(name);
    u->Energy = 120;
    u->Proteins = 5;
    u->CategoryID = category;
    return u;
}

inline std::unique_ptr<TFoodItem> MakeRecipe(const QString& name) {
    auto r = std::make_unique<TFoodItem>(name);
    // The Recepta is what makes this food item a recipe. A TFoodItem without one is what the
    // damaged-item test expects to be refused.
    r->Recepta = std::make_unique<TRecepta>();
    r->Recepta->Description = QStringLiteral("Mix well.");
    return r;
}

inline std::unique_ptr<TDrill> MakeDrill(const QString& name) {
    auto d = std::make_unique<TDrill>();
    d->Name = name;
    d->DrillTDM = tdmWeight;
    // UD1 and URLImage are set so that the import test can check they are not carried over to the
    // imported exercise.
    d->UD1 = QStringLiteral("mine");
    d->URLImage = QStringLiteral("pic.png");
    return d;
}

inline std::unique_ptr<TSport> MakeSport(const QString& name, double met = 6) {
    auto s = std::make_unique<TSport>();
    s->Activity = name;
    s->METValue = met;
    s->DefaultPeriod = 45;
    return s;
}

// The data folder of a started installation whose shared dictionaries are loaded.
class PackageTestBase : public ::testing::Test {
protected:
    TempDataFolder dir;
    ScriptedDialogs dialogs;
    // MakeItemHandlers builds these after the shared dictionaries are loaded. PackageTest asserts
    // that handler(5) is the workout template handler.
    std::vector<std::unique_ptr<TIEBase>> handlers;

    void SetUp() override {
        PutSmallFoodDatabase(dir.path());
        ModuleStartup();
        LoadSharedDictionaries();
        handlers = MakeItemHandlers();
    }
    void TearDown() override {
        // Handlers are released before ModuleShutdown, the reverse of SetUp's order.
        handlers.clear();
        ModuleShutdown();
    }

    // at() throws std::out_of_range for a kind with no handler.
    TIEBase& handler(int kind) { return *handlers.at(kind); }
    QString file(const QString& name) const { return dir.file(name); }

    // Local items of every kind, stored as the screens store them.
    void addLocalItems() {
        // Each item is saved through its dictionary's file, with that file opened before and
        // closed after. It is then added to the in-memory list, so both the stored and the loaded
        // state hold it.
        auto u = MakeUserFood(QStringLiteral("Oat Bar"));
        SaveUserFood(*u);
        UserFoodsCategory()->FList.push_back(std::move(u));
        OpenRecipeFile();
        auto r = MakeRecipe(QStringLiteral("Green Soup"));
        SaveRecipe(*r);
        RecipesCategory()->FList.push_back(std::move(r));
        CloseRecipeFile();
        OpenMenusFile();
        auto m = std::make_unique<TDaysMeals>();
        m->MenuName = QStringLiteral("Rest Day");
        SaveMenu(*m);
        SavedMenus()->push_back(std::move(m));
        CloseMenusFile();
        OpenExerciseFile();
        auto d = MakeDrill(QStringLiteral("Bench Press"));
        SaveExercise(*d);
        AddExercise(std::move(d));
        CloseExerciseFile();
        OpenActivityFile();
        auto s = MakeSport(QStringLiteral("Rowing"));
        SaveActivity(*s);
        Activities()->push_back(std::move(s));
        CloseActivityFile();
    }

    // A stored workout template whose set lines use the given exercise numbers (-1: none).
    static TWorkout& addTemplate(const QString& name, const std::vector<qint32>& exercises) {
        OpenTemplateFile();
        auto w = std::make_unique<TWorkout>();
        w->Name = name;
        for (qint32 id : exercises) {
            TDrillSet* s = w->AddSet();
            // An id of -1 leaves the set line without an exercise.
            s->WDrillID = id;
            s->WSets = 3;
            s->WReps = QStringLiteral("5");
        }
        SaveWorkoutTemplate(*w);
        WorkoutTemplates().push_back(std::move(w));
        CloseTemplateFile();
        // Returns the template just pushed, so the caller can change it further.
        return *WorkoutTemplates().back();
    }
};
