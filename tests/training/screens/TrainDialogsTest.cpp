/*
 * Tests the training module's dialogs: the workout chooser, the training options, the user-defined
 * columns editor, the hide/show columns dialog and the weight rounding dialog. Each one is driven
 * by a ScreenScript step, and the test checks both what the dialog shows and what its calling
 * function returns, stores or writes back. OK stores or fills in, and Cancel leaves the stored or
 * passed-in state as it was. The fixture stores workouts into a day's collection record, adds
 * templates to the global list that TearDown frees, and builds a five-column map with one column
 * hidden.
 */
#include "../TrainingFixture.h"
#include "ScriptedDialogs.h"
#include "base/Configurator.h"
#include "base/Formatting.h"
#include "gui/ScreenDriver.h"
#include "storage/PData.h"
#include "training/TrainingDialogs.h"
#include "training/TrainingOptions.h"
#include "training/WorkoutTemplates.h"
#include "training/screens/HideColumnsForm.h"
#include "training/screens/OpenWorkoutForm.h"
#include "training/screens/RoundWeightsForm.h"
#include "training/screens/TrainingOptionsForm.h"
#include "training/screens/UserColumnsForm.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

void grab(QWidget& w, const char* file) {
    if (!qEnvironmentVariableIsSet("HALVORA_GRAB"))
        return;
    // The dialog is shown first so it is laid out before the grab.
    w.show();
    QCoreApplication::processEvents();
    w.grab().save(qEnvironmentVariable("HALVORA_GRAB") + QLatin1Char('/') + QLatin1String(file));
}

// Joins columns 0 and 1 of each top-level row as "name|duration"; a null list gives an empty
// result.
QStringList rowsOf(QTreeWidget* list) {
    QStringList out;
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
    return out;
}

