/*
 * Shows a workout as an editable table whose rows are the workout's rows plus spare ones, and
 * whose columns follow a column map that the header can reorder and resize. TrainGridModel gets
 * cell texts, colours, edit values and commits from the TrainGrid functions. TrainGridDelegate
 * picks the editor: an ExerciseBox for the exercise cell of non-section rows, a time editor for
 * time columns, or the default editor. Every commit goes through the model's committed step, which
 * adds rows when the workout grows, repaints every cell and emits the view's workoutEdited. The
 * fApplying flag marks changes the view makes itself, so they are neither stored into the column
 * map nor reported as current-row moves.
 */
#include "training/screens/TrainGridView.h"

#include "training/ExerciseDictionary.h"
#include "training/TrainColumns.h"
#include "training/screens/SelectDrillForm.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QColor>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimeEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

// Used when a column has no stored width (zero or less); it is then scaled like any stored width.
constexpr int kDefaultColumnWidth = 60;
// The average character width of the font the stored widths were made for.
constexpr double kReferenceCharWidth = 5.0;

// Unpacks a colour packed as 0xRRGGBB; for example 0x102030 gives red 16, green 32, blue 48.
QColor rgb(int c) {
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// The line of the exercise box: the keys that leave the box go to the box's owner.
class ExerciseLine : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

Q_SIGNALS:
    void leave(int key, Qt::KeyboardModifiers mods);
    void cancel();

protected:
    // Navigation keys end the edit instead of moving inside the text: Left only at the very start
    // and Right only at the very end, and neither when text is selected. The key is passed on in
    // leave so the grid can still move the current cell after the commit.
    void keyPressEvent(QKeyEvent* e) override {
        const int k = e->key();
        const bool atStart = cursorPosition() == 0 && !hasSelectedText();
        const bool atEnd = cursorPosition() == text().size() && !hasSelectedText();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Up || k == Qt::Key_Down ||
            k == Qt::Key_Tab || k == Qt::Key_Backtab || (k == Qt::Key_Left && atStart) ||
            (k == Qt::Key_Right && atEnd)) {
            Q_EMIT leave(k, e->modifiers());
            return;
        }
        if (k == Qt::Key_Escape) {
            Q_EMIT cancel();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        if (!isVisible())
            return; // the grid is closing the box itself
        // Another window (the picker of "..", a message) or a popup leaves the box open.
        if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
            return;
        // Focus moving to another child of the same exercise box keeps the edit open; no focus
        // widget, or one elsewhere, commits it.
        QWidget* next = QApplication::focusWidget();
        if (!next || next->parentWidget() != parentWidget())
            Q_EMIT leave(0, Qt::NoModifier);
    }
};

} // namespace

// The exercise box: completes the typed prefix to an exercise; ".." opens the picker.
class ExerciseBox : public QWidget {
    Q_OBJECT
public:
    // The line is the focus proxy so that focusing the editor focuses the text. The ".." button
    // takes no focus, so clicking it does not trigger the line's focus-out commit.
    ExerciseBox(TTrainGridView* view, QWidget* parent) : QWidget(parent), fView(view) {
        setObjectName(QStringLiteral("ExerciseBox"));
        setAutoFillBackground(true);
        auto* lay = new QHBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        fLine = new ExerciseLine(this);
        fLine->setObjectName(QStringLiteral("ExerciseText"));
        fLine->setFrame(false);
        auto* pick = new QToolButton(this);
        pick->setObjectName(QStringLiteral("PickExercise"));
        pick->setText(QStringLiteral(".."));
        pick->setToolTip(QStringLiteral("Select an exercise from the dictionary"));
        pick->setFocusPolicy(Qt::NoFocus);
        lay->addWidget(fLine, 1);
        lay->addWidget(pick);
        setFocusProxy(fLine);
        // textEdited fires only for user typing, not for setText, so the text that complete sets
        // does not call complete again.
        connect(fLine, &QLineEdit::textEdited, this, &ExerciseBox::complete);
        connect(fLine, &ExerciseLine::leave, this, &ExerciseBox::leave);
        connect(fLine, &ExerciseLine::cancel, this, &ExerciseBox::cancel);
        connect(pick, &QToolButton::clicked, this, &ExerciseBox::pick);
    }

