// The application's main window: menus, the calendar and the day panel, and the activation
// sequence that asks for a first account or a login whenever nobody is logged in.
#pragma once

#include <QMainWindow>

class QCalendarWidget;
class QLabel;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Runs the activation sequence now (it also runs whenever the window becomes active).
    void RunActivationSequence();
    // File / "Log off".
    void LogOff();
    // File / "Exit...": commits the account's files and ends the program.
    void ExitProgram();
    // Recomputes the day panel for the calendar's day.
    void RefreshDay();
    QCalendarWidget* Calendar() const { return fCalendar; }

Q_SIGNALS:
    // The program should end (nobody logged in after the login screen, or Exit).
    void programEnd();

protected:
    bool event(QEvent* e) override;

private:
    void buildMenus();
    void setPanelsVisible(bool visible);
    void openLocalizationOptions();
    void openBodyweightLog();
    void openWeightGoals();
    void openDietGoals();

    QWidget* fHeader;
    QWidget* fDayPanel;
    QCalendarWidget* fCalendar;
    QLabel* fUserLabel;
    QLabel* fDayLabel;
    bool fActivating = false;
    bool fShown = false;
    bool fActivatedOnce = false;
    // The program is ending: activation no longer asks for anybody.
    bool fEnding = false;
};
