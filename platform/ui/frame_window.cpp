#include "platform/ui/frame_window.h"

#include "platform/ui/command_ui.h"

namespace ui {

bool FrameWindow::HandleCommand(int commandId) {
    return OnFrameCommand(commandId) || RunCommand(commandId);
}

bool FrameWindow::OnFrameCommand(int) { return false; }

}  // namespace ui
