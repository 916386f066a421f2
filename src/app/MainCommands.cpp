/*
 * Keeps the main window's commands in one fixed table, grouped by menu, and answers questions
 * about it. It can return the whole table or one entry found by object name, give a shorter
 * tool-bar label, or give each menu's title. WithMnemonics places distinct keyboard mnemonics in a
 * list of captions. Nothing here creates actions or menus: callers read the table and build them.
 * Entries are addressed by their object name, so renaming one means changing the table, the short
 * labels in ToolBarText and any caller that searches for it.
 */
#include "app/MainCommands.h"

namespace {

using M = TMainMenu;

// caption, objectName, menu, toolBar, passesDay, recompute, redraw, shortcut, separatorBefore
const TMainCommand kCommands[] = {
    {"Import/Export...", "importExportAction", M::File, false, false, false, false, "", false},
    {"Log off", "logOffAction", M::File, false, false, false, false, "", true},
    {"Exit...", "exitAction", M::File, false, false, false, false, "", true},

    {"Food Logs...", "foodLogsAction", M::Nutrition, true, true, true, false, "Ctrl+F", false},
    {"Recipe Book...", "recipeBookAction", M::Nutrition, false, false, false, false, "", true},
    {"Meals Dictionary...", "mealsDictionaryAction", M::Nutrition, false, false, false, false, "",
     false},
    {"Food Weights Dictionary...", "foodWeightsAction", M::Nutrition, false, false, false, false,
     "", false},
    {"Set Diet Composition Goals...", "dietGoalsAction", M::Nutrition, false, false, true, false,
     "", true},

    {"Training Logs...", "trainingLogsAction", M::Training, true, true, true, true, "Ctrl+T",
     false},
    {"My Records...", "myRecordsAction", M::Training, false, false, false, false, "", true},
    {"Exercise Dictionary...", "exerciseDictionaryAction", M::Training, false, false, false, false,
     "", false},
    {"Define Training and Nutrition Phases...", "phasesAction", M::Training, false, false, true,
     true, "", true},

    {"Sports and Activities Logs...", "activitiesLogAction", M::Activities, true, true, true, true,
     "Ctrl+A", false},
    {"Sports and Activities Dictionary...", "activitiesDictionaryAction", M::Activities, false,
     false, false, false, "", true},

    {"Log Bodyweight and Body Fat %", "bodyweightLogAction", M::Bodyweight, true, true, true, true,
     "Ctrl+W", false},
    {"Measurements...", "measurementsAction", M::Bodyweight, true, true, true, true, "Ctrl+M",
     false},
    {"Recovery...", "recoveryAction", M::Bodyweight, true, true, false, false, "Ctrl+R", false},
    {"Set Bodyweight Goals...", "weightGoalsAction", M::Bodyweight, false, false, true, false, "",
     true},

    {"Personal Information...", "personalInfoAction", M::Personal, false, false, true, false, "",
     false},
    {"Localization Options...", "localizationAction", M::Personal, false, false, true, false, "",
     false},

    {"Reports...", "reportsAction", M::Reports, true, false, false, false, "", false},
    {"Nutrition, Bodyweight and Recovery Graphs...", "graphsAction", M::Reports, true, false, false,
     false, "", true},
    {"Daily Energy Balance Fluctuations Graph...", "fluctuationsAction", M::Reports, true, true,
     false, false, "Ctrl+E", false},
    {"Training Graphs...", "trainingGraphsAction", M::Reports, true, false, false, false, "",
     false},

    {"How many calories a day does a person burn?", "calcEnergyAction", M::Calculators, false,
     false, false, false, "", false},
    {"How many calories does a person burn doing?", "calcActivityAction", M::Calculators, false,
     false, false, false, "", false},
    {"What is the Body Mass Index of a person?", "calcBmiAction", M::Calculators, false, false,
     false, false, "", false},
    {"Calculate the LBM and Fat Mass of a person", "calcLbmAction", M::Calculators, false, false,
     false, false, "", false},
    {"Compare the composition of two bodyweights", "calcCompareAction", M::Calculators, false,
     false, false, false, "", false},
    {"Calculate body fat % using 3-site skinfold measurements", "calcSkinfold3Action",
     M::Calculators, false, false, false, false, "", false},
    {"Calculate body fat % using 7-site skinfold measurements", "calcSkinfold7Action",
     M::Calculators, false, false, false, false, "", false},
    {"Predict body fat % (using weight and waist measurements)", "calcWaistAction", M::Calculators,
     false, false, false, false, "", false},
    {"Calculate strength goals to gain X amount of muscle", "calcMuscleGainAction", M::Calculators,
     false, false, false, false, "", true},
    {"Assess the maximal strength for various repetition ranges", "calcRepMaxAction",
     M::Calculators, false, false, false, false, "", false},

    {"Help", "askQuestionAction", M::Help, false, false, false, false, "", false},
    {"About", "aboutAction", M::Help, false, false, false, false, "", true},
};

} // namespace

