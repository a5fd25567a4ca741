// The peers of the wx backend: each ties one model window to the widget that
// shows it. A model change reaches Changed; what the user does in the widget
// is written back into the model by the event handlers the peer binds.
#pragma once

// wx/string.h before wx/weakref.h, which uses the standard type traits it brings.
#include <wx/string.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>

#include "platform/ui/window.h"

namespace wxui {

class WxPeer : public ui::WindowPeer {
  public:
    WxPeer(ui::Window& model, wxWindow* widget);
    ~WxPeer() override;

    ui::Window& Model() const { return model_; }
    // Null once the widget is gone.
    wxWindow* Widget() const { return widget_.get(); }

    void Changed(ui::Window& window, ui::Change what) override;

    // True once the window is going away with its children.
    virtual bool Closing() const { return false; }

  protected:
    // The kind's own part of a change; Enabled, Visible, Rect, Focus and
    // Content are handled here for every kind.
    virtual void Apply(ui::Change what) = 0;

    // True while the peer writes a user's change into the model: the model's
    // echo of that change must not be written back into the widget.
    bool Writing() const { return writing_ > 0; }
    // Runs fn with Writing() true. fn may close the window and so destroy
    // this peer: nothing of it is touched afterwards unless it still lives.
    template <typename F>
    void WriteToModel(F&& fn) {
        const std::shared_ptr<bool> alive = alive_;
        ++writing_;
        try {
            fn();
        } catch (...) {
            if (*alive) --writing_;
            throw;
        }
        if (*alive) --writing_;
    }

    // False once the peer is gone: for calls the toolkit makes later.
    std::shared_ptr<bool> AliveToken() const { return alive_; }

    // Binds a handler of the widget's events that runs only while the peer
    // lives (a widget may outlive its peer until the toolkit deletes it).
    template <typename Event, typename Tag, typename F>
    void BindEvent(wxEvtHandler* source, const Tag& type, F fn) {
        const std::shared_ptr<bool> alive = alive_;
        source->Bind(type, [alive, fn](Event& event) {
            if (!*alive) {
                event.Skip();
                return;
            }
            fn(event);
        });
    }

  private:
    // A window that accepts files is a drop target.
    void ShowDropTarget();

    ui::Window& model_;
    wxWeakRef<wxWindow> widget_;
    int writing_ = 0;
    bool dropTarget_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The peer of a model window, if it is a wx one.
WxPeer* PeerOf(const ui::Window* window);
// The widget that shows a model window (its own, or its nearest shown parent's); null when none.
wxWindow* WidgetOf(const ui::Window* window);

// The top-level window that owns what is shown for the model window: its
// own, else the one with the focus; null when none can (a closing window).
wxWindow* OwnerWindow(const ui::Window* owner);

// Centres a top-level window on its owner (the program's main window when it
// has none), and keeps it there for a moment after it is first shown: the
// window manager and GTK may place it elsewhere, and its size may still change.
void CentreOnOwner(wxTopLevelWindow* top);

// The model's rectangle of a widget: pixels relative to the client area of top.
ui::Rect RectIn(wxWindow* widget, wxWindow* top);

}  // namespace wxui
