/*
 * Checks the demo account generator, both through the data tool's demo command and through
 * CreateDemoAccount called in process. Each test copies the shipped data files into a temporary
 * folder and pins the clock, so the generated year is the one ending the day before the clock
 * date. Tool runs print a two-line CSV summary that summary() turns into a name-to-value map, and
 * filesOf() takes a byte-for-byte snapshot of the data folder. Comparing snapshots proves that a
 * seed repeats exactly and that refused or read-only runs change nothing. The last test logs into
 * a generated account and reads its collections back against the summary counts.
 */
#include "TestSupport.h"
#include "ToolRunner.h"
#include "accounts/UsersData.h"
#include "app/DataTool.h"
#include "energy/CalorieStat.h"
#include "energy/MeasureStat.h"
#include "energy/PhasesStat.h"
#include "energy/RecoveryStat.h"
#include "startup/DemoAccount.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"
#include "storage/PData.h"
#include "training/PersonalRecords.h"
#include "training/WorkoutTemplates.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <gtest/gtest.h>

namespace {

// The tool's single-instance lock under a name of this test process, so that tests running at
// the same time never hold each other's lock.
struct OwnLockName {
    // The process id in the name keeps test processes running side by side from sharing one lock.
    OwnLockName() {
        SetProgramLockName(
            QStringLiteral("halvora-test-demo-%1").arg(QCoreApplication::applicationPid()));
    }
    // The destructor clears the name again when the test ends.
    ~OwnLockName() { SetProgramLockName({}); }
};
// Every file under a folder by its relative path, with its bytes.
QMap<QString, QByteArray> filesOf(const QString& folder) {
    QMap<QString, QByteArray> files;
    // Keys are paths relative to the folder, so snapshots of two different folders can be
    // compared.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), ReadFileBytes(path));
    }
    return files;
}

// Copies six shipped files and stops at the first one that fails; files copied before that stay in
// the folder.
bool withShippedData(const QString& folder) {
    for (const char* f : {"foods.dat", "FW.DAT", "GDDB.DAT", "SAA.DAT", "rs.dat", "Help.dat"})
        if (!CopyShippedFile(QString::fromLatin1(f), folder))
            return false;
    return true;
}

// The summary row of `demo` as name -> value.
QMap<QString, QString> summary(const QByteArray& out) {
    // A summary is a header line and a value line; any other shape gives an empty map, so every
    // lookup returns an empty string.
    const QList<QByteArray> lines = out.trimmed().split('\n');
    QMap<QString, QString> m;
    if (lines.size() != 2)
        return m;
    const QList<QByteArray> names = lines[0].split(','), values = lines[1].split(',');
    // Names and values are paired up to the shorter of the two lists.
    for (qsizetype i = 0; i < names.size() && i < values.size(); ++i)
        m.insert(QString::fromUtf8(names[i]), QString::fromUtf8(values[i]));
    return m;
}
} // namespace

