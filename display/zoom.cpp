// Zoom steps and fitting the view to a rectangle.
#include "display/zoom.h"

#include <cmath>

#include "display/view_hooks.h"
#include "display/viewport.h"
#include "engine/core/messages.h"
#include "engine/core/view_state.h"
#include "engine/job/extents.h"
#include "engine/job/layer_table.h"

namespace display {

using engine::Point;
using engine::Segment;

bool SetZoomAtCursor(double zoom) {
    // Taken by value, so the cursor goes back to the same place after the view has changed.
    const Point c = engine::gCursorPos;
    if (!SetZoomAndCentre(zoom, c.x, c.y)) return false;
    MoveCursorAndPointer(c.x, c.y);
    return true;
}

bool CentreViewAt(std::int32_t x, std::int32_t y) {
    if (!SetZoomAndCentre(engine::gZoom, x, y)) return false;
    MoveCursorAndPointer(x, y);
    return true;
}

void ZoomStep(bool up, std::int32_t x, std::int32_t y) {
    if (engine::gDrawingSuspend != 0) return;
    if (SetZoomAndCentre(engine::gZoom * (up ? kZoomUpFactor : kZoomDownFactor), x, y))
        MoveCursorAndPointer(x, y);
    // Runs even when the zoom was refused, so a redraw already pending is not held back.
    engine::RedrawViewIfPending();
}

void ZoomToRect(const Segment& r, bool cursorToOrigin) {
    // Widening before the subtraction keeps a rectangle that spans most of the int32 range from
    // overflowing.
    const double w = std::fabs(static_cast<double>(r.x2) - r.x1);
    const double h = std::fabs(static_cast<double>(r.y2) - r.y1);
    if (w == 0.0 && h == 0.0) {
        engine::ReportError(54);
        return;
    }
    const Point c = r.Midpoint();
    if (engine::gClientSize.x == 0 && engine::gClientSize.y == 0) return;
    const Point client = ScreenDeltaToWorld(engine::gClientSize);
    double ratio;
    // The smaller ratio makes both sides fit: 200 by 100 in a client area of 400 by 300 world
    // units gives min(2, 3) = 2. A side of zero length is left out, as it would divide by zero.
    if (w != 0.0 && h != 0.0) {
        ratio = std::fmin(client.x / w, client.y / h);
    } else if (w != 0.0) {
        ratio = client.x / w;
    } else {
        ratio = client.y / h;
    }
    if (ratio > 0.999 && ratio < 1.001) ratio = 1.0;
    SetZoomAndCentre(engine::gZoom * ratio * 0.9, c.x, c.y);
    const Point origin{0, 0};
    // Tested after the zoom, so the origin counts only when the new view shows it.
    if (cursorToOrigin && IsPointOnScreen(origin)) {
        MoveCursorAndPointer(0, 0);
    } else {
        MoveCursorAndPointer(c.x, c.y);
    }
}

void VisibleDataExtent(Segment& out, bool grow) {
    engine::LayersExtent(out, engine::IsLayerVisible, grow, false, true);
}

void ZoomToShowAll() {
    Segment box;
    VisibleDataExtent(box, true);
    box.Include(0, 0);
    // A box of one point would end in error 54, so the frame's corners give it a size.
    if (box.x1 == box.x2 && box.y1 == box.y2) {
        box.Include(engine::gFrame.x1, engine::gFrame.y1);
        box.Include(engine::gFrame.x2, engine::gFrame.y2);
    }
    ZoomToRect(box, true);
}

}  // namespace display
