// Menus whose items open help topics: the main window's FAQ and the tips of the food log and
// training log screens.
#pragma once

#include <span>

class QMenu;

struct THelpMenuItem {
    const char* caption;
    int topic;
};

std::span<const THelpMenuItem> FaqMenuItems();
// The "Tips" of the food log screen.
std::span<const THelpMenuItem> FoodLogTipItems();
// The "Tips" of the training log screen.
std::span<const THelpMenuItem> TrainingTipItems();

// Adds one action per item to `menu`; each opens its topic (object name "helpTopicNNAction").
void AddHelpTopicItems(QMenu* menu, std::span<const THelpMenuItem> items);