// One seed gives the same files byte for byte; the history is full; logging in afterwards
// recomputes nothing that would be stored; another seed gives another person.
TEST(DemoAccount, OneSeedOneAccountAndTheReplayHasSettled) {
    OwnLockName lockName;
    FixedClock clock(2025, 6, 15);
    TempDataFolder first;
    ASSERT_TRUE(withShippedData(first.path())) << "shipped data not built";
    const ToolResult a =
        RunTool({QStringLiteral("demo"), QStringLiteral("Demo Person"), QStringLiteral("--seed"),
                 QStringLiteral("11"), QStringLiteral("--data"), first.path()});
    ASSERT_EQ(a.status, 0) << a.err.toStdString();
    const QMap<QString, QString> s = summary(a.out);
    // With the clock on a given day, the history runs from that day a year earlier to the day
    // before the clock.
    EXPECT_EQ(s.value(QStringLiteral("from")), QStringLiteral("2024-06-15"));
    EXPECT_EQ(s.value(QStringLiteral("to")), QStringLiteral("2025-06-14"));
    EXPECT_GT(s.value(QStringLiteral("food_logs")).toInt(), 300);
    EXPECT_GT(s.value(QStringLiteral("logged_foods")).toInt(), 3000);
    EXPECT_GT(s.value(QStringLiteral("weigh_ins")).toInt(), 90);
    EXPECT_GE(s.value(QStringLiteral("weight_goals")).toInt(), 3);
    // The training and body logs are counted too (what they hold: the test below).
    for (const char* column : {"workouts", "records", "activities", "measurements", "phases",
                               "recovery_days"})
        EXPECT_GT(s.value(QLatin1String(column)).toInt(), 0) << column;
    // There is one phase for each weight goal.
    EXPECT_EQ(s.value(QStringLiteral("phases")), s.value(QStringLiteral("weight_goals")));
    const double start = s.value(QStringLiteral("start_kg")).toDouble();
    const double end = s.value(QStringLiteral("end_kg")).toDouble();
    // The end weight lies between 15 kg below and 5 kg above the start weight.
    EXPECT_GT(end, start - 15);
    EXPECT_LT(end, start + 5);
    // The snapshot is taken before any other run touches the folder.
    const QMap<QString, QByteArray> made = filesOf(first.path());

    {
        TempDataFolder second;
        ASSERT_TRUE(withShippedData(second.path()));
        const ToolResult b = RunTool({QStringLiteral("demo"), QStringLiteral("Demo Person"),
                                      QStringLiteral("--seed"), QStringLiteral("11"),
                                      QStringLiteral("--data"), second.path()});
        ASSERT_EQ(b.status, 0) << b.err.toStdString();
        // The same seed in a fresh folder gives the same summary and the same files, byte for
        // byte.
        EXPECT_EQ(b.out, a.out);
        const QMap<QString, QByteArray> again = filesOf(second.path());
        // The file names are compared first, then each file's bytes.
        EXPECT_EQ(again.keys(), made.keys());
        for (auto it = made.begin(); it != made.end(); ++it)
            EXPECT_TRUE(again.value(it.key()) == it.value()) << it.key().toStdString();
    }

    // Opening the account as a login does stores nothing new.
    const ToolResult dash =
        RunTool({QStringLiteral("dashboard"), QStringLiteral("Demo Person"),
                 QStringLiteral("2025-06-15"), QStringLiteral("--data"), first.path()});
    ASSERT_EQ(dash.status, 0) << dash.err.toStdString();
    EXPECT_TRUE(dash.out.contains("Target Weight")) << dash.out.toStdString();
    // The dashboard run must leave the folder exactly as the snapshot shows it.
    EXPECT_TRUE(filesOf(first.path()) == made);

    // A second account beside it, from another seed, in imperial units and kilojoules.
    const ToolResult c =
        RunTool({QStringLiteral("demo"), QStringLiteral("Other Person"), QStringLiteral("--seed"),
                 QStringLiteral("12"), QStringLiteral("--imperial"), QStringLiteral("--kj"),
                 QStringLiteral("--data"), first.path()});
    ASSERT_EQ(c.status, 0) << c.err.toStdString();
    // The second account gets its own folder.
    EXPECT_NE(summary(c.out).value(QStringLiteral("folder")), s.value(QStringLiteral("folder")));
    const ToolResult other =
        RunTool({QStringLiteral("dashboard"), QStringLiteral("Other Person"),
                 QStringLiteral("2025-06-15"), QStringLiteral("--data"), first.path()});
    // The imperial and kilojoule options show in the second account's dashboard.
    EXPECT_TRUE(other.out.contains(" lbs")) << other.out.toStdString();
    EXPECT_TRUE(other.out.contains("Kilojoules")) << other.out.toStdString();
}

