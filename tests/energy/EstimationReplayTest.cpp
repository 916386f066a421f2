// The estimation replay settles: replaying again over unchanged data, in the same session or
// after a new login, computes the same figures and leaves every file of the account unchanged.
#include "TestSupport.h"
#include "energy/CalorieStat.h"
#include "energy/WeightStat.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <map>

namespace {

double day(int y, int m, int d) {
    return DateToDays(QDate(y, m, d));
}

void setToday(double d) {
    Clock::SetFixedNow(QDateTime(DaysToDate(d), QTime(9, 0)));
}

TCalStat& rec(double d) {
    TDBC* r = GetCollectionRecord(112, d);
    r->Load();
    return *r->Data<TCalStat>();
}

void eat(double d, double kcal) {
    rec(d).E = kcal;
    FindCollectionRecord(112, d)->Save();
}

void exercise(double d, float met, qint32 minutes) {
    rec(d).SECE.push_back({d + 0.5, QStringLiteral("Rowing"), met, minutes, 0});
    FindCollectionRecord(112, d)->Save();
}

void weighIn(double d, double kg, bool restart = false, float bodyFat = -1) {
    auto w = std::make_unique<TWeightStat>();
    w->Weight = kg;
    w->BodyFatPerc = bodyFat;
    w->RestartCalorieEstimations = restart;
    if (FindCollectionRecord(111, d))
        DeleteCollectionRecord(111, d);
    AddCollectionRecord(std::move(w), 111, d)->Save();
}

QString number(double v) {
    return QString::number(v, 'g', 17);
}

// Every figure of every stored day, as an export would show it.
QStringList figures() {
    QStringList rows;
    for (const auto& r : Collection(112)) {
        r->Load();
        TCalStat& s = *r->Data<TCalStat>();
        rows << QStringLiteral("%1 AC %2 PW %3 K %4 RMR %5 TDEE %6 bal %7")
                    .arg(number(r->IDDate), number(s.AC), number(s.PW))
                    .arg(s.CalsPerKg)
                    .arg(number(s.GetRMR()), number(s.GetTDEE()), number(s.GetCalBalance()));
    }
    return rows;
}

// The first row that differs (and how many do), or nothing when both are equal.
::testing::AssertionResult sameFigures(const QStringList& expected, const QStringList& actual) {
    if (expected == actual)
        return ::testing::AssertionSuccess();
    int differing = 0;
    QString first;
    for (qsizetype i = 0; i < qMax(expected.size(), actual.size()); ++i) {
        const QString e = i < expected.size() ? expected[i] : QStringLiteral("(none)");
        const QString a = i < actual.size() ? actual[i] : QStringLiteral("(none)");
        if (e != a && differing++ == 0)
            first = QStringLiteral("\n  was: %1\n  now: %2").arg(e, a);
    }
    return ::testing::AssertionFailure()
           << differing << " of " << expected.size() << " rows differ" << first.toStdString();
}

// Name, modification time and bytes of every file of a folder.
std::map<QString, std::pair<qint64, QByteArray>> files(const QString& folder) {
    std::map<QString, std::pair<qint64, QByteArray>> result;
    const QDir dir(folder);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files))
        result[f.fileName()] = {f.lastModified().toMSecsSinceEpoch(),
                                ReadFileBytes(f.absoluteFilePath())};
    return result;
}

void expectSameFiles(const std::map<QString, std::pair<qint64, QByteArray>>& before,
                     const std::map<QString, std::pair<qint64, QByteArray>>& after,
                     const QString& when) {
    ASSERT_EQ(before.size(), after.size()) << when.toStdString();
    for (const auto& [name, content] : before) {
        auto it = after.find(name);
        ASSERT_NE(it, after.end()) << name.toStdString();
        EXPECT_EQ(it->second.first, content.first)
            << when.toStdString() << ": " << name.toStdString();
        EXPECT_TRUE(it->second.second == content.second)
            << when.toStdString() << ": " << name.toStdString() << " rewritten";
    }
}

TNewAccount eva() {
    TNewAccount a;
    a.Name = QStringLiteral("Eva");
    a.BirthDate = day(1994, 6, 1);
    a.HeightCm = 165;
    a.WeightKg = 60;
    a.Sex = sexFemale;
    a.ActivityLevel = 1;
    return a;
}

class EstimationReplayTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    const double d0 = day(2025, 1, 1);
    TUser* user = nullptr;

    void SetUp() override {
        setToday(d0);
        ModuleStartup();
        user = CreateAccount(eva());
        // The first login runs the account's one-time upgrades, which rewrite its login file.
        relogin();
    }
    void TearDown() override {
        ModuleShutdown();
        Clock::SetFixedNow(std::nullopt);
    }

    // A new login of the same account.
    void relogin() {
        LogOffAccount();
        LoginAccount(*user);
    }

    // Replays again in the same session, then logs in three times: each replay computes the
    // same figures as the one before it, and not one file of the account is written. (A login
    // shows the days before its anchor as they were stored, with 15 significant digits.)
    void expectSettled() {
        const QStringList replayed = figures();
        const auto written = files(user->UDir);
        UpdateCalorieEstimations();
        EXPECT_TRUE(sameFigures(replayed, figures()));
        expectSameFiles(written, files(user->UDir), QStringLiteral("second replay"));
        QStringList loggedIn;
        for (int run = 1; run <= 3; ++run) {
            relogin();
            if (run == 1)
                loggedIn = figures();
            else
                EXPECT_TRUE(sameFigures(loggedIn, figures())) << "login " << run;
            expectSameFiles(written, files(user->UDir), QStringLiteral("login %1").arg(run));
        }
    }
};

} // namespace

TEST_F(EstimationReplayTest, ReplayOverUnchangedDataChangesNothing) {
    // Ten days eaten almost exactly as burned and an unchanged weight: the adaptation moves the
    // coefficient by less than the tolerance. Then a window with a surplus and a weigh-in that
    // restarts the estimation, followed by more logged days.
    // Whole kilocalories, which the stored form keeps exactly.
    const double balanced = std::round(EstimateRMR(30, sexFemale, -1, 165, 60) * 1.476f / 0.9);
    for (int i = 1; i <= 10; ++i)
        eat(d0 + i, balanced + 1);
    weighIn(d0 + 10, 60);
    for (int i = 11; i <= 20; ++i)
        eat(d0 + i, 2400);
    weighIn(d0 + 20, 61);
    exercise(d0 + 22, 6, 45);
    for (int i = 21; i <= 30; ++i)
        eat(d0 + i, 1900 + 10 * i);
    weighIn(d0 + 30, 60.5, true, 28);
    for (int i = 31; i <= 45; ++i)
        eat(d0 + i, 2100);
    weighIn(d0 + 45, 60.2);
    setToday(d0 + 70);
    UpdateCalorieEstimations();

    // The small adaptation and the restart took place as intended.
    const float small = rec(d0 + 10).AC - rec(d0 + 9).AC;
    EXPECT_NE(small, 0.0f);
    EXPECT_LT(std::fabs(small), 0.001f);
    EXPECT_FLOAT_EQ(rec(d0 + 30).AC, 1.476f);
    EXPECT_EQ(rec(d0 + 30).CalsPerKg, EstimateCalsPerKg(30, sexFemale, 28, 165, 60.5));
    EXPECT_NE(rec(d0 + 45).AC, rec(d0 + 44).AC);

    expectSettled();
}

TEST_F(EstimationReplayTest, AlreadyAdaptedValuesWithinTheToleranceDoNotLeakIntoTheReplay) {
    // A replay stores the adapted coefficient; a small change of the intake then moves the
    // adaptation by less than the tolerance. The days after it keep their stored coefficient on
    // disk, but the replay computes with its own, so that a further replay finds the same figures.
    for (int i = 1; i <= 12; ++i)
        eat(d0 + i, 2300);
    weighIn(d0 + 12, 60.6);
    for (int i = 13; i <= 24; ++i)
        eat(d0 + i, 2200);
    weighIn(d0 + 24, 60.9);
    for (int i = 25; i <= 36; ++i)
        eat(d0 + i, 2000);
    weighIn(d0 + 36, 60.7);
    setToday(d0 + 50);
    UpdateCalorieEstimations();
    const float adapted = rec(d0 + 40).AC;

    // A day after the anchor (the weigh-in 24 days ago) is replayed again.
    eat(d0 + 30, 2001);
    UpdateCalorieEstimations();
    // The days after the weigh-in carry the replay's new coefficient, not the stored one.
    EXPECT_NE(rec(d0 + 36).AC, adapted);
    EXPECT_LT(std::fabs(rec(d0 + 36).AC - adapted), 0.001f);
    for (int i = 37; i <= 50; ++i)
        EXPECT_EQ(rec(d0 + i).AC, rec(d0 + 36).AC) << i;
    expectSettled();
}

