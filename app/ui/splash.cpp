/*
 * Runs the splash around one owned pointer: ShowSplash fills it, and IsSplashShown reports whether
 * it is set. A key press and the window's own timer both end in HideSplash.
 */
#include "app/ui/splash.h"

#include <memory>

namespace app {

int gSplashEnabled = 0;

namespace {

constexpr int kSplashTimer = 1;
constexpr int kSplashMilliseconds = 2500;

std::unique_ptr<CSplashWindow>& SplashWindow() {
    static std::unique_ptr<CSplashWindow> window;
    return window;
}

}  // namespace

bool CSplashWindow::OnInitDialog() {
    ui::GetBackend().SetTimer(*this, kSplashTimer, kSplashMilliseconds);
    return false;
}

void CSplashWindow::OnTimer(int timerId) {
    if (timerId == kSplashTimer) HideSplash();
}

void EnableSplash(int enable) { gSplashEnabled = enable; }

bool IsSplashShown() { return SplashWindow() != nullptr; }

void ShowSplash(ui::Window* owner) {
    if (gSplashEnabled == 0 || IsSplashShown() || !ui::HasBackend()) return;
    auto splash = std::make_unique<CSplashWindow>(owner);
    // A window that fails to create is dropped here, so the shared pointer stays null.
    if (!splash->Create()) return;
    SplashWindow() = std::move(splash);
}

bool SplashPreTranslate(const ui::KeyEvent& event) {
    if (!IsSplashShown() || !event.down) return false;
    HideSplash();
    return true;
}

void HideSplash() {
    // The window closes now; the object lives on until the next hide, since
    // the splash's own timer handler may be the caller.
    static std::unique_ptr<CSplashWindow> closed;
    closed.reset();
    // Moving the pointer out makes IsSplashShown false before the window is destroyed.
    closed = std::move(SplashWindow());
    if (!closed) return;
    // The timer is stopped while its window still exists.
    if (ui::HasBackend()) ui::GetBackend().KillTimer(*closed, kSplashTimer);
    closed->Destroy();
}

}  // namespace app
