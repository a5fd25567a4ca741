// The frame pieces: a frame window with its menu bar, toolbars and dialog
// bars (wxAUI panes), status bar and view. The frame's own window is shown
// when the model's frame gets its peers; its children join it as their peers
// are made, and a bar's dialog moves into a pane of the frame when it opens.
#pragma once

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include <map>
#include <memory>

#include "platform/ui/frame_window.h"
#include "platform/wx/peer.h"

namespace wxui {

class MenuBarPeer;

class FramePeer : public WxPeer {
  public:
    explicit FramePeer(ui::FrameWindow& frame);
    ~FramePeer() override;

    wxFrame* Frame() const { return frame_; }
    // A child's widget joins the frame's layout: toolbars dock at the top,
    // the view fills the middle.
    void AddPane(ui::Window& child, wxWindow* widget);
    void RemovePane(wxWindow* widget);
    // A dialog of one of the frame's bars: its controls move into a pane.
    void DockDialogBar(ui::Dialog& dialog);
    // The bar's dialog is going: its pane, with the controls moved into it, goes too.
    void UndockDialogBar(const ui::Dialog& dialog);

  protected:
    void Apply(ui::Change what) override;

  private:
    // The window's place and maximised state into the model.
    void NotePlacement();
    wxAuiPaneInfo PaneOf(const ui::FrameBar* bar, bool toolBar) const;
    wxWindow* PaneWidget(const ui::FrameBar& bar) const;
    // The panes shown as the model's bars are.
    void ShowBars();
    void ApplyLayout();

    ui::FrameWindow& model_;
    wxFrame* frame_;
    wxAuiManager manager_;
    std::unique_ptr<MenuBarPeer> menuBar_;
    bool placed_ = false;  // the saved place was given again after the window came up
    std::map<const ui::Dialog*, wxWindow*> dialogPanes_;
    std::string appliedLayout_;
};

FramePeer* FramePeerOf(const ui::Window* window);

// Peers of a frame's toolbar and status bar (the frame makes their widgets).
std::unique_ptr<WxPeer> CreateToolBarPeer(ui::ToolBar& model, FramePeer& frame);
std::unique_ptr<WxPeer> CreateStatusBarPeer(ui::StatusBar& model, FramePeer& frame);

}  // namespace wxui
