// The help window offscreen: F1 over the screens, Help buttons, links and history, printing,
// and the help window over a modal screen.
#include "widgets/HelpForm.h"
#include "../energy/screens/EnergyScreenFixture.h"
#include "HelpFixture.h"
#include "app/MainWindow.h"
#include "base/HelpSystem.h"
#include "energy/screens/BodyweightLogForm.h"
#include "energy/screens/DietGoalsForm.h"
#include "energy/screens/WeightGoalsForm.h"
#include "gui/UrlRecorder.h"
#include "startup/screens/AddUserForm.h"
#include "startup/screens/InternationalOptions.h"
#include "startup/screens/LoginForm.h"
#include "widgets/HelpHook.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Counts the F1 presses that reach a widget, and whether it was last told it is blocked.
class Watcher : public QObject {
public:
    // Counts F1 presses seen by the filtered object. The screen cases expect exactly one, so the
    // help hook must not swallow the key.
    int f1 = 0;
    // Follows the last WindowBlocked or WindowUnblocked event. The modal test expects it to stay
    // false for the help window.
    bool blocked = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1)
            ++f1;
        if (e->type() == QEvent::WindowBlocked)
            blocked = true;
        if (e->type() == QEvent::WindowUnblocked)
            blocked = false;
        // Returning false lets every event go on to its target, so watching never changes what the
        // screen receives.
        return false;
    }
};

// Sends F1 where a key press of the window goes: its focus widget, or the window itself.
void pressF1(QWidget& window) {
    // Delivers the press where Qt delivers a real key press: the focus widget if there is one,
    // else the window.
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers synchronously, so checks made right after this call already see what F1
    // did.
    QApplication::sendEvent(target, &press);
}

class HelpFormTest : public EnergyScreenTest {
protected:
    // Created only after the help database is open, and destroyed before the base fixture tears
    // down.
    std::unique_ptr<THelpDesk> desk;

    void SetUp() override {
        EnergyScreenTest::SetUp();
        // The help file is written before the database is opened, and the desk is made last, once
        // the database is open.
        WriteTestHelpFile(dir.file(QStringLiteral("Help.dat")));
        OpenHelpDatabase();
        desk = std::make_unique<THelpDesk>();
    }
    void TearDown() override {
        // The desk and its form go away first, while the base fixture's state still exists.
        desk.reset();
        EnergyScreenTest::TearDown();
    }
    // Every test reaches the help window through the desk; the reuse test relies on getting the
    // same form each time.
    THelpForm& form() { return *desk->Form(); }
    // Tests match topic titles at the start of this plain text.
    QString shownText() { return form().Browser()->toPlainText(); }
    bool enabled(const char* name) { return Control<QPushButton>(form(), name)->isEnabled(); }
};

} // namespace

