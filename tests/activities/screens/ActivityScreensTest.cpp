// The activities screens offscreen: the dictionary with its editor, the MET picker, the
// activities log and the calorie-burn calculator.
#include "ScriptedDialogs.h"
#include "TestAccount.h"
#include "activities/Activities.h"
#include "activities/ActivityEnergy.h"
#include "activities/screens/CalBurnForm.h"
#include "activities/screens/SelectMETForm.h"
#include "activities/screens/SportEditForm.h"
#include "activities/screens/SportsForm.h"
#include "activities/screens/SportsLogForm.h"
#include "base/Configurator.h"
#include "base/DataFolder.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "gui/ScreenDriver.h"
#include "storage/PData.h"
#include "widgets/HelpHook.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Each screen test runs logged in with the dictionary file holding the five activities below;
// dialogs records the messages the screens show and answers their questions as told.
class ActivityScreensTest : public LoggedInTest {
protected:
    ScriptedDialogs dialogs;
    const double today = DateToDays(QDate(2025, 6, 15));

    void SetUp() override {
        LoggedInTest::SetUp();
        // Metric units, calories, a point and 24-hour time fix the texts the screens produce, such
        // as 12:00 and 3.8.
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetFloatingChar(QLatin1Char('.'));
        Configurator().SetTimeFormat(hr24);
        // The file is opened, the five activities saved, the file closed and Activities() loaded
        // from it, so the in-memory list matches the file when each test starts.
        OpenActivityFile();
        // Overrun drills holds run inside a word for the search tests, and Rope jumping sits at
        // the top MET of 23.
        const struct {
            const char* name;
            double met;
            int minutes;
        } sports[] = {{"Running, 6 mph (10 min/mile)", 10, 30},
                      {"Overrun drills", 8, 20},
                      {"Bowling", 3.8, 60},
                      {"Walking, 3 mph", 3.5, 45},
                      {"Rope jumping, fast", 23, 10}};
        for (const auto& s : sports) {
            TSport sport;
            sport.Activity = QLatin1String(s.name);
            sport.METValue = s.met;
            sport.DefaultPeriod = s.minutes;
            SaveActivity(sport);
        }
        CloseActivityFile();
        LoadActivities();
    }
    void TearDown() override {
        // Frees the loaded list and closes the file only if a test left it open, before the base
        // TearDown.
        FreeActivities();
        if (ActivityFileOpen())
            CloseActivityFile();
        LoggedInTest::TearDown();
    }

    static QStringList column(QTreeWidget* list, int c) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }
    // All column texts of row r, or an empty list when r is past the end.
    static QStringList row(QTreeWidget* list, int r) {
        QStringList out;
        QTreeWidgetItem* item = list->topLevelItem(r);
        for (int c = 0; item && c < item->columnCount(); ++c)
            out << item->text(c);
        return out;
    }
    // The first-column text of the current item, or an empty string when none is current.
    static QString current(QTreeWidget* list) {
        return list->currentItem() ? list->currentItem()->text(0) : QString();
    }
    static void selectRows(QTreeWidget* list, std::initializer_list<int> rows) {
        list->clearSelection();
        for (int r : rows)
            list->topLevelItem(r)->setSelected(true);
    }
    // Sets the current item and emits itemClicked by hand, since Qt emits that signal only for a
    // real click.
    static void clickRow(QTreeWidget* list, int r) {
        QTreeWidgetItem* item = list->topLevelItem(r);
        list->setCurrentItem(item);
        Q_EMIT list->itemClicked(item, 0);
    }
    // QDialog's accept and reject set the result to Accepted or Rejected, so a result still at -1
    // afterwards shows the dialog stayed open.
    static void markOpen(QDialog& d) { d.setResult(-1); }
    static QStringList storedNames() {
        // Freeing and reloading reads the names back from the file, so the check sees what was
        // committed rather than the in-memory list.
        FreeActivities();
        LoadActivities();
        QStringList out;
        for (const auto& s : *Activities())
            out << s->Activity;
        return out;
    }
    static std::vector<TSECERec> stored(double day) {
        TDBC* r = FindCollectionRecord(112, day);
        if (!r)
            return {};
        r->Load();
        return r->Data<TCalStat>()->SECE;
    }
};

