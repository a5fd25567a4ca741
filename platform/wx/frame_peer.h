// The frame pieces: a frame window with its menu bar, toolbars (wxAUI panes),
// status bar and view. The frame's own window is shown when the model's frame
// gets its peers; its children join it as their peers are made.
#pragma once

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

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

  protected:
    void Apply(ui::Change what) override;

  private:
    // The window's place and maximised state into the model.
    void NotePlacement();
    ui::FrameWindow& model_;
    wxFrame* frame_;
    wxAuiManager manager_;
    std::unique_ptr<MenuBarPeer> menuBar_;
    bool placed_ = false;  // the saved place was given again after the window came up
};

FramePeer* FramePeerOf(const ui::Window* window);

// Peers of a frame's toolbar and status bar (the frame makes their widgets).
std::unique_ptr<WxPeer> CreateToolBarPeer(ui::ToolBar& model, FramePeer& frame);
std::unique_ptr<WxPeer> CreateStatusBarPeer(ui::StatusBar& model, FramePeer& frame);

}  // namespace wxui
