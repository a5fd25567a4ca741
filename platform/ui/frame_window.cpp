/*
 * Keeps the state of a frame window, its bars, their saved layout and its maximised flag, and
 * calls NotifyPeer when the program changes it, while reports from the peer are stored.
 */
#include "platform/ui/frame_window.h"

#include "platform/ui/command_ui.h"
#include "platform/ui/dialog.h"

namespace ui {

bool FrameWindow::HandleCommand(int commandId) {
    return OnFrameCommand(commandId) || RunCommand(commandId);
}

bool FrameWindow::OnFrameCommand(int) { return false; }

void FrameWindow::SetMaximized(bool maximized) {
    if (maximized_ == maximized) return;
    maximized_ = maximized;
    NotifyPeer(Change::Rect);
}

// The peer already shows this state, so the flag is set directly rather than through SetMaximized.
// An empty rectangle leaves the restored place as it was.
void FrameWindow::NoteUserPlacement(const Rect& normal, bool maximized) {
    maximized_ = maximized;
    if (normal.width > 0 && normal.height > 0) MoveWindow(normal);
}

void FrameWindow::OnIdle() {}

void FrameWindow::AddBar(const FrameBar& bar) {
    bars_.push_back(bar);
    NotifyPeer(Change::Items);
}

const FrameBar* FrameWindow::FindBar(int barId) const {
    for (const FrameBar& bar : bars_) {
        if (bar.id == barId) return &bar;
    }
    return nullptr;
}

const FrameBar* FrameWindow::BarOf(const Window* window) const {
    for (const FrameBar& bar : bars_) {
        if (bar.window == window) return &bar;
    }
    return nullptr;
}

bool FrameWindow::IsBarShown(int barId) const {
    const FrameBar* bar = FindBar(barId);
    return bar != nullptr && bar->visible;
}

bool FrameWindow::ShowBar(int barId, bool show) {
    for (FrameBar& bar : bars_) {
        if (bar.id != barId) continue;
        // An unchanged bar counts as found but sends no notification.
        if (bar.visible == show) return true;
        bar.visible = show;
        NotifyPeer(Change::Items);
        return true;
    }
    return false;
}

void FrameWindow::SetBarLayout(std::string layout) {
    barLayout_ = std::move(layout);
    NotifyPeer(Change::Content);
}

const std::string& FrameWindow::ReadBarLayout() {
    // The flag tells the peer that this Content change asks for the layout instead of setting one.
    // It is up only during the call, so the answer must come before NotifyPeer returns.
    layoutWanted_ = true;
    NotifyPeer(Change::Content);
    layoutWanted_ = false;
    return barLayout_;
}

}  // namespace ui