// A view over the static array: valid for the whole run and in table order, so no copy is needed.
std::span<const TMainCommand> MainCommands() {
    return kCommands;
}

// Linear, case-sensitive exact match on the object name; an unknown name gives nullptr. The
// pointer refers into the static table and must not be freed.
const TMainCommand* FindMainCommand(const QString& objectName) {
    for (const TMainCommand& c : kCommands)
        if (objectName == QLatin1String(c.objectName))
            return &c;
    return nullptr;
}

// Each of the ten tool-bar commands in the table has a short label here. Any other command, or a
// tool-bar command added without one, falls back to its full caption, for example "Food Logs..."
// becomes "Food" but "Exit..." stays "Exit...".
QString ToolBarText(const TMainCommand& command) {
    static const struct {
        const char* objectName;
        const char* text;
    } kShort[] = {
        {"foodLogsAction", "Food"},
        {"trainingLogsAction", "Training"},
        {"activitiesLogAction", "Activities"},
        {"bodyweightLogAction", "Weigh In"},
        {"measurementsAction", "Measures"},
        {"recoveryAction", "Recovery"},
        {"reportsAction", "Reports"},
        {"graphsAction", "Graphs"},
        {"fluctuationsAction", "Balance"},
        {"trainingGraphsAction", "Training Graphs"},
    };
    for (const auto& s : kShort)
        if (qstrcmp(s.objectName, command.objectName) == 0)
            return QString::fromLatin1(s.text);
    // Captions are read as UTF-8, while the short labels are read as Latin-1.
    return QString::fromUtf8(command.caption);
}

QString UnavailableCommandText() {
    return QStringLiteral("Available in a later version");
}

// Each title marks its first letter with '&', which gives the Alt-key mnemonic; the final return
// only covers a value outside the enum.
QString MainMenuTitle(TMainMenu menu) {
    switch (menu) {
    case M::File:
        return QStringLiteral("&File");
    case M::Nutrition:
        return QStringLiteral("&Nutrition");
    case M::Training:
        return QStringLiteral("&Training");
    case M::Activities:
        return QStringLiteral("&Activities");
    case M::Bodyweight:
        return QStringLiteral("&Bodyweight");
    case M::Personal:
        return QStringLiteral("&Personal");
    case M::Reports:
        return QStringLiteral("&Reports");
    case M::Calculators:
        return QStringLiteral("&Calculators");
    case M::Help:
        return QStringLiteral("&Help");
    }
    return {};
}

// Gives each caption in turn a mnemonic whose letter is neither in taken nor used by an earlier
// caption, compared in upper case. The first pass tries only the first character of each word; the
// second tries any letter or digit. For example, with taken "F", "Food Logs" becomes "Food &Logs",
// and "Fluids" then skips F and L and becomes "Fl&uids". A caption whose letters are all used gets
// no mnemonic.
QStringList WithMnemonics(const QStringList& captions, const QString& taken) {
    QString used = taken.toUpper();
    QStringList out;
    for (const QString& caption : captions) {
        int at = -1;
        // Word starts first, then any letter or digit.
        for (int pass = 0; pass < 2 && at < 0; ++pass)
            for (int i = 0; i < caption.size() && at < 0; ++i) {
                const QChar c = caption[i];
                const bool wordStart = i == 0 || !caption[i - 1].isLetterOrNumber();
                if (c.isLetterOrNumber() && (pass == 1 || wordStart) && !used.contains(c.toUpper()))
                    at = i;
            }
        QString text = caption;
        // Literal '&' are doubled first so they are shown rather than read as mnemonics. Because
        // at indexes the original caption, the insert adds one place for each '&' before it.
        // Example: "A & B" with taken "A" picks B at 4, the text is "A && B", one '&' precedes, so
        // '&' goes in at 5, giving "A && &B".
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (at >= 0) {
            used += caption[at].toUpper();
            text.insert(at + caption.left(at).count(QLatin1Char('&')), QLatin1Char('&'));
        }
        out << text;
    }
    return out;
}
