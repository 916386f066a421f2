/*
 * Tests the bodyweight goals dialog and the WeightScale function behind its weight axis. The
 * dialog opens on maintenance, reads the goal, target weight and target date, and on Calculate
 * writes a description, retitles the chart and redraws an arrow from today's weight to the target.
 * On Adopt it stores a TWeightGoalStat, choosing lose or gain from the target weight, not the
 * combo, and refusing target dates that are not in the future. Helpers read the chart's arrow
 * series, title and description text, and convert days to the chart's millisecond x values.
 */
#include "energy/screens/WeightGoalsForm.h"
#include "EnergyScreenFixture.h"

#include "widgets/HelpHook.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QValueAxis>
#include <cmath>

namespace {
class WeightGoalsFormTest : public EnergyScreenTest {
protected:
    static QString goal(QDialog& d) { return child<QComboBox>(d, "goalCombo")->currentText(); }
    static void chooseGoal(QDialog& d, int index) {
        child<QComboBox>(d, "goalCombo")->setCurrentIndex(index);
    }
    static void setTargetDay(QDialog& d, double day) {
        child<QDateEdit>(d, "targetDateEdit")->setDate(DaysToDate(day));
    }
    static QString description(QDialog& d) {
        return child<QPlainTextEdit>(d, "descriptionText")->toPlainText();
    }
    static QString chartTitle(QDialog& d) {
        return child<QChartView>(d, "bodyweightChart")->chart()->title();
    }
    // The arrow as drawn: its first and last point.
    static QList<QPointF> shaft(QDialog& d) {
        // Falls back to the first line series under the chart view, but prefers the chart series
        // named arrowSeries when there is one.
        auto* s = child<QChartView>(d, "bodyweightChart")->findChild<QLineSeries*>();
        for (QAbstractSeries* a : child<QChartView>(d, "bodyweightChart")->chart()->series())
            if (a->objectName() == QLatin1String("arrowSeries"))
                s = static_cast<QLineSeries*>(a);
        return s ? s->points() : QList<QPointF>();
    }
    static qreal chartX(double day) {
        // The chart's x axis is in milliseconds since the epoch, taken here at local midnight of
        // the given day.
        return QDateTime(DaysToDate(day), QTime(0, 0)).toMSecsSinceEpoch();
    }
};
} // namespace