// Sends the key synchronously to w, as a typed key would arrive.
void pressKey(QWidget* w, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

} // namespace

TEST_F(ActivityScreensTest, DictionaryListsSearchesAndFinds) {
    TFSports d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Physical Activities Dictionary"));
    QTreeWidget* list = Control<QTreeWidget>(d, "sportList");
    ASSERT_EQ(list->topLevelItemCount(), 5);
    // The expected row is built from TodayActivityRMR, so Bowling's figures are not written into
    // the test.
    const double rmr = TodayActivityRMR();
    ASSERT_GT(rmr, 0);
    const TActivityEnergyTexts bowling = ActivityEnergyTexts(3.8, 60, rmr, eCalories);
    // Rows are sorted by name, Bowling first, with the duration and both figures followed by their
    // units.
    EXPECT_EQ(row(list, 0),
              QStringList({"Bowling", "60 min", bowling.Burned + " cal", bowling.Added + " cal"}));
    // Names go through the metric conversion of units.
    EXPECT_EQ(column(list, 0)[3],
              LocalizeUnitsText(QStringLiteral("Running, 6 mph (10 min/mile)")));
    EXPECT_FALSE(Control<QPushButton>(d, "editButton")->isEnabled());

    // A letter typed on the list goes to the search box and highlights without narrowing.
    pressKey(list, Qt::Key_O, QStringLiteral("o"));
    EXPECT_EQ(Control<QLineEdit>(d, "searchEdit")->text(), QStringLiteral("o"));
    // Overrun drills becomes current as the first name starting with o, while Bowling holds an o
    // only inside, and all five rows stay listed.
    EXPECT_EQ(current(list), QStringLiteral("Overrun drills"));
    Type(d, "searchEdit", QStringLiteral("run 6"));
    // Qt emits textEdited only for user edits, so the test emits it to run the highlighting done
    // while typing; run 6 matches Running, 6 mph and enables Edit.
    Q_EMIT Control<QLineEdit>(d, "searchEdit")->textEdited(QStringLiteral("run 6"));
    EXPECT_EQ(list->topLevelItemCount(), 5);
    EXPECT_TRUE(current(list).startsWith(QStringLiteral("Running")));
    EXPECT_TRUE(Control<QPushButton>(d, "editButton")->isEnabled());

    Type(d, "searchEdit", QStringLiteral("run"));
    // Find narrows the list to names with a word starting with the text, so Overrun drills drops
    // out and one row is left; Show All brings all five back and clears the box.
    Click(d, "findButton");
    // "Overrun" holds "run" only inside a word.
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_TRUE(current(list).startsWith(QStringLiteral("Running")));
    Control<QAction>(d, "showAllAction")->trigger();
    EXPECT_EQ(list->topLevelItemCount(), 5);
    EXPECT_TRUE(Control<QLineEdit>(d, "searchEdit")->text().isEmpty());

    // With two rows selected, Edit and Delete are disabled.
    selectRows(list, {0, 1});
    EXPECT_FALSE(Control<QAction>(d, "editAction")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(d, "deleteButton")->isEnabled());

    const struct {
        const char* action;
        QKeySequence key;
    } shortcuts[] = {{"newAction", QKeySequence(Qt::CTRL | Qt::Key_N)},
                     {"showAllAction", QKeySequence(Qt::CTRL | Qt::Key_A)}};
    for (const auto& s : shortcuts)
        EXPECT_EQ(Control<QAction>(d, s.action)->shortcut(), s.key) << s.action;
    int topic = 0;
    // The handler catches the help request so it can be checked without opening help, and is
    // cleared before the check so later tests are not affected; the button asks for topic 81.
    SetHelpTopicHandler([&](int t) { topic = t; });
    Click(d, "helpButton");
    SetHelpTopicHandler({});
    EXPECT_EQ(topic, 81);
}