TEST(DemoAccount, RefusesTakenNamesAndBadOptions) {
    OwnLockName lockName;
    FixedClock clock(2025, 6, 15);
    TempDataFolder dir;
    ASSERT_TRUE(withShippedData(dir.path()));
    const QString data = dir.path();
    // Each case gives the arguments after demo and the exit status expected: 2 for each malformed
    // name or option, 1 for a data folder that does not exist.
    struct Case {
        QStringList args;
        int status;
    } cases[] = {
        {{}, 2},
        {{QStringLiteral("   ")}, 2},
        {{QStringLiteral("A"), QStringLiteral("B")}, 2},
        {{QStringLiteral("A"), QStringLiteral("--years"), QStringLiteral("0")}, 2},
        {{QStringLiteral("A"), QStringLiteral("--years"), QStringLiteral("31")}, 2},
        {{QStringLiteral("A"), QStringLiteral("--years"), QStringLiteral("two")}, 2},
        {{QStringLiteral("A"), QStringLiteral("--seed"), QStringLiteral("-1")}, 2},
        {{QStringLiteral("A"), QStringLiteral("--metric"), QStringLiteral("--imperial")}, 2},
        {{QStringLiteral("A"), QStringLiteral("--data"), data + QStringLiteral("/none")}, 1},
    };
    const QMap<QString, QByteArray> before = filesOf(data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        QStringList args{QStringLiteral("demo")};
        args << c.args;
        // --data is appended unless the case passes its own.
        if (!c.args.contains(QStringLiteral("--data")))
            args << QStringLiteral("--data") << data;
        EXPECT_EQ(RunTool(args).status, c.status);
    }
    // None of the refused runs may change a file.
    EXPECT_TRUE(filesOf(data) == before);

    ASSERT_EQ(
        RunTool({QStringLiteral("demo"), QStringLiteral("Sam"), QStringLiteral("--data"), data})
            .status,
        0);
    const QMap<QString, QByteArray> made = filesOf(data);
    const ToolResult again =
        RunTool({QStringLiteral("demo"), QStringLiteral(" sam "), QStringLiteral("--data"), data});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("exists already"))) << again.err.toStdString();
    EXPECT_TRUE(filesOf(data) == made);
}

