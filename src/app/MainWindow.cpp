/*
 * Builds the main window, with a day calendar on the left and a scrollable dashboard beside it,
 * and menus and a tool bar generated from the MainCommands table. The constructor calls
 * registerHandlers before buildMenus, because buildMenus enables and connects only the commands
 * that already have a handler in fHandlers. Every triggered command goes through runCommand. It
 * checks for a logged-in user, calls the handler with the calendar's selected day, and then
 * redraws the calendar or recomputes the dashboard as the table entry asks. Window activation, or
 * the first show, runs the activation sequence, which asks for a first account or a login and then
 * either reveals the panels or emits programEnd. Minimising while a notification area exists hides
 * the program's visible top-level windows behind a tray icon until that icon is activated.
 */
#include "app/MainWindow.h"

#include "accounts/UsersData.h"
#include "activities/screens/CalBurnForm.h"
#include "activities/screens/SportsForm.h"
#include "activities/screens/SportsLogForm.h"
#include "app/HelpScreens.h"
#include "base/DialogService.h"
#include "base/Formatting.h"
#include "base/StringResources.h"
#include "energy/screens/BmiForm.h"
#include "energy/screens/BodyCompositionForm.h"
#include "energy/screens/BodyweightLogForm.h"
#include "energy/screens/DashboardPanel.h"
#include "energy/screens/DayCalendar.h"
#include "energy/screens/DietGoalsForm.h"
#include "energy/screens/EnergyExpenditureForm.h"
#include "energy/screens/EnergyFluctuationsForm.h"
#include "energy/screens/LeanMassForm.h"
#include "energy/screens/MeasurementsForm.h"
#include "energy/screens/PersonalInfoForm.h"
#include "energy/screens/PhasesForm.h"
#include "energy/screens/RecoveryForm.h"
#include "energy/screens/SkinfoldForm.h"
#include "energy/screens/WaistBodyFatForm.h"
#include "energy/screens/WeightGoalsForm.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/screens/FoodLogForm.h"
#include "nutrition/screens/RecipeBookForm.h"
#include "nutrition/screens/FoodWeightsForm.h"
#include "nutrition/screens/MealDictionaryForm.h"
#include "reports/screens/GraphsForm.h"
#include "reports/screens/ReportsForm.h"
#include "exchange/screens/IEForm.h"
#include "startup/Session.h"
#include "startup/screens/AddUserForm.h"
#include "startup/screens/InternationalOptions.h"
#include "startup/screens/LoginForm.h"
#include "storage/DateTime.h"
#include "training/screens/DrillsForm.h"
#include "training/screens/MuscleGainCalcForm.h"
#include "training/screens/PRsForm.h"
#include "training/screens/RMCalcForm.h"
#include "training/screens/TrainForm.h"
#include "training/screens/TrainGraphsForm.h"
#include "widgets/HelpMenus.h"
#include "widgets/ScreenRunner.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace {

// Opens a dialog of type T, made by `make`, modally over `parent`.
template <typename T, typename... Args> void openScreen(QWidget* parent, Args&&... args) {
    // The forwarded arguments come first and the parent last, so each screen type used here must
    // take its parent as the final constructor argument. The screen lives on the stack and is
    // destroyed as soon as ExecScreen returns.
    T screen(std::forward<Args>(args)..., parent);
    ExecScreen(screen);
}

// The first size of the window: 1024 x 640 where the screen allows, otherwise what the
// screen's available area leaves with room for the frame.
QSize firstSize() {
    // Example: an available area of 1366 x 768 bounds the size at 1326 x 708, so it stays 1024 x
    // 640. An area of 800 x 600 gives 760 x 540. An area of 600 x 400 gives 560 x 340, which the
    // final expandedTo raises to 640 x 400.
    QSize size(1024, 640);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize avail = screen->availableGeometry().size();
        size = size.boundedTo(QSize(avail.width() - 40, avail.height() - 60));
    }
    // The 640 x 400 floor holds even when it exceeds the screen's available area.
    return size.expandedTo(QSize(640, 400));
}

} // namespace

