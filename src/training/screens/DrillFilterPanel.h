// The exercise list and its eight filter fields, shared by the dictionary screen and the exercise
// picker: any change of a filter text lists the active exercises that pass at once.
#pragma once

#include "training/ExerciseDictionary.h"

#include <QGroupBox>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TDrillFilterPanel : public QGroupBox {
    Q_OBJECT
public:
    // The filters in screen order: name, target muscles, equipment, movement type, user-defined
    // 1 to 4. withPickers adds the "<.." button of every filter but the name.
    TDrillFilterPanel(bool withPickers, QWidget* parent);

    // The list the panel fills (object name "drillList"), laid out by the screen.
    QTreeWidget* List() const { return fList; }
    QLineEdit* Field(int i) const { return fFields[i]; }
    TExerciseFilter Filter() const;
    // Clears every filter and lists all active exercises.
    void Clear();
    // Lists the active exercises that pass; the selection follows the DIDs selected before.
    void Refilter();
    // The exercises of the selected rows, in list order.
    QList<TDrill*> Selected() const;
    // Selects the row of an exercise (none: clears the selection).
    void Select(const TDrill* d);
    // Reads the four user-defined labels again (a classification may have been renamed).
    void ReadLabels();

    // The classification each filter's "<.." opens (0 for the name).
    static qint32 ClassificationOf(int field);

Q_SIGNALS:
    // "<.." of a filter was clicked.
    void PickerRequested(int field);

private:
    QTreeWidget* fList;
    std::array<QLineEdit*, 8> fFields{};
    std::array<QLabel*, 8> fLabels{};
};
