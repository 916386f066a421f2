/*
 * Tests the bodyweight log dialog: its list of weigh-ins, logging checks, overwriting and deleting
 * entries, Cancel and OK handling, the Enter key, and imperial units. The fixture starts with one
 * 60 kg weigh-in for today. The helpers read and set the weigh-in tree and the entry fields by
 * object name, so the tests reach widgets the way a user does. Changes count as stored only after
 * OK; the tests then check them through `CopyWeighIns` and the collection records.
 */
#include "energy/screens/BodyweightLogForm.h"
#include "EnergyScreenFixture.h"
#include "energy/CalorieStat.h"
#include "widgets/HelpHook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
class BodyweightLogFormTest : public EnergyScreenTest {
protected:
    // Returns the column texts of row `i`. For an index out of range, `topLevelItem` returns null
    // and the list comes back empty.
    static QStringList row(QDialog& d, int i) {
        QTreeWidgetItem* item = child<QTreeWidget>(d, "weighInList")->topLevelItem(i);
        QStringList texts;
        for (int c = 0; item && c < item->columnCount(); ++c)
            texts << item->text(c);
        return texts;
    }
    static int rows(QDialog& d) {
        return child<QTreeWidget>(d, "weighInList")->topLevelItemCount();
    }
    static void setDay(QDialog& d, double day) {
        child<QDateEdit>(d, "weighInDateEdit")->setDate(DaysToDate(day));
    }
    static void setBodyFat(QDialog& d, const QString& text) {
        QComboBox* box = child<QComboBox>(d, "bodyFatCombo");
        // Clearing the selection first leaves the typed text as the combo's only value.
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }
    static QString bodyFat(QDialog& d) {
        return child<QComboBox>(d, "bodyFatCombo")->currentText();
    }
    static QString weightText(QDialog& d) {
        return child<TWeightEdit>(d, "weightEdit")->Edit()->text();
    }
};
} // namespace

TEST_F(BodyweightLogFormTest, LogsChecksAndDeletesWeighIns) {
    // The dialog starts ten days back, while the only weigh-in is today's, so the fields start
    // empty.
    TFBodyweightLog d(today - 10);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Log Bodyweight and Body Fat %"));
    ASSERT_EQ(rows(d), 1);
    EXPECT_EQ(row(d, 0), QStringList({"15 June 2025", "60 kg", "not reported", "not reported",
                                      "not reported"}));
    // The starting day has no weigh-in.
    EXPECT_TRUE(weightText(d).isEmpty());
    EXPECT_EQ(bodyFat(d), QStringLiteral("I don't know"));
    EXPECT_FALSE(child<QPushButton>(d, "deleteButton")->isEnabled());

    // Logging with no weight is refused.
    click(d, "logButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Please enter a weight"));
    typeWeight(d, "weightEdit", QStringLiteral("80"));
    // 60.1 % is refused and the list keeps one row.
    setBodyFat(d, QStringLiteral("60.1"));
    click(d, "logButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter a valid body fat percentage or select "
                                             "\"I don't know\""));
    EXPECT_EQ(rows(d), 1);
    setBodyFat(d, QStringLiteral("25"));
    child<QCheckBox>(d, "restartCheck")->setChecked(true);
    // Cleared so that the check below sees any message raised by this log.
    dialogs.clear();
    click(d, "logButton");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('|').toStdString();
    ASSERT_EQ(rows(d), 2);
    // At 25 %, the last two columns match 80 − 20 = 60 kg and 80 × 0.25 = 20 kg.
    EXPECT_EQ(row(d, 1), QStringList({"5 June 2025", "80 kg", "25", "60kg", "20kg"}));
    EXPECT_TRUE(child<QPushButton>(d, "deleteButton")->isEnabled());

    setDay(d, today + 1);
    typeWeight(d, "weightEdit", QStringLiteral("70"));
    click(d, "logButton");
    // A future date is refused and nothing is added.
    EXPECT_EQ(dialogs.last(), QStringLiteral("You cannot log bodyweight for a future date!"));
    EXPECT_EQ(rows(d), 2);

    // Clicking a row brings its weigh-in into the fields.
    child<QTreeWidget>(d, "weighInList")->topLevelItem(1)->setSelected(true);
    EXPECT_EQ(child<QDateEdit>(d, "weighInDateEdit")->date(), QDate(2025, 6, 5));
    EXPECT_EQ(weightText(d), QStringLiteral("80"));
    EXPECT_EQ(bodyFat(d), QStringLiteral("25"));
    EXPECT_TRUE(child<QCheckBox>(d, "restartCheck")->isChecked());
    // A day without a weigh-in empties the weight field.
    setDay(d, today - 1);
    EXPECT_TRUE(weightText(d).isEmpty());
    QTreeWidget* list = child<QTreeWidget>(d, "weighInList");
    // The row is already selected, so selecting it again would change nothing; clicking it reloads
    // its weigh-in.
    Q_EMIT list->itemClicked(list->topLevelItem(1), 0); // the selected row once more
    EXPECT_EQ(child<QDateEdit>(d, "weighInDateEdit")->date(), QDate(2025, 6, 5));
    EXPECT_EQ(weightText(d), QStringLiteral("80"));

    // Logging that day again overwrites its entry.
    setBodyFat(d, QStringLiteral("I don't know"));
    // Logging a day that already has an entry replaces it; the row count stays two.
    click(d, "logButton");
    ASSERT_EQ(rows(d), 2);
    EXPECT_EQ(row(d, 1)[2], QStringLiteral("not reported"));

    dialogs.answer(false);
    click(d, "deleteButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Do you really want to delete the bodyweight log "
                                             "record for 5 June 2025?"));
    EXPECT_EQ(rows(d), 2);
    dialogs.answer(true);
    click(d, "deleteButton");
    EXPECT_EQ(rows(d), 1);
    EXPECT_TRUE(weightText(d).isEmpty());
    EXPECT_FALSE(child<QPushButton>(d, "deleteButton")->isEnabled());

    // Deleting the only remaining weigh-in is refused with a message.
    setDay(d, today);
    dialogs.clear();
    click(d, "deleteButton");
    EXPECT_EQ(dialogs.texts(),
              QStringList({"You cannot delete all bodyweight data, because the program cannot "
                           "function without knowing your bodyweight."}));
    EXPECT_EQ(rows(d), 1);
}

