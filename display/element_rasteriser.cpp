// The rasteriser's state, block colours, pens, holes and the pixel helpers
// shared by every element kind.
#include "display/element_rasteriser.h"

#include <algorithm>
#include <cstdlib>

#include "display/mask_blit.h"
#include "display/paint_threads.h"
#include "display/scan/round_shapes.h"
#include "display/scan/span_clip.h"
#include "display/scan/thick_arc.h"
#include "display/scan/thick_lines.h"
#include "display/span_writers.h"
#include "display/viewport.h"
#include "engine/core/abort.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/element_register.h"

namespace display {

using engine::Point;
using engine::Segment;

// Holds the rasteriser's per-thread state and the drawing helpers that the pad, trace, arc and
// polygon code share. Lengths are turned into pixels, shapes that miss the view are dropped, and
// the rest goes out as spans through gSpanSink or straight into the layer mask. Holes and ellipse
// outlines put their own writer in front of the sink, so each must be ended before other shapes
// are drawn. Thin lines take their ends from gLinePixels, and trace bodies share the one ring
// gTraceBody.
constinit thread_local Point gPenPixels;
constinit thread_local Point gPenHalfPixels;
constinit thread_local Point gPadPixel;
constinit thread_local Point gTraceDelta;
constinit thread_local PolygonVertex gTraceBody[4];
constinit thread_local platform::Colour gPaintColours[2] = {0, 0};
constinit thread_local std::uint8_t gColourPending = 0;
constinit thread_local std::uint8_t gOutlinePads = 0;
constinit thread_local std::uint8_t gHoleActive = 0;
constinit thread_local std::int8_t gStampMode = 0;
constinit thread_local std::vector<std::uint8_t> gPadPrimitives;
constinit thread_local engine::ElementHandler gPadRasteriser = nullptr;

namespace {

// The ring of gTraceBody: four vertices linked in array order.
PolygonVertex* LinkTraceBody() {
    // The links are set anew for each fill, so callers write only coordinates. Masking with 3
    // closes the ring: vertex 3 leads to 0, and 0 back to 3.
    for (int i = 0; i < 4; ++i) {
        gTraceBody[i].next = &gTraceBody[(i + 1) & 3];
        gTraceBody[i].prev = &gTraceBody[(i + 3) & 3];
    }
    return &gTraceBody[0];
}

// Takes 64-bit coordinates so that a sum of pixel position and pen offset cannot wrap before it is
// limited.
void SetTraceBodyVertex(int i, std::int64_t x, std::int64_t y) {
    gTraceBody[i].x =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(x, -kPixelLimit, kPixelLimit));
    gTraceBody[i].y =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(y, -kPixelLimit, kPixelLimit));
}

}  // namespace

// ---- The view box ---------------------------------------------------------------------------

bool BoxMissesView(const Segment& box) {
    // A box that only touches the edge is still visible, because column W and row H belong to the
    // view.
    return box.x2 < 0 || box.y2 < 0 || box.x1 > engine::gClientSize.x ||
           box.y1 > engine::gClientSize.y;
}

bool BoxInsideView(const Segment& box) {
    return box.x1 >= 0 && box.y1 >= 0 && box.x2 <= engine::gClientSize.x &&
           box.y2 <= engine::gClientSize.y;
}

// ---- Colour ---------------------------------------------------------------------------------

bool BeginBlockColour(int index) {
    // Polled before the colour test, so an abort is noticed even in blocks that keep their colour.
    if (PollPaintAbort()) engine::AbortTo<engine::gPaintAbortJump>(-1);
    if (gColourPending == 0) return false;
    // Cleared here, so later blocks return false and keep the colour until the flag is set again.
    gColourPending = 0;
    SetDrawColor(gPaintColours[index & 1]);
    return true;
}

// ---- Pens, sizes and holes
// ------------------------------------------------------------------------

