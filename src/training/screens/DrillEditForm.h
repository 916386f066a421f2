// "Exercise Editor...": edits one exercise handed over by the caller; OK checks the fields,
// copies them into the exercise and stores it in the exercise dictionary file.
#pragma once

#include "reports/MyReports.h"
#include "training/DrillEditing.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TAEDrillForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = kDrillEditorHelpTopic;

    // drill: the caller's exercise; it changes (and is stored) only when OK closes the editor.
    explicit TAEDrillForm(TDrill& drill, QWidget* parent = nullptr);

    TDrillEditorFields Fields() const;
    // What leaving "Exercise Name" does: an empty name is refused and keeps the focus.
    void CheckNameLeft();
    // The preview page of the exercise as the fields show it now.
    // The preview page of the exercise as the fields now describe it.
    TMyReport PreviewReport() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onOK();
    void onPick(int field);
    void onBrowse();
    void onPreview();
    void readLabels();

    TDrill& fDrill;
    QLineEdit* fName;
    QLineEdit* fShorter;
    // Target muscles, equipment, movement type, user-defined 1 to 4.
    std::array<QLineEdit*, 7> fClassFields{};
    std::array<QLabel*, 4> fUDLabels{};
    QLineEdit* fImage;
    QButtonGroup* fMeasure;
    QCheckBox* fUnilateral;
    QPlainTextEdit* fInstructions;
    QPushButton* fCancel;
};