TEST_F(ActivityScreensTest, DictionaryAddsEditsCopiesAndDeletes) {
    // Each then queues the steps for the next dialog that opens, in order; done confirms every
    // queued step ran.
    ScreenScript script;
    auto d = std::make_unique<TFSports>();
    QTreeWidget* list = Control<QTreeWidget>(*d, "sportList");

    // New: each refusal keeps the editor open, then the activity is stored.
    script.then([this](QDialog& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("New Physical Activity"));
        EXPECT_EQ(Control<QLineEdit>(e, "nameEdit")->text(), QStringLiteral("New Activity..."));
        // Marks the editor open so each refused OK can be seen to leave the result at -1.
        markOpen(e);
        const struct {
            const char* name;
            const char* minutes;
            const char* met;
            const char* message;
        } refusals[] = {
            {"  ", "30", "5", "Please, provide a Name for the acitivity!"},
            {"Kayaking", "0", "5", "Invalid duration!"},
            {"Kayaking", "1441", "5", "Invalid duration!"},
            {"Kayaking", "30", "0.8", "Invalid MET value!"},
            {"Kayaking", "30", "nan", "Invalid MET value!"},
        };
        // Each refusal row differs from a valid input in one field only, and each shows its
        // message and leaves the editor open.
        for (const auto& r : refusals) {
            Type(e, "nameEdit", QLatin1String(r.name));
            Type(e, "durationEdit", QLatin1String(r.minutes));
            Type(e, "metEdit", QLatin1String(r.met));
            Click(e, "okButton");
            EXPECT_EQ(dialogs.last(), QLatin1String(r.message)) << r.name << r.minutes << r.met;
            EXPECT_EQ(e.result(), -1);
        }
        // The last refusal row left 30 in durationEdit, so only the name and MET are typed; the
        // name's outer spaces are trimmed before it is listed.
        Type(e, "nameEdit", QStringLiteral(" Kayaking "));
        Type(e, "metEdit", QStringLiteral("5"));
        EXPECT_FALSE(Control<QLineEdit>(e, "burnedResult")->text().isEmpty());
        Click(e, "okButton");
    });
    Control<QAction>(*d, "newAction")->trigger();
    // The new activity is listed in name order, after Bowling, and made current.
    EXPECT_EQ(column(list, 0).indexOf(QStringLiteral("Kayaking")), 1);
    EXPECT_EQ(current(list), QStringLiteral("Kayaking"));

    // Edit puts the edited activity in its place.
    script.then([](QDialog& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Edit Physical Activity "));
        EXPECT_EQ(Control<QLineEdit>(e, "nameEdit")->text(), QStringLiteral("Bowling"));
        EXPECT_EQ(Control<QLineEdit>(e, "metEdit")->text(), QStringLiteral("3.8"));
        Type(e, "nameEdit", QStringLiteral("Zumba"));
        Click(e, "okButton");
    });
    selectRows(list, {0});
    Click(*d, "editButton");
    // The edited entry keeps its row even though Zumba would sort last.
    EXPECT_EQ(column(list, 0).mid(0, 2), QStringList({"Zumba", "Kayaking"}));

    // Edit a Copy keeps the original; Cancel stores nothing.
    script.then([](QDialog& e) {
        EXPECT_EQ(Control<QLineEdit>(e, "nameEdit")->text(), QStringLiteral("A Copy of Kayaking"));
        Click(e, "okButton");
    });
    // Two scripts for two copies: the first copy is stored, the second is cancelled.
    script.then([](QDialog& e) { Click(e, "cancelButton"); });
    selectRows(list, {1});
    Click(*d, "copyButton");
    // The stored copy is put at the top of the list, and the cancelled copy leaves the count at 7.
    EXPECT_EQ(list->topLevelItemCount(), 7);
    EXPECT_EQ(column(list, 0).first(), QStringLiteral("A Copy of Kayaking"));
    selectRows(list, {0});
    Click(*d, "copyButton");
    EXPECT_EQ(list->topLevelItemCount(), 7);

    // Delete asks first.
    selectRows(list, {0});
    // Answering no to the question leaves all seven rows; the action, answered yes, deletes the
    // copy.
    dialogs.answer(false);
    Click(*d, "deleteButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Do you really want to delete A Copy of Kayaking?"));
    EXPECT_EQ(list->topLevelItemCount(), 7);
    dialogs.answer(true);
    Control<QAction>(*d, "deleteAction")->trigger();
    EXPECT_EQ(list->topLevelItemCount(), 6);
    EXPECT_TRUE(script.done());

    // OK commits the dictionary; the names read back from the file come sorted, with Bowling
    // renamed and the deleted copy gone.
    Click(*d, "okButton");
    d.reset();
    EXPECT_EQ(storedNames(),
              QStringList({"Kayaking", "Overrun drills", "Rope jumping, fast",
                           "Running, 6 mph (10 min/mile)", "Walking, 3 mph", "Zumba"}));
}

