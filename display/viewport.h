// The geometry of the view: the scales of the two axes, world to screen and
// back (world y grows upwards, screen y downwards: every conversion flips y
// about the view centre), the visible window, the base scale and the zoom, the
// cursor's pixel and steps, and the clipping of a thin line to the client
// area. The shared values (gViewCentre, gZoom, gClientSize, gVisibleWindow,
// gCursorPos, gPixelsPerMm) live in engine/core/view_state.h.
#pragma once

#include <cstdint>

#include "display/view_scale.h"
#include "engine/core/view_state.h"
#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace display {

// Pixel coordinates and lengths are kept within +-kPixelLimit so that sums
// of a few of them (a pad's corner, a pen's width) cannot overflow 32 bits.
inline constexpr std::int32_t kPixelLimit = 1 << 28;

// The pixel density of a screen of 96 pixels per inch, for runs without a
// display (the batch driver's pictures).
inline constexpr double kDefaultPixelsPerMm = 96.0 / 25.4;

// ---- Module state ------------------------------------------------------------------

extern engine::PointD gBaseScale;  // pixels per internal unit at zoom 1 (0 until computed)
extern double gZoomLimit;          // the largest zoom allowed (0 until the base scale is known)
extern ViewScale gViewScaleX;
extern ViewScale gViewScaleY;
extern engine::Point gClientCentre;  // (W / 2, H / 2): the pixel of gViewCentre
extern engine::Point gCursorPixel;   // the client pixel of gCursorPos
extern engine::Point
    gCursorSteps[2];  // world sizes of 14 pixels and of 1 pixel, each coordinate >= 1
extern std::uint8_t gCursorCrossShown;  // bit 0: the XOR cross is on screen
extern double gReferenceZoom;           // View > Zoom > Set Reference (7.6)
extern double gPreviousZoom;            // the zoom before the last jump to the reference (1.0)
// Current one-pixel line in client pixels; ClipSegmentToScreen trims it in place.
extern thread_local engine::Segment gLinePixels;

// ---- World and screen ----------------------------------------------------------------

// A pixel coordinate or length held within +-kPixelLimit.
inline std::int32_t ClampPixel(std::int64_t v) {
    return static_cast<std::int32_t>(v < -kPixelLimit  ? -kPixelLimit
                                     : v > kPixelLimit ? kPixelLimit
                                                       : v);
}
// The scaled length with its sign, no origin.
inline std::int64_t ScaleSigned(std::int64_t d, const ViewScale& s) {
    const std::uint64_t q = ScaleMagnitude(static_cast<std::uint64_t>(d < 0 ? -d : d), s);
    return d < 0 ? -static_cast<std::int64_t>(q) : static_cast<std::int64_t>(q);
}

// cx + scale(x - centre.x); cy - scale(y - centre.y). 64-bit throughout.
// Inline: the painter converts every point it draws.
inline std::int32_t WorldToScreenX(std::int32_t x) {
    return ClampPixel(gClientCentre.x +
                      ScaleSigned(std::int64_t{x} - engine::gViewCentre.x, gViewScaleX));
}
inline std::int32_t WorldToScreenY(std::int32_t y) {
    return ClampPixel(gClientCentre.y -
                      ScaleSigned(std::int64_t{y} - engine::gViewCentre.y, gViewScaleY));
}
engine::Point WorldToScreen(std::int32_t x, std::int32_t y);
inline engine::Point WorldToScreen(const engine::Point& p) { return WorldToScreen(p.x, p.y); }
// A signed length in pixels: no origin, no flip.
std::int32_t WorldLengthToPixelsX(std::int32_t length);
std::int32_t WorldLengthToPixelsY(std::int32_t length);
// Both lengths in pixels; WorldDeltaToPixels in place.
engine::Point WorldToScreenDelta(std::int32_t dx, std::int32_t dy);
void WorldDeltaToPixels(engine::Point& d);
// In place: (round(px x units per pixel X), round(py x units per pixel Y));
// ScreenDeltaToWorld on a copy.
void ScreenToWorldDelta(engine::Point& p);
engine::Point ScreenDeltaToWorld(engine::Point p);
// ScreenToWorldDelta of (x - cx, cy - y) plus gViewCentre (limited to 32 bits).
engine::Point ScreenToWorld(std::int32_t x, std::int32_t y);
void PointToScreen(engine::Point& p);
void SegmentToScreen(engine::Segment& s);
void CurrentLineToScreen();

// 0 <= x <= W and 0 <= y <= H.
bool IsPixelInClient(std::int32_t x, std::int32_t y);
bool IsPointOnScreen(const engine::Point& p);
// gCursorPixel = WorldToScreen(gCursorPos).
void UpdateCursorPixel();
// The pixel rectangle (-cx, cy - H, W - cx, cy) in world units around
// gViewCentre, kept within +-1,000,000,000.
void UpdateVisibleWindow();

// ---- Scale and zoom --------------------------------------------------------------------

// gViewScaleX and gViewScaleY for the pixels per unit of each axis.
void SetViewScales(double pixelsPerUnitX, double pixelsPerUnitY);
// gBaseScale from gPixelsPerMm and the internal units per mm; the zoom limit
// (2 pixels per unit on the denser axis); SetZoom (min (gZoom, limit)).
void UpdateBaseScale();
// UpdateBaseScale while gBaseScale x is still 0 (then EnsureViewDC).
void EnsureBaseScale();
// A new zoom sets gRedrawPending; then the scales, the visible window and
// the cursor steps follow the zoom.
void SetZoom(double zoom);
// SetZoom when the zoom differs from gZoom; true when it did.
bool SetZoomIfChanged(double zoom);
// 0.001 <= zoom <= gZoomLimit.
bool IsZoomAllowed(double zoom);
// A centre within +-1,000,000,000 and an allowed zoom: a new centre sets
// gRedrawPending; the zoom is set (or the visible window updated); true.
// Otherwise a warning beep and false.
bool SetZoomAndCentre(double zoom, std::int32_t x, std::int32_t y);
// gCursorSteps from the world sizes of 14 and 1 pixels; the grid step when
// the grid is displayed.
void UpdateCursorSteps();

// ---- Clipping ----------------------------------------------------------------------------

// Clips gLinePixels to the client rectangle (0, 0, W, H) by outcodes; false
// when nothing of it is visible.
bool ClipSegmentToScreen();

void ResetViewportState();

}  // namespace display
