/*
 * Runs the data tool's strength subcommand and checks its text output: the rep-max profile, lift
 * goals, the Prilepin table, and the error text and exit status for refused input. strength() puts
 * the subcommand name before the arguments. lines() drops empty lines, so a trailing newline is
 * not counted as a row.
 */
#include "ToolRunner.h"

#include <gtest/gtest.h>

namespace {

QStringList lines(const QByteArray& out) {
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

ToolResult strength(QStringList args) {
    args.prepend(QStringLiteral("strength"));
    return RunTool(args);
}

} // namespace

TEST(DataToolStrength, RepMaxPrintsTheProfile) {
    const ToolResult r =
        strength({QStringLiteral("rm"), QStringLiteral("100"), QStringLiteral("5")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList rows = lines(r.out);
    // A header plus one row per rep count from 1 to 20, which is why 21 repetitions is refused
    // further down.
    ASSERT_EQ(rows.size(), 21);
    EXPECT_EQ(rows[0], QStringLiteral("Weight\tReps to failure\t%1RM"));
    // 100 kg for 5 reps gives an estimated one-rep max of 112.51 kg, which is 100 / 0.8888, the
    // 5-rep fraction that setcalc rm prints. Row 10 is 77.47% of that maximum.
    EXPECT_EQ(rows[1], QStringLiteral("112.51 kg\t1\t100%"));
    EXPECT_EQ(rows[10], QStringLiteral("87.17 kg\t10\t77.47%"));

    const ToolResult lbs =
        strength({QStringLiteral("rm"), QStringLiteral("220"), QStringLiteral("5"),
                  QStringLiteral("--unit"), QStringLiteral("lbs")});
    ASSERT_EQ(lbs.status, 0);
    // Row 5 gives back the lift that was entered: 220 lbs at 5 reps is the 88.88% line, shown in
    // the unit asked for.
    EXPECT_EQ(lines(lbs.out)[5], QStringLiteral("220 lbs\t5\t88.88%"));
}

TEST(DataToolStrength, GoalsAndPrilepin) {
    const ToolResult r =
        strength({QStringLiteral("goals"), QStringLiteral("5"), QStringLiteral("--squat"),
                  QStringLiteral("100:5"), QStringLiteral("--bench"), QStringLiteral("80:10"),
                  QStringLiteral("--deadlift"), QStringLiteral("140:3")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(lines(r.out), QStringList({QStringLiteral("Lift\tGoal weight\treps"),
                                         QStringLiteral("Barbell Squat\t118 kg\t5"),
                                         QStringLiteral("Bench Press\t92 kg\t10"),
                                         QStringLiteral("Deadlift\t164 kg\t3")}));

    const ToolResult p = strength({QStringLiteral("prilepin")});
    ASSERT_EQ(p.status, 0);
    const QStringList rows = lines(p.out);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], QStringLiteral("% 1RM Range\tReps per Set\tOptimal Total\tTotal Range"));
    EXPECT_EQ(rows[4], QStringLiteral("90% and above\t1 - 2\t7\t 4 - 10"));
}

TEST(DataToolStrength, RefusedInputGetsTheScreensMessageAndStatusTwo) {
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"rm", "abc", "5"}, "This Weight field requires values between 0 and 1000 kg"},
        {{"rm", "100", "21"}, "Please, provide the number of repetitions"},
        {{"goals", "5", "--squat", "100:5", "--bench", "80:0", "--deadlift", "140:3"},
         "Please, provide a valid number of Bench repetitions (1 to 20)"},
        {{"goals", "", "--squat", "100:5", "--bench", "80:5", "--deadlift", "140:3"},
         "Please, enter the amount of muscle you would like to gain"},
        {{"goals", "5", "--squat", "100:5", "--bench", "80:5"}, "--deadlift W:R is required"},
        {{"rm", "100", "5", "--unit", "st"}, "--unit takes kg or lbs"},
    };
    // Every refusal exits with status 2 and writes nothing to standard output. Standard error
    // starts with the tool prefix, the screen's message and a newline. SCOPED_TRACE names the case
    // that failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const ToolResult r = strength(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("halvora-data: ") + QLatin1String(c.message) +
                                     QLatin1Char('\n')))
            << r.err.toStdString();
    }
    // An unknown subcommand is also a usage error with status 2.
    EXPECT_EQ(strength({QStringLiteral("squat")}).status, 2);
}
