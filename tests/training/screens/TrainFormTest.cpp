// The training log screen offscreen: a workout typed, saved and opened again, the questions
// before anything unsaved is dropped, the tab drag, the header checks and the tab limit.
#include "../TrainingFixture.h"
#include "ScriptedDialogs.h"
#include "base/Configurator.h"
#include "energy/CalorieStat.h"
#include "gui/ScreenDriver.h"
#include "training/TrainColumns.h"
#include "training/screens/TrainForm.h"
#include "training/screens/TrainGridView.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

using namespace TrainingIDs;

namespace {

// The fixed day every test in this file uses; the tab title shows it as "12 Jun 2025" and the date
// box as "12 June 2025".
const double kDay = DateToDays(QDate(2025, 6, 12));

class TrainFormTest : public TrainingTest {
protected:
    // Collects each message or question the screen raises in shown, and answers questions from the
    // values queued with answer().
    ScriptedDialogs dialogs;

    // Fixes metric units, calories and a '.' decimal mark, so that expected texts such as "3000
    // kg" and " cals" do not depend on the user's settings.
    void SetUp() override {
        TrainingTest::SetUp();
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetFloatingChar(QLatin1Char('.'));
    }

    // Locates a column by its ColID rather than by position, because the column map can be
    // reordered. It returns an invalid index when the layout lacks that column, and put() then
    // fails on it.
    static QModelIndex cell(TFTrain& s, int row, TPredefinedCols kind) {
        TTrainGridView* g = s.Grid();
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (ColumnAt(s.Log().Columns, c)->ColID == kind)
                return g->model()->index(row, c);
        return {};
    }
    // A fatal assertion inside this void helper only returns from the helper, so the calling test
    // goes on after a failed setData.
    static void put(TFTrain& s, int row, TPredefinedCols kind, const QString& text) {
        ASSERT_TRUE(s.Grid()->model()->setData(cell(s, row, kind), text, Qt::EditRole));
    }
    static QString text(TFTrain& s, int row, TPredefinedCols kind) {
        return cell(s, row, kind).data().toString();
    }
    static QString label(TFTrain& s, const char* name) {
        return Control<QLabel>(s, name)->text();
    }
    // Types an exercise into the row's exercise box as the user does and leaves it with Enter.
    static void typeExercise(TFTrain& s, int row, const QString& prefix) {
        const QModelIndex i = cell(s, row, col_section_drill);
        s.Grid()->setFocus();
        s.Grid()->setCurrentIndex(i);
        s.Grid()->edit(i);
        // Editors closed earlier can linger as hidden children until deleted, so only the visible
        // ExerciseText box is taken.
        QLineEdit* box = nullptr;
        for (QLineEdit* e : s.Grid()->viewport()->findChildren<QLineEdit*>(
                 QStringLiteral("ExerciseText")))
            if (e->isVisible())
                box = e;
        ASSERT_NE(box, nullptr);
        // Each character is sent as a key press with key code 0 and only the text, which the box
        // completes as typed input.
        for (QChar c : prefix) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        // Lets the grid handle the commit queued by Enter before the caller reads the cell.
        QApplication::processEvents();
    }
    // Reads back what was stored for the day, loading the record first; nullptr means nothing was
    // saved for that day.
    static const TWWrapper* stored(double day) {
        TDBC* r = FindCollectionRecord(kWorkoutsCollection, day);
        if (!r)
            return nullptr;
        r->Load();
        return r->Data<TWWrapper>();
    }
    // Flushes pending paints before grabbing, then writes a PNG to /tmp for inspection; nothing in
    // the tests reads it back.
    static void grabTo(QWidget& w, const char* name) {
        QApplication::processEvents();
        w.grab().save(QStringLiteral("/tmp/%1.png").arg(QLatin1String(name)));
    }
};

TEST_F(TrainFormTest, AWorkoutIsTypedSavedAndOpenedAgain) {
    {
        TFTrain s(kDay);
        s.show();
        ASSERT_EQ(s.Tabs()->count(), 1);
        EXPECT_EQ(s.Tabs()->tabText(0), QStringLiteral("Workout Log 12 Jun 2025"));
        EXPECT_EQ(Control<QLineEdit>(s, "dateEdit")->text(), QStringLiteral("12 June 2025"));
        // A fresh log shows kMinRows rows even though it has no sets.
        EXPECT_EQ(s.Grid()->model()->rowCount(), TTrainGridView::kMinRows);

        typeExercise(s, 0, QStringLiteral("ben"));
        // The prefix "ben" completes to Bench Press, and Enter accepts the completion.
        EXPECT_EQ(text(s, 0, col_section_drill), QStringLiteral("Bench Press"));
        put(s, 0, col_sets, QStringLiteral("3"));
        put(s, 0, col_reps, QStringLiteral("10"));
        put(s, 0, col_weight, QStringLiteral("100"));
        EXPECT_TRUE(s.Log().CurrentTab()->Modified);
        Type(s, "durationEdit", QStringLiteral("60"));
        Control<QLineEdit>(s, "metEdit")->setText(QStringLiteral("6"));
        // Worked: 3 sets × 10 reps × 100 kg = 3000 kg of volume, 3 × 10 = 30 lifts, and 3000 kg
        // over the 60-minute duration = 50 kg/min.
        EXPECT_EQ(label(s, "volumeValue"), QStringLiteral("3000 kg"));
        EXPECT_EQ(label(s, "liftsValue"), QStringLiteral("30 lifts"));
        EXPECT_EQ(label(s, "densityValue"), QStringLiteral("50 kg/min"));
        EXPECT_EQ(Control<QGroupBox>(s, "energyGroup")->title(),
                  QStringLiteral("Calorie Expenditure"));
        EXPECT_TRUE(label(s, "totalValue").endsWith(QStringLiteral(" cals")));
        grabTo(s, "tfttrain-typed");

        s.Action(QStringLiteral("saveAction"))->trigger();
        // Saving must raise no message; the last text is streamed so that a failure shows what was
        // said.
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.last().toStdString();
        EXPECT_FALSE(s.Log().CurrentTab()->Modified);
        // OK after a save asks nothing, because the tab is no longer modified.
        Click(s, "okButton");
        EXPECT_EQ(s.result(), QDialog::Accepted);
        EXPECT_TRUE(dialogs.shown.empty());
    }
    const TWWrapper* w = stored(kDay);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->WList.size(), 1u);
    EXPECT_EQ(w->WList[0]->Duration, 60);
    EXPECT_FLOAT_EQ(w->WList[0]->MET, 6);
    ASSERT_EQ(w->WList[0]->RowCount(), 1);
    EXPECT_EQ(w->WList[0]->SetAt(0)->WWeight.Quant, QStringLiteral("100"));
    // The save also writes a record in collection 112 for the day, holding one entry.
    TDBC* e = FindCollectionRecord(112, kDay);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->Data<TCalStat>()->SECE.size(), 1u);
    EXPECT_EQ(e->Data<TCalStat>()->SECE[0].secType, 1);

    // The day's only workout opens directly.
    TFTrain again(kDay);
    again.show();
    ASSERT_EQ(again.Tabs()->count(), 1);
    EXPECT_EQ(text(again, 0, col_section_drill), QStringLiteral("Bench Press"));
    // On reopening, the weight cell shows the stored "100" with its unit.
    EXPECT_EQ(text(again, 0, col_weight), QStringLiteral("100 kg"));
    EXPECT_EQ(Control<QLineEdit>(again, "durationEdit")->text(), QStringLiteral("60"));
    EXPECT_EQ(Control<QLineEdit>(again, "metEdit")->text(), QStringLiteral("6"));
    EXPECT_FALSE(again.Log().CurrentTab()->Modified);
    grabTo(again, "tfttrain-reopened");
    Click(again, "cancelButton");
    EXPECT_TRUE(dialogs.shown.empty()); // nothing to lose: no question
    EXPECT_EQ(again.result(), QDialog::Rejected);
}

