// Shared by the benchmarks: a scratch data folder, the shipped data, and an account with years
// of history.
#pragma once

#include "accounts/UsersData.h"
#include "base/DataFolder.h"
#include "energy/CalorieStat.h"
#include "energy/WeightStat.h"
#include "nutrition/FoodData.h"
#include "startup/DemoAccount.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

inline const QString& BenchFolder() {
    static QTemporaryDir dir;
    static const bool set = (SetDataFolder(dir.path()), true);
    (void)set;
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

// A fresh, empty data folder (the previous one is removed).
inline QString FreshDataFolder(const QString& name) {
    const QString folder = BenchFolder() + name;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    SetDataFolder(folder);
    return folder;
}

// Copies the shipped Data/ files into the current data folder; false when they were not built.
inline bool CopyShippedData() {
    const QDir shipped(QStringLiteral(HALVORA_SHIPPED_DATA));
    if (!shipped.exists(QStringLiteral("foods.dat")))
        return false;
    for (const QString& f : shipped.entryList(QDir::Files))
        QFile::copy(shipped.filePath(f), GetDataFolder() + f);
    return true;
}

inline void SetBenchToday(double day) {
    Clock::SetFixedNow(QDateTime(DaysToDate(day), QTime(12, 0)));
}

// A typical day: four meals of three to five foods.
inline std::unique_ptr<TDaysMeals> TypicalDay(double day) {
    auto log = std::make_unique<TDaysMeals>(day);
    int n = 0;
    for (int m = 0; m < 4 && m < static_cast<int>(log->Meals.size()); ++m) {
        for (int i = 0; i < 3 + (m % 3); ++i, ++n) {
            TFoodItem f(QStringLiteral("Food %1 of the day, cooked").arg(n));
            f.Energy = 120 + 37 * n;
            f.Proteins = 5 + n;
            f.Fats = 3 + n % 7;
            f.Carbs = 20 + n % 11;
            f.EN = {1, 20, 150, 80, 1, 10};
            f.Weights.emplace_back(QStringLiteral("cup"), 240, 1);
            f.Weights.emplace_back(QStringLiteral("oz"), 28.35, 1);
            auto w = std::make_unique<TWFoodItem>(f);
            w->WIndex = n % 2;
            w->WModifier = 1 + n % 3;
            w->WModifierString = QString::number(w->WModifier);
            log->Meals[m]->WFL.push_back(std::move(w));
        }
    }
    return log;
}

// Creates an account on startDay and fills `days` days of history up to the day before today:
// food on four days of five, a weigh-in a week. Leaves the account logged in and the records
// committed, with the estimation never replayed (every day still unknown to the model).
inline TUser* AccountWithHistory(double startDay, int days) {
    SetBenchToday(startDay);
    ModuleStartup();
    TNewAccount a;
    a.Name = QStringLiteral("Bench");
    a.BirthDate = startDay - 35 * 365.25;
    a.HeightCm = 178;
    a.WeightKg = 82;
    a.ActivityLevel = 1;
    TUser* u = CreateAccount(a);
    for (int i = 1; i < days; ++i) {
        const double d = startDay + i;
        if (i % 5 != 0) {
            TDBC* r = GetCollectionRecord(112, d);
            r->Load();
            r->Data<TCalStat>()->E = 2300 + 300 * std::sin(i * 0.7);
            r->Data<TCalStat>()->P = 120;
            r->Data<TCalStat>()->F = 80;
            r->Data<TCalStat>()->C = 250;
            r->Save();
        }
        if (i % 7 == 0) {
            auto w = std::make_unique<TWeightStat>();
            w->Weight = 82 - i * 0.004 + 0.4 * std::sin(i * 0.3);
            AddCollectionRecord(std::move(w), 111, d)->Save();
        }
    }
    UserDBFManager().CommitAll();
    SetBenchToday(startDay + days - 1);
    return u;
}

// Copies every file and folder under `from` into `to`.
inline void CopyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// A fresh data folder holding the shipped data and a demonstration account ("Demo") with `years`
// of history up to yesterday, as `halvora-data demo` makes it: the generator runs once per length
// and later calls copy its folder. Returns the account logged in (today fixed at noon), or none
// when the shipped data was not built.
inline TUser* DemoAccountForBench(const QString& name, int years) {
    const QString templ = BenchFolder() + QStringLiteral("demo-template-%1").arg(years);
    SetBenchToday(DateToDays(QDate(2025, 1, 15)));
    if (!QDir(templ).exists()) {
        FreshDataFolder(QStringLiteral("demo-template-%1").arg(years));
        if (!CopyShippedData())
            return nullptr;
        ModuleStartup();
        LoadSharedDictionaries();
        TDemoOptions o;
        o.Name = QStringLiteral("Demo");
        o.Years = years;
        CreateDemoAccount(o);
        ModuleShutdown();
    }
    const QString folder = FreshDataFolder(name);
    CopyFolder(templ, folder);
    ModuleStartup();
    LoadSharedDictionaries();
    TUser* user = Users().empty() ? nullptr : Users().front().get();
    if (user)
        LoginAccount(*user);
    return user;
}
