#include "app/MainWindow.h"

#include "accounts/UsersData.h"
#include "app/HelpScreens.h"
#include "base/DialogService.h"
#include "base/Formatting.h"
#include "base/StringResources.h"
#include "energy/screens/BodyweightLogForm.h"
#include "energy/screens/DietGoalsForm.h"
#include "energy/screens/WeightGoalsForm.h"
#include "startup/Session.h"
#include "startup/screens/AddUserForm.h"
#include "startup/screens/InternationalOptions.h"
#include "startup/screens/LoginForm.h"
#include "storage/DateTime.h"
#include "widgets/HelpMenus.h"
#include "widgets/ScreenRunner.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Halvora "));
    setProperty("helpTopic", 20);
    resize(1024, 640); // with its frame, within a 1280 x 720 desktop
    // Placed by us, centred on the screen, so that it does not move under the first screens of
    // the activation sequence (they are centred on it) when the window manager places it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        QRect r(QPoint(0, 0), size());
        r.moveCenter(avail.center());
        move(qMax(avail.left(), r.left()), qMax(avail.top(), r.top()));
    }

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    fHeader = new QWidget(central);
    fHeader->setObjectName(QStringLiteral("dayHeader"));
    auto* headerLayout = new QVBoxLayout(fHeader);
    fUserLabel = new QLabel(fHeader);
    fUserLabel->setObjectName(QStringLiteral("userLabel"));
    QFont big = fUserLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    fUserLabel->setFont(big);
    fCalendar = new QCalendarWidget(fHeader);
    fCalendar->setObjectName(QStringLiteral("calendar"));
    headerLayout->addWidget(fUserLabel);
    headerLayout->addWidget(fCalendar);
    headerLayout->addStretch();

    fDayPanel = new QWidget(central);
    fDayPanel->setObjectName(QStringLiteral("dayPanel"));
    auto* dayLayout = new QVBoxLayout(fDayPanel);
    fDayLabel = new QLabel(fDayPanel);
    fDayLabel->setObjectName(QStringLiteral("dayLabel"));
    fDayLabel->setFont(big);
    dayLayout->addWidget(fDayLabel);
    dayLayout->addStretch();

    layout->addWidget(fHeader);
    layout->addWidget(fDayPanel, 1);
    setCentralWidget(central);
    setPanelsVisible(false);
    buildMenus();
    connect(fCalendar, &QCalendarWidget::selectionChanged, this, &MainWindow::RefreshDay);
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* logOff = file->addAction(QStringLiteral("Log off"), this, &MainWindow::LogOff);
    logOff->setObjectName(QStringLiteral("logOffAction"));
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("Exit..."), this, &MainWindow::ExitProgram);
    exit->setObjectName(QStringLiteral("exitAction"));

    QMenu* body = menuBar()->addMenu(QStringLiteral("&Bodyweight"));
    QAction* weighIn = body->addAction(QStringLiteral("Log Bodyweight and Body Fat %"), this,
                                       &MainWindow::openBodyweightLog);
    weighIn->setObjectName(QStringLiteral("bodyweightLogAction"));
    body->addSeparator();
    QAction* weightGoals =
        body->addAction(QStringLiteral("Setting Weight Goals"), this, &MainWindow::openWeightGoals);
    weightGoals->setObjectName(QStringLiteral("weightGoalsAction"));
    QAction* dietGoals = body->addAction(QStringLiteral("Dietary Composition Goal Setting"), this,
                                         &MainWindow::openDietGoals);
    dietGoals->setObjectName(QStringLiteral("dietGoalsAction"));

    QMenu* personal = menuBar()->addMenu(QStringLiteral("&Personal"));
    QAction* options = personal->addAction(QStringLiteral("Localization Options..."), this,
                                           &MainWindow::openLocalizationOptions);
    options->setObjectName(QStringLiteral("localizationAction"));

    AddHelpTopicItems(menuBar()->addMenu(QStringLiteral("F&AQ")), FaqMenuItems());
    QMenu* tips = menuBar()->addMenu(QStringLiteral("&Tips"));
    AddHelpTopicItems(tips->addMenu(QStringLiteral("&Food Logs")), FoodLogTipItems());
    AddHelpTopicItems(tips->addMenu(QStringLiteral("T&raining Logs")), TrainingTipItems());
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Help"), this,
                    [this] {
                        TFAskQuestion ask(this);
                        ExecScreen(ask);
                    })
        ->setObjectName(QStringLiteral("askQuestionAction"));
    help->addAction(QStringLiteral("&About"), this,
                    [this] {
                        TFAbout about(this);
                        ExecScreen(about);
                    })
        ->setObjectName(QStringLiteral("aboutAction"));
}

void MainWindow::setPanelsVisible(bool visible) {
    fHeader->setVisible(visible);
    fDayPanel->setVisible(visible);
    menuBar()->setEnabled(true);
}

bool MainWindow::event(QEvent* e) {
    const bool result = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate)
        RunActivationSequence();
    // The first showing starts the sequence too, for desktops that do not activate a new window.
    if (e->type() == QEvent::Show && !fShown) {
        fShown = true;
        QTimer::singleShot(0, this, [this] {
            if (!fActivatedOnce)
                RunActivationSequence();
        });
    }
    return result;
}

void MainWindow::RunActivationSequence() {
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
        fCalendar->setSelectedDate(DaysToDate(Clock::Today()));
        RefreshDay();
        PreloadRecentRecords();
    } else {
        setPanelsVisible(false);
        fEnding = true;
        Q_EMIT programEnd();
    }
    fActivating = false;
}

void MainWindow::RefreshDay() {
    TUser* u = CurrentUser();
    if (!u)
        return;
    fUserLabel->setText(u->UName);
    fDayLabel->setText(DateToLongText(DateToDays(fCalendar->selectedDate())));
}

void MainWindow::LogOff() {
    if (!CurrentUser())
        return;
    try {
        LogOffAccount();
    } catch (const std::exception&) {
        Dialogs().Error(LogOffFailureMessage());
    }
    setPanelsVisible(false);
    RunActivationSequence();
}

void MainWindow::ExitProgram() {
    try {
        LogOffAccount();
    } catch (const std::exception&) {
        Dialogs().Error(LogOffFailureMessage());
    }
    fEnding = true;
    Q_EMIT programEnd();
}

void MainWindow::openLocalizationOptions() {
    TUser* u = CurrentUser();
    if (!u)
        return;
    TFInternationalOptions options(u->FilePath(QStringLiteral("CI.DAT")), this);
    ExecScreen(options);
    RefreshDay();
}

void MainWindow::openBodyweightLog() {
    if (!CurrentUser())
        return;
    TFBodyweightLog screen(DateToDays(fCalendar->selectedDate()), this);
    ExecScreen(screen);
    RefreshDay();
}

void MainWindow::openWeightGoals() {
    if (!CurrentUser())
        return;
    TFWeightGoals screen(this);
    ExecScreen(screen);
    RefreshDay();
}

void MainWindow::openDietGoals() {
    if (!CurrentUser())
        return;
    TFDietGoals screen(this);
    ExecScreen(screen);
    RefreshDay();
}