    // Shows the row's exercise (a one-sided exercise without a side shows the left side).
    void load(const TDrillSet* s, bool readOnly, const TGridContext& ctx) {
        // A row past the end of the workout has no set, so a default set stands in and the box
        // starts with its exercise and side. The text is selected so the first key typed replaces
        // it.
        TDrillSet copy = s ? *s : TDrillSet();
        fLine->setText(ExerciseBoxText(copy, ctx));
        fDID = copy.WDrillID;
        fLimb = copy.WLimb;
        fLine->setReadOnly(readOnly);
        fLine->selectAll();
    }

    // Emptied text counts as no exercise, whatever ID was last completed.
    qint32 did() const { return fLine->text().isEmpty() ? -1 : fDID; }
    TLimb limb() const { return fLimb; }
    QLineEdit* line() const { return fLine; }

Q_SIGNALS:
    void leave(int key, Qt::KeyboardModifiers mods);
    void cancel();

private:
    void complete(const QString& text) {
        // Only the text before the caret is matched. For example, typing "Ben" with the caret at 3
        // looks up the prefix "Ben", and whatever follows the caret is ignored.
        const QString prefix = text.left(fLine->cursorPosition());
        const auto m = prefix.isEmpty() ? std::nullopt : CompleteExercise(prefix);
        // A prefix that matches nothing, or an empty one, clears the line and resets the box to no
        // exercise, both sides.
        if (!m) {
            fLine->clear();
            fDID = -1;
            fLimb = lBiLateral;
            return;
        }
        fLine->setText(m->Text);
        fLine->setCursorPosition(m->Caret);
        fDID = m->DID;
        fLimb = m->Limb;
    }

    void pick() {
        // The picker may run its own event loop, during which the grid can destroy this editor;
        // the guard stops the box from touching its members afterwards.
        const QPointer<ExerciseBox> alive(this);
        const qint32 did = fView->pickExercise();
        if (!alive)
            return;
        const TDrill* d = did == -1 ? nullptr : FindExercise(did);
        // A cancelled pick or an ID not in the dictionary leaves the box as it was.
        if (!d)
            return;
        TDrillSet s;
        s.WDrillID = did;
        fLine->setText(ExerciseBoxText(s, fView->context()));
        fLine->setReadOnly(false);
        fDID = did;
        fLimb = s.WLimb;
        // Key 0 makes the delegate commit and close the box without passing any key on to the
        // grid.
        Q_EMIT leave(0, Qt::NoModifier);
    }

    TTrainGridView* fView;
    ExerciseLine* fLine;
    qint32 fDID = -1;
    TLimb fLimb = lBiLateral;
};

// Adapts a workout and a column map (neither owned) to a table model; current mirrors the view's
// current cell because the cell colours depend on it.
class TrainGridModel : public QAbstractTableModel {
public:
    explicit TrainGridModel(QObject* parent) : QAbstractTableModel(parent) {}

