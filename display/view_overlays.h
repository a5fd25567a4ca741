// The XOR overlays of the view drawn into its drawing context: the cross
// cursor, the frame outline and the grid, the cursor moving with them, and
// the choice between the two cross pens. The view window installs these as
// the view hooks once it has a context to draw into.
#pragma once

#include <cstdint>

#include "engine/geometry/segment.h"

namespace display {

// Bit 0 of gCursorCrossShown follows show; when it changed, the cross is
// XOR-drawn through the cursor's pixel: over the whole client area with the
// full-screen cursor, else gCrossSize around it (only the inward arms while a
// frame corner is marked), clamped to the client area. True when it changed.
bool DrawCursorCross(bool show);
// The cross hidden, the cursor's pixel brought up to date, the cross shown.
void RefreshCursorCross();
// Show: the span writers on the view, then grid, frame outline and cross;
// hide: the cross and the frame outline erased, the grid dots set again.
void DrawOverlays(bool show);
// The cursor placed on (x, y) and everything that follows it redrawn: a frame
// corner being marked, a dragged grid, the cross. While a redraw is pending
// or the cursor does not move, only the state follows.
void MoveCursorWithOverlays(std::int32_t x, std::int32_t y);
// The four edges of gFrame XOR-drawn, each clipped to the client area.
void DrawFrameOutline();
// The four edges of a world rectangle XOR-drawn the same way.
void DrawRectangleOutline(const engine::Segment& rect);
// Nothing when the pen is already selected or the drawing lock is held;
// otherwise the overlays are hidden, drawn again with the pen and the index kept.
void SelectCrossPen(std::uint8_t index);

// Points the cursor, cross, overlay and frame-outline hooks at the functions above.
void InstallViewOverlayHooks();

}  // namespace display