TFMainForm::TFMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Halvora"));
    setProperty("helpTopic", 20);
    resize(firstSize());
    // Placed by us, centred on the screen, so that it does not move under the first screens of
    // the activation sequence (they are centred on it) when the window manager places it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        QRect r(QPoint(0, 0), size());
        r.moveCenter(avail.center());
        // When the window is larger than the available area, which firstSize allows at its 640 x
        // 400 floor, the centred left or top would fall before the area's edge. The qMax pins it
        // to that edge so the top-left corner stays on screen.
        move(qMax(avail.left(), r.left()), qMax(avail.top(), r.top()));
    }

    fCentral = new QWidget(this);
    auto* layout = new QHBoxLayout(fCentral);
    auto* left = new QVBoxLayout;
    fCalendar = new TDayCalendar(fCentral);
    fCalendar->setObjectName(QStringLiteral("calendar"));
    left->addWidget(fCalendar);
    left->addStretch();
    layout->addLayout(left);

    // The dashboard is created without a parent because QScrollArea::setWidget below makes it a
    // child of the scroll area.
    fDashboard = new TDashboardPanel;
    fDashboard->setObjectName(QStringLiteral("dashboard"));
    // On a small screen the dashboard scrolls rather than pushing the window off the screen.
    auto* scroll = new QScrollArea(fCentral);
    scroll->setObjectName(QStringLiteral("dashboardScroll"));
    scroll->setWidget(fDashboard);
    // A resizable widget is stretched to fill the area, so scroll bars appear only when the
    // dashboard's minimum size is larger than the area.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll, 1);
    setCentralWidget(fCentral);

    // Registering the handlers must come first: buildMenus disables every command whose object
    // name has no entry in fHandlers. setPanelsVisible needs fToolBar, which buildMenus creates,
    // so it comes after.
    registerHandlers();
    buildMenus();
    setPanelsVisible(false);
    // Each change of the calendar's selection recomputes the dashboard for the newly selected day.
    connect(fCalendar, &QCalendarWidget::selectionChanged, this, &TFMainForm::RefreshDay);
    // A weigh-in request from the dashboard opens the bodyweight log at today, whatever day is
    // selected.
    connect(fDashboard, &TDashboardPanel::WeighInRequested, this,
            [this] { openBodyweightLogAt(Clock::Today()); });
}