    TWorkout* workout = nullptr;
    TColMap* columns = nullptr;
    TGridContext ctx;
    QModelIndex current;

    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid())
            return 0;
        // Always one spare row beyond the workout, and at least kMinRows: a 10-row workout shows
        // 80 rows, and a 100-row workout shows 101.
        return std::max(TTrainGridView::kMinRows, (workout ? workout->RowCount() : 0) + 1);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        // Only visible columns are counted, and column() maps a position to its record through
        // ColumnAt.
        return parent.isValid() || !columns ? 0 : VisibleColumnCount(*columns);
    }
    const TColRec* column(int c) const { return columns ? ColumnAt(*columns, c) : nullptr; }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, o, role);
        if (o == Qt::Vertical)
            return section + 1;
        const TColRec* c = column(section);
        return c ? ColumnHeader(*c) : QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const TColRec* c = column(index.column());
        if (workout && c && CanEditCell(*workout, *c, index.row()))
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const TColRec* c = column(index.column());
        if (!workout || !c)
            return {};
        const int row = index.row();
        switch (role) {
        case Qt::DisplayRole:
            return CellText(*workout, *c, row, ctx);
        case Qt::EditRole:
            // Time columns hand seconds to the time editor, while other columns hand over their
            // starting edit text.
            if (IsTimeColumn(*c))
                return EditStartSeconds(*workout, *c, row);
            return EditStartText(*workout, *c, row, ctx);
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            const bool curRow = current.isValid() && current.row() == row;
            const bool curCell = curRow && current.column() == index.column();
            // Colours depend on whether this cell lies in the current row or is the current cell;
            // a negative colour means the view's default.
            const TCellLook look = CellLook(*workout, *c, row, ctx, curRow, curCell);
            const int colour = role == Qt::BackgroundRole ? look.Background : look.Foreground;
            return colour < 0 ? QVariant() : QVariant(rgb(colour));
        }
        case Qt::TextAlignmentRole: {
            // The exercise/section, notes and user-defined columns are left-aligned; every other
            // column is centred.
            const bool left = c->ColID == col_section_drill || c->ColID == col_notes ||
                              c->ColID == col_user_def;
            return int((left ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
        }
        default:
            return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        const TColRec* c = column(index.column());
        if (role != Qt::EditRole || !workout || !c)
            return false;
        const bool ok = IsTimeColumn(*c)
                            ? CommitSeconds(*workout, *c, index.row(), value.toInt())
                            : CommitCell(*workout, *c, index.row(), value.toString(), ctx);
        // The commit result is reported only when the cell actually accepted the value; on success
        // the committed step grows and repaints the grid.
        return ok && committed(index.row());
    }

    bool setExercise(int row, qint32 did, TLimb limb) {
        const TDrillSet* s = workout ? workout->SetAt(row) : nullptr;
        // Section rows never take an exercise, and clearing a row that has no set does nothing.
        if (!workout || workout->SectionAt(row) || (did == -1 && !s))
            return false;
        if (s && s->WDrillID == did && s->WLimb == limb)
            return false; // opened and left as it was
        if (did == -1)
            ClearRowExercise(*workout, row);
        else
            SetRowExercise(*workout, row, did, limb);
        return committed(row);
    }

    // After a commit: rows for the grown workout, every cell redrawn (figures of a section and
    // the tints depend on other rows).
    bool committed(int row) {
        // fShownRows is the row count the view was last told about; rows are only added here, and
        // a reset resyncs it. For example, a workout of 80 rows shows 81; if the commit makes it
        // 81 rows, 82 are wanted and row 81 is inserted.
        const int want = rowCount();
        if (want > fShownRows) {
            beginInsertRows({}, fShownRows, want - 1);
            fShownRows = want;
            endInsertRows();
        }
        redraw();
        // The cast relies on the view being the model's parent, as its constructor sets up.
        Q_EMIT static_cast<TTrainGridView*>(parent())->workoutEdited(row);
        return true;
    }

    void redraw() {
        // Repaints every shown cell, because section figures and tints depend on other rows.
        if (fShownRows > 0 && columnCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(fShownRows - 1, columnCount() - 1));
    }
    void reset() {
        beginResetModel();
        // The shown row count is re-read inside the reset, so later inserts start from the
        // workout's current size.
        fShownRows = rowCount();
        endResetModel();
    }
    void currentMoved(const QModelIndex& now, const QModelIndex& before) {
        current = now;
        // Both the old and the new current rows are repainted, since their tints change with the
        // current cell.
        for (const QModelIndex& i : {before, now})
            if (i.isValid() && columnCount() > 0)
                Q_EMIT dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
    }

private:
    int fShownRows = 0;
};

