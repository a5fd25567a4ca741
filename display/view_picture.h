// The picture of the view without its overlays, painted the way the view's
// paint does it: under the drawing lock, into a drawing context whose size is
// the drawing area, on the background colour, every layer through the layer
// painter. The view window adds the overlays; the batch driver and the
// benchmarks write or time the picture alone.
#pragma once

#include <cstdint>
#include <functional>

#include "display/drawing_area.h"
#include "engine/geometry/segment.h"
#include "platform/core/drawing_context.h"
#include "platform/core/surface.h"

namespace display {

// Nothing (gRedrawPending set) while the drawing lock is held. Otherwise:
// the lock taken, BeginViewPaint (dc, erase), gRedrawPending cleared, the span
// writers on the layer mask, PaintAllLayers, then overlays (when given) drawn
// into dc with the XOR pen, gViewDC cleared, the lock released. Returns
// PaintAllLayers' colour words (0 when nothing was painted).
std::uint64_t PaintViewPicture(platform::DrawingContext& dc,
                               const std::function<void()>& overlays = {});

// The picture PaintViewPicture paints into a context the size of the drawing
// area, painted a band of at most bandRows rows at a time into one band
// surface, so that a large picture never lies in memory whole. Each band goes
// to sink with its row count, top band first; a false from sink ends the run.
// Elements are placed and clipped as for the whole area, so every pixel is the
// one the whole picture has. False when sink ended the run.
using BandSink = std::function<bool(const platform::Surface& band, std::int32_t rows)>;
bool PaintViewPictureInBands(std::int32_t bandRows, const BandSink& sink);

// The same picture painted on the painting threads in bands of at most
// bandRows rows, each band handed to take on the thread that painted it, in
// no set order (bands never overlap). The user abort and the painting's
// messages stay the calling thread's, as painting the picture whole has them.
// False when a take returned false.
using ThreadBandSink = std::function<bool(const PaintBand& band, const platform::Surface& surface)>;
bool PaintViewPictureOnThreads(std::int32_t bandRows, const ThreadBandSink& take);

// The drawing area cut into bands as PaintViewPictureInBands cuts it, each
// painted by paint into a context on the band surface (gPaintBand, the layer
// mask and the visible window set for the band) and handed to sink. The
// area, the mask's size and the visible window are as before afterwards.
bool PaintAreaInBands(std::int32_t bandRows,
                      const std::function<void(platform::DrawingContext& dc)>& paint,
                      const BandSink& sink);

// The zoom and centre that make the world window (x1 < x2, y1 < y2) fill the
// drawing area: its W x H pixels span the window edge to edge, pixel (i, j)
// showing the window's point (x1 + (i + 0.5) / s, y2 - (j + 0.5) / s) with s
// the pixels per unit. When the window's shape differs from the area's, s is
// the smaller of the two axes' scales and the window is centred. False (the
// view unchanged) when the zoom or the centre cannot be set.
bool ShowWorldWindow(const engine::Segment& window);

}  // namespace display
