/*
 * Checks the dashboard panel and the day calendar against Ada's logged-in account, with no
 * scripted dialogs expected except a weigh-in question. The panel test shows today, then the next
 * day, and compares label texts, visibility and mark properties. The goal test first stores diet
 * and weight goal records for today. The calendar test stores an exercise entry two days back and
 * checks the per-day icon marks and today's frame in a rendered image. It also checks that marks
 * for a newly added record appear only after Redraw.
 */
#include "EnergyScreenFixture.h"
#include "energy/screens/DashboardPanel.h"
#include "energy/screens/DayCalendar.h"

#include "energy/CalorieStat.h"
#include "energy/DietGoalStat.h"
#include "storage/PData.h"

#include <QLabel>

namespace {
class DashboardScreensTest : public EnergyScreenTest {
protected:
    static QString text(QWidget& w, const char* name) { return Control<QLabel>(w, name)->text(); }
    static bool shown(QWidget& w, const char* name) {
        // The panel is never shown, so isVisible would be false for every control; isHidden tells
        // which ones the panel hid itself.
        return !Control<QWidget>(w, name)->isHidden();
    }
    static void grab(QWidget& w, const char* file) {
        if (!qEnvironmentVariableIsSet("HALVORA_GRAB"))
            return;
        QCoreApplication::processEvents();
        w.grab().save(qEnvironmentVariable("HALVORA_GRAB") + QLatin1Char('/') +
                      QLatin1String(file));
    }
};
} // namespace

