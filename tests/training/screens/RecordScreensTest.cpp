/*
 * Drives the personal-records history screen and its add/edit editor through scripted steps,
 * checking the list rows, the stored collection records and the messages shown. Each test opens a
 * TFPRs dialog. A ScreenScript holds lambdas that are run, in the order queued, against the
 * dialogs a click opens. So the editor's step must be queued before New or Edit is clicked, and a
 * step queued inside a running step serves the nested exercise picker. ScriptedDialogs keeps the
 * texts of the messages shown and gives the answer set with answer() to yes/no questions.
 */
#include "../TrainingFixture.h"
#include "ScriptedDialogs.h"
#include "base/Formatting.h"
#include "gui/ScreenDriver.h"
#include "storage/DateTime.h"
#include "training/TrainingCollections.h"
#include "training/screens/EditPRForm.h"
#include "training/screens/PRsForm.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>

using namespace TrainingIDs;

namespace {

class RecordScreensTest : public TrainingTest {
protected:
    // Collects every message text the screens show (read with last()) and answers their questions
    // with the value given to answer().
    ScriptedDialogs dialogs;
    // Day numbers from DateToDays: they key the collection records and are formatted with
    // DateToShortText for the expected row texts.
    const double june1 = DateToDays(QDate(2025, 6, 1));
    const double june5 = DateToDays(QDate(2025, 6, 5));

    // Reads columns 0 to 3 of each top-level row of "recordList" (exercise, date, figures, notes,
    // as the tests expect them); a missing list gives an empty result.
    static QList<QStringList> rows(QDialog& d) {
        QList<QStringList> out;
        QTreeWidget* list = Control<QTreeWidget>(d, "recordList");
        for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
            QStringList texts;
            for (int c = 0; c < 4; ++c)
                texts << list->topLevelItem(i)->text(c);
            out << texts;
        }
        return out;
    }
    // Clears the selection first so only row i is selected; i must be an existing row.
    static void selectRow(QDialog& d, int i) {
        QTreeWidget* list = Control<QTreeWidget>(d, "recordList");
        list->clearSelection();
        list->topLevelItem(i)->setSelected(true);
    }
    // The editor's picker step: picks the exercise named.
    static ScreenScript::Step pick(const QString& name) {
        // Selects only the rows whose first column equals name exactly, then accepts the picker;
        // with no match nothing is selected.
        return [name](QDialog& p) {
            QTreeWidget* list = Control<QTreeWidget>(p, "drillList");
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                list->topLevelItem(i)->setSelected(list->topLevelItem(i)->text(0) == name);
            Click(p, "okButton");
        };
    }
    // isHidden looks only at the widget's own flag, so a control inside a hidden parent still
    // counts as shown.
    static bool shown(QDialog& d, const char* name) {
        QWidget* w = Control<QWidget>(d, name);
        return w && !w->isHidden();
    }
    // Days that have a record in the collection.
    static int dayRecords(double day) {
        // Gives 0 or 1 rather than a count, so it can be compared with EXPECT_EQ against 0 or 1.
        return FindCollectionRecord(kRecordsCollection, day) ? 1 : 0;
    }
};

} // namespace

