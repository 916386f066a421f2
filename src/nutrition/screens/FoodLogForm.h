// "Log your daily eating...": the food log screen over a TFoodLogSession. The screen shows the
// session's tabs, rows and combos, turns menus, buttons, keys and mouse gestures into its
// commands, and shows the dialogs the commands open.
#pragma once

#include "nutrition/FoodLogSession.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabBar;
class QTableView;
class QToolBar;
class TLogRowsModel;
class TFoodLogPanelsView;

class TFFoodLogForm : public QDialog, public TFoodLogDialogs {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 50;

    // Opens the screen for a day. A day log that cannot be read is named in a warning and the
    // screen opens nothing (Opened() false): the caller then does not show it.
    explicit TFFoodLogForm(double day, QWidget* parent = nullptr);
    ~TFFoodLogForm() override;
    bool Opened() const { return fSession != nullptr; }
    TFoodLogSession* Session() const { return fSession.get(); }

    // The command's action (menus, tool bar and context menus share it).
    QAction* Action(TLogCommand command) const;
    // Builds the context menu the list or a document tab would show (tests look into it).
    QMenu* ListMenu();
    QMenu* TabMenu(int tab);

    // OK: saves every modified document; stays open when a save fails.
    void accept() override;
    // Cancel, Escape, the window's close button: asks for each modified document.
    void reject() override;

    // TFoodLogDialogs: the dialogs the session's commands open.
    TWFoodItem* LogFood(TServingEdit& edit) override;
    bool MenuOptions(TDaysMeals& menu) override;
    std::optional<double> OpenLogDay() override;
    TDaysMeals* OpenMenu() override;
    bool EditFood(TUserFood& food) override;
    bool NewFood() override;

Q_SIGNALS:
    // The target or its content changed: the panels are to be recomputed.
    void TargetChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildMenus(QMenuBar* bar);
    QAction* addAction(TLogCommand command, const QString& text, const char* name,
                       const QString& shortcut = {}, const QString& hint = {});
    void run(const std::function<void(TFoodLogSession&)>& command);
    void sync();
    void syncTabs();
    void fillList();
    void fillCombos();
    void updateCommands();
    void onTabChanged(int tab);
    void onSelection();
    void onHeading(int section);
    void onFind();
    void onListActivated();
    void typeIntoSearch(const QString& letter);
    bool closeScreen(bool ok);

    std::unique_ptr<TFoodLogSession> fSession;
    bool fSyncing = false;
    QHash<int, QAction*> fActions;
    QAction* fLoggingToLog = nullptr;
    QAction* fLoggingToMenu = nullptr;
    int fMenuTab = -1; // the document tab a tab menu was opened on
    int fDragFrom = -1;

    QLineEdit* fSearch;
    QComboBox* fCategories;
    QComboBox* fDefaultMeal;
    QComboBox* fLoggingTo;
    QTabBar* fTabs;
    QIcon fPen, fStar;
    QTableView* fList;
    TLogRowsModel* fModel;
    QWidget* fPanelArea;
    QToolBar* fToolBar;
    QPushButton* fLogButton;
    QPushButton* fEditButton;

    // The side panels and the printout of the shown document.
    void recomputePanels();
    void printShown();
    TFoodLogPanelsView* fPanels = nullptr;
};