TEST_F(WeightGoalsFormTest, OpensOnMaintenanceAndDescribesIt) {
    TFWeightGoals d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Set my bodyweight goals over a period of time"));
    EXPECT_EQ(goal(d), QStringLiteral("Maintain weight"));
    EXPECT_FALSE(child<TWeightEdit>(d, "targetWeightEdit")->isEnabled());
    EXPECT_FALSE(child<QDateEdit>(d, "targetDateEdit")->isEnabled());
    // The default target date is today plus 100 days: 15 June + 15 + 31 + 31 + 23 = 23 September.
    EXPECT_EQ(child<QDateEdit>(d, "targetDateEdit")->date(), QDate(2025, 9, 23));
    EXPECT_EQ(chartTitle(d), QStringLiteral("Bodyweight"));
    // With maintenance the arrow is flat at 60 kg, from today to 30 days ahead.
    EXPECT_EQ(shaft(d), QList<QPointF>({{chartX(today), 60}, {chartX(today + 30), 60}}));
    // No description is written until Calculate is pressed.
    EXPECT_TRUE(description(d).isEmpty());

    int topic = 0;
    SetHelpTopicHandler([&](int t) { topic = t; });
    click(d, "helpButton");
    SetHelpTopicHandler({});
    EXPECT_EQ(topic, 77);

    click(d, "calculateButton");
    EXPECT_TRUE(description(d).startsWith(QStringLiteral("Ada,")));
    EXPECT_TRUE(description(d).contains(
        QStringLiteral("to maintain your current weight of 60 kg, your goal is an average daily "
                       "calorie balance of 0 calories (eat as much")));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(WeightGoalsFormTest, TheTargetDecidesTheGoalAndMustLieAhead) {
    TFWeightGoals d;
    chooseGoal(d, 0); // Lose weight
    EXPECT_TRUE(child<TWeightEdit>(d, "targetWeightEdit")->isEnabled());
    // 20 kg is outside the 30–600 kg range, so it is refused and no description is written.
    typeWeight(d, "targetWeightEdit", QStringLiteral("20"));
    click(d, "calculateButton");
    EXPECT_EQ(dialogs.texts(),
              QStringList({"This Weight field requires values between 30 and 600 kg"}));
    EXPECT_TRUE(description(d).isEmpty());

    // Above today's weight: the goal becomes a gain.
    typeWeight(d, "targetWeightEdit", QStringLiteral("63"));
    // today + 29 is 14 July 2025, the date the description names below.
    setTargetDay(d, today + 29);
    dialogs.clear();
    click(d, "calculateButton");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(goal(d), QStringLiteral("Gain weight"));
    // 3 kg in 30 days: 0.7 kg a week.
    EXPECT_EQ(chartTitle(d), QStringLiteral("Average gain 0.7 kg per week."));
    EXPECT_TRUE(
        description(d).contains(QStringLiteral("to reach your goal weight of 63 kg on 14 Jul 2025 "
                                               "you need to gain 3 kg(0.7 kg per week).")));
    // The arrow now ends at the target day and weight.
    EXPECT_EQ(shaft(d).last(), QPointF(chartX(today + 29), 63));

    // Leaving the field with a lower target turns the goal into a loss at once.
    typeWeight(d, "targetWeightEdit", QStringLiteral("58"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // A focus-out on the inner line edit is enough to re-decide the goal, with no button press.
    QApplication::sendEvent(child<TWeightEdit>(d, "targetWeightEdit")->Edit(), &out);
    EXPECT_EQ(goal(d), QStringLiteral("Lose weight"));

    setTargetDay(d, today);
    click(d, "calculateButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Please, select a target date in the future"));
    // Besides refusing today, the form moves the date to the next day, 16 June.
    EXPECT_EQ(child<QDateEdit>(d, "targetDateEdit")->date(), QDate(2025, 6, 16));
}

TEST_F(WeightGoalsFormTest, AdoptingStoresTheGoalAndTheScreenReopensOnIt) {
    {
        TFWeightGoals d;
        // The gain chosen here is overruled on adopt because 55 is below today's 60 kg.
        chooseGoal(d, 2); // Gain weight, but the target is lower
        typeWeight(d, "targetWeightEdit", QStringLiteral("55"));
        setTargetDay(d, today - 3);
        markOpen(d);
        click(d, "adoptButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Please, select a target date in the future"));
        EXPECT_EQ(d.result(), -1);
        // Nothing is stored under 114 while the date is refused.
        EXPECT_TRUE(Collection(114).empty());

        setTargetDay(d, today + 50);
        click(d, "adoptButton");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    const TWeightGoalStat* g = GetCurrentWeightGoal();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->WeightGoal, TWeightGoalStat::kLose);
    EXPECT_EQ(g->TargetWeight, 55);
    EXPECT_EQ(g->TargetDate, today + 50);

    dialogs.clear();
    TFWeightGoals again;
    EXPECT_EQ(goal(again), QStringLiteral("Lose weight"));
    // today + 50 is 4 August 2025, read back from the stored goal.
    EXPECT_EQ(child<QDateEdit>(again, "targetDateEdit")->date(), QDate(2025, 8, 4));
    EXPECT_EQ(child<TWeightEdit>(again, "targetWeightEdit")->Weight(), 55);
    // The calculation ran while opening.
    EXPECT_TRUE(description(again).contains(QStringLiteral("you need to lose 5 kg")));
    EXPECT_TRUE(chartTitle(again).startsWith(QStringLiteral("Average loss ")));
    EXPECT_TRUE(dialogs.shown.empty());

    // Maintenance stores today's weight and no target day.
    chooseGoal(again, 1);
    click(again, "adoptButton");
    g = GetCurrentWeightGoal();
    EXPECT_EQ(g->WeightGoal, TWeightGoalStat::kMaintain);
    EXPECT_EQ(g->TargetWeight, 60);
    EXPECT_EQ(g->TargetDate, 0);
    // A second adoption on the same day still leaves a single record.
    EXPECT_EQ(Collection(114).size(), 1u);
}

TEST(WeightScale, RoundLimitsAndTicks) {
    // Each case gives the lowest and highest weight, the expected round axis limits, the tick
    // count and the label decimals; the tick step is (max − min) / (ticks − 1).
    const struct {
        double low, high;
        double min, max;
        int ticks, decimals;
    } cases[] = {
        {76.9, 83.6, 76, 84, 5, 0},                              // was 77.0 / 78.6 / ... / 83.5
        {59, 61, 59, 61, 5, 1},                                  // steps of 0.5
        {131.2, 134.4, 131, 135, 5, 0}, {48, 92, 40, 100, 7, 0}, // steps of 10
        {60.1, 60.9, 60, 61, 6, 1},                              // steps of 0.2
        {70, 70, 0, 1, 2, 0},                                    // nothing to scale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
        const TWeightScale s = WeightScale(c.low, c.high);
        EXPECT_NEAR(s.Min, c.min, 1e-9);
        EXPECT_NEAR(s.Max, c.max, 1e-9);
        EXPECT_EQ(s.TickCount, c.ticks);
        EXPECT_EQ(s.Decimals, c.decimals);
        // The axis may never start above the lower of the two weights, whatever their order.
        EXPECT_LE(s.Min, std::min(c.low, c.high));
    }
}

TEST_F(WeightGoalsFormTest, RedrawingKeepsOneRoundWeightAxis) {
    TFWeightGoals d;
    chooseGoal(d, 0);
    typeWeight(d, "targetWeightEdit", QStringLiteral("55"));
    setTargetDay(d, today + 90);
    // Calculating twice checks that a redraw replaces the axes instead of adding more.
    click(d, "calculateButton");
    click(d, "calculateButton");
    QChart* chart = child<QChartView>(d, "bodyweightChart")->chart();
    ASSERT_EQ(chart->axes().size(), 2);
    auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    ASSERT_NE(y, nullptr);
    // The step between ticks is derived the same way as in the WeightScale cases, and every tick
    // must land on a whole kilogram.
    const double step = (y->max() - y->min()) / (y->tickCount() - 1);
    for (int i = 0; i < y->tickCount(); ++i) {
        const double tick = y->min() + i * step;
        EXPECT_NEAR(tick, std::round(tick), 1e-9) << tick; // 54, 56, ... for this span
    }
    EXPECT_EQ(y->labelFormat(), QStringLiteral("%.0f"));
}
