// The main window's FAQ, Tips and Help menus.
#include "widgets/HelpMenus.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "app/HelpScreens.h"
#include "app/MainWindow.h"
#include "gui/ScreenDriver.h"
#include "widgets/HelpHook.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// The actions of the menu bar's menu `title`, submenus flattened, in order.
QList<QAction*> itemsOf(TFMainForm& w, const QString& title) {
    // Recurses into submenus depth first, so their items appear where the submenu sits. Separators
    // are dropped.
    QList<QAction*> out;
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (!a->isSeparator())
                out << a;
        }
    };
    // Titles keep their & mnemonic marker, as in "FA&Q". No match gives an empty list.
    for (QAction* a : w.menuBar()->actions())
        if (a->text() == title)
            walk(a->menu());
    return out;
}

} // namespace

TEST(HelpMenus, FaqAndTipsOpenTheirTopics) {
    TempDataFolder dir;
    TFMainForm w;
    std::vector<int> topics;
    // The handler records topic numbers instead of opening help, so each menu is checked by the
    // sequence of topics its items send.
    SetHelpTopicHandler([&](int t) { topics.push_back(t); });
    const struct {
        const char* menu;
        std::vector<int> topics;
    } menus[] = {
        {"FA&Q", {21, 201, 300, 22, 23, 24, 25, 27, 206, 203, 205, 207}},
        {"T&ips", {51, 52, 53, 54, 55, 56, 91, 92, 93, 94, 95, 96, 97, 98, 99}},
    };
    for (const auto& m : menus) {
        topics.clear();
        const QList<QAction*> items = itemsOf(w, QString::fromLatin1(m.menu));
        for (QAction* a : items)
            a->trigger();
        // The whole sequence must match: one topic per item, in menu order.
        EXPECT_EQ(topics, m.topics) << m.menu;
    }
    // Resetting the handler keeps later tests from recording into a vector that no longer exists.
    SetHelpTopicHandler({});

    // The FAQ captions are shown exactly, the quotes and the trailing blank included.
    const QList<QAction*> faq = itemsOf(w, QStringLiteral("FA&Q"));
    ASSERT_EQ(faq.size(), 12);
    EXPECT_EQ(faq[1]->text(), QStringLiteral("How can I change my Activity Level? "));
    EXPECT_EQ(faq[8]->text(), QStringLiteral("What is the difference between \"Sports and "
                                             "Activities Logs\" and \"Training Logs\" screens?"));
    EXPECT_EQ(faq[8]->objectName(), QStringLiteral("helpTopic206Action"));
}

TEST(HelpMenus, AskUsAQuestionAndAbout) {
    TempDataFolder dir;
    TFMainForm w;
    ScreenScript script;
    script.then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Ask us a question."));
        // The dialog carries its help topic as a property.
        EXPECT_EQ(d.property("helpTopic").toInt(), 20);
        EXPECT_EQ(Control<QLabel>(d, "hint1Label")->text(),
                  QStringLiteral("1. Read the frequently asked questions FAQ menu "));
        EXPECT_TRUE(
            Control<QLabel>(d, "hint3Label")->text().contains(QLatin1String(kSupportAddress)));
        Click(d, "okButton");
    });
    script.then([](QDialog& d) {
        // The About screen is frameless, and its label shows the version built into the program.
        EXPECT_TRUE(d.windowFlags() & Qt::FramelessWindowHint);
        // An empty string store: the built-in version.
        EXPECT_EQ(Control<QLabel>(d, "versionLabel")->text(),
                  QStringLiteral("Version: " HALVORA_VERSION " Portable"));
        Click(d, "okButton");
    });
    w.findChild<QAction*>(QStringLiteral("askQuestionAction"))->trigger();
    w.findChild<QAction*>(QStringLiteral("aboutAction"))->trigger();
    EXPECT_TRUE(script.done());
    // Both screens opened once each, in trigger order.
    EXPECT_EQ(script.opened,
              (QStringList{QStringLiteral("TFAskQuestion"), QStringLiteral("TFAbout")}));
}
