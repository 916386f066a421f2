/*
 * Runs the dashboard and calc commands of the data tool and checks what they print. The dashboard
 * tests fill one day of a fresh account on a fixed date and close the modules. They then check the
 * labelled lines, the units taken from the account, the N/R shown for a day with no readable
 * record, and the exit codes. A table of calculator calls pairs each argument list with an exit
 * status and either the expected standard output or the standard-error message.
 */
#include "TestAccount.h"
#include "ToolRunner.h"
#include "base/Configurator.h"
#include "base/DataFolder.h"
#include "energy/CalorieStat.h"
#include "startup/Startup.h"
#include "storage/PData.h"
#include "storage/XMLDatabase.h"

#include <gtest/gtest.h>

namespace {
// Empty parts are dropped, so the trailing line feed adds no entry.
QStringList lines(const QByteArray& out) {
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
} // namespace

TEST(DataToolDashboard, PrintsTheDayInTheAccountsUnits) {
    TempDataFolder dir;
    FixedClock clock(2025, 6, 15);
    ModuleStartup();
    // The units are set before the account is created, and the lines below come out in pounds and
    // kilojoules, e.g. 2000 × 4.184 = 8368 kj.
    Configurator().SetMetricSystem(msUS_Imperial);
    Configurator().SetEnergySystem(eKJ);
    TUser* u = CreateAccount(TestAccount());
    const QString folder = QFileInfo(u->UDir).fileName();
    TDBC* r = GetCollectionRecord(112, DateToDays(QDate(2025, 6, 13)));
    r->Load();
    TCalStat& s = *r->Data<TCalStat>();
    s.E = 2000;
    s.P = 100;
    s.F = 60;
    s.C = 250;
    s.PW = 60;
    s.AC = 1.404f;
    r->Save();
    ModuleShutdown();
    // The tool takes its units from the account, not from whoever runs it.
    SetDataFolder(QString());

    auto result = RunTool({QStringLiteral("dashboard"), folder, QStringLiteral("2025-06-13"),
                           QStringLiteral("--data"), dir.path()});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QStringList out = lines(result.out);
    EXPECT_EQ(out.first(), QStringLiteral("User\tAda"));
    for (const char* expected :
         {"Day\t13 June, 2025", "Nutrition Plan\t(no weight goal set)", "Kilojoules Eaten\t8368 kj",
          "Net Balance\t-90 kj", "Protein\t100 gr", "Protein %\t21%",
          "Protein per weight\t0.8 gr per lb", "Fiber %\tN/A",
          "Activity Zone\tYou are in the Inactive Zone!", "Zone ratio\t1.54",
          "Last Weigh In\t132 lbs", "Target Weight\tNot Set", "Weigh-in question\tno"})
        EXPECT_TRUE(out.contains(QLatin1String(expected))) << expected;
    // The weigh-in line must come last, so the order of the lines is checked as well as their
    // presence.
    EXPECT_EQ(out.last(), QStringLiteral("Weigh-in question\tno"));
    // Hidden lines are left out.
    for (const QString& line : out) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("Goal "))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QStringLiteral("Target\t"))) << line.toStdString();
    }

    // Nothing was stored for the 16th, so the balance shows N/R; the account is named by its user
    // name here.
    result = RunTool({QStringLiteral("dashboard"), QStringLiteral("Ada"),
                      QStringLiteral("2025-06-16"), QStringLiteral("--data"), dir.path()});
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(lines(result.out).contains(QStringLiteral("Net Balance\tN/R")));

    result = RunTool({QStringLiteral("dashboard"), QStringLiteral("Ada"),
                      QStringLiteral("2025-06-16"), QStringLiteral("--data"), dir.path(),
                      QStringLiteral("--password"), QStringLiteral("x")});
    // A wrong password or an unknown account exits with 1, and a date not in year-month-day form
    // exits with 2.
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("Invalid password")));
    result = RunTool({QStringLiteral("dashboard"), QStringLiteral("Ada"),
                      QStringLiteral("16.6.2025"), QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(result.status, 2);
    result = RunTool({QStringLiteral("dashboard"), QStringLiteral("Nobody"),
                      QStringLiteral("2025-06-16"), QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(result.status, 1);
}

TEST(DataToolDashboard, Calculators) {
    // A null out means only the exit status is checked, as for the usage errors that exit with 2.
    struct Case {
        QStringList args;
        int status;
        const char* out; // the lines, or the message on standard error
    };
    // Turns a list of UTF-8 literals into the argument list that RunTool takes.
    const auto L = [](std::initializer_list<const char*> l) {
        QStringList s;
        for (const char* a : l)
            s << QString::fromUtf8(a);
        return s;
    };
    // The RMR uses the activities test's coefficients plus 5: 9.99 × 80 + 6.25 × 180 − 4.92 × 30 +
    // 5 = 1781.6, shown as 1782. The kJ run converts the unrounded value (1781.6 × 4.184 ≈ 7454).
    // Each line is rounded on its own, so the total 2761 differs from 1782 + 704 + 276 = 2762. In
    // compare, 80 kg at 20% gives 64 lean and 16 fat, and 70 kg at 10% gives 63 and 7, hence 1 kg
    // and 9 kg more.
    const std::vector<Case> cases = {
        {L({"calc", "energy", "80", "180", "30", "male", "light"}), 0,
         "Resting Metabolic Rate(RMR):\t1782 kcals\nPhysical Activity Level(PAL):\t704 kcals\n"
         "Thermic Effect of Food(TEF):\t276 kcals\nTotal Daily Energy Expenditure:\t2761 kcals\n"},
        {L({"calc", "energy", "80", "180", "30", "male", "light", "--energy", "kj"}), 0,
         "Resting Metabolic Rate(RMR):\t7454 kj\nPhysical Activity Level(PAL):\t2944 kj\n"
         "Thermic Effect of Food(TEF):\t1155 kj\nTotal Daily Energy Expenditure:\t11554 kj\n"},
        {L({"calc", "energy", "80", "180", "30", "male", "light", "150"}), 1,
         "Please, enter a valid body fat percentage or select \"I don't know\"\n"},
        {L({"calc", "bmi", "176", "5:11", "--units", "imperial"}), 0, "BMI =\t24.6\n"},
        {L({"calc", "bmi", "80", "nan"}), 1, "You have entered an invalid height\n"},
        {L({"calc", "lbm", "80", "0.5"}), 1, "Please, enter a valid body fat percentage\n"},
        {L({"calc", "lbm", "176", "25", "--units", "imperial"}), 0,
         "Lean Body Mass:\t132 lbs\nFat Mass:\t44 lbs\n"},
        {L({"calc", "compare", "80", "20", "70", "10"}), 0,
         "LBM #1 =\t64 kg\nFat Mass #1 =\t16 kg\nLBM #2 =\t63 kg\nFat Mass #2 =\t7 kg\n"
         "Comparison\tBodyweight #1 has 1 kg Lean Body Mass more and 9 kg Fat Mass more than "
         "Bodyweight #2\n"},
        {L({"calc", "waist", "80", "90", "male"}), 0, "Body Fat:\t19.4 %\n"},
        {L({"calc", "waist", "80", "20", "male"}), 1,
         "The formula calculated a negative body fat %. There is something wrong with your "
         "measurements. Please, measure again and check the numbers!\n"},
        {L({"calc", "skinfold3", "30", "female", "15", "20", "25"}), 0, "Body Fat:\t23.5 %\n"},
        {L({"calc", "skinfold7", "30", "female", "15", "20", "25"}), 2, nullptr},
        {L({"calc", "skinfold3", "30", "female", "15", "1000.1", "25"}), 1,
         "Enter a valid skinfold measurement\n"},
        {L({"calc", "height", "1"}), 2, nullptr},
        {L({"calc", "bmi", "80", "180", "--units", "furlongs"}), 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolResult r = RunTool(c.args);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        if (!c.out)
            continue;
        // A success is checked on standard output, a refusal on standard error.
        if (c.status == 0)
            EXPECT_EQ(QString::fromUtf8(r.out), QString::fromUtf8(c.out));
        else
            EXPECT_EQ(r.err, QString::fromUtf8(c.out));
    }
}

TEST(DataToolDashboard, UnreadableDayIsReportedAndShownAsMissing) {
    TempDataFolder dir;
    FixedClock clock(2025, 6, 15);
    ModuleStartup();
    Configurator().SetMetricSystem(msMetric);
    TUser* u = CreateAccount(TestAccount());
    const QString folder = QFileInfo(u->UDir).fileName();
    const double day = DateToDays(QDate(2025, 6, 13));
    TDBC* r = GetCollectionRecord(112, day);
    r->Load();
    r->Data<TCalStat>()->E = 1500;
    r->Save();
    // Commits so the record is in the file before its position and size are read from the handle.
    UserDBFManager().CommitAll();
    XMLDB& db = *UserDBFManager().DBFList.at(r->DBIndex);
    const XMLHandle& h = db.Handle(db.FindXMLHandle(112, day));
    // Copied into locals while the manager is still open, since db and h refer to its data.
    const qint64 pos = h.hFilePosition, size = h.hXMLSize;
    const QString path =
        u->FilePath(QStringLiteral("PS") + TDBFManager::GetSuffix(day) + QStringLiteral(".dat"));
    ModuleShutdown();
    QByteArray bytes = ReadFileBytes(path);
    // The record must lie inside the file before its bytes are changed.
    ASSERT_GE(bytes.size(), pos + size);
    // Keeps the first eight bytes of the record as they were and scrambles the rest of its
    // content.
    for (qint64 i = pos + 8; i < pos + size; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    WriteFileBytes(path, bytes);
    SetDataFolder(QString());

    const auto result = RunTool({QStringLiteral("dashboard"), folder, QStringLiteral("2025-06-13"),
                                 QStringLiteral("--data"), dir.path()});
    // A damaged day does not fail the command: the tool exits with 0, names the day on standard
    // error and shows the balance as N/R.
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("13 June 2025"))) << result.err.toStdString();
    EXPECT_TRUE(lines(result.out).contains(QStringLiteral("Net Calorie Balance\tN/R")));
    // The damaged file is byte for byte what the test wrote, so the tool does not rewrite it.
    EXPECT_EQ(ReadFileBytes(path), bytes);
}
