// "Hide/Show Columns": moves the training grid's columns between visible and hidden.
#pragma once

#include "training/Workout.h"

#include <QDialog>

class QListWidget;

class TFHSC : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 106;
    explicit TFHSC(const TColMap& columns, QWidget* parent = nullptr);
    // The column state with the Hidden flags as the lists show them.
    TColMap Result() const;

private:
    void move(QListWidget* from, QListWidget* to);

    TColMap fColumns;
    QListWidget* fVisible;
    QListWidget* fHidden;
};

// Shows the dialog; on OK the Hidden flags of `columns` are set and true is returned.
bool EditHiddenColumns(QWidget* parent, TColMap& columns);
