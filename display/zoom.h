// Zoom steps, zoom to a rectangle and to show all data, centring the view.
#pragma once

#include <cstdint>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace display {

inline constexpr double kZoomUpFactor = 1.39;
inline constexpr double kZoomDownFactor = 0.7194244604316548;

// SetZoomAndCentre at the cursor, then the cursor (and pointer) there.
bool SetZoomAtCursor(double zoom);
// SetZoomAndCentre (gZoom, x, y), then the cursor (and pointer) there.
bool CentreViewAt(std::int32_t x, std::int32_t y);
// Ignored while the drawing lock is held: the zoom times 1.39 (up) or
// 0.7194244604316548 (down) centred on (x, y), the cursor there when that
// succeeded; then RedrawViewIfPending.
void ZoomStep(bool up, std::int32_t x, std::int32_t y);
// Fits r into the client area at 90 %: error 54 "Size is 0" for a rectangle
// of no size; the cursor goes to the rectangle's centre, or to the origin
// when cursorToOrigin and the origin is on screen.
void ZoomToRect(const engine::Segment& r, bool cursorToOrigin);
// The extent of the visible layers (both banks as far as shown, scratch
// layers skipped), grown by aperture sizes when grow.
void VisibleDataExtent(engine::Segment& out, bool grow);
// View > Zoom > To Show All: the visible data grown by aperture sizes and
// the origin; the frame's corners too when that has no extent; ZoomToRect
// (box, true).
void ZoomToShowAll();

}  // namespace display
