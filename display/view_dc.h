// The view's drawing context (gViewDC) and the small drawing helpers that use
// it: the paint set-up, the XOR pen, grid dots, cross lines and thin lines.
#pragma once

#include <cstdint>

#include "engine/core/hook.h"
#include "engine/geometry/segment.h"
#include "platform/core/drawing_context.h"

namespace display {

// The context drawing goes to: the paint's context during a paint, else one
// taken from the view on demand (EnsureViewDC); null when there is none.
extern thread_local platform::DrawingContext* gViewDC;

// The two cross pens: 0 while the view has the keyboard focus, 1 while not.
inline constexpr platform::Colour kCrossPenColours[2] = {0xC0C0C0, 0x0000C0};
// The pen selected into gViewDC (0 at start).
extern std::uint8_t gCrossPenIndex;
// The colour of grid dots, set directly (not XOR).
inline constexpr platform::Colour kGridDotColour = 0xC0C0C0;

// A drawing context on the view's window for drawing outside a paint, owned
// by the view. Default: null (no view window), so direct drawing does nothing.
extern engine::Hook<platform::DrawingContext*()> ViewContextHook;

// Told on every EnsureViewDC, that is before each direct drawing, so that
// the window shows the changed picture once it can. Default: nothing.
extern engine::Hook<void()> ViewDrawnHook;

// When gViewDC is null: the view's context (ViewContextHook) and
// BeginViewPaint (it, false). Then ViewDrawnHook.
void EnsureViewDC();
// Lets go of the context taken from the view; gViewDC = null.
void ReleaseViewDC();
// Starts painting into dc: direct transfer, the drawing colour = the
// background (palette entry 0), the layer mask cleared, the drawing area
// resized when the context's size differs from it (with the visible window
// and the cursor's pixel), with erase the whole area filled with the
// background, then the XOR pen and the text colour = the background.
void BeginViewPaint(platform::DrawingContext* dc, bool erase);
// A context taken from the view and BeginViewPaint (it, true).
void BeginErasedViewPaint();
// XOR pen mode and the current cross pen into gViewDC.
void PrepareXorPen();

// EnsureViewDC; pixel (x, y) set to the grid colour.
void GridDot(std::int32_t x, std::int32_t y);
// EnsureViewDC; with the current pen a line from (clip.x1, y) to (clip.x2 + 1, y)
// and one from (x, clip.y1) to (x, clip.y2 + 1).
void CrossLines(std::int32_t x, std::int32_t y, const engine::Segment& clip);
// MoveTo / LineTo on gViewDC between the end points of gLinePixels.
void DrawCurrentLine();
// ClipSegmentToScreen; when anything is visible EnsureViewDC and DrawCurrentLine.
void DrawClippedCurrentLine();

}  // namespace display
