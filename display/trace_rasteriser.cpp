// Traces (round, rectangular and thin pens) and arcs.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display/element_rasteriser.h"
#include "display/element_view_options.h"
#include "display/scan/round_shapes.h"
#include "display/scan/span_clip.h"
#include "display/scan/thick_arc.h"
#include "display/scan/thick_lines.h"
#include "display/span_writers.h"
#include "display/viewport.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/numeric.h"
#include "engine/job/element_register.h"

namespace display {

using engine::Point;
using engine::Segment;

namespace {

// The cosine of 45 degrees, used to split the pen width of an exactly diagonal trace without
// computing a length.
constexpr double kHalfSqrt2 = 0.7071067811865475;

// The trace's ends in client pixels; gTraceDelta = its world direction.
Segment TracePixels() {
    // The direction is taken from the world ends, before they are rounded to pixels. So a trace
    // that only looks vertical at a low zoom has a non-zero gTraceDelta.x and still takes the
    // general branch of its painter.
    const Segment& s = engine::gCurrentElement.segment;
    gTraceDelta = s.Delta();
    Segment p;
    p.SetStart(WorldToScreen(s.x1, s.y1));
    p.SetEnd(WorldToScreen(s.x2, s.y2));
    return p;
}

// The centres of the whole pen ellipses the block's last round-pen trace
// drew. A trace of a path starts where the one before it in the list ended;
// the same ellipse there would set the same pixels of the mask again.
constinit thread_local Point gLastCaps[2];
// How many entries of gLastCaps are valid: 0 from the start of a block until a sloping round-pen
// trace has been drawn, then 2.
constinit thread_local std::uint8_t gLastCapCount = 0;

// The whole pen ellipse at p, unless the last trace drew it there.
void WholeCapAt(const Point& p) {
    for (std::uint8_t i = 0; i < gLastCapCount; ++i) {
        if (gLastCaps[i] == p) return;
    }
    RasteriseEllipse(p.x, p.y, kWholeEllipse);
}

// The pen rectangle w x h with its corner at (x - hw, y - hh).
void PenRectangleAt(const Point& p) {
    // The far sides are measured from the near corner by the full pen size, not by a second half,
    // so rounding in the half cannot change the rectangle's size.
    const Point& hw = gPenHalfPixels;
    const Point& w = gPenPixels;
    FillRectPixels(p.x - hw.x, p.x - hw.x + w.x, p.y - hw.y, p.y - hw.y + w.y);
}

}  // namespace

// ---- Traces -------------------------------------------------------------------------------------

engine::ElementHandler BeginTraceBlock() {
    BeginBlockColour(1);
    const engine::ApertureExtent& extent = engine::gCurrentApertureExtent;
    SetPenPixels(extent.width, extent.height);
    const std::uint8_t type = engine::gCurrentAperture.type;
    // A pen is thin only when both pixel sizes are 0; with one of them above 0 it still gets a
    // filled body.
    if (type == engine::kPolygonOutlineShape || OutlinesOnly() ||
        (gPenPixels.x == 0 && gPenPixels.y == 0)) {
        return PaintThinTrace;
    }
    if (type == engine::kSquareShape || type == engine::kRectangleShape) return PaintTraceRectPen;
    // The ellipse is set once here for every trace of the block. The remembered caps are dropped
    // because they belong to the previous block's pen.
    SetEllipse(gPenHalfPixels.x, gPenHalfPixels.y);
    gLastCapCount = 0;
    return PaintTraceRoundPen;
}

void PaintTraceRoundPen() {
    const Segment p = TracePixels();
    const Point& hw = gPenHalfPixels;
    const Point& w = gPenPixels;
    // A zero-length trace also lands here, and its two half ellipses meet at one point. The ends
    // are sorted by pixel y so that each half faces away from the body. gLastCaps is left alone,
    // since the ellipses it names were drawn earlier in this block.
    if (gTraceDelta.x == 0) {
        const bool firstUpper = p.y1 <= p.y2;
        const Point upper = firstUpper ? p.Start() : p.End();
        const Point lower = firstUpper ? p.End() : p.Start();
        FillRectPixels(p.x1 - hw.x, p.x1 - hw.x + w.x, upper.y, lower.y);
        RasteriseEllipse(upper.x, upper.y, kUpperHalf);
        RasteriseEllipse(lower.x, lower.y, kLowerHalf);
        return;
    }
    if (gTraceDelta.y == 0) {
        const bool firstLeft = p.x1 <= p.x2;
        const Point left = firstLeft ? p.Start() : p.End();
        const Point right = firstLeft ? p.End() : p.Start();
        FillRectPixels(left.x, right.x, p.y1 - hw.y, p.y1 - hw.y + w.y);
        RasteriseEllipse(left.x, left.y, kLeftHalf);
        RasteriseEllipse(right.x, right.y, kRightHalf);
        return;
    }
    // A sloping trace whose ends fall on one pixel skips the body and the second cap, leaving a
    // single ellipse at the start.
    if (p.HasLength()) {
        // Widened to 64 bits first, because the absolute value of INT32_MIN does not fit in 32
        // bits.
        const std::uint32_t a = static_cast<std::uint32_t>(std::abs(std::int64_t{gTraceDelta.x}));
        const std::uint32_t b = static_cast<std::uint32_t>(std::abs(std::int64_t{gTraceDelta.y}));
        std::int32_t offX;
        std::int32_t offY;
        // On an exact diagonal both parts are the width times 0.7071: a pen of 10 pixels gives
        // 7.07, rounded to 7.
        if (a == b) {
            offX = engine::RoundToInt32(w.x * kHalfSqrt2);
            offY = engine::RoundToInt32(w.y * kHalfSqrt2);
        } else {
            const std::uint32_t len = static_cast<std::uint32_t>(
                Point{static_cast<std::int32_t>(std::min<std::uint32_t>(a, INT32_MAX)),
                      static_cast<std::int32_t>(std::min<std::uint32_t>(b, INT32_MAX))}
                    .Length());
            // The pen width is laid across the trace, so x takes the share of the y direction and
            // y that of x. With a = 300, b = 400 and a pen of 10 by 10, len is 500, offX is 8 and
            // offY is 6. Both deltas are non-zero here, so len is not 0.
            offX = static_cast<std::int32_t>(
                engine::MulDivRoundUnsigned(b, static_cast<std::uint32_t>(std::max(w.x, 0)), len));
            offY = static_cast<std::int32_t>(
                engine::MulDivRoundUnsigned(a, static_cast<std::uint32_t>(std::max(w.y, 0)), len));
        }
        // When both offsets round to 0 the body has no area, so a thin line stands in for it.
        if (offX == 0 && offY == 0) {
            DrawThinSegment(p);
        } else {
            FillTraceBody(p, offX, offY);
        }
        WholeCapAt(p.End());
    }
    WholeCapAt(p.Start());
    // Stored only after both caps are handled; stored earlier, they would match this trace's own
    // ends and suppress its caps.
    gLastCaps[0] = p.Start();
    gLastCaps[1] = p.End();
    gLastCapCount = 2;
}

void PaintTraceRectPen() {
    const Segment p = TracePixels();
    const Point& hw = gPenHalfPixels;
    const Point& w = gPenPixels;
    // The rectangle runs half a pen beyond both ends, so the body already includes the square ends
    // and no separate end rectangles are needed.
    if (gTraceDelta.x == 0) {
        FillRectPixels(p.x1 - hw.x, p.x1 - hw.x + w.x, std::min(p.y1, p.y2) - hw.y,
                       std::max(p.y1, p.y2) + hw.y);
        return;
    }
    if (gTraceDelta.y == 0) {
        FillRectPixels(std::min(p.x1, p.x2) - hw.x, std::max(p.x1, p.x2) + hw.x, p.y1 - hw.y,
                       p.y1 - hw.y + w.y);
        return;
    }
    if (!p.HasLength()) {
        PenRectangleAt(p.Start());
        return;
    }
    // The body gets the full pen size, not offsets across the trace as with the round pen, and its
    // result decides whether the end rectangles are drawn.
    if (FillTraceBody(p, w.x, w.y)) {
        PenRectangleAt(p.Start());
        PenRectangleAt(p.End());
    }
}

void PaintThinTrace() {
    // DrawThinLine takes no arguments; the line reaches it through gLinePixels.
    gLinePixels = TracePixels();
    DrawThinLine();
}

// ---- Arcs ---------------------------------------------------------------------------------------

engine::ElementHandler BeginArcBlock() {
    BeginBlockColour(1);
    const bool outline =
        engine::gCurrentAperture.type == engine::kPolygonOutlineShape || OutlinesOnly();
    // Only the aperture's width counts for an arc; 0 asks for an outline.
    SetArcPen(outline ? 0 : engine::gCurrentApertureExtent.width);
    return PaintArc;
}

void PaintArc() {
    engine::ElementRegister& e = engine::gCurrentElement;
    // The conversion overwrites gCurrentElement: ends and centre become pixels while the radius
    // stays in world units, which is the mix PaintArcWithPen expects. Running it twice on one
    // loaded element would convert pixels as if they were world points.
    Segment& ends = e.ArcEndsToSegment();
    ends.SetStart(WorldToScreen(ends.x1, ends.y1));
    ends.SetEnd(WorldToScreen(ends.x2, ends.y2));
    e.arc.centre = WorldToScreen(e.arc.centre);
    PaintArcWithPen();
}

void PaintArcWithPen() {
    const engine::ElementRegister& e = engine::gCurrentElement;
    const bool caps =
        ThickArc(WorldLengthToPixelsX(e.arc.radius), WorldLengthToPixelsY(e.arc.radius));
    // Restored before the early return so that both outcomes leave the sink as it should be, and
    // the end caps are written through the restored sink.
    RestoreSpanSink();
    if (!caps) return;
    SetEllipse(gPenHalfPixels.x, gPenHalfPixels.y);
    RasteriseEllipse(e.segment.x1, e.segment.y1, kWholeEllipse);
    RasteriseEllipse(e.segment.x2, e.segment.y2, kWholeEllipse);
}

}  // namespace display