void SetPenPixels(std::int32_t width, std::int32_t height) {
    gPenPixels = {WorldLengthToPixelsX(width), WorldLengthToPixelsY(height)};
    // The shift drops an odd pixel: a pen 7 wide has a half of 3.
    gPenHalfPixels = {gPenPixels.x >> 1, gPenPixels.y >> 1};
}

std::int32_t HalfPixelsX(std::int32_t length) { return WorldLengthToPixelsX(length) >> 1; }
std::int32_t HalfPixelsY(std::int32_t length) { return WorldLengthToPixelsY(length) >> 1; }

void SetArcPen(std::int32_t width) {
    // Must come first: SetPen reads the halves computed here.
    SetPenPixels(width, width);
    SetPen(width, gPenHalfPixels.x, gPenHalfPixels.y);
}

void ResetPen() { SetPen(0, 0, 0); }

void BeginHole(std::int32_t diameter) {
    SetHoleEllipse(HalfPixelsX(diameter), HalfPixelsY(diameter));
    gHoleActive = 1;
}

void EndHole() {
    // Without an active hole the sink is left alone, so a writer set up by other code survives.
    if (gHoleActive == 0) return;
    RestoreSpanSink();
    gHoleActive = 0;
}

// ---- Pixel helpers
// ----------------------------------------------------------------------------------

void FillRectPixels(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2) {
    const std::int32_t w = engine::gClientSize.x;
    const std::int32_t h = engine::gClientSize.y;
    if (x2 < 0 || x1 > w || y2 < 0 || y1 > h) return;
    const std::int32_t cx1 = std::max(x1, 0);
    const std::int32_t cx2 = std::min(x2, w);
    // Clipping can leave one column, as x1 = -5 and x2 = 0 leave column 0. The length passed is
    // last row less first: rows 3 to 7 give 4.
    if (cx1 == cx2) {
        const std::int32_t cy1 = std::max(y1, 0);
        const std::int32_t cy2 = std::min(y2, h);
        if (cy1 <= cy2) SetColumnInMask(cx1, cy1, cy2 - cy1);
        return;
    }
    FillRectSpans(x1, x2, y1, y2, gSpanSink);
}

void OutlineEllipseAt(std::int32_t x, std::int32_t y) {
    const Point r = EllipseRadii();
    // An ellipse without extent has no outline to trace, so it becomes one pixel.
    if (r.x == 0 && r.y == 0) {
        PlotPixelClipped(x, y);
        return;
    }
    BeginEllipseOutline(x, y);
    RasteriseEllipse(x, y, kWholeEllipse);
    // Takes the outline writer out again; without this, later shapes would still pass through it.
    RestoreSpanSink();
}

void DrawThinLine() {
    // RunSliceLine finishes shallow lines itself; vertical and steep ones are left to the code
    // below.
    const int result = RunSliceLine();
    if (result == kLineDrawn) return;
    const Segment& s = gLinePixels;
    // Both remaining cases run downwards, so they start from the upper end whichever way the line
    // was given.
    const bool firstIsUpper = s.y1 <= s.y2;
    const Point upper = firstIsUpper ? s.Start() : s.End();
    const std::int32_t dy = std::abs(s.y2 - s.y1);
    if (result == kLineVertical) {
        SetColumnInMask(upper.x, upper.y, dy);
        return;
    }
    const std::int32_t dx = std::abs(s.x2 - s.x1);
    const bool sameSign = (s.x2 - s.x1 < 0) == (s.y2 - s.y1 < 0);
    // From (10, 0) to (14, 9), dx is 4 and dy 9, so 8, 9 and -10 are passed, with a column step of
    // 1. A line leaning the other way steps by -1.
    SteepLineInMask(upper.x, upper.y, 2 * dx, dy, 2 * (dx - dy), sameSign ? 1 : -1);
}

void DrawThinSegment(const Segment& s) {
    gLinePixels = s;
    DrawThinLine();
}

