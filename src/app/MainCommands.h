// The main window's commands in one table: caption, object name, menu, tool bar, whether the
// selected day is passed, and what the window redoes after the screen closes. A command is
// enabled once a handler is registered for it; screens of later subsystems only register theirs.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

class QWidget;

enum class TMainMenu {
    File,
    Nutrition,
    Training,
    Activities,
    Bodyweight,
    Personal,
    Reports,
    Calculators,
    Help
};

struct TMainCommand {
    const char* caption;
    const char* objectName;
    TMainMenu menu;
    bool toolBar;         // also on the tool bar (sharing the menu's action)
    bool passesDay;       // the screen opens at the selected day
    bool recompute;       // the dashboard is recomputed after the screen closes
    bool redraw;          // the calendar is redrawn after the screen closes
    const char* shortcut; // portable text form, empty for none
    bool separatorBefore;
};

// Every command of the main window, in menu order.
std::span<const TMainCommand> MainCommands();
// The command with that object name, or nullptr.
const TMainCommand* FindMainCommand(const QString& objectName);

// Opens a command's screen over `parent`; `day` is the selected day for commands that pass it.
using TMainCommandHandler = std::function<void(QWidget* parent, double day)>;
// Handlers by command object name; the main window owns its set. A command without one is shown
// disabled.
using TMainCommandHandlers = QHash<QString, TMainCommandHandler>;

// The short text of a command's tool button.
QString ToolBarText(const TMainCommand& command);
// The tooltip of a command that has no handler yet.
QString UnavailableCommandText();
// The menu title (with its mnemonic).
QString MainMenuTitle(TMainMenu menu);

// The captions of one menu with a distinct mnemonic each ("&" before a letter not yet taken,
// word starts first); a caption without a free letter stays without one.
QStringList WithMnemonics(const QStringList& captions, const QString& taken = QString());
