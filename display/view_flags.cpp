/*
 * Keeps the view's flag byte: a setting call replaces the whole byte and notifies the window
 * through a hook, any other call just reads it.
 */
#include "display/view_flags.h"

namespace display {

std::uint8_t gViewFlags = kViewScrollBars;

engine::Hook<void(bool)> ShowScrollBarsHook("ShowScrollBars", [](bool) {});

std::uint8_t SetViewFlags(bool set, std::uint8_t flags) {
    if (set) {
        gViewFlags = flags;
        ShowScrollBarsHook((flags & kViewScrollBars) != 0);
    }
    return gViewFlags;
}

// Restores the starting value without calling ShowScrollBarsHook.
void ResetViewFlagsState() { gViewFlags = kViewScrollBars; }

}  // namespace display
