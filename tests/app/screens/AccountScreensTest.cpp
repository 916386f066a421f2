// From an empty data folder to an account and back: Quick User Setup, login, log-off, deletion,
// driven through the main window's activation sequence offscreen.
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "accounts/UsersData.h"
#include "app/MainWindow.h"
#include "energy/screens/DayCalendar.h"
#include "base/Configurator.h"
#include "energy/WeightStat.h"
#include "gui/ScreenDriver.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "startup/screens/AddUserForm.h"
#include "startup/screens/LoginForm.h"
#include "storage/DateTime.h"
#include "storage/PData.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"
#include "widgets/ScreenRunner.h"
#include "widgets/UnitEdits.h"

#include <QAction>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <deque>
#include <gtest/gtest.h>

namespace {

// Thin wrappers over the screen driver's Control, Type, TypeWeight and Click, which find a
// dialog's control by object name.
template <class T> T* child(QDialog& d, const char* name) {
    return Control<T>(d, name);
}
void type(QDialog& d, const char* name, const QString& text) {
    Type(d, name, text);
}
void typeWeight(QDialog& d, const QString& text) {
    TypeWeight(d, "weightEdit", text);
}
void click(QDialog& d, const char* name) {
    Click(d, name);
}

// Fills every required Quick User Setup field with valid values. The combo indexes are zero-based,
// so 16 and 4 give 17 May, the birth date later checked as 1980-05-17. The height has surrounding
// spaces, which the form accepts.
void fillValidAccount(QDialog& d) {
    type(d, "userNameEdit", QStringLiteral("Ada"));
    child<QComboBox>(d, "birthDayCombo")->setCurrentIndex(16);
    child<QComboBox>(d, "birthMonthCombo")->setCurrentIndex(4);
    child<TYearSpin>(d, "birthYearSpin")->setText(QStringLiteral("1980"));
    click(d, "metricRadio");
    typeWeight(d, QStringLiteral("60"));
    type(d, "heightCmEdit", QStringLiteral(" 165 "));
    click(d, "femaleRadio");
    child<QComboBox>(d, "activityCombo")->setCurrentIndex(1);
}

std::unique_ptr<XMLNode> load(const QString& path) {
    return LoadXMLFile(path, GetDataPassword());
}

// The fixed clock pins the creation date and the calendar's today. ScriptedDialogs records message
// boxes instead of showing them, and ScreenScript plays each queued lambda against the next modal
// screen, in order.
class AccountScreensTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    FixedClock clock{2025, 6, 15};
    ScriptedDialogs dialogs;
    ScreenScript screens;
    void SetUp() override {
        ModuleStartup();
        Configurator().SetMetricSystem(msMetric);
    }
    void TearDown() override { ModuleShutdown(); }
};

} // namespace

