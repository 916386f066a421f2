/*
 * Runs the data tool's graph command on workouts saved by the training fixture and compares the
 * CSV points. SetUp saves three workouts over two days, ends the session and stores metric
 * settings in the account, so each run must open the account itself. One test covers every graph
 * kind and checks that no byte in the folder changes. The other covers argument errors and a day
 * whose record cannot be read.
 */
#include "../training/TrainGraphsFixture.h"
#include "ToolRunner.h"
#include "base/ConfData.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

using namespace TrainingIDs;

namespace {

// Maps each file path to its full contents, so added, removed or altered files all break equality.
QMap<QString, QByteArray> folderBytes(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        files.insert(f, ReadFileBytes(f));
    }
    return files;
}

class DataToolGraphs : public TrainGraphsFixture {
protected:
    QString account;
    QString userDir;

    void SetUp() override {
        TrainGraphsFixture::SetUp();
        userDir = user->UDir;
        account = QFileInfo(userDir).fileName();
        // Two workouts fall on day and one on day + 2. The run is in day's second workout, which
        // is why its points carry workout number 2.
        TWorkout* a = workout(day, 10);
        a->AddSection()->Reps = 2;
        lift(a, kBench, 3, "10", "100", tdtLBS);
        TWorkout* b = workout(day, 30);
        cardio(b, kRun, 5, tdtKM, 1530);
        TWorkout* c = workout(day + 2);
        cardio(c, kRun, 1000, tdtMeters, 300);
        lift(c, kCurl, 1, "10", "10");
        save(day);
        save(day + 2);
        // The tool opens the account on its own.
        FreeExerciseDictionary();
        LoggedInTest::TearDown();
        LoggedInTest::StartModules();
        TConfigData settings;
        settings.MetricSystem = msMetric;
        // Metric settings turn the pound bench lift into kilograms: the volume 2727.27 is 60 lifts
        // times 100 lb at 2.2 lb per kg.
        settings.SaveToXML(QDir(userDir).filePath(QStringLiteral("CI.DAT")));
    }

    // Every call spans 2025-06-01 to 2025-06-30; more is appended after the range.
    ToolResult graph(const QString& kind, const QString& exercises, QStringList more = {}) {
        QStringList args = {QStringLiteral("graph"),
                            account,
                            kind,
                            exercises,
                            QStringLiteral("--from"),
                            QStringLiteral("2025-06-01"),
                            QStringLiteral("--to"),
                            QStringLiteral("2025-06-30")};
        return RunTool(args + more);
    }
};

TEST_F(DataToolGraphs, PointsAreWrittenAsCsvWithoutTouchingTheAccount) {
    const auto before = folderBytes(dir.path());
    const struct {
        const char* kind;
        const char* exercises;
        QStringList more;
        const char* csv;
    } cases[] = {
        {"lifts", "all", {}, "2025-06-10,,60\n2025-06-12,,10\n"},
        {"volume", "Bench Press", {}, "2025-06-10,,2727.272727\n"},
        {"density", "21", {}, "2025-06-10,,272.727273\n"},
        // One point per workout, the workout's position in its day.
        {"time", "Run", {}, "2025-06-10,2,25.5\n2025-06-12,1,5\n"},
        {"pace", "run;curl", {}, "2025-06-10,2,5.1\n2025-06-12,1,5\n"},
        {"distance",
         "all",
         {QStringLiteral("--unit"), QStringLiteral("meters")},
         "2025-06-10,,5000\n2025-06-12,,1000\n"},
        {"speed", "25", {QStringLiteral("--csv")}, "2025-06-10,2,11.764706\n2025-06-12,1,12\n"},
        {"pctnrm", "all", {}, ""},
    };
    // 5 km over 1530 s is 25.5 minutes, a pace of 5.1 per km and 11.76 km/h. 1000 m over 300 s is
    // 5 minutes, a pace of 5 and 12 km/h. Exercises may be all, a name, a number, or a semicolon
    // list matched regardless of case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const ToolResult r = graph(QLatin1String(c.kind), QLatin1String(c.exercises), c.more);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QByteArray("date,workout,value\n") + c.csv);
    }
    // Checked once after every kind has run, so a write by any of them fails.
    EXPECT_EQ(folderBytes(dir.path()), before);
}

