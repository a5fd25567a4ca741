/*
 * Writes messages to one status bar pane and uses a flag to skip repeated clearing.
 */
#include "app/ui/status_pane.h"

#include "app/ui/main_frame.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/tool_bar.h"

namespace app {

std::uint8_t gStatusPaneCleared = 0;

void ShowStatusPaneText(const char* text) {
    const bool clear = text == nullptr || *text == '\0';
    if (clear) {
        // Only clearing is skipped when repeated; a text equal to the last one is still written
        // again.
        if (gStatusPaneCleared != 0) return;
        gStatusPaneCleared = 1;
    } else {
        gStatusPaneCleared = 0;
    }
    ui::StatusBar* bar = gMainFrame != nullptr ? gMainFrame->GetStatusBar() : nullptr;
    if (bar != nullptr) bar->SetPaneText(kMessagePane, clear ? "" : text);
}

}  // namespace app
