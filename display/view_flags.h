// The view's flags kept in the settings store: bit 0 shows the scroll bars.
#pragma once

#include <cstdint>

#include "engine/core/hook.h"

namespace display {

inline constexpr std::uint8_t kViewScrollBars = 0x01;

// Initial 1 (scroll bars shown).
extern std::uint8_t gViewFlags;

// With set, gViewFlags = flags and the scroll bars are shown or hidden by
// bit 0; returns gViewFlags.
std::uint8_t SetViewFlags(bool set, std::uint8_t flags);

// Shows or hides both scroll bars of the view window. Default: nothing (no
// view window).
extern engine::Hook<void(bool show)> ShowScrollBarsHook;

void ResetViewFlagsState();

}  // namespace display
