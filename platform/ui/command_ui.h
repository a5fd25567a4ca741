// Command ids and their state. Menu items, toolbar buttons and bar controls
// take their state (enabled, checked, radio mark, text) from a router that the
// application installs, and their commands run through it. The router is the
// application's command table; this layer only knows ids.
#pragma once

#include <optional>
#include <string>

namespace ui {

class Menu;
class ToolBar;

struct CommandUI {
    bool enabled = true;
    bool checked = false;
    bool radio = false;               // the check is a radio mark
    std::optional<std::string> text;  // a new text; none keeps the one shown
};

class CommandRouter {
  public:
    virtual ~CommandRouter() = default;
    // The state of the command's item.
    virtual CommandUI Update(int commandId) const = 0;
    // Runs the command; false when nothing ran (unknown or disabled).
    virtual bool Run(int commandId) const = 0;
};

// The application's router; null puts back none (every command disabled, nothing runs).
void InstallCommandRouter(const CommandRouter* router);
const CommandRouter* InstalledCommandRouter();

// Through the installed router (or the one given).
CommandUI UpdateCommandUI(int commandId);
bool RunCommand(int commandId);

// Gives every item of the menu (and of its submenus) the state the router
// reports: gray, check or radio mark, text.
void UpdateMenuCommands(Menu& menu, const CommandRouter* router = nullptr);
// The same for a toolbar's buttons.
void UpdateToolBarCommands(ToolBar& toolBar, const CommandRouter* router = nullptr);

}  // namespace ui