TEST_F(EstimationReplayTest, DayBeforeAWeighInIsStoredWithTheReplaysCoefficient) {
    // The choice of the anchor compares a weigh-in day's stored coefficient with the day before
    // it. After a change that moves the coefficient by less than the tolerance, the day before
    // the next weigh-in is stored with the replay's own value; other days keep theirs.
    for (int i = 1; i <= 12; ++i)
        eat(d0 + i, 2300);
    weighIn(d0 + 12, 60.6);
    for (int i = 13; i <= 24; ++i)
        eat(d0 + i, 2200);
    weighIn(d0 + 24, 60.9);
    for (int i = 25; i <= 36; ++i)
        eat(d0 + i, 2000);
    weighIn(d0 + 36, 60.7);
    setToday(d0 + 40);
    UpdateCalorieEstimations();
    const float adapted = rec(d0 + 30).AC;

    eat(d0 + 20, 2201);
    UpdateCalorieEstimations();
    const float replayed = rec(d0 + 30).AC;
    ASSERT_NE(replayed, adapted);
    ASSERT_LT(std::fabs(replayed - adapted), 0.001f);
    EXPECT_EQ(rec(d0 + 35).AC, replayed);

    auto storedAC = [this](double d) {
        XMLDB file(user->FilePath(QStringLiteral("PS12025.dat")), 666);
        TCalStat s;
        s.CopyFromXML(*file.Load(112, d, GetDataPassword()));
        return s.AC;
    };
    EXPECT_EQ(storedAC(d0 + 30), adapted);
    EXPECT_EQ(storedAC(d0 + 35), replayed);
    expectSettled();
}

TEST(EstimationReplayProperty, SecondReplaySettlesOnGeneratedAccounts) {
    for (quint32 seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator rng(seed);
        auto uniform = [&rng](double lo, double hi) {
            return lo + (hi - lo) * rng.generateDouble();
        };
        TempDataFolder dir;
        const double start = day(2024, 1, 1) + rng.bounded(300);
        setToday(start);
        ModuleStartup();
        TNewAccount a;
        a.Name = QStringLiteral("P%1").arg(seed);
        a.Sex = rng.bounded(2) ? sexFemale : sexMale;
        a.BirthDate = start - uniform(20, 60) * 365.25;
        a.HeightCm = uniform(150, 195);
        a.WeightKg = uniform(50, 120);
        a.ActivityLevel = static_cast<int>(rng.bounded(3));
        TUser* u = CreateAccount(a);

        // Daily use: food on most days, weigh-ins now and then, a replay every few days as
        // saving a food log would run it, and now and then a small correction of an earlier
        // day's log (which moves later adaptations by less than the tolerance).
        const int days = 40 + static_cast<int>(rng.bounded(120));
        const double logged = uniform(0.4, 1.0);
        const double intake = EstimateRMR(30, a.Sex, -1, a.HeightCm, a.WeightKg) * 1.5;
        double weight = a.WeightKg;
        for (int i = 1; i <= days; ++i) {
            const double d = start + i;
            setToday(d);
            if (rng.generateDouble() < logged)
                eat(d, intake * uniform(0.7, 1.3));
            if (rng.generateDouble() < 0.1)
                exercise(d, static_cast<float>(uniform(2, 10)), 10 + rng.bounded(80));
            if (rng.generateDouble() < 0.12) {
                weight += uniform(-1.2, 1.0);
                weighIn(d, weight, rng.generateDouble() < 0.05,
                        rng.generateDouble() < 0.3 ? static_cast<float>(uniform(12, 35)) : -1.0f);
            }
            if (i > 30 && rng.bounded(6) == 0) {
                const double corrected = d - 1 - rng.bounded(30);
                if (const double e = rec(corrected).E; e != 0)
                    eat(corrected, e + uniform(-15, 15));
            }
            if (rng.bounded(5) == 0)
                UpdateCalorieEstimations();
        }
        UpdateCalorieEstimations();
        // Half of the accounts end with a change that no replay has seen yet, so that the first
        // login's replay is the first one over the final data.
        if (seed % 2 == 0) {
            const double corrected = start + days - 1 - rng.bounded(25);
            eat(corrected, rec(corrected).E + uniform(5, 40));
        }
        LogOffAccount();

        // The first login also runs the account's one-time upgrades (rewriting its login file),
        // and its replay starts from what was stored: intakes keep 16 significant digits there.
        LoginAccount(*u);
        const QStringList first = figures();
        const auto written = files(u->UDir);
        UpdateCalorieEstimations();
        EXPECT_TRUE(sameFigures(first, figures()));
        for (int run = 2; run <= 3; ++run) {
            LogOffAccount();
            LoginAccount(*u);
            EXPECT_TRUE(sameFigures(first, figures())) << "login " << run;
            expectSameFiles(written, files(u->UDir), QStringLiteral("login %1").arg(run));
        }
        ModuleShutdown();
        if (HasFailure())
            break;
    }
    Clock::SetFixedNow(std::nullopt);
}
