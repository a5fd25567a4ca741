// World to screen and back, the visible window, base scale and zoom.
#include "display/viewport.h"

#include <algorithm>
#include <cmath>

#include "display/frame_marking.h"
#include "display/grid.h"
#include "display/view_dc.h"
#include "engine/core/messages.h"
#include "engine/core/numeric.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"

namespace display {

using engine::Point;
using engine::Segment;

engine::PointD gBaseScale;
double gZoomLimit = 0.0;
ViewScale gViewScaleX;
ViewScale gViewScaleY;
Point gClientCentre;
Point gCursorPixel;
Point gCursorSteps[2];
std::uint8_t gCursorCrossShown = 0;
double gReferenceZoom = 7.6;
double gPreviousZoom = 1.0;
// One line per thread, so that painting threads can convert and clip their own lines without
// disturbing each other's.
constinit thread_local Segment gLinePixels;

namespace {

constexpr double kMinZoom = 0.001;
constexpr double kMetricUnitsPerMm = 100000.0;
// 39370.07874 x 25.4 is 1,000,000, so an inch holds a million units here.
constexpr double kInchUnitsPerMm = 39370.07874015748;

std::int32_t ClampCoordinate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

Point WorldToScreen(std::int32_t x, std::int32_t y) {
    return {WorldToScreenX(x), WorldToScreenY(y)};
}

std::int32_t WorldLengthToPixelsX(std::int32_t length) {
    return ClampPixel(ScaleSigned(length, gViewScaleX));
}
std::int32_t WorldLengthToPixelsY(std::int32_t length) {
    return ClampPixel(ScaleSigned(length, gViewScaleY));
}

Point WorldToScreenDelta(std::int32_t dx, std::int32_t dy) {
    return {WorldLengthToPixelsX(dx), WorldLengthToPixelsY(dy)};
}

void WorldDeltaToPixels(Point& d) { d = WorldToScreenDelta(d.x, d.y); }

void ScreenToWorldDelta(Point& p) {
    p.x = engine::RoundToInt32(p.x * gViewScaleX.unitsPerPixel);
    p.y = engine::RoundToInt32(p.y * gViewScaleY.unitsPerPixel);
}

Point ScreenDeltaToWorld(Point p) {
    ScreenToWorldDelta(p);
    return p;
}

Point ScreenToWorld(std::int32_t x, std::int32_t y) {
    // With the client centre at (400, 300), the view centre at (0, 0) and 2 units per pixel, pixel
    // (410, 290) gives (20, 20). The differences are taken in 64 bits, and the sum is clamped
    // instead of wrapping.
    const double px = static_cast<double>(std::int64_t{x} - gClientCentre.x);
    const double py = static_cast<double>(std::int64_t{gClientCentre.y} - y);
    const std::int64_t wx = engine::RoundToInt32(px * gViewScaleX.unitsPerPixel);
    const std::int64_t wy = engine::RoundToInt32(py * gViewScaleY.unitsPerPixel);
    return {ClampCoordinate(wx + engine::gViewCentre.x),
            ClampCoordinate(wy + engine::gViewCentre.y)};
}

void PointToScreen(Point& p) { p = WorldToScreen(p); }

void SegmentToScreen(Segment& s) {
    s.SetStart(WorldToScreen(s.x1, s.y1));
    s.SetEnd(WorldToScreen(s.x2, s.y2));
}

void CurrentLineToScreen() { SegmentToScreen(gLinePixels); }

bool IsPixelInClient(std::int32_t x, std::int32_t y) {
    return x >= 0 && x <= engine::gClientSize.x && y >= 0 && y <= engine::gClientSize.y;
}

bool IsPointOnScreen(const Point& p) {
    const Point q = WorldToScreen(p);
    return IsPixelInClient(q.x, q.y);
}

void UpdateCursorPixel() { gCursorPixel = WorldToScreen(engine::gCursorPos); }

void UpdateVisibleWindow() {
    const Point& c = gClientCentre;
    const Point& size = engine::gClientSize;
    // The client's edges as pixel offsets from its centre, y already upwards, so the low corner
    // comes first. An 800 x 600 client centred on (400, 300) gives (-400, -300) and (400, 300); at
    // 2 units per pixel the window reaches 800 and 600 units each way from gViewCentre.
    Point low{ClampCoordinate(-std::int64_t{c.x}), ClampCoordinate(std::int64_t{c.y} - size.y)};
    Point high{ClampCoordinate(std::int64_t{size.x} - c.x), c.y};
    ScreenToWorldDelta(low);
    ScreenToWorldDelta(high);
    Segment w{ClampCoordinate(std::int64_t{low.x} + engine::gViewCentre.x),
              ClampCoordinate(std::int64_t{low.y} + engine::gViewCentre.y),
              ClampCoordinate(std::int64_t{high.x} + engine::gViewCentre.x),
              ClampCoordinate(std::int64_t{high.y} + engine::gViewCentre.y)};
    ClampToRange(w);
    engine::gVisibleWindow = w;
}

void SetViewScales(double pixelsPerUnitX, double pixelsPerUnitY) {
    gViewScaleX = ChooseViewScale(pixelsPerUnitX);
    gViewScaleY = ChooseViewScale(pixelsPerUnitY);
}

void UpdateBaseScale() {
    const double unitsPerMm = engine::gMetricUnits != 0 ? kMetricUnitsPerMm : kInchUnitsPerMm;
    gBaseScale.x = engine::gPixelsPerMm.x / unitsPerMm;
    gBaseScale.y = engine::gPixelsPerMm.y / unitsPerMm;
    const double larger = std::max(gBaseScale.x, gBaseScale.y);
    // Without a usable pixel density the zoom, its limit and the view scales stay as they were; if
    // gBaseScale.x is 0, EnsureBaseScale tries again on its next call.
    if (!(larger > 0.0) || !std::isfinite(larger)) return;
    gZoomLimit = 2.0 / larger;
    // Called even for an equal zoom, because the view scales also depend on the base scale that
    // was just changed. SetZoom leaves gCursorPixel alone, hence the update after it.
    SetZoom(std::min(engine::gZoom, gZoomLimit));
    UpdateCursorPixel();
}

void EnsureBaseScale() {
    if (gBaseScale.x != 0.0) return;
    UpdateBaseScale();
    EnsureViewDC();
}

void SetZoom(double zoom) {
    if (zoom != engine::gZoom) {
        engine::gZoom = zoom;
        engine::gRedrawPending = 1;
    }
    SetViewScales(gBaseScale.x * zoom, gBaseScale.y * zoom);
    UpdateVisibleWindow();
    UpdateCursorSteps();
}

bool SetZoomIfChanged(double zoom) {
    if (zoom == engine::gZoom) return false;
    SetZoom(zoom);
    return true;
}

// Refuses every zoom until the base scale is known, as gZoomLimit is 0 until then; a NaN fails
// both comparisons.
bool IsZoomAllowed(double zoom) { return zoom >= kMinZoom && zoom <= gZoomLimit; }

bool SetZoomAndCentre(double zoom, std::int32_t x, std::int32_t y) {
    // Everything is checked before anything is written, so a refusal leaves the view as it was.
    if (!engine::IsCoordinateInRange(x) || !engine::IsCoordinateInRange(y) ||
        !IsZoomAllowed(zoom)) {
        engine::BeepWarning();
        return false;
    }
    const Point centre{x, y};
    if (centre != engine::gViewCentre) {
        engine::gRedrawPending = 1;
        engine::gViewCentre = centre;
    }
    // The centre has to be stored by now: the visible window is computed around it, inside SetZoom
    // or, for an equal zoom, by the direct call.
    if (!SetZoomIfChanged(zoom)) UpdateVisibleWindow();
    return true;
}

void UpdateCursorSteps() {
    for (int i = 0; i < 2; ++i) {
        const std::int32_t pixels = i == 0 ? 14 : 1;
        Point step{pixels, pixels};
        ScreenToWorldDelta(step);
        // At 2 pixels per unit one pixel is half a unit and may round to 0, a step that would
        // never move the cursor.
        step.x = std::max(step.x, 1);
        step.y = std::max(step.y, 1);
        gCursorSteps[i] = step;
    }
    if ((engine::gOptions.gGridOptions() & kGridDisplayed) != 0) ComputeGridStep();
}

bool ClipSegmentToScreen() {
    const std::int32_t w = engine::gClientSize.x;
    const std::int32_t h = engine::gClientSize.y;
    // Bits 4 and 1 mark left and right of the client area, 8 and 2 above and below it; an end
    // exactly on W or H counts as inside.
    auto code = [&](const Point& p) {
        unsigned c = 0;
        if (p.x < 0)
            c |= 4;
        else if (p.x > w)
            c |= 1;
        if (p.y < 0)
            c |= 8;
        else if (p.y > h)
            c |= 2;
        return c;
    };
    Point a = gLinePixels.Start();
    Point b = gLinePixels.End();
    unsigned ca = code(a);
    unsigned cb = code(b);
    // Each pass moves one end onto an edge; a few passes always settle it.
    for (int pass = 0; pass < 8; ++pass) {
        if ((ca | cb) == 0) {
            gLinePixels = Segment{a.x, a.y, b.x, b.y};
            return true;
        }
        // Both ends lie beyond the same edge, so no part can be visible. Past this test the other
        // end is not beyond the edge being cut, so the dx or dy divided by below is not 0.
        if ((ca & cb) != 0) return false;
        const bool first = ca != 0;
        const unsigned c = first ? ca : cb;
        const double x1 = a.x, y1 = a.y;
        const double dx = static_cast<double>(b.x) - a.x;
        const double dy = static_cast<double>(b.y) - a.y;
        Point p;
        if (c & 4) {
            // From (-50, 0) to (50, 100), x1 is -50 and dx and dy are both 100, so the end moves
            // to (0, 50).
            p = {0, engine::RoundToInt32(y1 - x1 * dy / dx)};
        } else if (c & 1) {
            p = {w, engine::RoundToInt32(y1 + (w - x1) * dy / dx)};
        } else if (c & 8) {
            p = {engine::RoundToInt32(x1 - y1 * dx / dy), 0};
        } else {
            p = {engine::RoundToInt32(x1 + (h - y1) * dx / dy), h};
        }
        if (first) {
            a = p;
            ca = code(a);
        } else {
            b = p;
            cb = code(b);
        }
    }
    return false;
}

void ResetViewportState() {
    // A base scale of 0 makes the next EnsureBaseScale compute it again. gLinePixels is cleared
    // for the calling thread only.
    gBaseScale = engine::PointD{};
    gZoomLimit = 0.0;
    gViewScaleX = ViewScale{};
    gViewScaleY = ViewScale{};
    gClientCentre = Point{};
    gCursorPixel = Point{};
    gCursorSteps[0] = gCursorSteps[1] = Point{};
    gCursorCrossShown = 0;
    gReferenceZoom = 7.6;
    gPreviousZoom = 1.0;
    gLinePixels = Segment{};
}

}  // namespace display
