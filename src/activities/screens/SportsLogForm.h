// "Log Physical Activities": the extra physical activities of the days, logged as energy
// entries of the days' energy records; changed days stay pending until they are saved.
#pragma once

#include "activities/SportsLog.h"

#include <QDialog>

class QAction;
class QCalendarWidget;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TTimeOfDay;

class TFSportsLog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 80;

    // startDay: the day selected first (the main calendar's day).
    explicit TFSportsLog(double startDay, QWidget* parent = nullptr);

    double SelectedDay() const;
    const TSportsLog& Log() const { return fLog; }

    // Cancel, Escape and the window's close button: asks whether to save pending days.
    void reject() override;

private:
    void onDayChanged();
    void redrawList();
    void recompute();
    void onFilter();
    void onActivityClicked();
    void onEntryClicked();
    void onLog();
    void onDelete();
    void onSave();
    void onOK();
    void updateCommands();

    TSportsLog fLog;
    double fRMR = -1;
    QCalendarWidget* fCalendar;
    QTreeWidget* fLogged;
    QLineEdit* fFilter;
    QTreeWidget* fActivities;
    QLineEdit* fName;
    QLineEdit* fMET;
    QLineEdit* fDuration;
    TTimeOfDay* fTime;
    QLineEdit* fBurned;
    QLineEdit* fAdditional;
    QAction* fLogAction;
    QAction* fDeleteAction;
    QAction* fSaveAction;
    QPushButton* fLogButton;
    QPushButton* fDeleteButton;
    QPushButton* fSaveButton;
    QPushButton* fOK;
};
