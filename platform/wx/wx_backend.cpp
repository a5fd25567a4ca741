// The backend object: peers, modal runs, timers, posted commands, the wait
// cursor and the event loop, over the wx application started in wx_app.cpp.
#include <wx/app.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>

#include "platform/ui/command_ui.h"
#include "platform/ui/dialog.h"
#include "platform/wx/control_peers.h"
#include "platform/wx/dialog_peer.h"
#include "platform/wx/frame_peer.h"
#include "platform/wx/view_peer.h"
#include "platform/wx/wx_backend_impl.h"
#include "platform/wx/wx_services.h"

namespace wxui {

namespace {

// A repeating timer that calls its window's OnTimer with its id. It holds a plain reference, so it
// must be killed before the window goes; ForgetWindow does that.
class WindowTimer : public wxTimer {
  public:
    WindowTimer(ui::Window& window, int id) : window_(window), id_(id) {}
    ui::Window& Window() const { return window_; }
    int TimerId() const { return id_; }
    void Notify() override { window_.OnTimer(id_); }

  private:
    ui::Window& window_;
    int id_;
};

}  // namespace

// Holds at most one timer for each pair of window and id, because SetTimer kills the old one
// first.
struct WxBackend::Timers {
    std::vector<std::unique_ptr<WindowTimer>> running;
};

WxBackend::WxBackend() : timers_(std::make_unique<Timers>()) { InstallKeyFilter(); }

// alive_ is cleared first, so callbacks still queued by PostCommand see it and leave this object
// alone. A wait cursor still showing is ended to balance its wxBeginBusyCursor.
WxBackend::~WxBackend() {
    *alive_ = false;
    for (auto& timer : timers_->running) timer->Stop();
    RemoveKeyFilter();
    if (busy_) wxEndBusyCursor();
}

// Dialogs and frames are handled first, as they need no parent peer. Everything else is placed by
// the peer of its parent, and the result is nullptr when there is no place for it.
std::unique_ptr<ui::WindowPeer> WxBackend::CreatePeer(ui::Window& window) {
    if (window.Kind() == ui::WindowKind::Dialog) {
        return DialogPeer::Create(static_cast<ui::Dialog&>(window));
    }
    if (window.Kind() == ui::WindowKind::Frame) {
        return std::make_unique<FramePeer>(static_cast<ui::FrameWindow&>(window));
    }
    DialogPeer* dialog = DialogPeerOf(window.Parent());
    FramePeer* frame = FramePeerOf(window.Parent());
    if (frame != nullptr && window.Kind() == ui::WindowKind::ToolBar) {
        return CreateToolBarPeer(static_cast<ui::ToolBar&>(window), *frame);
    }
    if (frame != nullptr && window.Kind() == ui::WindowKind::StatusBar) {
        return CreateStatusBarPeer(static_cast<ui::StatusBar&>(window), *frame);
    }
    if (window.Kind() == ui::WindowKind::View) {
        wxWindow* parent = dialog != nullptr ? dialog->Content() : WidgetOf(window.Parent());
        if (parent == nullptr) return nullptr;
        auto& view = static_cast<ui::ViewWindow&>(window);
        wxWindow* widget = CreateViewWidget(view, parent);
        // In a frame the view becomes a pane and the frame's peer places it; elsewhere the model's
        // rectangle does.
        if (frame != nullptr) {
            frame->AddPane(window, widget);
        } else {
            const ui::Rect rect = window.GetRect();
            widget->SetSize(rect.x, rect.y, rect.width, rect.height);
        }
        return CreateViewPeer(view, widget);
    }
    if (dialog == nullptr) return nullptr;
    // A widget the dialog already has for this control is reused, and keeps its place.
    wxWindow* widget = dialog->WidgetFor(&window);
    if (widget == nullptr) {
        // A control the program added: placed where the model says.
        widget = CreateControlWidget(window, dialog->Content());
        if (widget == nullptr) return nullptr;
        const ui::Rect rect = window.GetRect();
        widget->SetSize(rect.x, rect.y, rect.width, rect.height);
    }
    return CreateControlPeer(window, widget);
}

int WxBackend::RunModal(ui::Dialog& dialog) {
    DialogPeer* peer = DialogPeerOf(&dialog);
    // A dialog without a peer cannot be shown, so the caller gets the same answer as for Cancel.
    if (peer == nullptr) return ui::IDCANCEL;
    return peer->RunModal();
}

void WxBackend::EndModal(ui::Dialog& dialog, int result) {
    if (DialogPeer* peer = DialogPeerOf(&dialog)) peer->EndModal(result);
}

void WxBackend::ShowModeless(ui::Dialog& dialog) {
    if (DialogPeer* peer = DialogPeerOf(&dialog)) peer->ShowModeless();
}

void WxBackend::HideModeless(ui::Dialog& dialog) {
    if (DialogPeer* peer = DialogPeerOf(&dialog)) peer->HideModeless();
}

int WxBackend::RunPropertySheet(ui::PropertySheet& sheet) { return RunSheet(sheet); }

int WxBackend::ShowMessageBox(const ui::MessageBoxRequest& request) {
    return ShowMessageBoxWindow(request);
}

ui::FileChooserResult WxBackend::ChooseFiles(const ui::FileChooserRequest& request) {
    return RunFileChooser(request);
}

ui::FolderChooserResult WxBackend::ChooseFolder(const ui::FolderChooserRequest& request) {
    return RunFolderChooser(request);
}

ui::ColourChooserResult WxBackend::ChooseColour(const ui::ColourChooserRequest& request) {
    return RunColourChooser(request);
}

int WxBackend::TrackPopupMenu(const ui::Menu& menu, ui::Point at, ui::Window* owner) {
    return RunPopupMenu(menu, at, owner);
}

void WxBackend::SetTimer(ui::Window& window, int timerId, int milliseconds) {
    // Setting a timer that already runs replaces it, so the window does not get two ticks for one
    // id.
    KillTimer(window, timerId);
    auto timer = std::make_unique<WindowTimer>(window, timerId);
    // The interval is at least 1 ms: a request for 0 or -5 starts a timer of 1 ms.
    timer->Start(std::max(1, milliseconds));
    timers_->running.push_back(std::move(timer));
}

// Stops the timer that matches both window and id, and does nothing if there is none. It leaves
// the loop right after the erase, which has made the iterator invalid.
void WxBackend::KillTimer(ui::Window& window, int timerId) {
    auto& running = timers_->running;
    for (auto it = running.begin(); it != running.end(); ++it) {
        if (&(*it)->Window() != &window || (*it)->TimerId() != timerId) continue;
        (*it)->Stop();
        // A timer may be killed from its own handler: it is deleted later.
        wxTimer* gone = it->release();
        running.erase(it);
        wxTheApp->CallAfter([gone] { delete gone; });
        return;
    }
}

// Cuts the ties the backend holds to a window: its timers and its posted commands. It has to run
// while the window is still valid, since both keep plain references or pointers to it.
void WxBackend::ForgetWindow(ui::Window& window) {
    if (DialogPeer* dialog = DialogPeerOf(&window)) dialog->SetClosing();
    // The ids are gathered first because KillTimer erases from the list that this loop walks.
    std::vector<int> ids;
    for (const auto& timer : timers_->running) {
        if (&timer->Window() == &window) ids.push_back(timer->TimerId());
    }
    for (int id : ids) KillTimer(window, id);
    posts_.erase(std::remove_if(posts_.begin(), posts_.end(),
                                [&](const Post& post) { return post.target == &window; }),
                 posts_.end());
}

// Queues a command to run later from the event loop. The callback carries a serial number, not the
// target, so it touches no window that has gone. If posts 5, 6 and 7 wait and the window of 6 is
// forgotten, the callback for 6 finds no entry and returns.
void WxBackend::PostCommand(ui::Window* target, int commandId) {
    const std::uint64_t serial = ++lastPost_;
    posts_.push_back(Post{serial, target, commandId});
    wxTheApp->CallAfter([this, alive = alive_, serial] {
        if (*alive) RunPost(serial);
    });
}

void WxBackend::RunPost(std::uint64_t serial) {
    auto it = std::find_if(posts_.begin(), posts_.end(),
                           [&](const Post& p) { return p.serial == serial; });
    // Dropped: its window went away.
    if (it == posts_.end()) return;
    // The post is copied and erased before it runs, because the command may post again or close
    // windows, and both change posts_.
    const Post post = *it;
    posts_.erase(it);
    if (post.target != nullptr) {
        post.target->HandleCommand(post.commandId);
    } else {
        ui::RunCommand(post.commandId);
    }
}

bool WxBackend::IsKeyDown(ui::Key key) { return KeyIsDown(key); }

std::optional<ui::Key> WxBackend::PeekKeyDown() { return FirstWaitingKeyDown(); }

void WxBackend::PumpOneEvent() { DispatchOneEvent(); }

void WxBackend::SetWaitCursor(bool on) {
    // wx counts begin and end calls, so repeats are dropped: on, on, off makes one begin and one
    // end.
    if (on == busy_) return;
    busy_ = on;
    if (on) {
        wxBeginBusyCursor();
    } else {
        wxEndBusyCursor();
    }
}

void WxBackend::Beep(ui::BeepKind) { wxBell(); }

std::vector<ui::Rect> WxBackend::ScreenRects() {
    std::vector<ui::Rect> screens;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect r = wxDisplay(i).GetGeometry();
        screens.push_back(ui::Rect{r.x, r.y, r.width, r.height});
    }
    return screens;
}

