/*
 * Tests the single-instance channel. One TInstanceChannel listens under a name, and a later
 * AskToRaise on that name makes it emit raiseRequested. Asking fails when nobody listens, and a
 * name left behind by a destroyed channel can be listened on again. BringToFront makes a hidden or
 * minimised window visible and normal.
 */
#include "app/InstanceChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// The process id keeps the socket names of two test runs going at once apart.
QString uniqueName(const char* what) {
    return QStringLiteral("halvora-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(what);
}

// Lets the event loop deliver what the socket received, up to a generous deadline.
template <class Pred> bool processUntil(Pred done) {
    // Events are processed in slices of 50 ms until the predicate holds or ten seconds pass, and
    // the predicate is checked once more for the result.
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}
} // namespace

TEST(InstanceChannel, ASecondStartRaisesTheRunningInstance) {
    const QString name = uniqueName("raise");
    TInstanceChannel channel(name);
    ASSERT_TRUE(channel.IsListening());
    int requests = 0;
    QObject::connect(&channel, &TInstanceChannel::raiseRequested, [&] { ++requests; });

    ASSERT_TRUE(TInstanceChannel::AskToRaise(name));
    EXPECT_TRUE(processUntil([&] { return requests == 1; }));
}

TEST(InstanceChannel, NobodyAnswersWhenNoInstanceRuns) {
    EXPECT_FALSE(TInstanceChannel::AskToRaise(uniqueName("none")));
}

TEST(InstanceChannel, ASocketLeftByADeadInstanceIsReplaced) {
    const QString name = uniqueName("stale");
    { TInstanceChannel first(name); }
    TInstanceChannel second(name);
    EXPECT_TRUE(second.IsListening());
}

TEST(InstanceChannel, BringingToFrontShowsAHiddenOrMinimisedWindow) {
    QWidget window;
    window.hide();
    TInstanceChannel::BringToFront(window);
    EXPECT_TRUE(window.isVisible());
    window.showMinimized();
    TInstanceChannel::BringToFront(window);
    EXPECT_FALSE(window.isMinimized());
}
