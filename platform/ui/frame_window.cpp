#include "platform/ui/frame_window.h"

#include "platform/ui/command_ui.h"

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

void FrameWindow::NoteUserPlacement(const Rect& normal, bool maximized) {
    maximized_ = maximized;
    if (normal.width > 0 && normal.height > 0) MoveWindow(normal);
}

}  // namespace ui