// The keys must match the object names in the command table exactly. A handler under a name the
// table lacks is never reached, and a table command without a key stays disabled. Handlers that
// use `day` hand it to their screen's constructor; the others ignore it.
void TFMainForm::registerHandlers() {
    auto& h = fHandlers;
    // Log off and Exit capture the window because they act on it rather than opening a screen.
    h[QStringLiteral("logOffAction")] = [this](QWidget*, double) {
        LogOff();
    };
    h[QStringLiteral("exitAction")] = [this](QWidget*, double) {
        ExitProgram();
    };
    h[QStringLiteral("bodyweightLogAction")] = [](QWidget* p, double day) {
        openScreen<TFBodyweightLog>(p, day);
    };
    h[QStringLiteral("weightGoalsAction")] = [](QWidget* p, double) {
        openScreen<TFWeightGoals>(p);
    };
    h[QStringLiteral("dietGoalsAction")] = [](QWidget* p, double) {
        openScreen<TFDietGoals>(p);
    };
    h[QStringLiteral("personalInfoAction")] = [this](QWidget* p, double) {
        TFPI screen(p);
        // The dashboard is refreshed each time the screen reports a change, while it is still
        // open. The connection ends with the screen when the lambda returns.
        connect(&screen, &TFPI::PersonalInfoChanged, this, &TFMainForm::RefreshDay);
        ExecScreen(screen);
    };
    h[QStringLiteral("localizationAction")] = [](QWidget* p, double) {
        // With nobody logged in nothing opens. Otherwise the options screen works on the CI.DAT
        // file in the current user's folder.
        if (TUser* u = CurrentUser())
            openScreen<TFInternationalOptions>(p, u->FilePath(QStringLiteral("CI.DAT")));
    };
    h[QStringLiteral("calcEnergyAction")] = [](QWidget* p, double) {
        openScreen<TFEnergyExpenditure>(p);
    };
    h[QStringLiteral("calcBmiAction")] = [](QWidget* p, double) {
        openScreen<TFBmi>(p);
    };
    h[QStringLiteral("calcLbmAction")] = [](QWidget* p, double) {
        openScreen<TFLeanMass>(p);
    };
    h[QStringLiteral("calcCompareAction")] = [](QWidget* p, double) {
        openScreen<TFBodyComposition>(p);
    };
    h[QStringLiteral("calcSkinfold3Action")] = [](QWidget* p, double) {
        // false selects the variant for calcSkinfold3Action, and true (below) the one for
        // calcSkinfold7Action.
        openScreen<TFSkinfold>(p, false);
    };
    h[QStringLiteral("calcSkinfold7Action")] = [](QWidget* p, double) {
        openScreen<TFSkinfold>(p, true);
    };
    h[QStringLiteral("calcWaistAction")] = [](QWidget* p, double) {
        openScreen<TFWaistBodyFat>(p);
    };
    // Training log (the dashboard and the calendar are redrawn after it closes).
    h[QStringLiteral("trainingLogsAction")] = [](QWidget* p, double day) {
        openScreen<TFTrain>(p, day);
    };
    // Training: the strength calculators.
    h[QStringLiteral("calcMuscleGainAction")] = [](QWidget* p, double) {
        ShowStrengthGoalsCalculator(p);
    };
    h[QStringLiteral("calcRepMaxAction")] = [](QWidget* p, double) {
        ShowRepMaxCalculator(p);
    };
    // Nutrition: the food weights library (needs the food database's serving units).
    h[QStringLiteral("foodWeightsAction")] = [](QWidget* p, double) {
        // While FoodTree() gives no food database, this command, the food log and the recipe book
        // only warn and open nothing.
        if (!FoodTree()) {
            Dialogs().Warning(NoFoodDatabaseMessage());
            return;
        }
        openScreen<TFFoodWeights>(p);
    };
    // Nutrition: the logged-in account's meals of the day.
    h[QStringLiteral("mealsDictionaryAction")] = [](QWidget* p, double) {
        // When the meal dictionary is not loaded, the command does nothing and shows no message.
        if (MealDictionaryLoaded())
            openScreen<TFMealDictionary>(p);
    };
    // Training: the exercise dictionary and the personal records.
    h[QStringLiteral("exerciseDictionaryAction")] = [](QWidget* p, double) {
        openScreen<TFDrills>(p);
    };
    h[QStringLiteral("myRecordsAction")] = [](QWidget* p, double) {
        openScreen<TFPRs>(p);
    };
    // Sports and activities: the log (redraws the day and the calendar after it closes), the
    // dictionary and the calorie-burn calculator.
    h[QStringLiteral("activitiesLogAction")] = [](QWidget* p, double day) {
        openScreen<TFSportsLog>(p, day);
    };
    h[QStringLiteral("activitiesDictionaryAction")] = [](QWidget* p, double) {
        openScreen<TFSports>(p);
    };
    h[QStringLiteral("calcActivityAction")] = [](QWidget* p, double) {
        openScreen<TFCalBurn>(p);
    };
    // Body logs: measurements, phases, recovery and the day's energy balance fluctuations.
    h[QStringLiteral("measurementsAction")] = [](QWidget* p, double day) {
        openScreen<TFMeasurements>(p, day);
    };
    h[QStringLiteral("phasesAction")] = [](QWidget* p, double) {
        openScreen<TFPhases>(p);
    };
    h[QStringLiteral("recoveryAction")] = [](QWidget* p, double day) {
        openScreen<TFRecovery>(p, day);
    };
    h[QStringLiteral("fluctuationsAction")] = [](QWidget* p, double day) {
        openScreen<TFTNA>(p, day);
    };
    h[QStringLiteral("trainingGraphsAction")] = [](QWidget* p, double) {
        openScreen<TFTrainGraphs>(p);
    };
    h[QStringLiteral("askQuestionAction")] = [](QWidget* p, double) {
        openScreen<TFAskQuestion>(p);
    };
    h[QStringLiteral("aboutAction")] = [](QWidget* p, double) {
        openScreen<TFAbout>(p);
    };

    // Food log screen.
    h[QStringLiteral("foodLogsAction")] = [](QWidget* p, double day) {
        if (!FoodTree()) {
            Dialogs().Warning(NoFoodDatabaseMessage());
            return;
        }
        TFFoodLogForm screen(day, p);
        // The screen is constructed first and run only if it reports Opened(); otherwise it is
        // destroyed without ever showing.
        if (screen.Opened())
            ExecScreen(screen);
    };
    // Recipe book.
    h[QStringLiteral("recipeBookAction")] = [](QWidget* p, double) {
        if (!FoodTree()) {
            Dialogs().Warning(NoFoodDatabaseMessage());
            return;
        }
        TFRecipeBook screen(p);
        if (screen.Opened())
            ExecScreen(screen);
    };
    // Data exchange: packages.
    h[QStringLiteral("importExportAction")] = [](QWidget* p, double) {
        openScreen<TIEForm>(p);
    };
    // Reports and graphs: the report catalogue and the nutrition, bodyweight and recovery graphs.
    h[QStringLiteral("reportsAction")] = [](QWidget* p, double) {
        openScreen<TFReports>(p);
    };
    h[QStringLiteral("graphsAction")] = [](QWidget* p, double) {
        openScreen<TFGraphs>(p);
    };
}

