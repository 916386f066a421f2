/*
 * Holds one handler for help requests and forwards topic numbers to it. A Help button looks up its
 * window's topic only at the moment it is clicked.
 */
#include "widgets/HelpHook.h"

#include "widgets/ScreenKit.h"

#include <QPushButton>
#include <QVariant>
#include <QWidget>

namespace {
HelpTopicHandler gHandler;
}

void ShowHelpTopic(int topic) {
    if (gHandler)
        gHandler(topic);
}

void SetHelpTopicHandler(HelpTopicHandler handler) {
    gHandler = std::move(handler);
}

int HelpTopicOf(const QWidget* widget) {
    if (!widget)
        return 0;
    bool ok = false;
    // A missing or non-numeric property leaves ok false, which gives topic 0.
    const int topic = widget->window()->property("helpTopic").toInt(&ok);
    return ok ? topic : 0;
}

QPushButton* HelpButton(QWidget* parent) {
    QPushButton* b = NamedButton(QStringLiteral("Help"), "helpButton", parent);
    QObject::connect(b, &QPushButton::clicked, b, [b] { ShowHelpTopic(HelpTopicOf(b)); });
    return b;
}