TEST_F(ActivityScreensTest, FailedCommitIsReportedAndTheListReadAgain) {
    ScreenScript script;
    TFSports d;
    script.then([](QDialog& e) {
        Type(e, "nameEdit", QStringLiteral("Kayaking"));
        Type(e, "durationEdit", QStringLiteral("30"));
        Type(e, "metEdit", QStringLiteral("5"));
        Click(e, "okButton");
    });
    Control<QAction>(d, "newAction")->trigger();
    // Before OK the new activity is in the in-memory list but not yet in the file.
    ASSERT_EQ(Activities()->size(), 6u);
    // A folder in the way of the temporary file makes the commit fail.
    ASSERT_TRUE(QDir(GetDataFolder()).mkdir(QStringLiteral("SAAtmp")));
    // The commit fails because the folder takes the temporary file's name; exactly one error is
    // shown, the file ends closed, and the list is read again from the file, back to five.
    Click(d, "okButton");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Error_);
    EXPECT_TRUE(dialogs.last().startsWith(QStringLiteral("The activities dictionary could not be "
                                                         "saved")))
        << dialogs.last().toStdString();
    EXPECT_FALSE(ActivityFileOpen());
    EXPECT_EQ(Activities()->size(), 5u); // as the file holds it
}

TEST_F(ActivityScreensTest, EditorCalculatesMET) {
    TSport sport;
    sport.Activity = QStringLiteral("Rowing");
    sport.METValue = 8;
    sport.DefaultPeriod = 30;
    // With 1440 passed after the sport, the 8 MET, 30 minute sport shows 240 and 204, the figures
    // of RMR 1440 in the energy tests; a duration of 0 then clears them at once.
    TAESportForm e(sport, false, 1440);
    EXPECT_EQ(Control<QLineEdit>(e, "burnedResult")->text(), QStringLiteral("240"));
    EXPECT_EQ(Control<QLineEdit>(e, "addedResult")->text(), QStringLiteral("204"));
    Type(e, "durationEdit", QStringLiteral("0"));
    EXPECT_TRUE(Control<QLineEdit>(e, "burnedResult")->text().isEmpty());
    const struct {
        const char* energy;
        const char* minutes;
        const char* message; // "" for none
        const char* met;
    } cases[] = {
        {"300", "30", "", "10"},
        {"0", "30", "Invalid Calories Burned Number!", ""},
        {"lots", "30", "Invalid Calories Burned Number!", ""},
        {"300", "0", "Invalid Duration!", ""},
        {"300", "", "Invalid Duration!", ""},
        {"1000", "1", "The resulting MET value is impossible. Please, provide correct data!", ""},
    };
    // The calculator rows: 300 calories in 30 minutes gives MET 10; a bad energy, a bad duration,
    // or 1000 calories in one minute, which would be 1000 MET, shows a message and leaves the
    // result empty.
    for (const auto& c : cases) {
        dialogs.clear();
        Type(e, "calcEnergyEdit", QLatin1String(c.energy));
        Type(e, "calcMinutesEdit", QLatin1String(c.minutes));
        Click(e, "calculateButton");
        EXPECT_EQ(dialogs.last(), QLatin1String(c.message)) << c.energy << "/" << c.minutes;
        EXPECT_EQ(Control<QLineEdit>(e, "resultMetEdit")->text(), QLatin1String(c.met));
    }
    // Cancelling leaves the passed sport as it was, though durationEdit was set to 0.
    Click(e, "cancelButton");
    EXPECT_EQ(sport.DefaultPeriod, 30);
}

