// Calls from the view's geometry into the view window, which draws the XOR
// overlays and moves the mouse pointer. Until the window installs them the
// defaults keep the state right and draw nothing.
#pragma once

#include <cstdint>

#include "engine/core/hook.h"

namespace display {

// Moves the cross cursor to a world point and redraws what follows it (the
// cross, a dragged grid, the guides, a frame being marked). Default: the
// cursor's position and pixel change and the frame follows without drawing.
extern engine::Hook<void(std::int32_t x, std::int32_t y)> MoveCursorToHook;
// Moves the mouse pointer onto the cursor's pixel when the cross follows the
// mouse, the drawing lock is free and the view has the focus. Default: nothing.
extern engine::Hook<void()> MovePointerToCursorHook;
// Shows or hides the XOR cross; true when its state changed. Default: bit 0
// of gCursorCrossShown follows show, nothing is drawn.
extern engine::Hook<bool(bool show)> ShowCursorCrossHook;
// Shows or hides every XOR overlay (cross, frame outline, grid, guides).
// Default: the cross's state through ShowCursorCrossHook, nothing drawn.
extern engine::Hook<void(bool show)> ShowOverlaysHook;
// XOR-draws the outline of gFrame (drawing it twice erases it). Default: nothing.
extern engine::Hook<void()> DrawFrameOutlineHook;

// XOR-draws (true) or erases (false) the tools' rubber band; drawn only when
// it is not on the screen and erased only when it is. The overlays show it
// with the cross and erase it before the cursor moves. Default: nothing.
extern engine::Hook<void(bool show)> RubberBandHook;

// MoveCursorToHook.
void MoveCursorTo(std::int32_t x, std::int32_t y);
// MoveCursorTo, then MovePointerToCursorHook.
void MoveCursorAndPointer(std::int32_t x, std::int32_t y);
bool ShowCursorCross(bool show);
void ShowOverlays(bool show);

}  // namespace display
