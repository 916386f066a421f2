// "Log Bodyweight and Body Fat %": the user's weigh-ins edited as a working copy that replaces
// the stored log, and replays the estimation, only when the screen is closed with OK.
#pragma once

#include "energy/BodyweightLog.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QTreeWidget;
class TWeightEdit;

class TFBodyweightLog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 72;

    // startDay: the day the date field shows first (the main calendar's day).
    explicit TFBodyweightLog(double startDay, QWidget* parent = nullptr);

    const TBodyweightLog& WorkingLog() const { return fLog; }
    // The day of the date field.
    double SelectedDay() const;

    // Cancel, Escape and the window's close button: asks before discarding changes.
    void reject() override;
    // The report fields hold an entry that "Log Bodyweight" has not taken yet.
    bool HasUnloggedEntry() const;
    // Asked by OK when there is such an entry.
    static QString UnloggedEntryQuestion(const QString& dateText);

private:
    void fillList();
    void refreshFields();
    void onRowSelected();
    void onLog();
    void onDelete();
    void onOK();

    TBodyweightLog fLog;
    QTreeWidget* fList;
    QDateEdit* fDate;
    TWeightEdit* fWeight;
    QComboBox* fBodyFat;
    QCheckBox* fRestart;
    QPushButton* fDelete;
    QPushButton* fLogButton;
    QPushButton* fOK;
    QWidget* fReport;
    // What the fields showed after the last refresh.
    QString fShownBodyFat;
    bool fShownRestart = false;
};
