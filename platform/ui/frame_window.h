// A frame: the top window with a menu bar, toolbars, a status bar, docking
// bars and a view.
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

// A bar of the frame: a toolbar (a child of the frame) or a dialog hosted in
// a docking bar (a modeless dialog whose parent is the frame). The name is
// its title and keys its place in the saved layout.
struct FrameBar {
    Window* window = nullptr;
    int id = 0;  // the bar's id, also the command that shows or hides it
    std::string name;
    DockSide side = DockSide::Top;
    // The sides it may be docked at; empty: any.
    std::vector<DockSide> sides;
    // The name of the bar it is placed right of in the same row; empty: a row of its own.
    std::string rightOf;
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

    // The bars, in the order they were added (the order they are docked in).
    void AddBar(const FrameBar& bar);
    const std::vector<FrameBar>& Bars() const { return bars_; }
    const FrameBar* FindBar(int barId) const;
    // The bar that holds the window (a toolbar or a bar's dialog); null when none.
    const FrameBar* BarOf(const Window* window) const;
    bool IsBarShown(int barId) const;
    // Shows or hides a bar; false when the frame has no such bar.
    bool ShowBar(int barId, bool show);

    // The layout of the bars as the toolkit keeps it (docked places, rows,
    // floating positions), a text saved with the settings. Setting it moves
    // the bars; a text from another layout leaves them where they are.
    const std::string& BarLayout() const { return barLayout_; }
    void SetBarLayout(std::string layout);
    // Asks the peer for the layout shown now (it answers with NoteBarLayout);
    // without a peer the text set last stays.
    const std::string& ReadBarLayout();
    bool BarLayoutWanted() const { return layoutWanted_; }
    void NoteBarLayout(std::string layout) { barLayout_ = std::move(layout); }

    // The toolkit is idle: the frame brings its bars up to date.
    virtual void OnIdle();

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
    std::vector<FrameBar> bars_;
    std::string barLayout_;
    bool layoutWanted_ = false;
    bool maximized_ = false;
};

}  // namespace ui
