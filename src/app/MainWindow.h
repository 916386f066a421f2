// The application's main window: the command menus and tool bar, the day calendar and the
// dashboard of the selected day, and the activation sequence that asks for a first account or a
// login whenever nobody is logged in.
#pragma once

#include "app/MainCommands.h"

#include <QMainWindow>

class QAction;
class QSystemTrayIcon;
class QToolBar;
class TDashboardPanel;
class TDayCalendar;

class TFMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TFMainForm(QWidget* parent = nullptr);

    // Runs the activation sequence now (it also runs whenever the window becomes active).
    void RunActivationSequence();
    // File / "Log off".
    void LogOff();
    // File / "Exit...": commits the account's files and ends the program.
    void ExitProgram();
    // Recomputes the dashboard for the calendar's day.
    void RefreshDay();
    TDayCalendar* Calendar() const { return fCalendar; }
    TDashboardPanel* Dashboard() const { return fDashboard; }
    // The action of a command of the table (nullptr for an unknown object name).
    QAction* CommandAction(const QString& objectName) const;

Q_SIGNALS:
    // The program should end (nobody logged in after the login screen, or Exit).
    void programEnd();

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void registerHandlers();
    void buildMenus();
    void runCommand(const TMainCommand& command);
    void setPanelsVisible(bool visible);
    void openBodyweightLogAt(double day);
    void hideToTray();
    void showFromTray();

    TMainCommandHandlers fHandlers;
    QHash<QString, QAction*> fActions;
    QToolBar* fToolBar = nullptr;
    QWidget* fCentral = nullptr;
    TDayCalendar* fCalendar = nullptr;
    TDashboardPanel* fDashboard = nullptr;
    QSystemTrayIcon* fTray = nullptr;
    QList<QWidget*> fHiddenToTray;
    bool fActivating = false;
    bool fShown = false;
    bool fActivatedOnce = false;
    // The program is ending: activation no longer asks for anybody.
    bool fEnding = false;
};