TEST_F(DashboardScreensTest, PanelShowsEveryValue) {
    TDashboardPanel panel;
    panel.resize(720, 560);
    // Everything below comes from ShowDay alone; the widget is only resized, never shown.
    panel.ShowDay(today);
    EXPECT_EQ(text(panel, "userNameLabel"), QStringLiteral("Ada"));
    EXPECT_EQ(text(panel, "balanceDayLabel"), QStringLiteral("15 June, 2025"));
    EXPECT_EQ(text(panel, "eatenValue"), QStringLiteral("Not reported"));
    EXPECT_FALSE(shown(panel, "eatenUnit"));
    EXPECT_EQ(text(panel, "rmrValue"), QStringLiteral("1297"));
    EXPECT_TRUE(shown(panel, "rmrUnit"));
    EXPECT_EQ(text(panel, "rmrUnit"), QStringLiteral("cal"));
    // Nothing eaten is reported for today, so the balance is given as an assumed 0.
    EXPECT_EQ(text(panel, "balanceValue"), QStringLiteral("(assumed) 0"));
    EXPECT_EQ(text(panel, "zoneText"), QStringLiteral("You are in the Inactive Zone!"));
    EXPECT_EQ(text(panel, "zoneHint2"), QStringLiteral("burn 267 additional calories"));
    EXPECT_TRUE(shown(panel, "zonePointer"));
    // The pointer's centre depends on the 720-pixel width set above.
    EXPECT_EQ(Control<QWidget>(panel, "zonePointer")->geometry().center().x(), 91);
    EXPECT_EQ(text(panel, "lastWeighInValue"), QStringLiteral("60 kg"));
    EXPECT_EQ(text(panel, "targetWeightValue"), QStringLiteral("Not Set"));
    EXPECT_FALSE(shown(panel, "goalText1"));
    EXPECT_FALSE(shown(panel, "targetValue"));
    grab(panel, "dashboard-panel.png");

    // A day after today: no balance, no zone, no unit after "N/R".
    panel.ShowDay(today + 1);
    // For a day after today the balance shows N/R, and its unit, the zone pointer and the hint are
    // hidden.
    EXPECT_EQ(text(panel, "balanceValue"), QStringLiteral("N/R"));
    EXPECT_FALSE(shown(panel, "balanceUnit"));
    EXPECT_FALSE(shown(panel, "zonePointer"));
    EXPECT_FALSE(shown(panel, "zoneHint1"));
    EXPECT_EQ(text(panel, "projectedWeightValue"), QStringLiteral("N/A"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DashboardScreensTest, PanelMarksGoalsAndAsksForAWeighInOnce) {
    auto goals = std::make_unique<TDietCompStat>();
    goals->DietCompList.push_back(
        {TDietConstraint::kProtein, TDietConstraint::kAtLeast, 50, TDietConstraint::kGrams, 5});
    // Diet goals are stored under 113 and a maintain-at-58 kg weight goal under 114, both dated
    // today and saved.
    AddCollectionRecord(std::move(goals), 113, today)->Save();
    auto goal = std::make_unique<TWeightGoalStat>();
    goal->WeightGoal = TWeightGoalStat::kMaintain;
    goal->TargetWeight = 58;
    AddCollectionRecord(std::move(goal), 114, today)->Save();
    TDBC* r = FindCollectionRecord(112, today);
    // The projected weight of today's record under 112 is raised to 64 in memory only, with no
    // Save.
    r->Load();
    r->Data<TCalStat>()->PW = 64;

    TDashboardPanel panel;
    bool requested = false;
    QObject::connect(&panel, &TDashboardPanel::WeighInRequested, [&] { requested = true; });
    // The scripted weigh-in question is answered yes, which must emit WeighInRequested.
    dialogs.answer(true);
    panel.ShowDay(today);
    EXPECT_EQ(dialogs.texts(), QStringList{WeighInQuestion()});
    EXPECT_TRUE(requested);
    // An "at least" protein goal is worded as "Eat more than" in the panel.
    EXPECT_EQ(text(panel, "goalText1"), QStringLiteral("Eat more than 50 grams of protein"));
    EXPECT_EQ(Control<QLabel>(panel, "goalMark1")->property("mark").toString(),
              QStringLiteral("not available"));
    EXPECT_TRUE(shown(panel, "targetValue"));
    // The target figure is negative and styled red, and its mark is "negative".
    EXPECT_EQ(text(panel, "targetValue"), QStringLiteral("-4528"));
    EXPECT_TRUE(
        Control<QLabel>(panel, "targetValue")->styleSheet().contains(QStringLiteral("#FF0000")));
    EXPECT_EQ(Control<QLabel>(panel, "targetMark")->property("mark").toString(),
              QStringLiteral("negative"));
    grab(panel, "dashboard-panel-goals.png");

    // The question is asked only once: a second ShowDay of the same day shows no dialog.
    dialogs.clear();
    panel.ShowDay(today);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DashboardScreensTest, CalendarDrawsMarksAndKeepsTodayFramed) {
    // The record two days back gets a weight and one exercise entry and is saved before the
    // calendar is built.
    TDBC* r = GetCollectionRecord(112, today - 2);
    r->Load();
    r->Data<TCalStat>()->PW = 60;
    r->Data<TCalStat>()->SECE.push_back({0.5, QStringLiteral("Running"), 8, 30, 0});
    r->Save();
    TDayCalendar calendar;
    calendar.resize(360, 260);
    EXPECT_EQ(calendar.SelectedDay(), today);
    // Icon slot 0 is set for today, and slot 3 for the day with the saved record.
    EXPECT_TRUE(calendar.MarksOf(DaysToDate(today)).Icons[0]);
    EXPECT_TRUE(calendar.MarksOf(DaysToDate(today - 2)).Icons[3]);
    // Another day is selected so the check below shows today's frame does not depend on selection.
    calendar.setSelectedDate(DaysToDate(today - 2));
    const QImage image = calendar.grab().toImage();
    grab(calendar, "day-calendar.png");
    // Somewhere on the page today's red frame is drawn although another day is selected.
    bool frame = false;
    // Scans the whole image and stops at the first pixel in the frame colour.
    for (int y = 0; y < image.height() && !frame; ++y)
        for (int x = 0; x < image.width() && !frame; ++x)
            frame = image.pixelColor(x, y) == QColor(0xc0, 0x20, 0x20);
    EXPECT_TRUE(frame);
    // New marks after a redraw.
    AddCollectionRecord(nullptr, 115, today - 1);
    // Marks are kept from the last draw, so a record added afterwards does not show until Redraw.
    EXPECT_FALSE(calendar.MarksOf(DaysToDate(today - 1)).Icons[1]);
    calendar.Redraw();
    EXPECT_TRUE(calendar.MarksOf(DaysToDate(today - 1)).Icons[1]);
}
