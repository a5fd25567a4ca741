// Toolbars and the status bar of a frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window.h"

namespace ui {

struct ToolButton {
    int command = 0;  // 0 for a separator
    std::string icon;
    bool check = false;  // stays down while checked
    bool enabled = true;
    bool checked = false;
};

class ToolBar : public Window {
  public:
    ToolBar(int id, Window* parent) : Window(WindowKind::ToolBar, id, parent) {}

    // The buttons of the toolbar resource with id; false when there is none.
    bool Load(int toolBarId);
    const std::vector<ToolButton>& Buttons() const { return buttons_; }
    void AddButton(const ToolButton& button);
    // Index of the button with the command, -1 when none.
    int IndexOf(int command) const;
    bool SetButtonState(int command, bool enabled, bool checked);

    // The tooltip and the status-bar prompt of a button: the halves of its
    // command's "prompt\ntip" string.
    static std::string TipOf(int command);
    static std::string PromptOf(int command);

    // The user pressed a button: its command runs through the parent chain
    // (Window::HandleCommand) or, unhandled, the command router.
    void NoteUserPress(int command);

  private:
    std::vector<ToolButton> buttons_;
};

class StatusBar : public Window {
  public:
    StatusBar(int id, Window* parent) : Window(WindowKind::StatusBar, id, parent) {}

    struct Pane {
        int id = 0;
        int width = 0;  // pixels; 0 or less stretches
        std::string text;
    };
    void SetPanes(std::vector<Pane> panes);
    int PaneCount() const { return static_cast<int>(panes_.size()); }
    // Empty for a bad index.
    const std::string& PaneText(int index) const;
    // False for a bad index; the peer repaints the pane at once.
    bool SetPaneText(int index, std::string_view text);
    // The pane changed last (for peers).
    int ChangedPane() const { return changedPane_; }

  private:
    std::vector<Pane> panes_;
    int changedPane_ = -1;
};

}  // namespace ui
