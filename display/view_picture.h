// The picture of the view without its overlays, painted the way the view's
// paint does it: under the drawing lock, into a drawing context whose size is
// the drawing area, on the background colour, every layer through the layer
// painter. The view window adds the overlays; the batch driver and the
// benchmarks write or time the picture alone.
#pragma once

#include <cstdint>

#include "engine/geometry/segment.h"
#include "platform/core/drawing_context.h"

namespace display {

// Nothing (gRedrawPending set) while the drawing lock is held. Otherwise:
// the lock taken, BeginViewPaint (dc, erase), gRedrawPending cleared, the span
// writers on the layer mask, PaintAllLayers, gViewDC cleared, the lock
// released. Returns PaintAllLayers' colour words (0 when nothing was painted).
std::uint64_t PaintViewPicture(platform::DrawingContext& dc);

// The zoom and centre that make the world window (x1 < x2, y1 < y2) fill the
// drawing area: its W x H pixels span the window edge to edge, pixel (i, j)
// showing the window's point (x1 + (i + 0.5) / s, y2 - (j + 0.5) / s) with s
// the pixels per unit. When the window's shape differs from the area's, s is
// the smaller of the two axes' scales and the window is centred. False (the
// view unchanged) when the zoom or the centre cannot be set.
bool ShowWorldWindow(const engine::Segment& window);

}  // namespace display