TEST_F(RecordScreensTest, NewEditToAnotherDayAndDeleteWithTheirMessages) {
    ScreenScript script;
    TFPRs d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Personal Records History"));
    EXPECT_TRUE(rows(d).isEmpty());
    // The list is empty, so no row can be selected and Edit stays disabled.
    EXPECT_FALSE(Control<QPushButton>(d, "editButton")->isEnabled());

    // New: only step 1 until an exercise is picked; the refusals keep the editor open.
    script.then([&script, this](QDialog& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Add/Edit a Personal Record"));
        // isVisibleTo(&e) is used because the editor is tested relative to itself; step 2 stays
        // hidden until an exercise is picked.
        EXPECT_FALSE(Control<QGroupBox>(e, "step2Group")->isVisibleTo(&e));
        // Queued before the click so that the picker opened by the click finds its step.
        script.then(pick(QStringLiteral("Bench Press")));
        Click(e, "exercisePicker");
        EXPECT_EQ(Control<QLineEdit>(e, "exerciseEdit")->text(), QStringLiteral("Bench Press"));
        EXPECT_TRUE(Control<QGroupBox>(e, "step3Group")->isVisibleTo(&e));
        EXPECT_FALSE(Control<QComboBox>(e, "limbCombo")->isVisibleTo(&e));
        EXPECT_TRUE(Control<QLineEdit>(e, "weightEdit")->isVisibleTo(&e));
        EXPECT_FALSE(Control<QTimeEdit>(e, "timeEdit")->isVisibleTo(&e));
        // A screenshot is saved only when the variable names a directory.
        const QString grabs = qEnvironmentVariable("HALVORA_SCREEN_GRABS");
        if (!grabs.isEmpty())
            e.grab().save(grabs + QStringLiteral("/recordeditor-weight.png"));
        QLineEdit* date = Control<QLineEdit>(e, "dateEdit");
        // The editor starts on the fixture's current day; the Plank record below keeps that
        // default and is found on June 15.
        EXPECT_EQ(date->text(), QStringLiteral("15 June 2025"));
        date->setText(QStringLiteral("1 June 2025"));
        // setText does not emit textEdited, which Qt sends only for user edits, so it is emitted
        // by hand for the editor to parse the date.
        Q_EMIT date->textEdited(date->text());
        date->setText(QStringLiteral("1 Junk"));
        Q_EMIT date->textEdited(date->text()); // no date: the last valid one stays
        // "abc" is refused, and so is "2500" below with the same message, so the range check
        // shares the text.
        Type(e, "weightEdit", QStringLiteral("abc"));
        Type(e, "repsEdit", QStringLiteral("5"));
        Click(e, "okButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter a valid Weight"));
        Type(e, "weightEdit", QStringLiteral("2500"));
        Click(e, "okButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter a valid Weight"));
        // The spaces are accepted, because the next refusal is about repetitions and the row later
        // shows "100".
        Type(e, "weightEdit", QStringLiteral(" 100 "));
        Type(e, "repsEdit", QStringLiteral("0"));
        Click(e, "okButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter a valid number of repetitions"));
        // Each refusal leaves the editor open and unaccepted.
        EXPECT_NE(e.result(), QDialog::Accepted);
        Type(e, "repsEdit", QStringLiteral("5"));
        Control<QComboBox>(e, "weightUnitCombo")->setCurrentIndex(tdtKG);
        Control<QPlainTextEdit>(e, "notesEdit")->setPlainText(QStringLiteral("easy"));
        Click(e, "okButton");
    });
    Click(d, "newButton");
    // The date is June 1, the last valid one typed, and not the unparsable "1 Junk".
    ASSERT_EQ(rows(d).size(), 1);
    EXPECT_EQ(rows(d)[0],
              QStringList({"Bench Press", DateToShortText(june1), "5 reps x 100 kg", "easy"}));

    // A plank record: 00:00 is refused.
    script.then([&script, this](QDialog& e) {
        script.then(pick(QStringLiteral("Plank")));
        Click(e, "exercisePicker");
        // Picking Plank turns step 3 into a duration field in place of the weight field.
        EXPECT_TRUE(Control<QTimeEdit>(e, "timeEdit")->isVisibleTo(&e));
        EXPECT_FALSE(Control<QLineEdit>(e, "weightEdit")->isVisibleTo(&e));
        // The time was never set, so its 00:00 value is refused.
        Click(e, "okButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter a valid time(duration)"));
        // 1 h 2 min 3 s is 3600 + 120 + 3 = 3723 seconds, checked below.
        Control<QTimeEdit>(e, "timeEdit")->setTime(QTime(1, 2, 3));
        Click(e, "okButton");
    });
    Click(d, "newButton");
    ASSERT_EQ(rows(d).size(), 2);
    EXPECT_EQ(rows(d)[1][0], QStringLiteral("Plank"));
    EXPECT_TRUE(rows(d)[1][2].endsWith(QStringLiteral("1:02:03"))) << rows(d)[1][2].toStdString();
    const TDrillPR* plank = PRAt(DateToDays(QDate(2025, 6, 15)), 0);
    ASSERT_NE(plank, nullptr);
    EXPECT_EQ(RecordTimeSeconds(plank->PRTime), 3723); // hours are taken

    // The filter matches the exercise name word by word.
    Type(d, "exerciseFilter", QStringLiteral("press"));
    // "press" matches only "Bench Press" and not "Plank", even though the case differs.
    ASSERT_EQ(rows(d).size(), 1);
    EXPECT_EQ(rows(d)[0][0], QStringLiteral("Bench Press"));

    // Edit the day's only record to another day: the old day's collection record goes.
    EXPECT_EQ(dayRecords(june1), 1);
    selectRow(d, 0);
    EXPECT_TRUE(Control<QPushButton>(d, "editButton")->isEnabled());
    script.then([](QDialog& e) {
        EXPECT_EQ(Control<QLineEdit>(e, "weightEdit")->text(), QStringLiteral("100"));
        EXPECT_EQ(Control<QLineEdit>(e, "repsEdit")->text(), QStringLiteral("5"));
        QLineEdit* date = Control<QLineEdit>(e, "dateEdit");
        date->setText(QStringLiteral("5 June 2025"));
        Q_EMIT date->textEdited(date->text());
        Type(e, "repsEdit", QStringLiteral("6"));
        Click(e, "okButton");
    });
    Click(d, "editButton");
    // Saving an edit empties the filter, so both records are listed again.
    EXPECT_TRUE(Control<QLineEdit>(d, "exerciseFilter")->text().isEmpty());
    // The record moved from June 1 to June 5, so June 1's collection record is gone and June 5 now
    // has one.
    EXPECT_EQ(dayRecords(june1), 0);
    EXPECT_EQ(dayRecords(june5), 1);
    ASSERT_EQ(rows(d).size(), 2);
    EXPECT_EQ(rows(d)[0][1], DateToShortText(june5));
    EXPECT_EQ(rows(d)[0][2], QStringLiteral("6 reps x 100 kg"));

    // Delete asks with the exercise's name.
    selectRow(d, 0);
    // The first answer is No: the message is checked and both rows stay.
    dialogs.answer(false);
    Click(d, "deleteButton");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("Do you really want to delete the Bench Press Record?"));
    EXPECT_EQ(rows(d).size(), 2);
    selectRow(d, 0);
    dialogs.answer(true);
    Click(d, "deleteButton");
    EXPECT_EQ(rows(d).size(), 1);
    // Deleting the only record of June 5 also removes that day's collection record.
    EXPECT_EQ(dayRecords(june5), 0);
    // Every queued step was used by some dialog.
    EXPECT_TRUE(script.done());
    Click(d, "okButton");
}