TEST_F(HelpFormTest, F1AndHelpButtonsOpenTheScreensTopic) {
    const QString options = user->FilePath(QStringLiteral("CI.DAT"));
    const struct {
        const char* screen;
        std::function<std::unique_ptr<QWidget>()> make;
        int topic;
        const char* title;
        bool helpButton;
    } cases[] = {
        {"main window", [] { return std::make_unique<TFMainForm>(); }, 20, "The main screen",
         false},
        {"bodyweight log", [this] { return std::make_unique<TFBodyweightLog>(today); }, 72,
         "Log Bodyweight and Body Fat %", true},
        {"localization", [&] { return std::make_unique<TFInternationalOptions>(options); }, 75,
         "Localization options", true},
        {"diet goals", [] { return std::make_unique<TFDietGoals>(); }, 76,
         "Dietary Composition Goal Setting", true},
        {"weight goals", [] { return std::make_unique<TFWeightGoals>(); }, 77,
         "Setting Weight Goals", true},
        {"login", [] { return std::make_unique<TFLoginForm>(); }, 200, "Login", false},
        {"quick user setup", [] { return std::make_unique<TFAddUserForm>(); }, 0, "No Help Found",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        std::unique_ptr<QWidget> screen = c.make();
        Watcher watch;
        // The filter goes on the same widget that pressF1 will target, so watch.f1 counts the very
        // press sent below.
        QWidget* target = screen->focusWidget() ? screen->focusWidget() : screen.get();
        target->installEventFilter(&watch);
        // Moves the help window to a topic none of the cases expect, so a matching topic
        // afterwards proves that F1 or the Help button moved it.
        desk->ShowTopic(90);
        pressF1(*screen);
        EXPECT_EQ(form().State().TopicToShow(), c.topic);
        EXPECT_TRUE(form().isVisible());
        EXPECT_TRUE(shownText().startsWith(QString::fromUtf8(c.title)))
            << shownText().toStdString();
        EXPECT_EQ(watch.f1, 1); // the screen still gets the key
        // Only screens with their own Help button are clicked; the main window, login and quick
        // setup are checked by F1 alone.
        if (c.helpButton) {
            desk->ShowTopic(90);
            Click(*screen, "helpButton");
            EXPECT_EQ(form().State().TopicToShow(), c.topic);
        }
    }
}

TEST_F(HelpFormTest, SharedHelpButtonOpensTheTopicOfItsWindow) {
    QDialog screen;
    auto* inner = new QWidget(&screen);
    QPushButton* help = HelpButton(inner);
    EXPECT_EQ(help->objectName(), QStringLiteral("helpButton"));
    help->click();
    EXPECT_EQ(form().State().TopicToShow(), 0); // no topic yet: "No Help Found"
    // Set after the button was made, yet the next click uses it, so the topic is looked up from
    // the top-level window at click time.
    screen.setProperty("helpTopic", 85);
    help->click();
    EXPECT_EQ(form().State().TopicToShow(), 85);
    EXPECT_TRUE(shownText().startsWith(QStringLiteral("Personal Records History")));
}

TEST_F(HelpFormTest, LinkThenBackAndForward) {
    desk->ShowTopic(72);
    EXPECT_FALSE(enabled("backButton"));
    EXPECT_FALSE(enabled("forwardButton"));
    // Emitting anchorClicked does what a clicked link does. "#85" opens topic 85 and adds it to
    // the history, giving two entries, 72 then 85.
    Q_EMIT form().Browser()->anchorClicked(QUrl(QStringLiteral("#85")));
    EXPECT_TRUE(shownText().startsWith(QStringLiteral("Personal Records History")));
    EXPECT_TRUE(enabled("backButton"));
    EXPECT_FALSE(enabled("forwardButton"));

    // F1 inside the help window, or in a dialog it opened, leaves it where it is.
    pressF1(form());
    // A dialog parented to the help window; F1 pressed there must also leave the topic and the
    // history alone.
    QDialog preview(&form());
    pressF1(preview);
    EXPECT_EQ(form().State().TopicToShow(), 85);
    EXPECT_EQ(form().State().History().size(), 2u);

    // Back returns to 72. With nothing behind it, back turns off and forward turns on.
    Click(form(), "backButton");
    EXPECT_TRUE(shownText().startsWith(QStringLiteral("Log Bodyweight and Body Fat %")));
    EXPECT_FALSE(enabled("backButton"));
    EXPECT_TRUE(enabled("forwardButton"));
    Click(form(), "forwardButton");
    EXPECT_EQ(form().State().TopicToShow(), 85);
    EXPECT_TRUE(enabled("backButton"));
    EXPECT_FALSE(enabled("forwardButton"));
}

TEST_F(HelpFormTest, OnlyWebAndMailLinksReachThePlatform) {
    UrlRecorder platform;
    const char* const schemes[] = {"http", "https", "mailto", "file", "javascript"};
    // Every scheme, allowed or not, is routed to the recorder, so any link handed to
    // QDesktopServices shows up in platform.opened.
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &platform, "open");
    desk->ShowTopic(72);
    // Only the web and mail addresses should pass. The file and javascript addresses, the relative
    // page and the unknown fragment should be dropped.
    for (const char* address : {"https://halvora.app/#12", "mailto:support@halvora.app",
                                "file:///etc/passwd", "javascript:alert(1)", "notes.htm", "#x"})
        Q_EMIT form().Browser()->anchorClicked(QUrl(QLatin1String(address)));
    // Handlers are removed so later tests do not reach the recorder, which is destroyed when this
    // test ends.
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    EXPECT_EQ(platform.opened, (QStringList{QStringLiteral("https://halvora.app/#12"),
                                            QStringLiteral("mailto:support@halvora.app")}));
    // Nothing moved inside the window either.
    EXPECT_EQ(form().State().History(), std::vector<int>{72});
}