TEST_F(AccountScreensTest, CreateLogOffLogInAndDeleteAnAccount) {
    // Each OK with a flaw shows one message and leaves the dialog open, so the same dialog is
    // corrected step by step. Clearing the recorded messages before the last OK lets the empty
    // check show the account was accepted without a message.
    screens.then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Quick User Setup"));
        click(d, "okButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Please enter your name"));
        fillValidAccount(d);
        type(d, "heightCmEdit", QStringLiteral("tall"));
        click(d, "okButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("You have entered an invalid height"));
        type(d, "heightCmEdit", QStringLiteral("165"));
        click(d, "protectCheck");
        type(d, "passwordEdit", QStringLiteral("secret"));
        // The confirmation differs only in case, which counts as a mismatch.
        type(d, "confirmEdit", QStringLiteral("Secret"));
        click(d, "okButton");
        EXPECT_EQ(dialogs.last(),
                  QStringLiteral("The passwords that you entered are NOT the same"));
        type(d, "confirmEdit", QStringLiteral("secret"));
        dialogs.clear();
        click(d, "okButton");
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('|').toStdString();
    });
    TFMainForm w;
    // With no account, activation opens Quick User Setup. Once it is accepted, the new account is
    // logged in and the dashboard shows today.
    w.RunActivationSequence();
    ASSERT_TRUE(screens.done());
    ASSERT_NE(CurrentUser(), nullptr);
    EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("dashboard"))->isVisibleTo(&w));
    EXPECT_EQ(w.Calendar()->selectedDate(), QDate(2025, 6, 15));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Halvora ") + QStringLiteral(HALVORA_VERSION));

    const TUser& u = *CurrentUser();
    // The login record keeps the form's values: female is stored as 1, activity index 1 as 1,
    // auto-login off, and dates as day numbers.
    auto li = load(u.FilePath(QStringLiteral("LI.DAT")));
    EXPECT_EQ(li->GetAttrS(QStringLiteral("UserName")), QStringLiteral("Ada"));
    EXPECT_EQ(li->GetAttrS(QStringLiteral("Password")), QStringLiteral("secret"));
    EXPECT_EQ(li->GetAttrS(QStringLiteral("AutoLogin")), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(li->GetAttrF(QStringLiteral("UserHeight")), 165);
    EXPECT_EQ(li->GetAttrF(QStringLiteral("UserBirthDate")), DateToDays(QDate(1980, 5, 17)));
    EXPECT_EQ(li->GetAttrS(QStringLiteral("UserSex")), QStringLiteral("1"));
    EXPECT_EQ(li->GetAttrS(QStringLiteral("UserActivityLevel")), QStringLiteral("1"));
    EXPECT_EQ(li->GetAttrF(QStringLiteral("UserCreationDate")), DateToDays(QDate(2025, 6, 15)));
    EXPECT_EQ(load(u.FilePath(QStringLiteral("CI.DAT")))->GetAttrS(QStringLiteral("MetricSystem")),
              QStringLiteral("1"));
    EXPECT_EQ(load(u.FilePath(QStringLiteral("MI.DAT")))->Children.size(), 6u);
    {
        // The account's PS file holds only records 111 and 112. Record 111 for the creation day
        // holds the 60 kg entered on the form.
        XMLDB ps(u.FilePath(QStringLiteral("PS22025.dat")), 666);
        QStringList records;
        for (int i = 0; i < ps.Count(); ++i)
            records << QString::number(ps.Handle(i).hXMLID);
        records.sort();
        EXPECT_EQ(records, QStringList({QStringLiteral("111"), QStringLiteral("112")}));
        const XMLNode* weigh = ps.Load(111, DateToDays(QDate(2025, 6, 15)), GetDataPassword());
        ASSERT_NE(weigh, nullptr);
        EXPECT_DOUBLE_EQ(weigh->GetAttrF(QStringLiteral("W")), 60);
    }

    // Log off: the login screen comes at once. A wrong password, then the right one.
    screens.then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Login..."));
        // The password check is case sensitive: "SECRET" gets "Invalid password" and the form
        // stays open.
        type(d, "passwordEdit", QStringLiteral("SECRET"));
        click(d, "loginButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Invalid password"));
        EXPECT_EQ(d.result(), QDialog::Rejected);
        type(d, "passwordEdit", QStringLiteral("secret"));
        click(d, "loginButton");
    });
    w.LogOff();
    ASSERT_TRUE(screens.done());
    ASSERT_NE(CurrentUser(), nullptr);
    EXPECT_EQ(CurrentUser()->UName, QStringLiteral("Ada"));

    // Log off again and delete the account; the controls go dark; Exit ends the program.
    const QString folder = CurrentUser()->UDir;
    bool ended = false;
    QObject::connect(&w, &TFMainForm::programEnd, [&] { ended = true; });
    screens.then([&](QDialog& d) {
        // Queues a yes for the deletion confirmation before the click that asks for it.
        dialogs.answer(true);
        click(d, "deleteUserButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Do you really want to delete Ada?"));
        // With the only account gone, only New User and Exit stay usable.
        EXPECT_FALSE(child<QPushButton>(d, "loginButton")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "deleteUserButton")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(d, "userCombo")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(d, "newUserButton")->isEnabled());
        click(d, "exitButton");
    });
    w.LogOff();
    EXPECT_TRUE(screens.done());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(Users().empty());
    EXPECT_TRUE(ended);
}

TEST_F(AccountScreensTest, ImperialAccountFromTheLoginScreen) {
    // One account exists already; "New User" on the login screen creates another in lbs and ft.
    screens.then([&](QDialog& d) { fillValidAccount(d), click(d, "okButton"); });
    TFMainForm w;
    w.RunActivationSequence();
    ASSERT_NE(CurrentUser(), nullptr);
    screens.then([&](QDialog& d) { click(d, "newUserButton"); });
    screens.then([&](QDialog& d) {
        fillValidAccount(d);
        type(d, "userNameEdit", QStringLiteral("Ben"));
        // Switching to imperial changes the configuration at once and relabels the weight field in
        // lbs before any value is typed.
        click(d, "imperialRadio");
        EXPECT_EQ(Configurator().MetricSystem(), msUS_Imperial);
        EXPECT_EQ(child<TWeightEdit>(d, "weightEdit")->UnitLabel()->text(), QStringLiteral("lbs"));
        typeWeight(d, QStringLiteral("154"));
        // 1 ft 7 in is refused as an invalid height. 5 ft with empty inches then asks for both
        // fields.
        type(d, "heightFtEdit", QStringLiteral("1"));
        type(d, "heightInEdit", QStringLiteral("7"));
        click(d, "okButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter a valid height"));
        type(d, "heightFtEdit", QStringLiteral("5"));
        type(d, "heightInEdit", QStringLiteral(""));
        click(d, "okButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter your height in feet and inches"));
        type(d, "heightInEdit", QStringLiteral("9"));
        click(d, "maleRadio");
        click(d, "okButton");
    });
    w.LogOff();
    ASSERT_TRUE(screens.done());
    ASSERT_NE(CurrentUser(), nullptr);
    const TUser& ben = *CurrentUser();
    EXPECT_EQ(ben.UName, QStringLiteral("Ben"));
    // 5 ft 9 in is 69 in × 2.54 = 175.26 cm.
    EXPECT_NEAR(ben.UHeight, 175.26, 1e-9);
    // Protection was never ticked, so the account has no password.
    EXPECT_EQ(ben.UPass, QString());
    EXPECT_EQ(Users().size(), 2u);
    auto ci = load(ben.FilePath(QStringLiteral("CI.DAT")));
    // Imperial is stored as 0, where the metric account earlier stored 1.
    EXPECT_EQ(ci->GetAttrS(QStringLiteral("MetricSystem")), QStringLiteral("0"));
}