TEST_F(ActivityScreensTest, PickerReturnsTheSelectedMET) {
    ScreenScript script;
    // The picker lists name and MET sorted by name and keeps OK disabled until an activity is
    // current.
    script.then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Select MET"));
        QTreeWidget* list = Control<QTreeWidget>(d, "metList");
        EXPECT_EQ(row(list, 0), QStringList({"Bowling", "3.8"}));
        EXPECT_FALSE(Control<QPushButton>(d, "okButton")->isEnabled());
        // Filtering to rope leaves one row, made current as the best match, so OK is enabled and
        // the label shows its MET.
        Type(d, "filterEdit", QStringLiteral("rope"));
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_TRUE(Control<QPushButton>(d, "okButton")->isEnabled()); // the best match
        EXPECT_EQ(Control<QLabel>(d, "selectedMET")->text(), QStringLiteral("23"));
        Click(d, "okButton");
    });
    script.then([](QDialog& d) { Click(d, "cancelButton"); });
    const auto picked = SelectMET();
    ASSERT_TRUE(picked.has_value());
    EXPECT_DOUBLE_EQ(picked->MET, 23);
    EXPECT_EQ(picked->Name, QStringLiteral("Rope jumping, fast"));
    // Cancel, scripted second, makes SelectMET return no value.
    EXPECT_FALSE(SelectMET().has_value());
}