// Each menu is built in two passes over the table in the same order. The first pass gathers that
// menu's captions so WithMnemonics can choose distinct letters. The second creates the actions, so
// texts[i] always belongs to the i-th command of that menu. Help is added last, after the FAQ and
// Tips menus, which come from help topic lists rather than the table.
void TFMainForm::buildMenus() {
    fToolBar = addToolBar(QStringLiteral("Commands"));
    fToolBar->setObjectName(QStringLiteral("commandToolBar"));
    fToolBar->setMovable(false);
    // Text-only buttons show each action's iconText, which is set from ToolBarText below.
    fToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    const std::span<const TMainCommand> commands = MainCommands();
    auto addMenu = [&](TMainMenu which) {
        QMenu* menu = menuBar()->addMenu(MainMenuTitle(which));
        menu->setToolTipsVisible(true);
        QStringList captions;
        for (const TMainCommand& c : commands)
            if (c.menu == which)
                captions << QString::fromUtf8(c.caption);
        const QStringList texts = WithMnemonics(captions);
        int i = 0;
        for (const TMainCommand& c : commands) {
            if (c.menu != which)
                continue;
            // The check on an empty menu keeps a separatorBefore on a menu's first command from
            // putting a separator at the top.
            if (c.separatorBefore && !menu->isEmpty())
                menu->addSeparator();
            QAction* a = menu->addAction(texts[i++]);
            a->setObjectName(QLatin1String(c.objectName));
            // An empty shortcut string has '\0' as its first character, so no shortcut is set.
            if (*c.shortcut)
                a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
            const QString name = a->objectName();
            if (fHandlers.contains(name)) {
                // The lambda keeps a reference to the table entry itself, so that entry must stay
                // in place for as long as the action exists.
                connect(a, &QAction::triggered, this, [this, &c] { runCommand(c); });
            } else {
                a->setEnabled(false);
                // A disabled command keeps this tooltip on its tool button too, because the
                // caption tooltip below is set only for enabled actions.
                a->setToolTip(UnavailableCommandText());
            }
            // Disabled actions are recorded as well, so CommandAction finds every command of the
            // table.
            fActions.insert(name, a);
            if (c.toolBar) {
                // The tool button shows a short text and the menu caption as its tooltip.
                a->setIconText(ToolBarText(c));
                if (a->isEnabled())
                    a->setToolTip(QString::fromUtf8(c.caption));
                // The tool button shares the menu's QAction, so its enabled state, shortcut and
                // trigger are the same in both places.
                fToolBar->addAction(a);
            }
        }
    };
    for (TMainMenu m :
         {TMainMenu::File, TMainMenu::Nutrition, TMainMenu::Training, TMainMenu::Activities,
          TMainMenu::Bodyweight, TMainMenu::Personal, TMainMenu::Reports, TMainMenu::Calculators})
        addMenu(m);
    // FAQ and Tips sit between Calculators and Help.
    AddHelpTopicItems(menuBar()->addMenu(QStringLiteral("FA&Q")), FaqMenuItems());
    QMenu* tips = menuBar()->addMenu(QStringLiteral("T&ips"));
    AddHelpTopicItems(tips->addMenu(QStringLiteral("&Food Logs")), FoodLogTipItems());
    AddHelpTopicItems(tips->addMenu(QStringLiteral("T&raining Logs")), TrainingTipItems());
    addMenu(TMainMenu::Help);
}