TEST_F(TrainFormTest, UnsavedWorkIsNeverDroppedWithoutAsking) {
    TFTrain s(kDay);
    s.show();
    typeExercise(s, 0, QStringLiteral("pull"));
    // Escape and Cancel ask; No keeps the screen.
    dialogs.answer(false);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&s, &esc);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.last(), DiscardChangesQuestion());
    EXPECT_TRUE(s.isVisible());

    // OK asks per modified tab, last first; No to it closes without storing.
    dialogs.clear();
    // A second tab, a template with a note, makes two modified tabs, so OK must raise two
    // questions; one No is queued for each.
    s.Action(QStringLiteral("newTemplateAction"))->trigger();
    put(s, 0, col_notes, QStringLiteral("template note"));
    dialogs.answer(false);
    dialogs.answer(false);
    Click(s, "okButton");
    EXPECT_EQ(dialogs.texts(), QStringList({NotSavedQuestion(QStringLiteral("A New Workout Template")),
                                            NotSavedQuestion(QStringLiteral("Workout Log 12 Jun 2025"))}));
    EXPECT_EQ(s.result(), QDialog::Accepted);
    // Answering No to both still accepts the dialog, but nothing is stored for the day.
    EXPECT_EQ(stored(kDay), nullptr);

    // Cancel with Yes drops the changes.
    TFTrain t(kDay);
    t.show();
    typeExercise(t, 0, QStringLiteral("pull"));
    dialogs.clear();
    // Yes to the discard question lets Cancel close, and the day still has no stored workout.
    dialogs.answer(true);
    Click(t, "cancelButton");
    EXPECT_EQ(dialogs.texts(), QStringList({DiscardChangesQuestion()}));
    EXPECT_EQ(t.result(), QDialog::Rejected);
    EXPECT_EQ(stored(kDay), nullptr);
}