QStringList itemsOf(QListWidget* list) {
    QStringList out;
    for (int i = 0; list && i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Selects exactly the items whose text is in texts; every other item ends up deselected.
void selectItems(QListWidget* list, const QStringList& texts) {
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(texts.contains(list->item(i)->text()));
}

class TrainDialogsTest : public TrainingTest {
protected:
    ScriptedDialogs dialogs;
    // A whole day number; the tests also pass fractions and the next day of it.
    const double day = DateToDays(QDate(2025, 6, 10));

    void TearDown() override {
        // Templates pushed by a test are freed before the base fixture tears down.
        FreeWorkoutTemplates();
        TrainingTest::TearDown();
    }
    static std::unique_ptr<TWorkout> workout(const char* name, int minutes) {
        auto w = std::make_unique<TWorkout>();
        w->Name = QString::fromLatin1(name);
        w->Duration = minutes;
        return w;
    }
    // Loads the day's record before appending, so workouts already stored are kept; the record is
    // saved afterwards.
    void storeDay(double d, std::initializer_list<std::pair<const char*, int>> workouts) {
        TDBC* rec = GetCollectionRecord(kWorkoutsCollection, d);
        rec->Load();
        for (const auto& [name, minutes] : workouts)
            rec->Data<TWWrapper>()->WList.push_back(workout(name, minutes));
        rec->Save();
    }
    // Five columns at 0 to 4 with ColCnt 5; column 2 (repetitions) starts hidden.
    static TColMap columns() {
        TColMap m;
        const TPredefinedCols ids[] = {col_section_drill, col_sets, col_reps, col_weight,
                                       col_notes};
        for (TPredefinedCols id : ids)
            m.Cols[size_t(m.ColCnt++)].ColID = id;
        m.Cols[2].Hidden = true;
        m.Cols[5].ColID = col_user_def; // beyond the count: not a column
        return m;
    }
};

} // namespace

TEST_F(TrainDialogsTest, OpenListsTheDaysOwnWorkoutsAndTheTemplates) {
    // Two workouts on the day and no energy entries at all: both are listed from the day itself.
    storeDay(day, {{"Push", 60}, {"Pull", -1}});
    // Templates go into the global list that the chooser's second tab shows.
    WorkoutTemplates().push_back(workout("Legs", 45));
    WorkoutTemplates().push_back(workout("Arms", 0));

    ScreenScript script;
    script.then([this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Open a workout"));
        EXPECT_EQ(d.property("helpTopic").toInt(), 103);
        auto* tabs = Control<QTabWidget>(d, "listTabs");
        EXPECT_EQ(tabs->currentIndex(), 0);
        // The '&' of the tab's keyboard mnemonic is removed before comparing.
        EXPECT_EQ(tabs->tabText(0).remove(QLatin1Char('&')),
                  QStringLiteral("Logged Workouts ") + DateToShortText(day));
        auto* logged = Control<QTreeWidget>(d, "loggedList");
        // A duration of -1 shows "N/A", and so does 0 for the Arms template.
        EXPECT_EQ(rowsOf(logged),
                  QStringList({QStringLiteral("Push|60 mins"), QStringLiteral("Pull|N/A")}));
        EXPECT_EQ(rowsOf(Control<QTreeWidget>(d, "templatesList")),
                  QStringList({QStringLiteral("Legs|45 mins"), QStringLiteral("Arms|N/A")}));
        auto* open = Control<QPushButton>(d, "openButton");
        EXPECT_TRUE(open->isDefault());
        logged->clearSelection();
        EXPECT_FALSE(open->isEnabled());
        // The Open button is disabled, so the click does nothing.
        Click(d, "openButton"); // disabled: nothing happens
        // 0 is QDialog::Rejected: the dialog was not accepted.
        EXPECT_EQ(d.result(), 0);
        logged->topLevelItem(1)->setSelected(true);
        EXPECT_TRUE(open->isEnabled());
        grab(d, "openworkout.png");
        Click(d, "openButton");
    });
    TWorkoutChoice choice;
    // day + 0.5 is a time within the same day; the choice still reports the whole day number.
    ASSERT_TRUE(ChooseWorkoutToOpen(nullptr, day + 0.5, choice));
    EXPECT_FALSE(choice.IsTemplate);
    EXPECT_EQ(choice.Day, day);
    // Index 1 is "Pull", the selected second row.
    EXPECT_EQ(choice.Index, 1);

    // A day without workouts starts on the templates; the calendar refills the logged list.
    script.then([this](QDialog& d) {
        auto* tabs = Control<QTabWidget>(d, "listTabs");
        // day + 1 has no workouts, so the templates tab opens first.
        EXPECT_EQ(tabs->currentWidget(), Control<QTreeWidget>(d, "templatesList"));
        EXPECT_TRUE(rowsOf(Control<QTreeWidget>(d, "loggedList")).isEmpty());
        Control<QCalendarWidget>(d, "calendar")->setSelectedDate(DaysToDate(day));
        EXPECT_EQ(rowsOf(Control<QTreeWidget>(d, "loggedList")).size(), 2);
        EXPECT_TRUE(Control<QPushButton>(d, "openButton")->isEnabled()); // the first template
        Click(d, "openButton");
    });
    ASSERT_TRUE(ChooseWorkoutToOpen(nullptr, day + 1, choice));
    EXPECT_TRUE(choice.IsTemplate);
    // The first template is at index 0.
    EXPECT_EQ(choice.Index, 0);

    script.then([](QDialog& d) { Click(d, "cancelButton"); });
    choice = {};
    EXPECT_FALSE(ChooseWorkoutToOpen(nullptr, day, choice));
    // After Cancel the choice holds no index (-1) and the function returns false.
    EXPECT_EQ(choice.Index, -1);
    EXPECT_TRUE(script.done());
}

TEST_F(TrainDialogsTest, TrainingOptionsAreStoredOnOkOnly) {
    ScreenScript script;
    script.then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Training Options"));
        EXPECT_EQ(d.property("helpTopic").toInt(), 101);
        EXPECT_TRUE(Control<QRadioButton>(d, "fullNamesRadio")->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(d, "printDrillsCheck")->isChecked());
        Control<QRadioButton>(d, "shortNamesRadio")->setChecked(true);
        Control<QCheckBox>(d, "printDrillsCheck")->setChecked(true);
        grab(d, "trainingoptions.png");
        // Cancel stores nothing, so the option reads false below.
        Click(d, "cancelButton");
    });
    EXPECT_FALSE(EditTrainingOptions(nullptr));
    EXPECT_FALSE(LoadTrainingOptions().UseShortNames);

    script.then([](QDialog& d) {
        Control<QRadioButton>(d, "shortNamesRadio")->setChecked(true);
        Control<QCheckBox>(d, "printDrillsCheck")->setChecked(true);
        Click(d, "okButton");
    });
    EXPECT_TRUE(EditTrainingOptions(nullptr));
    EXPECT_TRUE(LoadTrainingOptions().UseShortNames);
    EXPECT_TRUE(LoadTrainingOptions().PrintDrills);
    // Stored: the next dialog shows them.
    script.then([](QDialog& d) {
        EXPECT_TRUE(Control<QRadioButton>(d, "shortNamesRadio")->isChecked());
        EXPECT_TRUE(Control<QCheckBox>(d, "printDrillsCheck")->isChecked());
        Click(d, "cancelButton");
    });
    // The return value is not needed; the step only checks the stored values.
    EditTrainingOptions(nullptr);
    EXPECT_TRUE(script.done());
}