QAction* TFMainForm::CommandAction(const QString& objectName) const {
    return fActions.value(objectName);
}

// The handler is looked up again by object name, so a command whose handler is missing does
// nothing.
void TFMainForm::runCommand(const TMainCommand& command) {
    const QString name = QLatin1String(command.objectName);
    auto it = fHandlers.constFind(name);
    if (it == fHandlers.constEnd())
        return;
    // Only Exit, the question screen and About run with nobody logged in. The menu bar stays
    // enabled while the panels are hidden, so every other command is stopped here in that state.
    const bool needsUser = name != QLatin1String("exitAction") &&
                           name != QLatin1String("askQuestionAction") &&
                           name != QLatin1String("aboutAction");
    if (needsUser && !CurrentUser())
        return;
    // The day is read before the handler runs, so the screen opens at the selection that was
    // current when the command was triggered.
    const double day = fCalendar->SelectedDay();
    // Copied: the handler may replace the window's state (log off).
    const TMainCommandHandler handler = it.value();
    handler(this, day);
    // If the handler leaves nobody logged in, the calendar and the dashboard are left untouched.
    if (!CurrentUser())
        return;
    // For an entry with both flags set, the calendar is redrawn first and then the dashboard is
    // recomputed for the selected day.
    if (command.redraw)
        fCalendar->Redraw();
    if (command.recompute)
        RefreshDay();
}

// Unlike runCommand, this always redraws the calendar and recomputes the dashboard after the
// bodyweight log closes.
void TFMainForm::openBodyweightLogAt(double day) {
    if (!CurrentUser())
        return;
    openScreen<TFBodyweightLog>(this, day);
    fCalendar->Redraw();
    RefreshDay();
}

// The menu bar is enabled in both states, so File and Help stay reachable while the panels are
// hidden and the tool bar is disabled.
void TFMainForm::setPanelsVisible(bool visible) {
    fCentral->setVisible(visible);
    fToolBar->setEnabled(visible);
    menuBar()->setEnabled(true);
}

// The base class handles the event first. Each activation with a user logged in then reruns the
// sequence, which shows the panels again, preloads the recent records and refreshes the day.
bool TFMainForm::event(QEvent* e) {
    const bool result = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate)
        RunActivationSequence();
    // The first showing starts the sequence too, for desktops that do not activate a new window.
    if (e->type() == QEvent::Show && !fShown) {
        fShown = true;
        // The zero-delay timer lets a WindowActivate that follows the show run the sequence first;
        // the timer runs it only if none did. fShown limits this to the first Show.
        QTimer::singleShot(0, this, [this] {
            if (!fActivatedOnce)
                RunActivationSequence();
        });
    }
    return result;
}

