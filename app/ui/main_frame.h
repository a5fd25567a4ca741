// The program's main frame window, which owns the menu bar, the toolbars, the
// status bar, the dialog bars and the view. gMainFrame is null before the
// frame is created and after it is destroyed; the frame sets it.
#pragma once

#include "platform/ui/frame_window.h"

namespace ui {
class StatusBar;
}

namespace app {

extern ui::FrameWindow* gMainFrame;

// The frame's window id and its status bar's.
inline constexpr int kMainFrameId = 59648;
inline constexpr int kStatusBarId = 59393;

// Where the frame stands on the screen: the placement kept in the settings.
struct WindowPlacement {
    int flags = 0;
    int showCmd = 1;  // 1 normal, 2 minimised, 3 maximised
    ui::Rect normal{0, 0, 800, 600};
};

class CMainFrame : public ui::FrameWindow {
  public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds the status bar and the view; false when the frame cannot be made.
    // The frame is shown by the application once its placement is applied.
    bool Create();

    // The placement as the settings keep it; setting it moves the window.
    WindowPlacement GetPlacement() const;
    void SetPlacement(const WindowPlacement& placement);

    // Closing: the placement and the settings saved, then the event loop ends.
    void OnClose();

  protected:
    bool OnFrameCommand(int commandId) override;

  private:
    int showCmd_ = 1;
    int placementFlags_ = 0;
};

}  // namespace app
