// The program's main frame window, which owns the menu bar, the toolbars, the
// status bar, the dialog bars and the view. gMainFrame is null before the
// frame is created and after it is destroyed; the frame sets it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/frame_window.h"

namespace ui {
class StatusBar;
}

namespace app {

class CFrameBar;

extern ui::FrameWindow* gMainFrame;

// The frame's window id and its status bar's.
inline constexpr int kMainFrameId = 59648;
inline constexpr int kStatusBarId = 59393;
inline constexpr int kViewId = 59649;
// The menu bar, the frame's accelerators and the main toolbar share this resource id.
inline constexpr int kMainFrameResourceId = 128;

// The bars, by id; each id is also the View > Toolbars command of its bar.
inline constexpr int kMainToolBarId = 59392;
inline constexpr int kScreenBarId = 59398;
inline constexpr int kEditingToolBarId = 59399;
inline constexpr int kVisibilityBarId = 59400;
inline constexpr int kLayersBarId = 59401;
inline constexpr int kCurrentBarId = 59402;
inline constexpr int kSelectionBarId = 59403;
inline constexpr int kInsertToolBarId = 59404;

// The status bar's panes: prompts (42 average characters wide) and messages.
inline constexpr int kPromptPane = 0;
// The prompt shown while no tool or menu shows its own.
inline constexpr int kIdlePromptId = 57345;

// The string shown instead of the idle prompt; 0 for none.
extern int gToolPromptId;

// Where the frame stands on the screen: the placement kept in the settings.
struct WindowPlacement {
    int flags = 0;
    int showCmd = 1;  // 1 normal, 2 minimised, 3 maximised
    // Until the settings give one: room for every bar on a 1024 x 768 screen.
    ui::Rect normal{20, 20, 984, 728};
};

class CMainFrame : public ui::FrameWindow {
  public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds the menu, the accelerators, the toolbars, the status bar and the
    // dialog bars and restores the saved bar layout; false when a piece is
    // missing (the program cannot start then). The frame is shown by the
    // application once its placement is applied.
    bool Create();

    // The placement as the settings keep it; setting it moves the window.
    WindowPlacement GetPlacement() const;
    void SetPlacement(const WindowPlacement& placement);

    // Closing: the recent macros, the placement, the settings and the bar
    // layout saved, then the event loop ends.
    void OnClose();

    // A key pressed while the frame or one of its bars has the focus: Enter
    // in a bar's field applies the field, then the frame's accelerators run
    // their command. True when the key was used.
    bool PreTranslateKey(const ui::KeyEvent& event);

    // The bars follow the program's state.
    void OnIdle() override;

    // Shows or hides every bar and toolbar but the main toolbar.
    void ShowAllBars(bool show);
    // The dialog of a dialog bar; null for another id.
    CFrameBar* DialogBar(int barId) const;

    // The layout of the bars saved in, and read from, the settings.
    void SaveBarState();
    void LoadBarState();

    // The recent macros, most recent first (at most ten).
    std::vector<std::string>& RecentMacros() { return recentMacros_; }

    // Last zoom the Screen bar showed (-1 forces the next update).
    double lastZoomShown = -1.0;
    // The AutoSave timer's id (0 while none runs) and period in minutes.
    std::uint32_t autoSaveTimer = 0;
    std::int32_t autoSavePeriod = 10;
    // The Current Element bar's "Only" of the D code.
    std::uint8_t onlyCurrentDCode = 0;

  protected:
    bool OnFrameCommand(int commandId) override;
    // The frame's timers (AutoSave) go to OnFrameTimer.
    void OnTimer(int timerId) override;

  private:
    bool CreateBars();
    // Enter while a bar's field has the focus: the field's value is applied.
    bool ApplyFocusedBarField();

    int showCmd_ = 1;
    int placementFlags_ = 0;
    std::vector<std::unique_ptr<CFrameBar>> dialogBars_;
    std::vector<std::string> recentMacros_;
};

// gMainFrame as the program's frame; null when there is none.
CMainFrame* MainFrame();
// Shows the job's title in the frame's caption, before the program's name.
void UpdateFrameTitle(const std::string& documentTitle);

// The key of the settings under which the bar layout is kept.
std::string BarStateProfileName();

// Status pane 0 shows the string's prompt (the text before its line feed);
// 0 empties it.
void ShowPromptString(int stringId);
// The string shown in place of the idle prompt; 0 brings the idle prompt back.
void ShowToolPrompt(int stringId);
// The prompt of a control's string to status pane 0 and its tip (at most 79
// characters) to tip; false when the control has no tip.
bool ShowControlPromptAndTip(int controlId, std::string* tip);

// Selects the current layer's row in the Layers bar's list (not when it is
// selected already and onlyIfChanged) and in the Current Element bar's layer
// combo; nothing without the frame or its bars.
void SelectCurrentLayerInBars(bool onlyIfChanged);
// SelectCurrentLayerInBars, and the list's rows drawn again.
void RefreshFrameLayerBars();

// Resets the frame's module state (tool prompt, filters) for a new run.
void ResetMainFrameState();

}  // namespace app
