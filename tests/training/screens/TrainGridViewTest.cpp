/*
 * Exercises the workout grid view on its own, against a TWorkout and a column map owned by the
 * fixture. SetUp fills the map with the first-use layout, binds both to the view and records every
 * row reported by workoutEdited. Some tests write to the workout and call refresh() to check what
 * the model shows. Others open a cell editor, send it keys and read the workout back. Header moves
 * and resizes must land in the column map, with widths kept in unscaled units.
 */
#include "../TrainingFixture.h"
#include "training/TrainColumns.h"
#include "training/screens/TrainGridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolButton>

using namespace TrainingIDs;

namespace {

class TrainGridViewTest : public TrainingTest {
protected:
    // The workout and columns the view points at; they outlive the view because TearDown destroys
    // the view first.
    TWorkout w;
    TColMap cols;
    std::unique_ptr<TTrainGridView> view;
    // Rows reported by workoutEdited, in order.
    QList<int> edited;

    void SetUp() override {
        TrainingTest::SetUp();
        SetFirstUseColumns(cols);
        view = std::make_unique<TTrainGridView>();
        view->resize(1100, 500);
        view->setColumns(&cols);
        view->setWorkout(&w);
        view->setContext({false, -1, false, true});
        QObject::connect(view.get(), &TTrainGridView::workoutEdited,
                         [this](int row) { edited << row; });
        view->show();
    }
    // Destroys the view before the base fixture tears down, so the view never outlives what it
    // shows.
    void TearDown() override {
        view.reset();
        TrainingTest::TearDown();
    }

