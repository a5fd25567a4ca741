// The splash window: the program's picture shown over the main frame for
// 2.5 seconds at start-up, or until the first key or mouse button.
#pragma once

#include "platform/ui/backend.h"
#include "platform/ui/dialog.h"

namespace app {

// The splash's template (a popup holding the picture).
inline constexpr int kSplashTemplate = 326;

class CSplashWindow : public ui::Dialog {
  public:
    explicit CSplashWindow(ui::Window* owner) : ui::Dialog(kSplashTemplate, owner) {}

  protected:
    bool OnInitDialog() override;
    void OnTimer(int timerId) override;
};

// Set at start-up from the command line; no splash is shown while it is 0.
extern int gSplashEnabled;
void EnableSplash(int enable);
bool IsSplashShown();

// Shows the splash over owner when it is enabled and none is shown; a
// missing picture leaves start-up running without one.
void ShowSplash(ui::Window* owner);
// A key or mouse button pressed while the splash is shown hides it and is
// used up (true); otherwise false.
bool SplashPreTranslate(const ui::KeyEvent& event);
void HideSplash();

}  // namespace app
