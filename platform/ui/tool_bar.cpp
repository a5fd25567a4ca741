/*
 * Models a toolbar's buttons and a status bar's panes, and tells the attached peer when either
 * changes. Buttons are addressed by command id, panes by position. A press travels the other way:
 * it is checked against the model's enabled state and then becomes a command.
 */
#include "platform/ui/tool_bar.h"

#include "platform/ui/command_ui.h"
#include "platform/ui/resources.h"

namespace ui {

bool ToolBar::Load(int toolBarId) {
    const ToolBarTemplate* bar = Resources().FindToolBar(toolBarId);
    if (bar == nullptr) return false;
    // Cleared only after the lookup succeeded, so an unknown id leaves the current buttons in
    // place.
    buttons_.clear();
    for (const ToolButtonTemplate& button : bar->buttons) {
        ToolButton added;
        added.command = button.command;
        added.icon = button.icon;
        added.check = button.check;
        buttons_.push_back(added);
    }
    NotifyPeer(Change::Items);
    return true;
}

void ToolBar::AddButton(const ToolButton& button) {
    buttons_.push_back(button);
    NotifyPeer(Change::Items);
}

int ToolBar::IndexOf(int command) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // Separators carry command 0, so 0 must not match or a search for it would return the
        // first separator.
        if (command != 0 && buttons_[i].command == command) return static_cast<int>(i);
    }
    return -1;
}

bool ToolBar::SetButtonState(int command, bool enabled, bool checked) {
    const int index = IndexOf(command);
    if (index < 0) return false;
    ToolButton& button = buttons_[static_cast<std::size_t>(index)];
    // The peer hears only of real changes, while the result says whether the button exists, not
    // whether it changed.
    if (button.enabled != enabled || button.checked != checked) {
        button.enabled = enabled;
        button.checked = checked;
        NotifyPeer(Change::Content);
    }
    return true;
}

std::string ToolBar::TipOf(int command) { return CommandTip(command); }
std::string ToolBar::PromptOf(int command) { return CommandPrompt(command); }

void ToolBar::NoteUserPress(int command) {
    const int index = IndexOf(command);
    if (index < 0 || !buttons_[static_cast<std::size_t>(index)].enabled) return;
    if (!HandleCommand(command)) RunCommand(command);
}

void StatusBar::SetPanes(std::vector<Pane> panes) {
    panes_ = std::move(panes);
    changedPane_ = -1;
    NotifyPeer(Change::Items);
}

const std::string& StatusBar::PaneText(int index) const {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string kEmpty;
    return index >= 0 && index < PaneCount() ? panes_[static_cast<std::size_t>(index)].text
                                             : kEmpty;
}

bool StatusBar::SetPaneText(int index, std::string_view text) {
    if (index < 0 || index >= PaneCount()) return false;
    panes_[static_cast<std::size_t>(index)].text = text;
    // Set before notifying, so a peer that reads ChangedPane() while handling the change gets this
    // index.
    changedPane_ = index;
    NotifyPeer(Change::Text);
    return true;
}

}  // namespace ui
