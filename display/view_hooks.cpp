// Defaults of the view window's hooks.
#include "display/view_hooks.h"

#include "display/frame_marking.h"
#include "display/viewport.h"
#include "engine/core/view_state.h"

namespace display {

// The position is stored first because the cursor's pixel and the frame that follow are brought up
// to date from it.
engine::Hook<void(std::int32_t, std::int32_t)> MoveCursorToHook("MoveCursorTo", [](std::int32_t x,
                                                                                   std::int32_t y) {
    engine::gCursorPos = engine::Point{x, y};
    UpdateCursorPixel();
    FollowFrameMark(false);
});

engine::Hook<void()> MovePointerToCursorHook("MovePointerToCursor", [] {});

// Only bit 0 changes and the other bits are kept: hiding with gCursorCrossShown at 3 leaves 2 and
// returns true, and hiding again returns false.
engine::Hook<bool(bool)> ShowCursorCrossHook("ShowCursorCross", [](bool show) {
    const std::uint8_t bit = show ? 1 : 0;
    if ((gCursorCrossShown & 1) == bit) return false;
    gCursorCrossShown = static_cast<std::uint8_t>((gCursorCrossShown & ~1u) | bit);
    return true;
});

// Goes through the hook rather than the flag, so a replaced ShowCursorCrossHook is used here too.
engine::Hook<void(bool)> ShowOverlaysHook("ShowOverlays",
                                          [](bool show) { ShowCursorCrossHook(show); });

engine::Hook<void()> DrawFrameOutlineHook("DrawFrameOutline", [] {});

engine::Hook<void(bool)> RubberBandHook("RubberBand", [](bool) {});

void MoveCursorTo(std::int32_t x, std::int32_t y) { MoveCursorToHook(x, y); }

// The cursor must move first, since the pointer is then placed on the cursor's new pixel.
void MoveCursorAndPointer(std::int32_t x, std::int32_t y) {
    MoveCursorTo(x, y);
    MovePointerToCursorHook();
}

bool ShowCursorCross(bool show) { return ShowCursorCrossHook(show); }
void ShowOverlays(bool show) { ShowOverlaysHook(show); }

}  // namespace display
