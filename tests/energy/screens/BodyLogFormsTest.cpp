/*
 * Drives the measurements, phases, recovery and energy-fluctuation dialogs through their named
 * child widgets, the way a user would, and checks what each one shows and what it stores. Each
 * test builds a dialog for the fixture's `today`, types, clicks or changes dates, and reads the
 * message boxes recorded in `dialogs`, whose next Yes/No answer is set with `answer`. Dialogs are
 * scoped so that they close before the test reads the numbered collections. A record there is
 * loaded before its data is read.
 */
#include "EnergyScreenFixture.h"
#include "energy/DayDashboard.h"
#include "energy/RecoveryStat.h"
#include "energy/screens/EnergyFluctuationsForm.h"
#include "energy/screens/MeasurementsForm.h"
#include "energy/screens/PhasesForm.h"
#include "energy/screens/RecoveryForm.h"
#include "nutrition/FoodLogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>

namespace {
// Adds two helpers on top of the shared screen fixture.
class BodyLogFormsTest : public EnergyScreenTest {
protected:
    // Set HALVORA_SCREEN_GRABS to a folder to get a picture of the screen.
    static void grab(QWidget& w, const char* name) {
        // With the variable unset, the function returns before `show`, so ordinary runs never put
        // a window on screen.
        const QString folder = qEnvironmentVariable("HALVORA_SCREEN_GRABS");
        if (folder.isEmpty())
            return;
        w.show();
        w.grab().save(QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png")));
    }
    // Setting the date edit runs the dialog's own date-change handling, so the tests use this to
    // trigger date checks, reverts and day switches.
    static void setDate(QDialog& d, const char* name, double day) {
        child<QDateEdit>(d, name)->setDate(DaysToDate(day));
    }
};
} // namespace

TEST_F(BodyLogFormsTest, MeasurementsCheckDifferencesDeleteAndSave) {
    {
        // A dialog for a week back: the past list holds only the entry being edited.
        TFMeasurements d(today - 7);
        grab(d, "measurements");
        EXPECT_EQ(child<QListWidget>(d, "pastList")->count(), 1);
        EXPECT_EQ(child<QTableWidget>(d, "unilateralGrid")->horizontalHeaderItem(0)->text(),
                  QStringLiteral("Measurement (cm)"));
        d.ValueCell(0)->setText(QStringLiteral("40"));   // Neck
        // Cell 12 is Right Calf. 300 is refused by OK: the message names the row, the bad cell
        // becomes current and nothing is stored.
        d.ValueCell(12)->setText(QStringLiteral("300")); // Right Calf
        click(d, "okButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter a valid Right Calf measurement!"));
        EXPECT_EQ(d.ValueCell(12)->tableWidget()->currentItem(), d.ValueCell(12));
        EXPECT_TRUE(Collection(115).empty());
        // An empty cell is not an error, so clearing the bad value lets OK accept.
        d.ValueCell(12)->setText(QString());
        click(d, "okButton");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // Leaving the scope closed the dialog; exactly one saved entry exists.
    ASSERT_EQ(Collection(115).size(), 1u);

    // Reopening on today lists the saved entry and today's new one, oldest first.
    TFMeasurements d(today);
    ASSERT_EQ(child<QListWidget>(d, "pastList")->count(), 2);
    EXPECT_EQ(child<QListWidget>(d, "pastList")->item(0)->text(), QStringLiteral("8 Jun 2025"));
    // The difference follows the typed value while it is a length below 300 cm.
    d.ValueCell(0)->setText(QStringLiteral("41.5"));
    // 41.5 typed against the saved neck value of 40 gives +1.5. The cell is read-only and
    // highlighted.
    EXPECT_EQ(d.DifferenceCell(0)->text(), QStringLiteral("+1.5"));
    EXPECT_FALSE(d.DifferenceCell(0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(d.DifferenceCell(0)->background().color(), QColor(0xFF, 0xFF, 0xB3));
    d.ValueCell(0)->setText(QStringLiteral("299"));
    // 299 − 40 = 259, still below the limit, so it is shown with a plus sign.
    EXPECT_EQ(d.DifferenceCell(0)->text(), QStringLiteral("+259"));
    d.ValueCell(0)->setText(QStringLiteral("300"));
    EXPECT_EQ(d.DifferenceCell(0)->text(), QString());
    // 39 stays typed so that the next steps carry an unsaved value for today's entry.
    d.ValueCell(0)->setText(QStringLiteral("39"));

    // Showing the older entry checks the current one first; its difference cells stay empty.
    child<QListWidget>(d, "pastList")->setCurrentRow(0);
    EXPECT_EQ(d.ValueCell(0)->text(), QStringLiteral("40"));
    EXPECT_EQ(d.DifferenceCell(0)->text(), QString());
    // A date another entry has is refused and reverts.
    setDate(d, "measureDateEdit", today);
    EXPECT_EQ(dialogs.last(), QStringLiteral("You have already taken measurements on 15 June "
                                             "2025!\r\nPlease select another date!"));
    // The refused date reverts to the older entry's own date.
    EXPECT_EQ(child<QDateEdit>(d, "measureDateEdit")->date(), QDate(2025, 6, 8));

    // "Delete Measurements" asks; No keeps the entry, Yes removes it.
    dialogs.answer(false);
    click(d, "deleteButton");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("Do you really want to delete the measurements of 8 June 2025?"));
    // With No, the working log still holds both entries.
    EXPECT_EQ(d.WorkingLog().List().size(), 2u);
    dialogs.answer(true);
    click(d, "deleteButton");
    ASSERT_EQ(d.WorkingLog().List().size(), 1u);
    // After the older entry is deleted, today's entry is shown with the 39 typed earlier still in
    // it.
    EXPECT_EQ(d.ValueCell(0)->text(), QStringLiteral("39"));
    dialogs.answer(true);
    click(d, "deleteButton");
    // Deleting the last entry disables the grid and the delete button and clears the cells.
    EXPECT_FALSE(child<QTableWidget>(d, "unilateralGrid")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(d, "deleteButton")->isEnabled());
    EXPECT_EQ(d.ValueCell(0)->text(), QString());
    // "New Measurements" starts today again.
    click(d, "newButton");
    EXPECT_TRUE(child<QTableWidget>(d, "unilateralGrid")->isEnabled());
    EXPECT_EQ(child<QDateEdit>(d, "measureDateEdit")->date(), QDate(2025, 6, 15));
    // Cell 7 is the waist, as the stored `Waist` field shows below.
    d.ValueCell(7)->setText(QStringLiteral("70"));
    click(d, "okButton");
    // Both earlier entries were deleted, so the single record is the new one.
    ASSERT_EQ(Collection(115).size(), 1u);
    Collection(115)[0]->Load();
    EXPECT_EQ(Collection(115)[0]->Data<TMeasureStat>()->Waist, 70);
}

TEST_F(BodyLogFormsTest, MeasurementsCancelDiscards) {
    // A typed value followed by Cancel rejects the dialog and stores nothing.
    TFMeasurements d(today);
    d.ValueCell(0)->setText(QStringLiteral("40"));
    click(d, "cancelButton");
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(Collection(115).empty());
}

TEST_F(BodyLogFormsTest, PhasesNewEditSortDeleteAndSave) {
    TFPhases d;
    grab(d, "phases");
    auto* grid = child<QTableWidget>(d, "phasesGrid");
    // No phases yet: the properties group and Delete are disabled, and the start date edit
    // defaults to today.
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_FALSE(child<QGroupBox>(d, "propertiesGroup")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(d, "deleteButton")->isEnabled());
    EXPECT_EQ(child<QDateEdit>(d, "startDateEdit")->date(), QDate(2025, 6, 15));

    click(d, "newButton");
    click(d, "newButton");
    ASSERT_EQ(grid->rowCount(), 2);
    // The second new phase becomes the selected row and shows its default name and a start one day
    // before today.
    EXPECT_EQ(d.Selected(), 1);
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("A New Phase"));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("14 Jun 2025"));
    // Edits in the properties group update the selected row at once.
    child<QComboBox>(d, "nameCombo")->setEditText(QStringLiteral("Cutting Phase"));
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("Cutting Phase"));
    child<QComboBox>(d, "colorCombo")->setCurrentIndex(1); // Red
    child<QPlainTextEdit>(d, "notesEdit")->setPlainText(QStringLiteral("12 weeks"));
    // The end date before the start is refused and reverts; so is a start day another has.
    setDate(d, "endDateEdit", today - 3);
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("Please, select an ending date that is after the starting date"));
    // The refused end date reverts to its previous value.
    EXPECT_EQ(child<QDateEdit>(d, "endDateEdit")->date(), QDate(2025, 6, 14));
    setDate(d, "endDateEdit", today + 30);
    // The other new phase starts today, so this start date is refused.
    setDate(d, "startDateEdit", today);
    EXPECT_TRUE(dialogs.last().startsWith(
        QStringLiteral("You have already defined a phase starting on 15 June 2025!")));
    setDate(d, "startDateEdit", today + 31);
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("Please, select a starting date that is before the ending date"));
    // Ten days back is before the end date and unused, so it is accepted.
    setDate(d, "startDateEdit", today - 10);

    // The two sort buttons order the rows in opposite directions. The selection follows the
    // Cutting Phase from row 1 to row 0.
    click(d, "sortUpButton");
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("A New Phase"));
    EXPECT_EQ(d.Selected(), 1);
    click(d, "sortDownButton");
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Cutting Phase"));
    EXPECT_EQ(d.Selected(), 0);

    // Delete asks with the phase's name; No keeps it.
    grid->selectRow(1);
    dialogs.answer(false);
    click(d, "deleteButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Do you really want to delete phase: A New Phase ?"));
    EXPECT_EQ(grid->rowCount(), 2);
    dialogs.answer(true);
    click(d, "deleteButton");
    EXPECT_EQ(grid->rowCount(), 1);
    click(d, "okButton");
    // Only the phase left after the delete is stored.
    ASSERT_EQ(Collection(116).size(), 1u);
    Collection(116)[0]->Load();
    const TPhaseStat* p = Collection(116)[0]->Data<TPhaseStat>();
    EXPECT_EQ(p->PhaseName, QStringLiteral("Cutting Phase"));
    EXPECT_EQ(p->PhaseColor, 0x0000FFu);
    EXPECT_EQ(p->PhaseNotes, QStringLiteral("12 weeks"));
    EXPECT_EQ(WholeDay(p->EndDate), WholeDay(today + 30));
    // Today lies between the stored start and end, so the calendar flags for today carry that
    // phase's colour.
    EXPECT_EQ(CalendarDrawFlags(today).PhaseColours, std::vector<quint32>{0x0000FF});
}