TEST_F(DataToolGraphs, WrongArgumentsAndUnreadableDays) {
    const struct {
        QStringList args;
        int status;
    } cases[] = {
        {{QStringLiteral("graph"), account, QStringLiteral("lifts"), QStringLiteral("all")}, 2},
        {{QStringLiteral("graph"), account, QStringLiteral("weight"), QStringLiteral("all"),
          QStringLiteral("--from"), QStringLiteral("2025-06-01"), QStringLiteral("--to"),
          QStringLiteral("2025-06-30")},
         2},
        {{QStringLiteral("graph"), account, QStringLiteral("lifts"), QStringLiteral("all"),
          QStringLiteral("--from"), QStringLiteral("2025-07-01"), QStringLiteral("--to"),
          QStringLiteral("2025-06-30")},
         2},
        {{QStringLiteral("graph"), account, QStringLiteral("lifts"), QStringLiteral("all"),
          QStringLiteral("--from"), QStringLiteral("1899-12-31"), QStringLiteral("--to"),
          QStringLiteral("2025-06-30")},
         2},
        {{QStringLiteral("graph"), account, QStringLiteral("distance"), QStringLiteral("all"),
          QStringLiteral("--from"), QStringLiteral("2025-06-01"), QStringLiteral("--to"),
          QStringLiteral("2025-06-30"), QStringLiteral("--unit"), QStringLiteral("leagues")},
         2},
        // This build of the tool has no chart.
        {{QStringLiteral("graph"), account, QStringLiteral("lifts"), QStringLiteral("all"),
          QStringLiteral("--from"), QStringLiteral("2025-06-01"), QStringLiteral("--to"),
          QStringLiteral("2025-06-30"), QStringLiteral("--png"), dir.file("x.png")},
         2},
        {{QStringLiteral("graph"), account, QStringLiteral("lifts"), QStringLiteral("Squat"),
          QStringLiteral("--from"), QStringLiteral("2025-06-01"), QStringLiteral("--to"),
          QStringLiteral("2025-06-30")},
         1},
        {{QStringLiteral("graph"), QStringLiteral("nobody"), QStringLiteral("lifts"),
          QStringLiteral("all"), QStringLiteral("--from"), QStringLiteral("2025-06-01"),
          QStringLiteral("--to"), QStringLiteral("2025-06-30")},
         1},
    };
    // Status 2 is for a malformed request: a missing range, an unknown kind, a reversed range, an
    // 1899 date, an unknown unit or --png. Status 1 is for an unknown exercise or account.
    for (const auto& c : cases) {
        const ToolResult r = RunTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(QLatin1Char(' ')).toStdString() << "\n"
                                      << r.err.toStdString();
    }
    // The refused --png run must leave no file behind.
    EXPECT_FALSE(QFileInfo::exists(dir.file("x.png")));

    // An unreadable day: the others are written, the day is named, the status is 1.
    {
        // Saves a workouts record for day + 5 whose XML holds only a Junk element, under
        // GetDataPassword(), so that day cannot be read as workouts.
        TDBFManager m(userDir, QStringLiteral("PS"));
        m.GetDBF(day + 5).Save(XMLNode::CreateFromBytes(QByteArray("<WW><Junk></Junk></WW>")),
                               kWorkoutsCollection, day + 5, GetDataPassword());
        m.CommitAll();
    }
    const ToolResult r = graph(QStringLiteral("lifts"), QStringLiteral("Bench Press"));
    EXPECT_EQ(r.status, 1);
    // Only day has a bench press, so its point still prints. The junk day sets status 1 and is
    // reported as skipped.
    EXPECT_EQ(r.out, QByteArray("date,workout,value\n2025-06-10,,60\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("skipped"))) << r.err.toStdString();
}

} // namespace
