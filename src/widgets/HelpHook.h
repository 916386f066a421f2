// The way screens open a help topic. Until the help system is installed a request does nothing.
#pragma once

#include <functional>

class QPushButton;
class QWidget;

// Opens help topic `topic`.
void ShowHelpTopic(int topic);

using HelpTopicHandler = std::function<void(int topic)>;
// Installs the help system's handler (or a test's); an empty handler turns requests off again.
void SetHelpTopicHandler(HelpTopicHandler handler);

// The help topic of the window `widget` is on (its "helpTopic" property), 0 when it has none.
int HelpTopicOf(const QWidget* widget);
// A "Help" button (object name "helpButton") that opens the topic of the window it is on: a
// screen only sets its "helpTopic" property.
QPushButton* HelpButton(QWidget* parent);