TEST_F(BodyweightLogFormTest, CancelAsksBeforeDiscardingChanges) {
    TFBodyweightLog d(today);
    int topic = 0;
    // The handler is reset right after the click so that later tests do not record topics.
    SetHelpTopicHandler([&](int t) { topic = t; });
    click(d, "helpButton");
    SetHelpTopicHandler({});
    EXPECT_EQ(topic, 72);
    markOpen(d);
    // With nothing changed, Cancel closes without asking.
    click(d, "cancelButton");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(d.result(), QDialog::Rejected);

    TFBodyweightLog changed(today);
    typeWeight(changed, "weightEdit", QStringLiteral("58"));
    click(changed, "logButton");
    markOpen(changed);
    dialogs.answer(false);
    // After a logged change, Cancel asks first. With No the dialog stays open and its result does
    // not change.
    click(changed, "cancelButton");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("Do you really want to exit without saving the changes you made?"));
    EXPECT_EQ(changed.result(), -1);
    dialogs.answer(true);
    changed.reject(); // Escape and the close button take the same way
    EXPECT_EQ(changed.result(), QDialog::Rejected);
    // The logged 58 was discarded; the stored weigh-in is still 60.
    EXPECT_EQ(CopyWeighIns().front().Weight, 60);
}

TEST_F(BodyweightLogFormTest, OKStoresTheLogAndReplaysTheEstimation) {
    TFBodyweightLog d(today - 30);
    typeWeight(d, "weightEdit", QStringLiteral("62"));
    click(d, "logButton");
    setDay(d, today);
    typeWeight(d, "weightEdit", QStringLiteral("59"));
    click(d, "logButton");
    markOpen(d);
    click(d, "okButton");
    // OK stores both weigh-ins, and today's weight becomes the later 59.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const TWeighInList stored = CopyWeighIns();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].WeighInDate, today - 30);
    EXPECT_EQ(stored[0].Weight, 62);
    EXPECT_DOUBLE_EQ(GetTodayWeight(), 59);
    // The collection record for the starting day carries the 62 logged there.
    TDBC* start = FindCollectionRecord(112, today - 30);
    ASSERT_NE(start, nullptr);
    start->Load();
    EXPECT_DOUBLE_EQ(start->Data<TCalStat>()->PW, 62);
}

