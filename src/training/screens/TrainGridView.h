// The workout grid of the training log: a table over a workout's rows and the column state, with
// the cells' texts and colours, the exercise box and the time editors; drags and resizes of the
// header change the column state.
#pragma once

#include "training/TrainGrid.h"

#include <QTableView>
#include <functional>

class TrainGridModel;

class TTrainGridView : public QTableView {
    Q_OBJECT
public:
    // The grid has at least this many rows, and always one more than the workout.
    static constexpr int kMinRows = 80;

    explicit TTrainGridView(QWidget* parent = nullptr);
    ~TTrainGridView() override;

    // Neither is owned; both must outlive the view or be replaced first. None shows an empty grid.
    void setWorkout(TWorkout* workout);
    TWorkout* workout() const;
    void setColumns(TColMap* columns);
    TColMap* columns() const;
    void setContext(const TGridContext& ctx);
    const TGridContext& context() const;
    // Re-reads the workout and the column state (texts, row count, columns and widths).
    void refresh();

    // The current row (0-based), -1 without one.
    int currentRow() const;
    void setCurrentRow(int row);
    // A cell editor is open.
    bool isEditing() const;

    // Stored widths are pixels of a compact 8-point font; the grid shows them scaled to its own
    // font (and so to the screen's resolution), and stores resized widths scaled back.
    double widthScale() const { return fWidthScale; }

    // Replaces the exercise picker that ".." opens (returns a DID, -1 when cancelled).
    void setExercisePicker(std::function<qint32(QWidget*)> picker);
    qint32 pickExercise();

Q_SIGNALS:
    // A cell commit changed the workout (the row that was edited).
    void workoutEdited(int row);
    void currentRowChanged(int row);
    // The column state changed through the header (a drag or a resize).
    void columnsChanged();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void applyColumns();
    void onSectionMoved(int logical, int oldVisual, int newVisual);
    void onSectionResized(int logical, int oldSize, int newSize);

    TrainGridModel* fModel;
    std::function<qint32(QWidget*)> fPicker;
    bool fApplying = false;
    double fWidthScale = 1;
};
