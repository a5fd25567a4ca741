#include "platform/wx/peer.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

// Files dropped on the widget of a window that accepts them.
class FileDrop : public wxFileDropTarget {
  public:
    explicit FileDrop(ui::Window& window) : window_(window) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override {
        std::vector<std::string> paths;
        for (const wxString& name : names) paths.push_back(FromWx(name));
        window_.NoteDropFiles(paths, ui::Point{x, y});
        return true;
    }

  private:
    ui::Window& window_;
};

}  // namespace

WxPeer::WxPeer(ui::Window& model, wxWindow* widget) : model_(model), widget_(widget) {
    // The user moved the focus: the model follows.
    if (widget != nullptr && !widget->IsTopLevel()) {
        BindEvent<wxFocusEvent>(widget, wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            if (!model_.HasFocus()) WriteToModel([&] { model_.SetFocus(); });
        });
    }
    ShowDropTarget();
}

void WxPeer::ShowDropTarget() {
    wxWindow* widget = Widget();
    if (widget == nullptr || model_.AcceptsFiles() == dropTarget_) return;
    dropTarget_ = model_.AcceptsFiles();
    widget->SetDropTarget(dropTarget_ ? new FileDrop(model_) : nullptr);
}

WxPeer::~WxPeer() {
    *alive_ = false;
    wxWindow* widget = widget_.get();
    if (widget == nullptr || widget->IsBeingDeleted()) return;
    // The controls of a closing window go with it; destroying them one by
    // one first would only cost relayouts.
    if (WxPeer* parent = PeerOf(model_.Parent()); parent != nullptr && parent->Closing()) return;
    // The peer may go from inside one of the widget's own handlers: the
    // widget is deleted once the toolkit is idle.
    widget->Hide();
    if (wxWindow* parent = widget->GetParent()) parent->Layout();
    if (widget->IsTopLevel()) {
        widget->Destroy();
    } else {
        wxTheApp->ScheduleForDestruction(widget);
    }
}

void WxPeer::Changed(ui::Window& window, ui::Change what) {
    wxWindow* widget = Widget();
    if (widget == nullptr) return;
    switch (what) {
        case ui::Change::Enabled:
            widget->Enable(window.IsEnabled());
            break;
        case ui::Change::Visible:
            if (widget->IsShown() != window.IsVisible()) {
                widget->Show(window.IsVisible());
                if (widget->GetParent() != nullptr) widget->GetParent()->Layout();
            }
            break;
        case ui::Change::Rect: {
            const ui::Rect rect = window.GetRect();
            wxWindow* top = wxGetTopLevelParent(widget);
            if (top == widget) {
                Apply(what);
                break;
            }
            if (RectIn(widget, top) == rect) break;
            // The program placed the control itself: a position relative to
            // the widget's own parent (a group box may sit between).
            const ui::Rect parentRect =
                widget->GetParent() == top ? ui::Rect{} : RectIn(widget->GetParent(), top);
            widget->SetSize(rect.x - parentRect.x, rect.y - parentRect.y, rect.width, rect.height);
            break;
        }
        case ui::Change::Focus:
            if (!Writing() && wxWindow::FindFocus() != widget) widget->SetFocus();
            Apply(what);
            break;
        case ui::Change::Content:
            ShowDropTarget();
            Apply(what);
            widget->Refresh();
            break;
        default:
            Apply(what);
            break;
    }
}

WxPeer* PeerOf(const ui::Window* window) {
    return window != nullptr ? dynamic_cast<WxPeer*>(window->Peer()) : nullptr;
}

wxWindow* WidgetOf(const ui::Window* window) {
    for (const ui::Window* w = window; w != nullptr; w = w->Parent()) {
        if (WxPeer* peer = PeerOf(w)) {
            if (peer->Widget() != nullptr) return peer->Widget();
        }
    }
    return nullptr;
}

wxWindow* OwnerWindow(const ui::Window* owner) {
    wxWindow* widget = WidgetOf(owner);
    if (widget == nullptr) widget = wxWindow::FindFocus();
    wxWindow* top = widget != nullptr ? wxGetTopLevelParent(widget) : nullptr;
    // A window that is closing owns nothing (the toolkit then picks the active one).
    if (top == nullptr || top->IsBeingDeleted() || !top->IsShown()) return nullptr;
    return top;
}

namespace {

// The checks of a window's place after it is first shown: how many, and the
// milliseconds between them.
constexpr int kCentringChecks = 8;
constexpr int kCentringMillis = 150;

wxWindow* CentringOwner(wxTopLevelWindow* top) {
    wxWindow* owner = top->GetParent();
    if (owner == nullptr) owner = wxTheApp->GetTopWindow();
    if (owner == nullptr || owner == top || !owner->IsShown()) return nullptr;
    return owner;
}

// Keeps the position inside the client area of the owner's display.
wxPoint OnDisplay(wxWindow* owner, wxPoint at, wxSize size) {
    const int display = wxDisplay::GetFromWindow(owner);
    const wxRect area =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - size.x));
    at.y = std::max(area.y, std::min(at.y, area.GetBottom() + 1 - size.y));
    return at;
}

// The centre of a window's client area on the screen, as the display has it.
wxPoint ClientCentre(wxWindow* window) {
    const wxSize client = window->GetClientSize();
    return window->ClientToScreen(wxPoint(client.x / 2, client.y / 2));
}

}  // namespace

void CentreOnOwner(wxTopLevelWindow* top) {
    wxWindow* owner = CentringOwner(top);
    if (owner == nullptr) {
        top->CentreOnScreen();
    } else {
        const wxRect place = top->GetRect().CentreIn(owner->GetScreenRect());
        top->Move(OnDisplay(owner, place.GetTopLeft(), place.GetSize()));
    }
    // Once shown, the window is checked a few times while the window manager
    // places it: the client area's centre, as the display has it, is moved to
    // the owner's. The checks are spaced so that a move has been carried out
    // (and the toolkit's record of the position updated) before the next.
    auto timer = std::make_shared<wxTimer>();
    std::weak_ptr<wxTimer> weak = timer;
    auto checks = std::make_shared<int>(0);
    timer->Bind(wxEVT_TIMER, [top, weak, checks](wxTimerEvent&) {
        auto timer = weak.lock();
        if (!timer) return;
        wxWindow* owner = CentringOwner(top);
        const bool stop = owner == nullptr || !top->IsShown() || ++*checks >= kCentringChecks;
        if (!stop) {
            const wxPoint off = ClientCentre(owner) - ClientCentre(top);
            if (std::abs(off.x) > 1 || std::abs(off.y) > 1) {
                top->Move(OnDisplay(owner, top->GetPosition() + off, top->GetSize()));
            }
        }
        if (stop) timer->Stop();
    });
    top->Bind(wxEVT_SHOW, [timer](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown() && !timer->IsRunning()) timer->Start(kCentringMillis);
    });
}

ui::Rect RectIn(wxWindow* widget, wxWindow* top) {
    wxPoint at(0, 0);
    for (wxWindow* w = widget; w != nullptr && w != top; w = w->GetParent()) {
        at += w->GetPosition();
        // Children of a window with its own client origin (a group box) sit
        // inside it.
        if (w->GetParent() != nullptr && w->GetParent() != top) {
            at += w->GetParent()->GetClientAreaOrigin();
        }
    }
    const wxSize size = widget->GetSize();
    return ui::Rect{at.x, at.y, size.x, size.y};
}

}  // namespace wxui