TEST_F(TrainDialogsTest, UserColumnsAreEditedAndStoredAgainOnOk) {
    // Two columns are stored before the editor opens.
    SaveUserColumn(-1, QStringLiteral("RPE"), 30);
    SaveUserColumn(-1, QStringLiteral("Mood"), 40);
    const QStringList before = UserColumnNames();
    ASSERT_EQ(before.size(), 2);

    ScreenScript script;
    script.then([this, &before](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("User Defined Columns Editor"));
        EXPECT_EQ(d.property("helpTopic").toInt(), 107);
        auto* list = Control<QListWidget>(d, "columnList");
        EXPECT_EQ(itemsOf(list), before);
        // Add up to ten definitions; then Add is disabled.
        for (int i = 2; i < 10; ++i) {
            // The loop adds 8 entries to the 2 stored ones, reaching the limit of ten.
            ASSERT_TRUE(Control<QPushButton>(d, "addButton")->isEnabled()) << i;
            Click(d, "addButton");
            // The new entry's name is open for typing.
            auto* editor = qobject_cast<QLineEdit*>(list->indexWidget(list->currentIndex()));
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), QStringLiteral("A new column"));
            editor->setText(QStringLiteral("Col %1").arg(i));
        }
        EXPECT_EQ(list->count(), 10);
        EXPECT_FALSE(Control<QPushButton>(d, "addButton")->isEnabled());
        // A name edited to blanks keeps the old one; names are trimmed.
        list->item(2)->setText(QStringLiteral("   "));
        EXPECT_EQ(list->item(2)->text(), QStringLiteral("Col 2"));
        list->item(3)->setText(QStringLiteral("  Tempo feel "));
        EXPECT_EQ(list->item(3)->text(), QStringLiteral("Tempo feel"));
        // Delete asks; No keeps the entry, Yes removes it and Add comes back.
        list->setCurrentRow(0);
        dialogs.answer(false);
        Click(d, "deleteButton");
        EXPECT_EQ(dialogs.last(),
                  QStringLiteral("Do you really want to delete ") + before[0] + QLatin1Char('?'));
        EXPECT_EQ(list->count(), 10);
        dialogs.answer(true);
        Click(d, "deleteButton");
        EXPECT_EQ(list->count(), 9);
        EXPECT_TRUE(Control<QPushButton>(d, "addButton")->isEnabled());
        grab(d, "usercolumns.png");
        Click(d, "okButton");
    });
    ASSERT_TRUE(EditUserColumns(nullptr));
    // before[0] was deleted, row 2 kept "Col 2" after the blank edit, and row 3 was trimmed to
    // "Tempo feel".
    QStringList expected = {before[1], QStringLiteral("Col 2"), QStringLiteral("Tempo feel")};
    for (int i = 4; i < 10; ++i)
        expected << QStringLiteral("Col %1").arg(i);
    EXPECT_EQ(UserColumnNames(), expected);
    for (const TUDC* c : UserColumns())
        EXPECT_EQ(c->UDC_width, 10 * c->UDC_name.size()) << c->UDC_name.toStdString();

    // Cancel keeps what is stored.
    script.then([](QDialog& d) {
        Click(d, "addButton");
        Click(d, "cancelButton");
    });
    EXPECT_FALSE(EditUserColumns(nullptr));
    EXPECT_EQ(UserColumnNames(), expected);
    EXPECT_TRUE(script.done());
}

