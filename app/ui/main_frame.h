// The program's main frame window, which owns the menu bar, the status bar
// and the boxes of the shell. Null before the frame is created and after it
// is destroyed; the frame sets it.
#pragma once

namespace ui {
class FrameWindow;
}

namespace app {

extern ui::FrameWindow* gMainFrame;

}  // namespace app