void TFMainForm::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Only a state change that leaves the window minimised is handled here.
    if (e->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized))
        return;
    // With a notification area, minimising hides every window of the program behind its icon;
    // without one the window is only minimised.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QTimer::singleShot(0, this, &TFMainForm::hideToTray);
}

void TFMainForm::hideToTray() {
    // The tray icon is created on the first minimise and reused after that. It takes the window's
    // icon, or the application's icon when the window has none.
    if (!fTray) {
        fTray = new QSystemTrayIcon(
            windowIcon().isNull() ? QApplication::windowIcon() : windowIcon(), this);
        fTray->setObjectName(QStringLiteral("trayIcon"));
        fTray->setToolTip(QStringLiteral("Halvora"));
        connect(fTray, &QSystemTrayIcon::activated, this, &TFMainForm::showFromTray);
    }
    // Only windows that were visible are recorded, so restoring shows exactly those again.
    fHiddenToTray.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != this) {
            fHiddenToTray << w;
            w->hide();
        }
    hide();
    fTray->show();
}

void TFMainForm::showFromTray() {
    if (fTray)
        fTray->hide();
    // The minimised flag is cleared before show(), otherwise the window would come back minimised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    for (QWidget* w : std::as_const(fHiddenToTray))
        if (w)
            w->show();
    fHiddenToTray.clear();
    raise();
    activateWindow();
}

// A first account is asked for when the user list is empty. The login screen opens only if nobody
// is logged in after that. With a user, the panels are shown and the calendar moves to today;
// without one, fEnding is set and programEnd is emitted. From then on every later activation
// returns at once. fActivatedOnce tells the first-show timer that the sequence has already run.
void TFMainForm::RunActivationSequence() {
    // A modal screen shown here reactivates the window when it closes; one run at a time.
    if (fActivating || fEnding)
        return;
    fActivating = true;
    fActivatedOnce = true;
    setWindowTitle(QStringLiteral("Halvora ") + VersionText());
    if (Users().empty()) {
        TFAddUserForm setup(this);
        ExecScreen(setup);
    }
    if (!CurrentUser()) {
        TFLoginForm login(this);
        ExecScreen(login);
    }
    if (CurrentUser()) {
        setPanelsVisible(true);
        PreloadRecentRecords();
        const QDate today = DaysToDate(Clock::Today());
        // Setting the date that is already selected emits no selectionChanged, so in that case the
        // dashboard is refreshed directly.
        if (fCalendar->selectedDate() == today)
            RefreshDay();
        else
            fCalendar->setSelectedDate(today); // recomputes through selectionChanged
        fCalendar->Redraw();
    } else {
        setPanelsVisible(false);
        // fEnding is set before the signal, so any activation that happens while the program is
        // ending returns without asking for a login.
        fEnding = true;
        Q_EMIT programEnd();
    }
    fActivating = false;
}

void TFMainForm::RefreshDay() {
    if (!CurrentUser())
        return;
    fDashboard->ShowDay(fCalendar->SelectedDay());
}

void TFMainForm::LogOff() {
    if (!CurrentUser())
        return;
    // A failed log off is reported, but the panels are still hidden and the activation sequence
    // runs again. It asks for a login, and ends the program if nobody logs in.
    try {
        LogOffAccount();
    } catch (const std::exception&) {
        Dialogs().Error(LogOffFailureMessage());
    }
    setPanelsVisible(false);
    RunActivationSequence();
}

// Unlike LogOff, this does not check for a logged-in user, and the program ends even when
// committing the account fails.
void TFMainForm::ExitProgram() {
    try {
        LogOffAccount();
    } catch (const std::exception&) {
        Dialogs().Error(LogOffFailureMessage());
    }
    fEnding = true;
    Q_EMIT programEnd();
}