TEST_F(TrainFormTest, ATabDragAsksBeforeReplacingRows) {
    TFTrain s(kDay);
    s.show();
    typeExercise(s, 0, QStringLiteral("ben"));
    s.Action(QStringLiteral("newWorkoutAction"))->trigger();
    ASSERT_EQ(s.Tabs()->count(), 2);
    // Tab 1 gets two Pull Up rows, while tab 0 keeps its one Bench Press row.
    typeExercise(s, 0, QStringLiteral("pull"));
    typeExercise(s, 1, QStringLiteral("pull"));
    dialogs.answer(false);
    // Drags tab 1 onto tab 0. Because tab 0 already has rows, the screen asks first, and No leaves
    // tab 0 unchanged.
    s.DropTab(1, 0);
    EXPECT_EQ(dialogs.last(), ReplaceRowsQuestion(QStringLiteral("Workout Log 12 Jun 2025"),
                                                  QStringLiteral("Workout Log 12 Jun 2025")));
    EXPECT_EQ(s.Log().Tab(0).W->RowCount(), 1);
    dialogs.answer(true);
    s.DropTab(1, 0);
    // After Yes, tab 0 holds tab 1's two rows in place of its own single row, and it stays the
    // current tab.
    EXPECT_EQ(s.Log().Tab(0).W->RowCount(), 2);
    EXPECT_EQ(s.Tabs()->currentIndex(), 0);
    EXPECT_EQ(text(s, 1, col_section_drill), QStringLiteral("Pull Up"));
}

TEST_F(TrainFormTest, HeaderChecksKeepTheUserOnTheTab) {
    TFTrain s(kDay);
    s.show();
    // A MET of 24 is rejected: the total shows N/A, and saving shows only the MET message.
    Control<QLineEdit>(s, "metEdit")->setText(QStringLiteral("24"));
    Control<QLineEdit>(s, "durationEdit")->setText(QStringLiteral("60"));
    EXPECT_EQ(label(s, "totalValue"), QStringLiteral("N/A"));
    s.Action(QStringLiteral("saveAction"))->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList({QStringLiteral("Please, enter a valid MET value")}));
    EXPECT_EQ(stored(kDay), nullptr);
    // Leaving the tab is refused too.
    s.Action(QStringLiteral("newWorkoutAction"))->trigger();
    // The new tab is refused while the current tab's header is invalid, so the count stays at one.
    EXPECT_EQ(s.Tabs()->count(), 1);

    Control<QLineEdit>(s, "metEdit")->setText(QStringLiteral("6"));
    dialogs.clear();
    Control<QLineEdit>(s, "durationEdit")->setText(QStringLiteral("1.5"));
    // Emits the signal directly, as leaving the box would; "1.5" brings up the duration message.
    Control<QLineEdit>(s, "durationEdit")->editingFinished();
    EXPECT_EQ(dialogs.texts(), QStringList({DurationNotNumericMessage()}));
    // A valid duration is restored so that the header passes its checks before the new tabs below
    // are added.
    Control<QLineEdit>(s, "durationEdit")->setText(QStringLiteral("60"));

    // Fifteen tabs at most.
    while (s.Tabs()->count() < kMaxTrainTabs)
        s.Action(QStringLiteral("newWorkoutAction"))->trigger();
    // At the limit both ways of adding a tab, new and open, are disabled.
    EXPECT_FALSE(s.Action(QStringLiteral("newWorkoutAction"))->isEnabled());
    EXPECT_FALSE(s.Action(QStringLiteral("openAction"))->isEnabled());
    s.Action(QStringLiteral("closeAction"))->trigger();
    // Closing one tab frees a place, so a template tab can be added again.
    EXPECT_TRUE(s.Action(QStringLiteral("newTemplateAction"))->isEnabled());
}

} // namespace
