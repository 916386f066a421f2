// Shared by the package benchmarks: a data folder with the shipped data and many user foods, and
// packages of many items.
#pragma once

#include "BenchSupport.h"
#include "exchange/Package.h"
#include "exchange/PackageImport.h"
#include "exchange/PackageItems.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/UserFoods.h"
#include "training/ExerciseDictionary.h"
#include "training/WorkoutTemplates.h"

// A user food with the values and units of a typical one.
inline std::unique_ptr<TUserFood> BenchUserFood(int n) {
    auto u = std::make_unique<TUserFood>(QStringLiteral("Bench food %1, baked with oats").arg(n));
    u->Energy = 100 + n % 400;
    u->Proteins = 5 + n % 20;
    u->Fats = n % 30;
    u->Carbs = 10 + n % 50;
    u->EN = {1, 20, 150, 80, 1, 10};
    u->CategoryID = n % 20;
    u->Weights.emplace_back(QStringLiteral("cup"), 240, 1);
    u->Weights.emplace_back(QStringLiteral("oz"), 28.35, 1);
    return u;
}

// A workout template item of ten set lines over five exercises it carries (exporting numbers
// 1 to 5, named as no shipped exercise is).
inline std::unique_ptr<XMLNode> BenchTemplateItem(int n) {
    TWorkout w;
    w.Name = QStringLiteral("Bench template %1").arg(n);
    for (int i = 0; i < 10; ++i) {
        TDrillSet* s = w.AddSet();
        s->WDrillID = 1 + i % 5;
        s->WSets = 3;
        s->WReps = QStringLiteral("8");
    }
    auto root = std::make_unique<XMLNode>(QStringLiteral("IEW"));
    root->AddNode(w.ToXML());
    XMLNode* ied = root->AddNode(QStringLiteral("IED"));
    for (int k = 1; k <= 5; ++k) {
        TDrill d;
        d.DID = -k;
        d.Name = QStringLiteral("Bench exercise %1").arg(k);
        d.DrillTDM = tdmWeight;
        ied->AddNode(DrillToExchangeXML(d));
    }
    return root;
}

// A package file of `count` user foods and `templates` workout templates.
inline QString BenchFoodPackage(const QString& name, int count, int templates = 0) {
    const QString file = BenchFolder() + name;
    QFile::remove(file);
    TPackage p(file);
    p.Open(QString());
    for (int i = 0; i < count; ++i)
        p.AddItem(UserFoodToXML(*BenchUserFood(i)));
    for (int i = 0; i < templates; ++i)
        p.AddItem(BenchTemplateItem(i));
    p.Close();
    return file;
}

// A fresh data folder with the shipped data and `foods` user foods, started with its shared
// dictionaries loaded.
inline void BenchInstallation(const QString& name, int foods) {
    FreshDataFolder(name);
    CopyShippedData();
    ModuleStartup();
    LoadSharedDictionaries();
    OpenUserFoodsFile();
    for (int i = 0; i < foods; ++i) {
        auto u = BenchUserFood(i);
        SaveUserFood(*u);
        UserFoodsCategory()->FList.push_back(std::move(u));
    }
    CloseUserFoodsFile();
}
