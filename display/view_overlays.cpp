/*
 * Draws the cursor cross, the frame outline and the grid over the painted picture, the cross and
 * the outline by XOR, so that repeating a stroke erases it. Erasing works only while the cursor's
 * pixel, the frame, the scales and the pen are those the stroke was drawn with. Overlays are
 * therefore hidden first, the state changed, and the overlays shown again. Bit 0 of
 * gCursorCrossShown keeps the strokes of the cross paired.
 */
#include "display/view_overlays.h"

#include <algorithm>

#include "display/frame_marking.h"
#include "display/grid.h"
#include "display/span_writers.h"
#include "display/view_dc.h"
#include "display/view_hooks.h"
#include "display/viewport.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"

namespace display {

namespace {

using engine::Point;
using engine::Segment;

// The rectangle the cross is drawn in, before it is clamped to the client area.
Segment CrossRectangle() {
    const Point c = gCursorPixel;
    const Point size = engine::gCrossSize;
    Segment r{c.x - size.x, c.y - size.y, c.x + size.x, c.y + size.y};
    // Marking a corner, only the arms that point into the frame are drawn.
    if (gFrameMarkMode == kFrameMarkWhole) {
        // With the cursor at (100, 80) and a cross size of (10, 10) this leaves x 100..110 and y
        // 70..80, the arms to the right and up; the second-corner case leaves the arms to the left
        // and down.
        r.x1 = c.x;
        r.y2 = c.y;
    } else if (gFrameMarkMode == kFrameMarkSecondCorner) {
        r.x2 = c.x;
        r.y1 = c.y;
    }
    return r;
}

void FrameEdge(const Point& from, const Point& to) {
    gLinePixels = Segment{from.x, from.y, to.x, to.y};
    DrawClippedCurrentLine();
}

}  // namespace

bool DrawCursorCross(bool show) {
    const std::uint8_t bit = show ? 1 : 0;
    if ((gCursorCrossShown & 1) == bit) return false;
    gCursorCrossShown = static_cast<std::uint8_t>((gCursorCrossShown & ~1u) | bit);
    // The tools' band comes back with the cross, after a paint as well.
    if (show) RubberBandHook(true);
    const std::int32_t w = engine::gClientSize.x;
    const std::int32_t h = engine::gClientSize.y;
    Segment r{0, 0, w, h};
    if ((engine::gOptions.gGridOptions() & kFullScreenCursor) == 0) {
        r = CrossRectangle();
        // A cross wholly outside draws nothing yet counts as changed, since the bit has already
        // flipped; hiding it at the same pixel takes this same exit.
        if (r.x2 < 0 || r.y2 < 0 || r.x1 > w || r.y1 > h) return true;
        r.x1 = std::max(r.x1, 0);
        r.y1 = std::max(r.y1, 0);
        r.x2 = std::min(r.x2, w);
        r.y2 = std::min(r.y2, h);
    }
    CrossLines(gCursorPixel.x, gCursorPixel.y, r);
    return true;
}

void RefreshCursorCross() {
    ShowCursorCross(false);
    UpdateCursorPixel();
    ShowCursorCross(true);
}

void DrawOverlays(bool show) {
    if (show) {
        UseDirectSpans();
        RedrawGrid(false);
        DrawFrameOutline();
        ShowCursorCross(true);
    } else {
        RubberBandHook(false);
        ShowCursorCross(false);
        DrawFrameOutline();
        RedrawGrid(false);
    }
}

void MoveCursorWithOverlays(std::int32_t x, std::int32_t y) {
    const Point p{x, y};
    if (engine::gRedrawPending != 0 || engine::gCursorPos == p) {
        engine::gCursorPos = p;
        UpdateCursorPixel();
        FollowFrameMark(false);
        return;
    }
    RubberBandHook(false);
    // This leaves gCursorPixel on the old pixel, where RefreshCursorCross erases the cross before
    // it converts the new position.
    engine::gCursorPos = p;
    FollowFrameMark(true);
    if (engine::gGridDragged != 0) {
        DrawGrid(false);
        DrawGrid(true);
    }
    RefreshCursorCross();
}

void DrawFrameOutline() { DrawRectangleOutline(engine::gFrame); }

void DrawRectangleOutline(const engine::Segment& f) {
    const Point a = WorldToScreen(f.x1, f.y1);
    const Point b = WorldToScreen(f.x2, f.y1);
    const Point c = WorldToScreen(f.x2, f.y2);
    const Point d = WorldToScreen(f.x1, f.y2);
    // Each edge leaves out its end pixel, so every corner is drawn once.
    FrameEdge(a, b);
    FrameEdge(b, c);
    FrameEdge(c, d);
    FrameEdge(d, a);
}

void SelectCrossPen(std::uint8_t index) {
    if (index == gCrossPenIndex || engine::gDrawingSuspend != 0) return;
    EnsureViewDC();
    // Erased while the old pen is still selected, because an XOR stroke goes away only when it is
    // repeated in the same colour.
    ShowOverlays(false);
    gCrossPenIndex = index;
    PrepareXorPen();
    ShowOverlays(true);
}

void InstallViewOverlayHooks() {
    MoveCursorToHook.Set([](std::int32_t x, std::int32_t y) { MoveCursorWithOverlays(x, y); });
    ShowCursorCrossHook.Set([](bool show) { return DrawCursorCross(show); });
    ShowOverlaysHook.Set([](bool show) { DrawOverlays(show); });
    DrawFrameOutlineHook.Set([] { DrawFrameOutline(); });
}

}  // namespace display