TEST_F(ActivityScreensTest, LogLogsDeletesAndSavesTwoDays) {
    // A day whose workout entry comes first.
    TDBC* r = GetCollectionRecord(112, today - 1);
    r->Load();
    // Entries are given as time, name, MET, minutes and type; the type 1 workout comes first and
    // is not listed.
    r->Data<TCalStat>()->SECE = {{0.25, QStringLiteral("Workout"), 6, 60, 1},
                                 {0.5, QStringLiteral("Swim"), 8, 30, 0}};
    r->Save();

    TFSportsLog d(today - 1);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Log Physical Activities"));
    QTreeWidget* logged = Control<QTreeWidget>(d, "loggedList");
    EXPECT_EQ(logged->headerItem()->text(0), QStringLiteral("Logged Activities 14 June 2025"));
    ASSERT_EQ(logged->topLevelItemCount(), 1);
    EXPECT_EQ(row(logged, 0)[0], QStringLiteral("12:00 Swim"));
    // Nothing is pending yet, so Save and Log start disabled.
    EXPECT_FALSE(Control<QPushButton>(d, "saveButton")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(d, "logButton")->isEnabled());

    // Clicking an activity fills the fields; the figures follow.
    QTreeWidget* activities = Control<QTreeWidget>(d, "activityList");
    Type(d, "filterEdit", QStringLiteral("walk"));
    ASSERT_EQ(activities->topLevelItemCount(), 1);
    // Clicking the filtered row copies its MET, default minutes and localized name into the
    // fields, and the figures are filled at once.
    clickRow(activities, 0);
    EXPECT_EQ(Control<QLineEdit>(d, "metEdit")->text(), QStringLiteral("3.5"));
    EXPECT_EQ(Control<QLineEdit>(d, "durationEdit")->text(), QStringLiteral("45"));
    const QString walking = LocalizeUnitsText(QStringLiteral("Walking, 3 mph"));
    EXPECT_EQ(Control<QLineEdit>(d, "nameEdit")->text(), walking);
    EXPECT_FALSE(Control<QLineEdit>(d, "burnedResult")->text().isEmpty());
    // MET 24 is out of range, so the figures clear and logging stays disabled until 3.5 is typed
    // back.
    Type(d, "metEdit", QStringLiteral("24"));
    EXPECT_TRUE(Control<QLineEdit>(d, "burnedResult")->text().isEmpty());
    EXPECT_FALSE(Control<QAction>(d, "logAction")->isEnabled());
    Type(d, "metEdit", QStringLiteral("3.5"));
    // 0.75 of the day is 18:00, which heads the new row.
    Control<TTimeOfDay>(d, "timeEdit")->SetDayTime(0.75);
    Control<QAction>(d, "logAction")->trigger();
    ASSERT_EQ(logged->topLevelItemCount(), 2);
    EXPECT_EQ(row(logged, 1)[0], QStringLiteral("18:00 ") + walking);
    EXPECT_TRUE(Control<QPushButton>(d, "saveButton")->isEnabled());

    // Deleting the first activity row removes that activity, after the question.
    selectRows(logged, {0});
    // Row 0 is Swim, not the hidden workout; the no answer keeps both rows and the yes answer
    // removes Swim.
    dialogs.answer(false);
    Control<QAction>(d, "deleteAction")->trigger();
    EXPECT_EQ(dialogs.last(), QStringLiteral("Do you really want to delete(unlog)  Swim ?"));
    EXPECT_EQ(logged->topLevelItemCount(), 2);
    selectRows(logged, {0});
    dialogs.answer(true);
    Click(d, "deleteButton");
    ASSERT_EQ(logged->topLevelItemCount(), 1);

    // Another day; the first stays pending. Clicking a logged entry brings it back.
    Control<QCalendarWidget>(d, "calendar")->setSelectedDate(QDate(2025, 6, 15));
    // Changing the calendar shows the other day, while the first day's changes stay pending.
    EXPECT_EQ(logged->topLevelItemCount(), 0);
    Type(d, "nameEdit", QStringLiteral("Gardening"));
    Type(d, "metEdit", QStringLiteral("4"));
    Type(d, "durationEdit", QStringLiteral("60"));
    Click(d, "logButton");
    selectRows(logged, {0});
    // Clicking a logged row copies its figures back into the fields.
    clickRow(logged, 0);
    EXPECT_EQ(Control<QLineEdit>(d, "metEdit")->text(), QStringLiteral("4"));
    EXPECT_EQ(d.Log().Pending().size(), 2u);

    // OK saves both pending days and accepts; the first day keeps the workout and holds the walk
    // in place of Swim.
    markOpen(d);
    Click(d, "okButton");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const std::vector<TSECERec> first = stored(today - 1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].secName, QStringLiteral("Workout"));
    EXPECT_EQ(first[0].secType, 1);
    EXPECT_EQ(first[1].secName, walking);
    ASSERT_EQ(stored(today).size(), 1u);
    EXPECT_EQ(stored(today)[0].secName, QStringLiteral("Gardening"));
}