TEST_F(BodyweightLogFormTest, ImperialUnitsInTheListAndTheFields) {
    Configurator().SetMetricSystem(msUS_Imperial);
    TFBodyweightLog d(today);
    // 60 kg is shown as 132 lbs, about 60 × 2.2046.
    EXPECT_EQ(row(d, 0)[1], QStringLiteral("132 lbs"));
    EXPECT_EQ(weightText(d), QStringLiteral("132"));
    // 176 lbs is 80 kg.
    typeWeight(d, "weightEdit", QStringLiteral("176"));
    setBodyFat(d, QStringLiteral("25"));
    click(d, "logButton");
    // At 25 %, 176 × 0.25 = 44 and 176 − 44 = 132.
    EXPECT_EQ(row(d, 0), QStringList({"15 June 2025", "176 lbs", "25", "132lbs", "44lbs"}));
}

namespace {
// Sends only a key press to the widget, synchronously, as a Return key would.
void pressEnter(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}
} // namespace

TEST_F(BodyweightLogFormTest, EnterLogsInTheReportFieldsAndMeansOKElsewhere) {
    TFBodyweightLog d(today - 1);
    QLineEdit* weight = child<TWeightEdit>(d, "weightEdit")->Edit();
    EXPECT_EQ(d.focusWidget(), weight); // the screen opens ready for a weigh-in
    // The window is shown and made active so that focus changes move the default button.
    d.show();
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    QCoreApplication::processEvents();
    markOpen(d);

    weight->setFocus();
    EXPECT_TRUE(child<QPushButton>(d, "logButton")->isDefault());
    typeWeight(d, "weightEdit", QStringLiteral("61"));
    // While the weight field has focus, Log is the default button: Enter logs a second row and
    // leaves the dialog open.
    pressEnter(weight);
    EXPECT_EQ(rows(d), 2);
    EXPECT_EQ(d.result(), -1);

    child<QComboBox>(d, "bodyFatCombo")->setFocus();
    EXPECT_TRUE(child<QPushButton>(d, "logButton")->isDefault());

    QTreeWidget* list = child<QTreeWidget>(d, "weighInList");
    list->setFocus();
    // With focus on the list, OK becomes the default, so Enter accepts the dialog and stores both
    // weigh-ins.
    EXPECT_TRUE(child<QPushButton>(d, "okButton")->isDefault());
    pressEnter(list);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(CopyWeighIns().size(), 2u);
}

TEST_F(BodyweightLogFormTest, OKAsksAboutAWeighInThatWasNotLogged) {
    const struct {
        const char* what;
        int daysBack;
        const char* dayText;
        const char* typed;
        bool logIt;
        int result;
        bool stored;
    } cases[] = {
        {"logged on Yes", 1, "14 June 2025", "61", true, QDialog::Accepted, true},
        {"left out on No", 2, "13 June 2025", "62", false, QDialog::Accepted, false},
        {"a refused entry keeps the screen open", 3, "12 June 2025", "5", true, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        // Each case uses its own day, so entries stored by earlier cases do not affect the
        // `FindWeighIn` check.
        const double day = today - c.daysBack;
        TFBodyweightLog d(day);
        EXPECT_FALSE(d.HasUnloggedEntry());
        typeWeight(d, "weightEdit", QString::fromLatin1(c.typed));
        // A typed weight that hasn't been logged counts as an unlogged entry.
        EXPECT_TRUE(d.HasUnloggedEntry());
        markOpen(d);
        dialogs.answer(c.logIt);
        // OK asks about the unlogged weigh-in first. In the third case the answer is Yes, but 5 is
        // refused, so the dialog stays open and nothing is stored.
        click(d, "okButton");
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown[0].text,
                  TFBodyweightLog::UnloggedEntryQuestion(QString::fromLatin1(c.dayText)));
        EXPECT_EQ(d.result(), c.result);
        TWeighInList stored = CopyWeighIns();
        EXPECT_EQ(FindWeighIn(stored, day) != nullptr, c.stored);
    }

    // Nothing typed: OK closes without asking.
    dialogs.clear();
    TFBodyweightLog plain(today);
    click(plain, "okButton");
    EXPECT_TRUE(dialogs.shown.empty());
}
