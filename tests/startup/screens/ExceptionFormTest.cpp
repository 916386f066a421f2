/*
 * Checks what happens when an exception escapes a widget's event handling, both with and without
 * the application's error handler installed. TFBrokenScreen throws one of two storage errors from
 * event() when asked. The first test captures the report screen and the program-end calls through
 * hooks. The second test captures the plain message through ScriptedDialogs. It expects the
 * handler to be off, which is how the first test leaves it.
 */
#include "startup/screens/ExceptionForm.h"
#include "ScriptedDialogs.h"
#include "app/HalvoraApplication.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "widgets/ScreenRunner.h"

#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// Q_OBJECT, together with the moc include at the end of the file, gives the class its own
// meta-object, and the report's sender line names it. Event type User throws an error with no
// message text; User + 1 throws one with text.
class TFBrokenScreen : public QWidget {
    Q_OBJECT
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw EInvalidXMLFile();
        if (e->type() == QEvent::User + 1)
            throw EInternalError(QStringLiteral("bad sid10"));
        return QWidget::event(e);
    }
};
} // namespace

TEST(ExceptionForm, UnhandledErrorIsReportedAndEndsTheProgram) {
    auto* app = qobject_cast<HalvoraApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QStringList reports;
    int ends = 0;
    SetScreenHook([&](QDialog& d) {
        auto* screen = qobject_cast<TFException*>(&d);
        EXPECT_NE(screen, nullptr);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Unexpected Program Behavior!"));
        reports << screen->ReportText();
        return int(QDialog::Accepted);
    });
    SetProgramEndHook([&] { ++ends; });
    app->InstallErrorHandler(true);

    TFBrokenScreen screen;
    QEvent storageError(QEvent::User);
    QCoreApplication::sendEvent(&screen, &storageError);
    QEvent withText(static_cast<QEvent::Type>(QEvent::User + 1));
    QCoreApplication::sendEvent(&screen, &withText);

    // The handler and both hooks are reset before any assertion, so an ASSERT that returns early
    // cannot leave them set for later tests.
    app->InstallErrorHandler(false);
    SetProgramEndHook({});
    SetScreenHook({});
    EXPECT_TRUE(app->UnexpectedErrorReported());
    EXPECT_TRUE(XMLDB::CommitsHeld()); // nothing more is written before the program ends
    // Clearing the reported error also releases the held commits.
    app->ClearUnexpectedError();
    EXPECT_FALSE(XMLDB::CommitsHeld());
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(ends, 2);
    // The first error carried no text, so its message line ends right after the label.
    const QStringList lines = reports[0].split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(
        lines[0].startsWith(QStringLiteral("An unexpected event occurred within Halvora!")));
    EXPECT_TRUE(lines[1].contains(SupportAddress()));
    EXPECT_EQ(lines[2], QStringLiteral("Event Message: "));
    EXPECT_EQ(lines[3], QStringLiteral("Event Sender: TFBrokenScreen"));
    EXPECT_EQ(lines[4], QStringLiteral("Thank you, for helping us improve Halvora"));
    EXPECT_TRUE(reports[1].contains(QStringLiteral("Event Message: bad sid10\r\n")));
}

TEST(ExceptionForm, WithoutTheHandlerAPlainMessageIsShownAndTheProgramGoesOn) {
    auto* app = qobject_cast<HalvoraApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    ASSERT_FALSE(app->ErrorHandlerInstalled());
    ScriptedDialogs dialogs;
    int screens = 0, ends = 0;
    SetScreenHook([&](QDialog&) {
        ++screens;
        return int(QDialog::Accepted);
    });
    SetProgramEndHook([&] { ++ends; });

    TFBrokenScreen screen;
    QEvent storageError(QEvent::User);
    QCoreApplication::sendEvent(&screen, &storageError);
    QEvent withText(static_cast<QEvent::Type>(QEvent::User + 1));
    QCoreApplication::sendEvent(&screen, &withText);

    SetProgramEndHook({});
    SetScreenHook({});
    EXPECT_EQ(screens, 0);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(app->UnexpectedErrorReported());
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Error_);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("EInvalidXMLFile")));
    EXPECT_TRUE(dialogs.shown[1].text.contains(QStringLiteral("bad sid10")));
}

#include "ExceptionFormTest.moc"
