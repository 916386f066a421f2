/*
 * Holds three fixed tables of caption and topic-number pairs and hands each one out as a span.
 * AddHelpTopicItems turns any span into menu actions, each of which passes its topic to
 * ShowHelpTopic when triggered. The tables have static storage, so the spans and caption pointers
 * stay valid for the whole run.
 */
#include "widgets/HelpMenus.h"

#include "widgets/HelpHook.h"

#include <QAction>
#include <QMenu>

namespace {

// Captions are UTF-8 text, and the order of the entries here is the order of the menu items.
const THelpMenuItem kFaq[] = {
    {"How to lose, maintain or gain weight with Halvora?", 21},
    {"How can I change my Activity Level? ", 201},
    {"How often should I log my bodyweight?", 300},
    {"Why does my energy expenditure change over time?", 22},
    {"What are the Active and Inactive Zones?", 23},
    {"What is the Projected Weight?", 24},
    {"Which sports and activities should I log?", 25},
    {"What are the MET values?", 27},
    {"What is the difference between \"Sports and Activities Logs\" and \"Training Logs\" "
     "screens?",
     206},
    {"How can I backup my data?", 203},
    {"How do I transfer data between different Halvora copies?", 205},
    {"How can you help us?", 207},
};

const THelpMenuItem kFoodLogTips[] = {
    {"How to search for foods?", 51},
    {"How to log foods quickly?", 52},
    {"Drag logs and menus for fast logging", 53},
    {"Set up your favorite foods", 54},
    {"Make your own menus", 55},
    {"Use shorter food names", 56},
};

const THelpMenuItem kTrainingTips[] = {
    {"How to quickly log an exercise", 91},
    {"Use sections to log density and circuit workouts", 92},
    {"Customize the Workout Grid", 93},
    {"Enter your Personal Records", 94},
    {"Make your Workout Templates", 95},
    {"Track the Calories Burned During the Workout", 96},
    {"What is Tempo?", 97},
    {"How to enter % of max lifts and weights?", 98},
    {"How to enter a distance?", 99},
};

} // namespace

std::span<const THelpMenuItem> FaqMenuItems() {
    return kFaq;
}

std::span<const THelpMenuItem> FoodLogTipItems() {
    return kFoodLogTips;
}

std::span<const THelpMenuItem> TrainingTipItems() {
    return kTrainingTips;
}

void AddHelpTopicItems(QMenu* menu, std::span<const THelpMenuItem> items) {
    for (const THelpMenuItem& item : items) {
        // Captions are shown as written: an "&" in them is not a mnemonic.
        QString caption = QString::fromUtf8(item.caption);
        // Example: "Q&A" becomes "Q&&A", which the menu shows as "Q&A".
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = menu->addAction(caption);
        // Topic 21 gives "helpTopic21Action". Two items with the same topic would get the same
        // object name.
        a->setObjectName(QStringLiteral("helpTopic%1Action").arg(item.topic));
        const int topic = item.topic;
        // The topic is captured by value, so the slot does not read the table again. Using the
        // menu as context ends the connection when the menu is destroyed.
        QObject::connect(a, &QAction::triggered, menu, [topic] { ShowHelpTopic(topic); });
    }
}
