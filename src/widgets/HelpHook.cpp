#include "widgets/HelpHook.h"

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