void DrawThinLineSpans() {
    const int result = RunSliceLine();
    if (result == kLineDrawn) return;
    const Segment& s = gLinePixels;
    if (result == kLineVertical) {
        const std::int32_t top = std::min(s.y1, s.y2);
        const std::int32_t rows = std::abs(s.y2 - s.y1);
        for (std::int32_t i = 0; i <= rows; ++i) gSpanSink(top + i, s.x1, s.x1);
        return;
    }
    // Each end is entered twice, giving a ring of no width that the convex filler turns into
    // spans. This overwrites gTraceBody.
    SetTraceBodyVertex(0, s.x1, s.y1);
    SetTraceBodyVertex(1, s.x1, s.y1);
    SetTraceBodyVertex(2, s.x2, s.y2);
    SetTraceBodyVertex(3, s.x2, s.y2);
    FillConvexRing(LinkTraceBody());
}

bool FillTraceBody(const Segment& s, std::int32_t offX, std::int32_t offY) {
    std::int32_t hx = offX >> 1;
    std::int32_t hy = offY >> 1;
    Segment box;
    box.AssignNormalized(s);
    Segment grown = box;
    // Grows by the larger half, so an offset of 5 adds 3 on both sides and the box holds the body
    // whichever way the signs turn out below.
    grown.Grow(offX - hx, offY - hy);
    if (BoxMissesView(grown)) return false;
    const bool horizontal = s.y1 == s.y2;
    const bool vertical = s.x1 == s.x2;
    // Only the offset across the trace gives it thickness: Y for a horizontal one, X for a
    // vertical one. When that is 0, a thin line is drawn instead.
    const std::int32_t relevant = horizontal ? offY : vertical ? offX : (offX | offY);
    if (relevant == 0) {
        DrawThinSegment(s);
        return false;
    }
    // The signs follow the world direction so that the offset points across the trace, not along
    // it. Each half must flip with its offset, or the body would lie off centre.
    if (gTraceDelta.x > 0) {
        offY = -offY;
        hy = -hy;
    }
    if (gTraceDelta.y > 0) {
        offX = -offX;
        hx = -hx;
    }
    const std::int64_t ax = std::int64_t{s.x1} - hx;
    const std::int64_t ay = std::int64_t{s.y1} - hy;
    const std::int64_t bx = std::int64_t{s.x2} - hx;
    const std::int64_t by = std::int64_t{s.y2} - hy;
    // Goes down one side and back along the other. For (10, 20) to (30, 20) with offsets 0 and 5
    // and a positive X direction, offY is -5 and hy -2, so the corners are (10, 17), (30, 17),
    // (30, 22) and (10, 22).
    SetTraceBodyVertex(0, ax + offX, ay + offY);
    SetTraceBodyVertex(1, bx + offX, by + offY);
    SetTraceBodyVertex(2, bx, by);
    SetTraceBodyVertex(3, ax, ay);
    PolygonVertex* ring = LinkTraceBody();
    // A body wholly in view needs no clipping and goes straight to the filler.
    if (BoxInsideView(grown)) {
        FillConvexRing(ring);
    } else {
        ClipAndFillRing(ring);
    }
    return true;
}

// ---- State
// -------------------------------------------------------------------------------------------

void ResetElementRasteriserState() {
    gPenPixels = {};
    gPenHalfPixels = {};
    gPadPixel = {};
    gTraceDelta = {};
    for (PolygonVertex& v : gTraceBody) v = PolygonVertex{};
    gPaintColours[0] = gPaintColours[1] = 0;
    gColourPending = 0;
    gOutlinePads = 0;
    gHoleActive = 0;
    // Runs before gStampMode is cleared, while an interrupted stamp's mode is still there to undo.
    AbandonStampPreparation();
    gStampMode = 0;
    FreePadPrimitives();
    gPadRasteriser = nullptr;
}

}  // namespace display