ui::ScreenDensity WxBackend::GetScreenDensity() {
    ui::ScreenDensity density;
    // The density the X server reports (Xvfb's -dpi, a monitor's size).
    const wxSize mm = wxGetDisplaySizeMM();
    const wxSize pixels = wxGetDisplaySize();
    // If any of the sizes is unknown, the default density stays, which also avoids a division by
    // zero. For example, 1920 pixels over 508 mm give about 3.78 pixels per mm, or 96 per inch.
    if (mm.x > 0 && mm.y > 0 && pixels.x > 0 && pixels.y > 0) {
        density.pixelsPerMmX = static_cast<double>(pixels.x) / mm.x;
        density.pixelsPerMmY = static_cast<double>(pixels.y) / mm.y;
    }
    return density;
}

void WxBackend::MovePointer(ui::Window& window, ui::Point at) {
    // The point is relative to the widget, whereas PointerScreenPosition answers in screen
    // coordinates.
    if (wxWindow* widget = WidgetOf(&window)) widget->WarpPointer(at.x, at.y);
}

ui::Point WxBackend::PointerScreenPosition() {
    const wxPoint at = wxGetMousePosition();
    return ui::Point{at.x, at.y};
}

int WxBackend::RunEventLoop() {
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    // The loop lives on the stack, so mainLoop_ is valid only while Run is active and is cleared
    // straight after.
    mainLoop_ = &loop;
    const int code = loop.Run();
    mainLoop_ = nullptr;
    return code;
}

void WxBackend::Quit(int exitCode) {
    // Makes Run return exitCode, which RunEventLoop passes on. Outside the loop this does nothing,
    // and the request is not remembered.
    if (mainLoop_ != nullptr) mainLoop_->Exit(exitCode);
}

}  // namespace wxui