// The training and body logs of a year, read back through the program's units: the summary counts
// what is stored; every workout has the energy entry of its place in the day; records only ever
// beat the one before; activities are the activities log's own entries; the templates are shared
// once however many demo accounts there are.
TEST(DemoAccount, TrainingAndBodyLogsAreStoredAsTheScreensStoreThem) {
    // This test runs in process: modules and dictionaries are started directly instead of through
    // the tool.
    FixedClock clock(2025, 6, 15);
    TempDataFolder dir;
    ASSERT_TRUE(withShippedData(dir.path())) << "shipped data not built";
    ModuleStartup();
    LoadSharedDictionaries();
    TDemoOptions o;
    o.Name = QStringLiteral("Kim");
    o.Seed = 3;
    const TDemoSummary s = CreateDemoAccount(o);
    o.Name = QStringLiteral("Lee");
    o.MetricSystem = msUS_Imperial;
    // A second account with the same seed but imperial units; the template list still holds three
    // entries, so the shared templates are stored only once.
    const TDemoSummary imperial = CreateDemoAccount(o);
    QStringList templates;
    for (const auto& t : WorkoutTemplates())
        templates << t->Name;
    EXPECT_EQ(templates, (QStringList{QStringLiteral("Strength A"), QStringLiteral("Strength B"),
                                      QStringLiteral("Deload Week")}));
    // Logs into the first account, whose collections are read below.
    for (const auto& u : Users())
        if (u->UName == QLatin1String("Kim"))
            LoginAccount(*u);
    ASSERT_NE(CurrentUser(), nullptr);

    // Three workouts a week, less breaks and missed days; sports about twice a week.
    EXPECT_GT(s.Workouts, 120);
    EXPECT_LE(s.Workouts, 157);
    EXPECT_GT(s.Activities, 70);
    EXPECT_LT(s.Activities, 140);
    EXPECT_GT(s.PersonalRecords, 20);
    EXPECT_GE(s.Measurements, 11);
    EXPECT_LE(s.Measurements, 13);
    EXPECT_EQ(s.Phases, s.WeightGoals);
    // Days are counted inclusively. For 365 days, recovery days must be more than 182 and fewer
    // than 255.
    const int days = static_cast<int>(s.LastDay - s.FirstDay) + 1;
    EXPECT_GT(s.RecoveryDays, days / 2);
    EXPECT_LT(s.RecoveryDays, days * 7 / 10);
    EXPECT_GT(imperial.Workouts, 0);

    int workouts = 0, activities = 0;
    for (const auto& r : Collection(kWorkoutsCollection)) {
        SCOPED_TRACE(DaysToDate(r->IDDate).toString().toStdString());
        r->Load();
        const auto& list = r->Data<TWWrapper>()->WList;
        // Every workout date must also have a collection 112 record.
        TDBC* energy = FindCollectionRecord(112, r->IDDate);
        ASSERT_NE(energy, nullptr);
        energy->Load();
        for (size_t i = 0; i < list.size(); ++i) {
            const TWorkout& w = *list[i];
            EXPECT_EQ(w.WDate, r->IDDate);
            EXPECT_GT(w.GetVolume(tdtKG), 0);
            EXPECT_EQ(w.WCols.ColCnt, 14);
            int entries = 0;
            // The day's i-th workout matches the energy entry whose secType is i + 1, and there
            // must be exactly one such entry.
            for (const TSECERec& e : energy->Data<TCalStat>()->SECE)
                if (e.secType == int(i) + 1) {
                    ++entries;
                    EXPECT_EQ(e.secName, w.Name);
                    EXPECT_EQ(e.secMET, w.MET);
                    EXPECT_EQ(e.secDUR, w.Duration);
                    EXPECT_EQ(e.secTime, w.TOD);
                }
            EXPECT_EQ(entries, 1);
            ++workouts;
        }
    }
    EXPECT_EQ(workouts, s.Workouts);
    for (const auto& r : Collection(112)) {
        r->Load();
        // Entries with secType 0 are the activities log's own entries.
        for (const TSECERec& e : r->Data<TCalStat>()->SECE)
            if (e.secType == 0) {
                ++activities;
                EXPECT_GT(e.secMET, 1.2f);
                EXPECT_GT(e.secDUR, 0);
            }
    }
    EXPECT_EQ(activities, s.Activities);

    int records = 0;
    QMap<int, double> best; // DID -> the latest record's estimate (1RM, repetitions or time)
    for (const auto& r : Collection(kRecordsCollection)) {
        r->Load();
        for (const auto& pr : r->Data<TPRWrapper>()->PRList) {
            ++records;
            EXPECT_TRUE(pr->IsValid()) << pr->GetDrillName().toStdString();
            // Records with a weight compare by their 1RM estimate in kg; the others by
            // repetitions, or by time when there are no repetitions.
            const double figure = pr->PRWeight.Quant.isEmpty()
                                      ? (pr->PRReps > 0 ? pr->PRReps : pr->PRTime)
                                      : pr->Get1RM(tdtKG);
            // Each record must beat the previous one for the same drill, starting from 0.
            EXPECT_GT(figure, best.value(pr->DrillID, 0)) << pr->GetDrillName().toStdString();
            best[pr->DrillID] = figure;
        }
    }
    EXPECT_EQ(records, s.PersonalRecords);
    EXPECT_EQ(best.size(), 7); // five lifts, pull-ups and the plank

    EXPECT_EQ(int(CopyMeasurements().size()), s.Measurements);
    EXPECT_EQ(int(CopyPhases().size()), s.Phases);
    const TRecoveryList recoveries = CopyRecoveries();
    EXPECT_EQ(int(recoveries.size()), s.RecoveryDays);
    // Every stored recovery day has a score other than -1.
    for (const TRecoveryStat& r : recoveries)
        EXPECT_NE(r.GetRecScore(), -1);
    // The test has no fixture, so it shuts the modules down itself.
    ModuleShutdown();
}