TEST_F(BodyLogFormsTest, RecoveryScoreDateChangeAndSave) {
    TFRecovery d(today);
    grab(d, "recovery");
    // The score stays blank until the hours and every questionnaire group have an answer; a new
    // day wakes up at 6:30.
    EXPECT_EQ(child<QLineEdit>(d, "scoreEdit")->text(), QString());
    EXPECT_EQ(child<QTimeEdit>(d, "wakeUpEdit")->time(), QTime(6, 30));
    type(d, "hoursEdit", QStringLiteral("8"));
    // Before each group is answered the score is still blank. It only appears once all six groups
    // have one.
    for (const char* group : {"sleepGroup", "appetiteGroup", "pulseGroup", "energyGroup",
                              "performanceGroup", "desireGroup"}) {
        EXPECT_EQ(child<QLineEdit>(d, "scoreEdit")->text(), QString()) << group;
        const QByteArray name = QByteArray(group) + "Answer1";
        child<QRadioButton>(d, name.constData())->click();
    }
    EXPECT_EQ(child<QLineEdit>(d, "scoreEdit")->text(), QStringLiteral("4.13"));
    // Hours that aren't a number blank the score again.
    type(d, "hoursEdit", QStringLiteral("eight"));
    EXPECT_EQ(child<QLineEdit>(d, "scoreEdit")->text(), QString());
    type(d, "hoursEdit", QStringLiteral("11"));
    child<QCheckBox>(d, "coldsCheck")->setChecked(true);
    EXPECT_EQ(child<QLineEdit>(d, "scoreEdit")->text(),
              QStringLiteral("3.94")); // components 0, 2, 1, 1, 0, 1, 1, 1
    child<QTimeEdit>(d, "wakeUpEdit")->setTime(QTime(7, 15));

    // Another day stores this one first and shows an empty questionnaire.
    setDate(d, "recoveryDateEdit", today - 1);
    EXPECT_EQ(child<QLineEdit>(d, "hoursEdit")->text(), QString());
    EXPECT_EQ(child<QRadioButton>(d, "sleepGroupAnswer1")->isChecked(), false);
    // The empty day shows no answers and the default wake-up time.
    EXPECT_EQ(child<QTimeEdit>(d, "wakeUpEdit")->time(), QTime(6, 30));
    // Going back restores the answers, the colds box and the wake-up time that were kept for this
    // day.
    setDate(d, "recoveryDateEdit", today);
    EXPECT_EQ(child<QLineEdit>(d, "hoursEdit")->text(), QStringLiteral("11"));
    EXPECT_TRUE(child<QCheckBox>(d, "coldsCheck")->isChecked());
    EXPECT_EQ(child<QTimeEdit>(d, "wakeUpEdit")->time(), QTime(7, 15));
    click(d, "okButton");
    // One record only: the empty day that was visited adds none.
    ASSERT_EQ(Collection(117).size(), 1u);
    Collection(117)[0]->Load();
    const TRecoveryStat* s = Collection(117)[0]->Data<TRecoveryStat>();
    EXPECT_EQ(s->HoursSlept, 11);
    EXPECT_EQ(s->RColds, 2);
    // The eight components 0, 2, 1, 1, 0, 1, 1, 1 have squares that sum to 9, so the score is 5 −
    // √(9/8) ≈ 5 − 1.061 = 3.94.
    EXPECT_NEAR(s->GetRecScore(), 5 - std::sqrt(9.0 / 8), 1e-12);
    // The wake-up time is stored as a fraction of a day: 7:15 is 7.25 hours, so 7.25 / 24.
    EXPECT_NEAR(s->RWakeUpTime, 7.25 / 24, 1e-9);
}

