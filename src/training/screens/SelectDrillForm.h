// "Select Exercise": the exercise picker of the training log and the record editor, the active
// exercises with the dictionary screen's filters; OK hands back the selected exercise's DID.
#pragma once

#include "training/DrillEditing.h"

#include <QDialog>

class QPushButton;
class TDrillFilterPanel;

class TFSelectDrill : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = kSelectDrillHelpTopic;

    explicit TFSelectDrill(QWidget* parent = nullptr);

    // The DID of the selected exercise, -1 with none.
    qint32 SelectedDID() const;

private:
    void enableOK();

    TDrillFilterPanel* fPanel;
    QPushButton* fOK;
};

// Opens the picker; the chosen exercise's DID, or -1 when the user cancelled.
qint32 SelectExercise(QWidget* parent);
