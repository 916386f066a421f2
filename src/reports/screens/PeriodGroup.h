// The period group of the report and graph screens: the seven presets, "From Date", "To Date"
// and "Select From Phases...>>" (enabled when the user has a phase).
#pragma once

#include <QGroupBox>

class QComboBox;
class QDateEdit;
class QPushButton;

class TPeriodGroup : public QGroupBox {
    Q_OBJECT
public:
    // Starts on "This week".
    explicit TPeriodGroup(const QString& title, QWidget* parent = nullptr);

    double From() const;
    double To() const;
    // Sets both dates (one periodChanged).
    void SetPeriod(double from, double to);
    // Picks a preset, as choosing it in the list does.
    void ChoosePreset(int index);
    // Puts the focus on "From Date" (after the order warning).
    void FocusFrom();
    QDateEdit* FromEdit() const { return fFrom; }
    QDateEdit* ToEdit() const { return fTo; }
    QComboBox* PresetBox() const { return fPreset; }
    QPushButton* PhasesButton() const { return fPhases; }

Q_SIGNALS:
    // Either date changed: typed, by a preset or by a phase.
    void periodChanged();

private:
    void choosePhase();

    QComboBox* fPreset;
    QDateEdit* fFrom;
    QDateEdit* fTo;
    QPushButton* fPhases;
    bool fSetting = false;
};