namespace {

class TrainGridDelegate : public QStyledItemDelegate {
public:
    TrainGridDelegate(TTrainGridView* view, TrainGridModel* model)
        : QStyledItemDelegate(view), fView(view), fModel(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const TColRec* c = fModel->column(index.column());
        if (!c || !fModel->workout)
            return nullptr;
        // Only the exercise cell of a non-section row gets the exercise box; a section row falls
        // through to the other editors.
        if (c->ColID == col_section_drill && !fModel->workout->SectionAt(index.row())) {
            auto* box = new ExerciseBox(fView, parent);
            connect(box, &ExerciseBox::leave, this,
                    [this, box](int key, Qt::KeyboardModifiers mods) { leave(box, key, mods); });
            // Escape closes the box with a revert hint and commits nothing.
            connect(box, &ExerciseBox::cancel, this, [this, box] {
                Q_EMIT const_cast<TrainGridDelegate*>(this)->closeEditor(box, RevertModelCache);
            });
            return box;
        }
        if (IsTimeColumn(*c)) {
            auto* t = new QTimeEdit(parent);
            t->setObjectName(QStringLiteral("TimeEditor"));
            // Durations show hours; other time columns show only minutes and seconds.
            t->setDisplayFormat(c->ColID == col_duration ? QStringLiteral("H:mm:ss")
                                                         : QStringLiteral("mm:ss"));
            t->setFrame(false);
            return t;
        }
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        w->setObjectName(QStringLiteral("CellEditor"));
        return w;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<ExerciseBox*>(editor)) {
            const TWorkout& w = *fModel->workout;
            box->load(w.SetAt(index.row()), ExerciseBoxReadOnly(w, index.row()), fModel->ctx);
            return;
        }
        if (auto* t = qobject_cast<QTimeEdit*>(editor)) {
            // Clamped to one day's seconds, the range a QTime can hold; for example, 90000 seconds
            // shows as 23:59:59.
            const int s = std::clamp(index.data(Qt::EditRole).toInt(), 0, 86399);
            t->setTime(QTime(0, 0).addSecs(s));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        if (auto* box = qobject_cast<ExerciseBox*>(editor)) {
            // A read-only box commits nothing, so opening and leaving such a row never changes the
            // workout.
            if (!box->line()->isReadOnly())
                fModel->setExercise(index.row(), box->did(), box->limb());
            return;
        }
        if (auto* t = qobject_cast<QTimeEdit*>(editor)) {
            // Stores seconds since midnight; for example, 1:02:03 becomes 3723.
            fModel->setData(index, QTime(0, 0).secsTo(t->time()), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, fModel, index);
    }

private:
    // Closing the editor can move focus and fire the line's focus-out, which calls leave again;
    // fClosing drops that nested call so the box is committed and closed once.
    void leave(ExerciseBox* box, int key, Qt::KeyboardModifiers mods) const {
        if (fClosing)
            return;
        fClosing = true;
        auto* self = const_cast<TrainGridDelegate*>(this);
        Q_EMIT self->commitData(box);
        Q_EMIT self->closeEditor(box, NoHint);
        fClosing = false;
        // Enter only ends the edit: passed on, it would reach the dialog's default button.
        if (key != 0 && key != Qt::Key_Return && key != Qt::Key_Enter) {
            QKeyEvent e(QEvent::KeyPress, key, mods);
            QApplication::sendEvent(fView, &e);
        }
    }

    TTrainGridView* fView;
    TrainGridModel* fModel;
    mutable bool fClosing = false;
};

} // namespace

TTrainGridView::TTrainGridView(QWidget* parent)
    : QTableView(parent), fModel(new TrainGridModel(this)) {
    setObjectName(QStringLiteral("TrainGrid"));
    setModel(fModel);
    setItemDelegate(new TrainGridDelegate(this, fModel));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    setWordWrap(false);
    // The current cell draws itself black; the selection highlight would hide it.
    QPalette p = palette();
    p.setColor(QPalette::Highlight, Qt::black);
    p.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(p);
    // Rows have a fixed height of the font height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // For example, an average character width of 7 pixels gives a scale of 1.4, so a stored width
    // of 60 shows as 84. Fonts narrower than the reference still scale by 1.0, and the scale never
    // goes above 4.
    fWidthScale = std::clamp(fontMetrics().averageCharWidth() / kReferenceCharWidth, 1.0, 4.0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* h = horizontalHeader();
    h->setSectionsMovable(true);
    h->setHighlightSections(false);
    connect(h, &QHeaderView::sectionMoved, this, &TTrainGridView::onSectionMoved);
    connect(h, &QHeaderView::sectionResized, this, &TTrainGridView::onSectionResized);
    // The default picker is the exercise dictionary dialog; setExercisePicker can replace it.
    fPicker = [](QWidget* parent) { return SelectExercise(parent); };
}

TTrainGridView::~TTrainGridView() = default;

void TTrainGridView::setWorkout(TWorkout* workout) {
    fModel->workout = workout;
    refresh();
}

TWorkout* TTrainGridView::workout() const {
    return fModel->workout;
}

void TTrainGridView::setColumns(TColMap* columns) {
    fModel->columns = columns;
    refresh();
}

TColMap* TTrainGridView::columns() const {
    return fModel->columns;
}

// A new context changes only texts and colours, so a repaint is enough, with no reset.
void TTrainGridView::setContext(const TGridContext& ctx) {
    fModel->ctx = ctx;
    fModel->redraw();
}

const TGridContext& TTrainGridView::context() const {
    return fModel->ctx;
}

void TTrainGridView::refresh() {
    // For example, a current row of 120 in a workout that shrinks to an 80-row grid lands on row
    // 79, and the column is clamped the same way.
    const QModelIndex cur = currentIndex();
    const int row = cur.isValid() ? cur.row() : 0;
    const int col = cur.isValid() ? cur.column() : 0;
    // The reset passes through "no current cell" and default widths: neither is the user's.
    fApplying = true;
    fModel->reset();
    applyColumns();
    if (fModel->columnCount() > 0)
        setCurrentIndex(fModel->index(std::min(row, fModel->rowCount() - 1),
                                      std::min(col, fModel->columnCount() - 1)));
    fApplying = false;
    // A single currentRowChanged is sent after the reset, and only if the row really differs from
    // before.
    if (currentRow() != (cur.isValid() ? cur.row() : -1))
        Q_EMIT currentRowChanged(currentRow());
}

int TTrainGridView::currentRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void TTrainGridView::setCurrentRow(int row) {
    // With no columns there is no valid cell to select; the current column is kept and the row is
    // clamped to the grid.
    if (fModel->columnCount() == 0 || row < 0)
        return;
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(fModel->index(std::min(row, fModel->rowCount() - 1), col));
}

bool TTrainGridView::isEditing() const {
    return state() == QAbstractItemView::EditingState;
}

void TTrainGridView::setExercisePicker(std::function<qint32(QWidget*)> picker) {
    fPicker = std::move(picker);
}

qint32 TTrainGridView::pickExercise() {
    return fPicker ? fPicker(this) : -1;
}

void TTrainGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    fModel->currentMoved(current, previous);
    // Moves made during refresh or a header move are not reported; refresh reports the final row
    // itself.
    if (!fApplying && current.row() != previous.row())
        Q_EMIT currentRowChanged(current.isValid() ? current.row() : -1);
}

void TTrainGridView::applyColumns() {
    if (!fModel->columns)
        return;
    for (int c = 0; c < fModel->columnCount(); ++c) {
        const TColRec* r = fModel->column(c);
        const int stored = r && r->CurWidth > 0 ? r->CurWidth : kDefaultColumnWidth;
        // Widths set here would trigger onSectionResized, which is why refresh calls this while
        // fApplying is set.
        setColumnWidth(c, int(std::lround(stored * fWidthScale)));
    }
}

void TTrainGridView::onSectionMoved(int, int oldVisual, int newVisual) {
    if (fApplying || !fModel->columns)
        return;
    // The state keeps the order; the header goes back to showing columns in model order.
    fApplying = true;
    // moveSection emits sectionMoved again; fApplying makes that nested call return at once.
    // Keeping the header in model order also keeps logical and visual indexes equal for the resize
    // handler.
    horizontalHeader()->moveSection(newVisual, oldVisual);
    fApplying = false;
    if (!MoveColumn(*fModel->columns, oldVisual, newVisual))
        return;
    const int row = currentRow();
    refresh();
    // After refresh, the current cell follows the moved column to its new position, keeping the
    // row (row 0 when there was none).
    setCurrentIndex(fModel->index(std::max(row, 0), newVisual));
    Q_EMIT columnsChanged();
}

void TTrainGridView::onSectionResized(int logical, int, int newSize) {
    if (fApplying || !fModel->columns)
        return;
    // The new width is stored unscaled; for example, 84 pixels at a scale of 1.4 is stored as 60.
    SetColumnWidth(*fModel->columns, logical, int(std::lround(newSize / fWidthScale)));
    Q_EMIT columnsChanged();
}

#include "TrainGridView.moc"