TEST_F(TrainDialogsTest, HideShowMovesColumnsAndAppliesOnOk) {
    TColMap state = columns();
    // Headers of columns 1, 2 and 4 (sets, repetitions, notes) identify the list items.
    const QString sets = ColumnHeader(state.Cols[1]);
    const QString reps = ColumnHeader(state.Cols[2]);
    const QString notes = ColumnHeader(state.Cols[4]);

    ScreenScript script;
    script.then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Hide/Show Columns"));
        EXPECT_EQ(d.property("helpTopic").toInt(), 106);
        auto* visible = Control<QListWidget>(d, "visibleList");
        auto* hidden = Control<QListWidget>(d, "hiddenList");
        // Four are visible because column 2 starts hidden.
        EXPECT_EQ(itemsOf(visible).size(), 4);
        EXPECT_EQ(itemsOf(hidden), QStringList({reps}));
        selectItems(visible, {sets, notes});
        Click(d, "hideButton");
        // Both lists keep the grid's order.
        EXPECT_EQ(itemsOf(hidden), QStringList({sets, reps, notes}));
        selectItems(hidden, {reps});
        Click(d, "showButton");
        // Showing repetitions again leaves only sets and notes hidden.
        EXPECT_EQ(itemsOf(hidden), QStringList({sets, notes}));
        EXPECT_EQ(itemsOf(visible).size(), 3);
        grab(d, "hidecolumns.png");
        Click(d, "okButton");
    });
    // OK writes the flags back into state in place.
    ASSERT_TRUE(EditHiddenColumns(nullptr, state));
    // Sets (1) and notes (4) are hidden, and repetitions (2) is visible again.
    const bool hiddenFlags[] = {false, true, false, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(state.Cols[size_t(i)].Hidden, hiddenFlags[i]) << i;
    // The column count stays the same; only the flags change.
    EXPECT_EQ(state.ColCnt, 5);

    // Hides every visible column, then cancels.
    script.then([](QDialog& d) {
        selectItems(Control<QListWidget>(d, "visibleList"),
                    itemsOf(Control<QListWidget>(d, "visibleList")));
        Click(d, "hideButton");
        Click(d, "cancelButton");
    });
    // A copy of the flags, to prove Cancel leaves state untouched.
    const TColMap kept = state;
    EXPECT_FALSE(EditHiddenColumns(nullptr, state));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(state.Cols[size_t(i)].Hidden, kept.Cols[size_t(i)].Hidden) << i;
}

TEST_F(TrainDialogsTest, RoundWeightsChecksItsFieldsAndReturnsTheParameters) {
    // '.' lets "2.5" and "1.25" be typed and compared as text.
    Configurator().SetFloatingChar(QLatin1Char('.'));
    ScreenScript script;
    script.then([this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Round Weights..."));
        EXPECT_EQ(d.property("helpTopic").toInt(), 102);
        auto* minimum = Control<QComboBox>(d, "minWeightCombo");
        auto* increment = Control<QComboBox>(d, "incrementCombo");
        EXPECT_EQ(minimum->currentText(), QStringLiteral("20"));
        EXPECT_EQ(increment->currentText(), QStringLiteral("2.5"));
        EXPECT_EQ(Control<QComboBox>(d, "unitCombo")->currentText(), QStringLiteral("kilogram(s)"));
        EXPECT_EQ(Control<QComboBox>(d, "rowsCombo")->currentText(), QStringLiteral("All rows"));
        EXPECT_TRUE(Control<QPushButton>(d, "roundButton")->isDefault());
        grab(d, "roundweights.png");
        // A negative minimum is refused, and the focus goes back to the field.
        minimum->setCurrentText(QStringLiteral("-5"));
        Click(d, "roundButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter a valid minimal Weight"));
        EXPECT_TRUE(d.focusWidget() == minimum || minimum->isAncestorOf(d.focusWidget()));
        minimum->setCurrentIndex(2); // 45
        // An increment of 0 is refused as well.
        increment->setCurrentText(QStringLiteral("0"));
        Click(d, "roundButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter a valid minimal Increment"));
        // Neither refusal accepted the dialog.
        EXPECT_EQ(d.result(), 0);
        increment->setCurrentText(QStringLiteral("1.25"));
        // Unit index 0 gives tdtLBS and rows index 1 gives OnlySelectedRow, as checked after the
        // dialog closes.
        Control<QComboBox>(d, "unitCombo")->setCurrentIndex(0);
        Control<QComboBox>(d, "rowsCombo")->setCurrentIndex(1);
        Click(d, "roundButton");
    });
    TRoundParams p = DefaultRoundParams();
    ASSERT_TRUE(EditRoundWeights(nullptr, p));
    EXPECT_EQ(p.MinWeight, 45);
    EXPECT_EQ(p.Increment, 1.25);
    EXPECT_EQ(p.Unit, tdtLBS);
    EXPECT_TRUE(p.OnlySelectedRow);

    // On Cancel, p is returned as it was passed, so the 7 set below survives.
    script.then([](QDialog& d) { Click(d, "cancelButton"); });
    const TRoundParams before = p;
    p.MinWeight = 7;
    EXPECT_FALSE(EditRoundWeights(nullptr, p));
    EXPECT_EQ(p.MinWeight, 7);
    // before is a copy, so it still holds the 45 that OK wrote.
    EXPECT_EQ(before.MinWeight, 45);
}
