// A frame: the top window with a menu bar, toolbars, a status bar, docking
// dialog bars and a view.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/accelerators.h"
#include "platform/ui/menu.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui/window.h"

namespace ui {

class Dialog;
class ViewWindow;

enum class DockSide { Top, Bottom, Left, Right, Floating };

// A dialog hosted in a docking bar of the frame; name keys its saved place.
struct DialogBar {
    Dialog* dialog = nullptr;
    std::string name;
    DockSide side = DockSide::Top;
    bool visible = true;
};

class FrameWindow : public Window {
  public:
    explicit FrameWindow(int id, Window* parent = nullptr)
        : Window(WindowKind::Frame, id, parent) {}

    void SetMenuBar(std::unique_ptr<Menu> menu) { menuBar_ = std::move(menu); }
    Menu* MenuBar() const { return menuBar_.get(); }
    void SetAccelerators(Accelerators accelerators) { accelerators_ = std::move(accelerators); }
    const Accelerators& GetAccelerators() const { return accelerators_; }

    StatusBar* GetStatusBar() const { return statusBar_; }
    void SetStatusBar(StatusBar* bar) { statusBar_ = bar; }
    ViewWindow* View() const { return view_; }
    void SetView(ViewWindow* view) { view_ = view; }

    void AddDialogBar(const DialogBar& bar) { dialogBars_.push_back(bar); }
    const std::vector<DialogBar>& DialogBars() const { return dialogBars_; }

    // Maximised, with GetRect the place it has when it is restored.
    bool IsMaximized() const { return maximized_; }
    void SetMaximized(bool maximized);
    // The user moved, resized, maximised or restored the window (the peer
    // reports it): normal is the restored place.
    void NoteUserPlacement(const Rect& normal, bool maximized);

    // A menu command, accelerator or toolbar button: the frame's own handler
    // first (OnFrameCommand), else the command router.
    bool HandleCommand(int commandId) override;

  protected:
    virtual bool OnFrameCommand(int commandId);

  private:
    std::unique_ptr<Menu> menuBar_;
    Accelerators accelerators_;
    StatusBar* statusBar_ = nullptr;
    ViewWindow* view_ = nullptr;
    std::vector<DialogBar> dialogBars_;
    bool maximized_ = false;
};

}  // namespace ui