    // Finds the column by ColID in the fixture's map, which the header test reorders.
    QModelIndex cell(int row, TPredefinedCols kind) const {
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (ColumnAt(cols, c)->ColID == kind)
                return view->model()->index(row, c);
        return {};
    }
    QString text(int row, TPredefinedCols kind) const {
        return cell(row, kind).data().toString();
    }
    // The open editor of the given kind (closed ones may wait for deletion).
    template <class T> T* editor(const char* name) const {
        for (T* e : view->viewport()->findChildren<T*>(QLatin1String(name)))
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // Key code 0 with text acts as a typed character, while a key with no text acts as a control
    // key such as Return.
    static void key(QWidget* target, int k, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    static void type(QWidget* target, const QString& text) {
        for (QChar c : text)
            key(target, 0, QString(c));
    }
    void typeInto(int row, TPredefinedCols kind, const QString& typed) {
        const QModelIndex i = cell(row, kind);
        view->setCurrentIndex(i);
        view->edit(i);
        QLineEdit* e = editor<QLineEdit>("CellEditor");
        ASSERT_NE(e, nullptr);
        // Selects the old contents so that typing replaces them.
        e->selectAll();
        type(e, typed);
        key(e, Qt::Key_Return);
        QApplication::processEvents(); // the grid commits Enter once the editor has seen it
    }
    void grab(const char* name) {
        QApplication::processEvents();
        view->grab().save(QStringLiteral("/tmp/%1.png").arg(QLatin1String(name)));
    }
};

TEST_F(TrainGridViewTest, ShowsAWorkout) {
    // The section fills row 0, so the exercises go in rows 1 to 3.
    TWSection* sec = w.AddSection();
    sec->Name = QStringLiteral("Main lifts");
    sec->Reps = 2;
    SetRowExercise(w, 1, kBench, lBiLateral);
    w.SetAt(1)->WReps = QStringLiteral("8");
    w.SetAt(1)->WWeight.Quant = QStringLiteral("100");
    w.SetAt(1)->WSets = 3;
    SetRowExercise(w, 2, kCurl, lRight);
    SetRowExercise(w, 3, kRun, lBiLateral);
    w.SetAt(3)->WDist.Quant = 5;
    w.SetAt(3)->WDist.DMetric = tdtKM;
    w.SetAt(3)->WDuration = 1500;
    view->refresh();
    // Row 2 is made current so the check below can confirm that a later refresh keeps it.
    view->setCurrentRow(2);

    QAbstractItemModel* m = view->model();
    EXPECT_EQ(m->rowCount(), TTrainGridView::kMinRows);
    EXPECT_EQ(m->columnCount(), 14);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("SECTION/EXERCISE (Limb)"));
    // Widths are stored unscaled: the exercise column's 159 is multiplied by the view's width
    // scale.
    EXPECT_EQ(view->columnWidth(0), std::lround(159 * view->widthScale()));
    EXPECT_EQ(text(0, col_section_drill), QStringLiteral("Main lifts"));
    EXPECT_EQ(text(1, col_weight), QStringLiteral("100 kg"));
    // 3 sets × 8 reps × 100 kg = 2400 kg; the section's Reps of 2 is not applied.
    EXPECT_EQ(text(1, col_volume), QStringLiteral("2400 kg"));
    EXPECT_EQ(text(2, col_section_drill), QStringLiteral("Curl (Right)"));
    // 5 km in 1500 s, which is 25 minutes, gives 12 kph.
    EXPECT_EQ(text(3, col_tempo), QStringLiteral("12 kph"));
    // The section row and an exercise row get different backgrounds in the reps column.
    EXPECT_EQ(cell(0, col_reps).data(Qt::BackgroundRole).value<QColor>(), QColor(166, 202, 240));
    EXPECT_EQ(cell(2, col_reps).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));
    EXPECT_FALSE(cell(1, col_volume).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(cell(1, col_weight).flags() & Qt::ItemIsEditable);
    grab("traingrid");

    // Always one row more than the workout.
    w.AssertRows(85);
    view->refresh();
    EXPECT_EQ(m->rowCount(), 86);
    EXPECT_EQ(view->currentRow(), 2);
}

TEST_F(TrainGridViewTest, TypingIntoTheRowAfterTheLastAppends) {
    SetRowExercise(w, 0, kBench, lBiLateral);
    view->refresh();
    // Row 4 lies past the workout's single row; typing there grows the workout to 5 rows and
    // reports row 4 as edited.
    typeInto(4, col_notes, QStringLiteral("felt fine"));
    ASSERT_EQ(w.RowCount(), 5);
    EXPECT_EQ(w.SetAt(4)->WNotes, QStringLiteral("felt fine"));
    EXPECT_EQ(edited, QList<int>{4});
    EXPECT_FALSE(view->isEditing());
    // The weight cell evaluates the sum: 100 + 2.5 stores 102.5.
    typeInto(0, col_weight, QStringLiteral("100+2.5"));
    EXPECT_EQ(w.SetAt(0)->WWeight.Quant, QStringLiteral("102.5"));
    EXPECT_EQ(text(0, col_weight), QStringLiteral("102.5 kg"));
    // At the grid's last row the grid grows with the workout.
    typeInto(TTrainGridView::kMinRows - 1, col_notes, QStringLiteral("end"));
    EXPECT_EQ(w.RowCount(), TTrainGridView::kMinRows);
    EXPECT_EQ(view->model()->rowCount(), TTrainGridView::kMinRows + 1);
}

TEST_F(TrainGridViewTest, ExerciseBoxCompletesAndPicks) {
    const QModelIndex i = cell(0, col_section_drill);
    view->setCurrentIndex(i);
    view->edit(i);
    QLineEdit* box = editor<QLineEdit>("ExerciseText");
    ASSERT_NE(box, nullptr);
    type(box, QStringLiteral("ben"));
    // Completion fills in the rest of the name and keeps the cursor after the typed "ben".
    EXPECT_EQ(box->text(), QStringLiteral("Bench Press"));
    EXPECT_EQ(box->cursorPosition(), 3);
    type(box, QStringLiteral("q")); // nothing begins with "benq": "ben" again
    EXPECT_EQ(box->text(), QStringLiteral("Bench Press"));
    EXPECT_EQ(box->cursorPosition(), 3);
    grab("traingrid-exercisebox");
    key(box, Qt::Key_Return);
    ASSERT_EQ(w.RowCount(), 1);
    EXPECT_EQ(w.SetAt(0)->WDrillID, kBench);
    // Accepting an exercise gives the new row one set.
    EXPECT_EQ(w.SetAt(0)->WSets, 1);
    EXPECT_EQ(text(0, col_sets), QStringLiteral("1"));

    // ".." loads the picked exercise into the row: a one-sided one on the left.
    view->setExercisePicker([](QWidget*) { return kCurl; });
    view->edit(i);
    QWidget* boxWidget = editor<QWidget>("ExerciseBox");
    ASSERT_NE(boxWidget, nullptr);
    boxWidget->findChild<QToolButton*>(QStringLiteral("PickExercise"))->click();
    EXPECT_EQ(w.SetAt(0)->WDrillID, kCurl);
    // Curl is one-sided, so it is placed on the left limb.
    EXPECT_EQ(w.SetAt(0)->WLimb, lLeft);
    EXPECT_FALSE(view->isEditing());

    // Down leaves the box and moves the grid; an emptied box clears the row.
    view->edit(i);
    box = editor<QLineEdit>("ExerciseText");
    ASSERT_NE(box, nullptr);
    box->selectAll();
    // Backspace over the whole selection empties the box.
    key(box, Qt::Key_Backspace);
    EXPECT_TRUE(box->text().isEmpty());
    key(box, Qt::Key_Down);
    // Leaving the emptied box with Down clears the exercise, stored as -1, and moves the grid to
    // row 1.
    EXPECT_EQ(w.SetAt(0)->WDrillID, -1);
    EXPECT_EQ(view->currentRow(), 1);
}

TEST_F(TrainGridViewTest, TimeEditorStoresSeconds) {
    SetRowExercise(w, 0, kRun, lBiLateral);
    // 75 s of rest opens the rest editor at 1:15.
    w.SetAt(0)->WRest = 75;
    view->refresh();
    // Each case gives the column, the editor's format, the time the editor opens with, the time
    // set and the seconds expected.
    const struct {
        TPredefinedCols kind;
        const char* format;
        QTime preset;
        QTime typed;
        int seconds;
    } cases[] = {
        {col_duration, "H:mm:ss", QTime(0, 0), QTime(1, 2, 5), 3725},
        {col_rest, "mm:ss", QTime(0, 1, 15), QTime(0, 2, 30), 150},
    };
    for (const auto& c : cases) {
        const QModelIndex i = cell(0, c.kind);
        view->setCurrentIndex(i);
        view->edit(i);
        QTimeEdit* t = editor<QTimeEdit>("TimeEditor");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->displayFormat(), QString::fromLatin1(c.format));
        EXPECT_EQ(t->time(), c.preset);
        t->setTime(c.typed);
        key(t, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(view->isEditing());
    }
    // 1:02:05 is 3600 + 120 + 5 = 3725 s, and 2:30 is 150 s.
    EXPECT_EQ(w.SetAt(0)->WDuration, 3725);
    EXPECT_EQ(w.SetAt(0)->WRest, 150);
    EXPECT_EQ(text(0, col_duration), QStringLiteral("01:02:05"));
}

TEST_F(TrainGridViewTest, HeaderDragAndResizeChangeTheColumnState) {
    int changes = 0;
    // Counts columnsChanged emissions; the move and the resize must give at least two.
    QObject::connect(view.get(), &TTrainGridView::columnsChanged, [&] { ++changes; });
    QHeaderView* h = view->horizontalHeader();
    // Moves the exercise column from first to third place on screen.
    h->moveSection(0, 2); // the exercise column after sets and reps
    EXPECT_EQ(cols.Cols[0].ColID, col_sets);
    EXPECT_EQ(cols.Cols[2].ColID, col_section_drill);
    // The grid rewrites the column map in the new order and resets the header, so visual and
    // logical indexes agree again.
    EXPECT_EQ(h->visualIndex(2), 2); // the header shows the state's order again
    EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal).toString(),
              QStringLiteral("SECTION/EXERCISE (Limb)"));
    // The width travels with the moved column.
    EXPECT_EQ(view->columnWidth(2), std::lround(159 * view->widthScale()));
    h->resizeSection(1, 90);
    // 90 screen pixels are stored divided by the width scale.
    EXPECT_EQ(cols.Cols[1].CurWidth, std::lround(90 / view->widthScale()));
    EXPECT_GE(changes, 2);
}

} // namespace