TEST_F(ActivityScreensTest, LogClosingAsksWhetherToSave) {
    const struct {
        const char* action;
        QKeySequence key;
    } shortcuts[] = {{"logAction", QKeySequence(Qt::CTRL | Qt::Key_Insert)},
                     {"deleteAction", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
                     {"saveAction", QKeySequence(Qt::CTRL | Qt::Key_S)}};
    // Runs once answering no and once yes to the closing question; the no pass stores nothing, so
    // the yes pass leaves exactly one entry.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        TFSportsLog d(today);
        for (const auto& s : shortcuts)
            EXPECT_EQ(Control<QAction>(d, s.action)->shortcut(), s.key) << s.action;
        markOpen(d);
        dialogs.clear();
        Click(d, "cancelButton"); // nothing pending: no question
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(d.result(), QDialog::Rejected);

        TFSportsLog changed(today);
        Type(changed, "nameEdit", QStringLiteral("Yoga"));
        Type(changed, "metEdit", QStringLiteral("2.5"));
        Type(changed, "durationEdit", QStringLiteral("30"));
        Control<QAction>(changed, "logAction")->trigger();
        markOpen(changed);
        dialogs.answer(yes);
        changed.reject(); // Cancel, Escape and the close button
        // reject asks once something is pending, saves only on yes, and closes as Rejected either
        // way.
        EXPECT_EQ(dialogs.last(), QStringLiteral("Would you like to save the logged activities?"));
        EXPECT_EQ(changed.result(), QDialog::Rejected);
        EXPECT_EQ(stored(today).size(), yes ? 1u : 0u);
    }
    // After Save Changes nothing is pending to ask about.
    TFSportsLog saved(today);
    Type(saved, "nameEdit", QStringLiteral("Yoga"));
    Type(saved, "metEdit", QStringLiteral("2.5"));
    Type(saved, "durationEdit", QStringLiteral("30"));
    Click(saved, "logButton");
    // Save stores the Yoga entry, making two for today with the one from the yes pass, and
    // disables Save, so closing asks nothing.
    Control<QAction>(saved, "saveAction")->trigger();
    EXPECT_FALSE(Control<QPushButton>(saved, "saveButton")->isEnabled());
    EXPECT_EQ(stored(today).size(), 2u);
    dialogs.clear();
    saved.reject();
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ActivityScreensTest, CalorieBurnShowsResults) {
    TFCalBurn d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("How many calories does a person burn doing..?"));
    // The calculator opens for an average person, with the weight field disabled and 165 in the
    // height field.
    EXPECT_TRUE(Control<QRadioButton>(d, "averageRadio")->isChecked());
    EXPECT_FALSE(Control<TWeightEdit>(d, "weightEdit")->isEnabled());
    EXPECT_EQ(Control<QLineEdit>(d, "heightCmEdit")->text(), QStringLiteral("165"));
    QTreeWidget* list = Control<QTreeWidget>(d, "activityList");
    Type(d, "filterEdit", QStringLiteral("rope"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    clickRow(list, 0);
    // Clicking the rope row fills MET 23 and its 10 minutes; an average person burns 23 × 10 = 230
    // and adds (23 − 1.2) × 10 = 218.
    EXPECT_EQ(Control<QLineEdit>(d, "metEdit")->text(), QStringLiteral("23"));
    EXPECT_EQ(Control<QLineEdit>(d, "durationEdit")->text(), QStringLiteral("10"));
    // The shipped MET-23 activity gets figures.
    EXPECT_EQ(Control<QLineEdit>(d, "burnedResult")->text(), QStringLiteral("230"));
    EXPECT_EQ(Control<QLineEdit>(d, "extraResult")->text(), QStringLiteral("218"));

    // Specifying a person enables weight; with MET 4, 60 minutes and age 30 the figures match
    // those of the 60 kg, 165 cm woman in the calorie-burn tests.
    Control<QRadioButton>(d, "specifyRadio")->setChecked(true);
    EXPECT_TRUE(Control<TWeightEdit>(d, "weightEdit")->isEnabled());
    Type(d, "metEdit", QStringLiteral("4"));
    Type(d, "durationEdit", QStringLiteral("60"));
    Type(d, "ageEdit", QStringLiteral("30"));
    EXPECT_EQ(Control<QLineEdit>(d, "burnedResult")->text(), QStringLiteral("220"));
    EXPECT_EQ(Control<QLineEdit>(d, "extraResult")->text(), QStringLiteral("154"));
    QComboBox* bodyFat = Control<QComboBox>(d, "bodyFatCombo");
    // Body fat 61 is out of range and clears the figures; 25 gives 222, as in the calorie-burn
    // tests.
    bodyFat->setEditText(QStringLiteral("61"));
    EXPECT_TRUE(Control<QLineEdit>(d, "burnedResult")->text().isEmpty());
    bodyFat->setEditText(QStringLiteral("25"));
    EXPECT_EQ(Control<QLineEdit>(d, "burnedResult")->text(), QStringLiteral("222"));

    // Leaving an empty height field tells what is missing.
    Type(d, "heightCmEdit", QString());
    EXPECT_TRUE(Control<QLineEdit>(d, "burnedResult")->text().isEmpty());
    // Emptying the height only clears the figures; the message comes when editing finishes, a
    // signal emitted here by hand.
    Q_EMIT Control<QLineEdit>(d, "heightCmEdit")->editingFinished();
    EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter height"));
}