// Editing a day's only record without changing its date keeps the day's collection record and the
// record's limb.
TEST_F(RecordScreensTest, EditingADaysOnlyRecordKeepsItsDay) {
    // A left-limb Curl of 20 kg for 8 reps on June 1; the list shows the limb after the name.
    StorePR(weightPR(kCurl, "20", 8, june1, tdtKG, lLeft));
    ScreenScript script;
    TFPRs d;
    ASSERT_EQ(rows(d).size(), 1);
    EXPECT_EQ(rows(d)[0][0], QStringLiteral("Curl(Left)"));
    selectRow(d, 0);
    script.then([](QDialog& e) {
        QComboBox* limb = Control<QComboBox>(e, "limbCombo");
        EXPECT_TRUE(limb->isVisibleTo(&e));
        EXPECT_EQ(limb->currentText(), QStringLiteral("Left"));
        // Only the weight changes; 22.5 is shown with the '.' separator in the row.
        Type(e, "weightEdit", QStringLiteral("22.5"));
        Click(e, "okButton");
    });
    Click(d, "editButton");
    ASSERT_EQ(rows(d).size(), 1);
    EXPECT_EQ(rows(d)[0][2], QStringLiteral("8 reps x 22.5 kg"));
    EXPECT_EQ(dayRecords(june1), 1);
    const TDrillPR* pr = PRAt(june1, 0);
    ASSERT_NE(pr, nullptr);
    EXPECT_EQ(pr->PRLimb, lLeft);
    Click(d, "okButton");
}

// Moving a record onto a day that already holds a record of the same exercise asks before
// replacing it.
TEST_F(RecordScreensTest, ReplacingAnotherRecordOfTheDayAsksFirst) {
    StorePR(weightPR(kBench, "100", 5, june1));
    StorePR(weightPR(kBench, "110", 3, june5));
    ScreenScript script;
    TFPRs d;
    ASSERT_EQ(rows(d).size(), 2);
    // The June 5 record moved onto June 1, which has its own Bench Press record.
    const auto moveToJune1 = [](QDialog& e) {
        QLineEdit* date = Control<QLineEdit>(e, "dateEdit");
        date->setText(QStringLiteral("1 June 2025"));
        Q_EMIT date->textEdited(date->text());
        Click(e, "okButton");
    };
    selectRow(d, 1);
    script.then(moveToJune1);
    // No cancels the move, so both records stay.
    dialogs.answer(false);
    Click(d, "editButton");
    EXPECT_TRUE(dialogs.last().contains(QStringLiteral("replace"))) << dialogs.last().toStdString();
    EXPECT_EQ(rows(d).size(), 2); // No: nothing changed
    selectRow(d, 1);
    // The step must be queued again, because the first move used it up.
    script.then(moveToJune1);
    dialogs.answer(true);
    Click(d, "editButton");
    // Yes leaves one row: the moved 110 kg record replaced June 1's own.
    ASSERT_EQ(rows(d).size(), 1);
    EXPECT_EQ(rows(d)[0][2], QStringLiteral("3 reps x 110 kg"));

    // OK without an exercise acts as Cancel.
    script.then([](QDialog& e) { Click(e, "okButton"); });
    Click(d, "newButton");
    // No row is added.
    EXPECT_EQ(rows(d).size(), 1);
    Click(d, "okButton");
}
