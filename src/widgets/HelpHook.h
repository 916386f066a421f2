// The way screens open a help topic. Until the help system is installed a request does nothing.
#pragma once

#include <functional>

// Opens help topic `topic`.
void ShowHelpTopic(int topic);

using HelpTopicHandler = std::function<void(int topic)>;
// Installs the help system's handler (or a test's); an empty handler turns requests off again.
void SetHelpTopicHandler(HelpTopicHandler handler);