TEST_F(HelpFormTest, HidesWhenItLosesTheFocusAndIsReused) {
    desk->ShowTopic(85);
    THelpForm* first = &form();
    ASSERT_TRUE(first->isVisible());
    // Sent as when another window becomes active; losing activation hides the help window.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(first, &deactivate);
    EXPECT_FALSE(first->isVisible());
    desk->ShowTopic(77);
    // The same form is shown again rather than a new one, and its history restarts with only the
    // new topic.
    EXPECT_EQ(&form(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->State().History(), std::vector<int>{77});
    EXPECT_TRUE(shownText().startsWith(QStringLiteral("Setting Weight Goals")));
}

TEST_F(HelpFormTest, DamagedTopicSaysSoAndTheWindowGoesOn) {
    // Closed so the file can be rewritten on disk, then reopened below.
    CloseHelpDatabase();
    const QString file = dir.file(QStringLiteral("Help.dat"));
    qint64 at = 0, size = 0;
    {
        // Opened only inside this block to find where topic 85's record lies and how long it is;
        // leaving the block closes it before the bytes change.
        XMLDB db(file, 1394257);
        const XMLHandle& h = db.Handle(db.FindXMLHandle(85, 0));
        at = h.hFilePosition;
        size = h.hXMLSize;
    }
    QByteArray bytes = ReadFileBytes(file);
    // Inverts the second half of topic 85's record only. With at 1000 and size 400, bytes 1200 to
    // 1399 are flipped and every other topic stays readable.
    for (qint64 i = at + size / 2; i < at + size; ++i)
        bytes[i] = static_cast<char>(~bytes[i]);
    WriteFileBytes(file, bytes);
    OpenHelpDatabase();

    desk->ShowTopic(72);
    Q_EMIT form().Browser()->anchorClicked(QUrl(QStringLiteral("#85")));
    EXPECT_TRUE(shownText().contains(QStringLiteral("Help topic 85 cannot be read")))
        << shownText().toStdString();
    // The failure is shown in the page, not as a dialog, and back still works, so the history
    // survives a topic that cannot be read.
    EXPECT_TRUE(dialogs.shown.empty());
    Click(form(), "backButton");
    EXPECT_TRUE(shownText().startsWith(QStringLiteral("Log Bodyweight and Body Fat %")));
}

TEST_F(HelpFormTest, PrintAndPreviewGoThroughTheDialogService) {
    desk->ShowTopic(75);
    // ScriptedDialogs answers both buttons and records them in order: preview first, then print.
    Click(form(), "printPreviewButton");
    Click(form(), "printButton");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::PrintPreview_);
    EXPECT_EQ(dialogs.shown[1].kind, ScriptedDialogs::Print_);
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("Localization options"));
    // Both requests used the page currently shown, once each.
    EXPECT_EQ(dialogs.printed, QStringList(2, form().State().Page()));
    EXPECT_TRUE(form().isVisible());
}

TEST_F(HelpFormTest, HelpOpensOverAModalScreenAndTakesInput) {
    Watcher watch;
    form().installEventFilter(&watch);
    QDialog modal;
    // An application-modal dialog blocks input to other windows; the help window must still open
    // and take input.
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    desk->ShowTopic(75);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form().isVisible());
    EXPECT_FALSE(watch.blocked);
    EXPECT_TRUE(shownText().startsWith(QStringLiteral("Localization options")));
    // Hidden so it is no longer the active modal widget when the next test runs.
    modal.hide();
}