TEST_F(BodyLogFormsTest, RecoveryCancelDiscards) {
    // Cancel after typing hours stores no record.
    TFRecovery d(today);
    type(d, "hoursEdit", QStringLiteral("7"));
    click(d, "cancelButton");
    EXPECT_TRUE(Collection(117).empty());
}

TEST_F(BodyLogFormsTest, FluctuationsCalculateWarnSetAllAndSaveTheWakeUp) {
    // Writes today's food log straight to the food-log files, so the dialog has two meals to list.
    // The files are closed again before the dialog opens.
    OpenFoodLogFiles(user->UDir);
    TDaysMeals log;
    log.ForDate = today;
    for (double hour : {8.0, 13.0}) {
        // A meal's time is a fraction of a day, so 8:00 is 8 / 24.
        auto meal = std::make_unique<TMeal>(QStringLiteral("Meal"), hour / 24);
        TFoodItem rice(QStringLiteral("Rice"));
        rice.Energy = 100;
        auto w = std::make_unique<TWFoodItem>(rice);
        w->WIndex = 0;
        w->WModifier = 300;
        w->WModifierString = QStringLiteral("300");
        meal->WFL.push_back(std::move(w));
        log.Meals.push_back(std::move(meal));
    }
    SaveFoodLog(log);
    CloseFoodLogFiles();

    {
        TFTNA d(today);
        auto* grid = child<QTableWidget>(d, "mealGrid");
        ASSERT_EQ(grid->rowCount(), 6);
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("08:00 Meal"));
        EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("240"));
        EXPECT_FALSE(grid->item(2, 1)->flags() & Qt::ItemIsSelectable);
        // The first editable cell, the first meal's digestion time, is current when the dialog
        // opens.
        EXPECT_EQ(grid->currentItem(), grid->item(0, 1));
        EXPECT_EQ(child<QTimeEdit>(d, "wakeUpEdit")->time(), QTime(6, 30));

        // A digestion time that isn't a number stops Calculate: the message is shown, the bad cell
        // becomes current and nothing is drawn.
        grid->item(1, 1)->setText(QStringLiteral("abc"));
        click(d, "calculateButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Invalid Digestion Time!"));
        EXPECT_EQ(grid->currentItem(), grid->item(1, 1));
        EXPECT_FALSE(d.Result().Drawn);
        child<QSpinBox>(d, "digestionSpin")->setValue(0);
        // With the spin box at 0, Set All writes 1 into the digestion cells.
        click(d, "setAllButton");
        EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("1"));

        child<QTimeEdit>(d, "wakeUpEdit")->setTime(QTime(16, 1));
        click(d, "calculateButton");
        // A wake-up of 16:01 is refused as too late; 7:00 is accepted.
        EXPECT_TRUE(dialogs.last().startsWith(QStringLiteral("Wake up time is too late")));
        child<QTimeEdit>(d, "wakeUpEdit")->setTime(QTime(7, 0));
        click(d, "calculateButton");
        ASSERT_TRUE(d.Result().Drawn);
        // 1440 points is one per minute of the day (24 × 60).
        EXPECT_EQ(d.Series()->count(), 1440);
        EXPECT_EQ(child<QLabel>(d, "highestLabel")->text(), d.Result().Highest);
        EXPECT_TRUE(child<QLabel>(d, "lowestLabel")
                        ->text()
                        .startsWith(QStringLiteral("Lowest Energy Balance = ")));
        grab(d, "fluctuations-day");

        // Another day without food: the warning, and the changed wake-up saved for the old day.
        setDate(d, "dateEdit", today - 1);
        EXPECT_EQ(dialogs.last(), QStringLiteral("You have logged no food for 14 June 2025! "
                                                 "Please select another date"));
        EXPECT_FALSE(child<QPushButton>(d, "calculateButton")->isEnabled());
        EXPECT_FALSE(child<QWidget>(d, "balanceChart")->isVisibleTo(&d));
        // Switching days wrote the 7:00 wake-up into today's recovery record as 7 / 24.
        TDBC* r = FindCollectionRecord(117, today);
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->Data<TRecoveryStat>()->RWakeUpTime, 7.0 / 24, 1e-9);
        setDate(d, "dateEdit", today);
        child<QTimeEdit>(d, "wakeUpEdit")->setTime(QTime(5, 0));
        d.reject(); // not OK: the change is dropped
    }
    // After the rejected dialog, the record still holds 7:00, not the 5:00 typed before rejecting.
    TDBC* r = FindCollectionRecord(117, today);
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->Data<TRecoveryStat>()->RWakeUpTime, 7.0 / 24, 1e-9);
    {
        TFTNA d(today);
        // A new dialog reads the stored 7:00. OK then stores 5:30 as 5.5 / 24.
        EXPECT_EQ(child<QTimeEdit>(d, "wakeUpEdit")->time(), QTime(7, 0));
        child<QTimeEdit>(d, "wakeUpEdit")->setTime(QTime(5, 30));
        click(d, "okButton");
    }
    EXPECT_NEAR(FindCollectionRecord(117, today)->Data<TRecoveryStat>()->RWakeUpTime, 5.5 / 24,
                1e-9);
}