TEST_F(AccountScreensTest, ClosingTheLoginScreenEndsTheProgram) {
    screens.then([&](QDialog& d) { click(d, "cancelButton"); }); // no account: Quick User Setup
    screens.then([&](QDialog& d) {
        // No account exists, so login is disabled and Exit is the way out.
        EXPECT_FALSE(child<QPushButton>(d, "loginButton")->isEnabled());
        click(d, "exitButton");
    });
    TFMainForm w;
    bool ended = false;
    QObject::connect(&w, &TFMainForm::programEnd, [&] { ended = true; });
    w.RunActivationSequence();
    EXPECT_TRUE(screens.done());
    EXPECT_EQ(screens.opened,
              QStringList({QStringLiteral("TFAddUserForm"), QStringLiteral("TFLoginForm")}));
    EXPECT_TRUE(ended);
    EXPECT_EQ(CurrentUser(), nullptr);
}

TEST_F(AccountScreensTest, MenusOpenTheBodyweightAndGoalScreens) {
    screens.then([&](QDialog& d) { fillValidAccount(d), click(d, "okButton"); });
    TFMainForm w;
    w.RunActivationSequence();
    ASSERT_NE(CurrentUser(), nullptr);
    // The selected calendar day becomes the default date on the weigh-in screen.
    w.Calendar()->setSelectedDate(QDate(2025, 6, 10));
    screens.then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Log Bodyweight and Body Fat %"));
        EXPECT_EQ(child<QDateEdit>(d, "weighInDateEdit")->date(), QDate(2025, 6, 10));
        d.reject();
    });
    screens.then([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("TFWeightGoals"));
        d.reject();
    });
    screens.then([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("TFDietGoals"));
        d.reject();
    });
    // The actions fire in the same order as the queued scripts, and each screen is rejected so
    // that the trigger returns.
    for (const char* action : {"bodyweightLogAction", "weightGoalsAction", "dietGoalsAction"})
        w.findChild<QAction*>(QLatin1String(action))->trigger();
    EXPECT_TRUE(screens.done());
}

TEST_F(AccountScreensTest, ShowingTheWindowStartsTheSequence) {
    screens.then([&](QDialog& d) { click(d, "cancelButton"); });
    screens.then([&](QDialog& d) { click(d, "exitButton"); });
    TFMainForm w;
    // Showing the window starts the activation sequence through queued events. Five rounds of
    // event processing bound the wait.
    w.show();
    for (int i = 0; i < 5 && !screens.done(); ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(screens.done());
    EXPECT_EQ(screens.opened.first(), QStringLiteral("TFAddUserForm"));
}

TEST_F(AccountScreensTest, AFailedLogOffCommitIsToldOnceAndTheLoginFollows) {
    TNewAccount ada;
    ada.Name = QStringLiteral("Ada");
    ada.BirthDate = DateToDays(QDate(1990, 3, 1));
    ada.HeightCm = 165;
    ada.WeightKg = 60;
    // The account is created directly, so activation logs it in without opening any screen.
    CreateAccount(ada);
    TFMainForm w;
    w.RunActivationSequence(); // logged in: no screen
    // Changing yesterday's weight record gives the log-off commit something to write.
    TDBC* rec = GetCollectionRecord(111, Clock::Today() - 1);
    rec->Load();
    rec->Data<TWeightStat>()->Weight = 61;
    rec->Save();

    int ends = 0;
    QObject::connect(&w, &TFMainForm::programEnd, [&ends] { ++ends; });
    screens.then([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("TFLoginForm"));
        d.reject();
    });
    {
        // A zero file size limit inside this scope makes the commit fail. The failure is reported
        // once, and the login screen still follows.
        FileSizeLimit limit(0);
        w.LogOff();
    }
    EXPECT_TRUE(screens.done());
    EXPECT_EQ(dialogs.texts(), QStringList({LogOffFailureMessage()}));
    EXPECT_EQ(CurrentUser(), nullptr);
    // The user's collections are closed even though the commit failed.
    EXPECT_FALSE(UserCollectionsOpen());
    EXPECT_EQ(ends, 1); // the login was cancelled

    // Exit... the same way: told once, and the program ends.
    dialogs.clear();
    // Logs in directly and changes the record again, so exit has data to commit.
    LoginAccount(*Users().front());
    rec = GetCollectionRecord(111, Clock::Today() - 1);
    rec->Load();
    rec->Data<TWeightStat>()->Weight = 62;
    rec->Save();
    {
        FileSizeLimit limit(0);
        // Exit takes the same failure path: one message, no user, and a second programEnd.
        w.ExitProgram();
    }
    EXPECT_EQ(dialogs.texts(), QStringList({LogOffFailureMessage()}));
    EXPECT_EQ(CurrentUser(), nullptr);
    EXPECT_EQ(ends, 2);
}
