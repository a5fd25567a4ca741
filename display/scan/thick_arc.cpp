#include "display/scan/thick_arc.h"

#include <algorithm>
#include <utility>

#include "display/scan/round_shapes.h"
#include "display/scan/span_clip.h"
#include "display/span_writers.h"
#include "engine/core/view_state.h"
#include "engine/geometry/view_clamp.h"
#include "engine/job/element_register.h"

namespace display {

namespace {

using engine::Point;

// The pen.
constinit thread_local std::int32_t gPenWidth = 0;  // world units
constinit thread_local std::int32_t gPenHw = 0;     // half sizes in pixels
constinit thread_local std::int32_t gPenHh = 0;

// The arc being drawn.
constinit thread_local ArcQuadrant gQuadrants[4];
constinit thread_local int gModes[4] = {0, 0, 0, 0};
constinit thread_local Point gArcCentre;             // pixels
constinit thread_local std::int32_t gArcRadius = 0;  // world units
constinit thread_local Point gOuterRadii;            // pixels

// The pen's half width along the radius at the half's end point, as the two
// face points either side of it: side 0 outer first, side 1 inner first.
void SetPenFace(int q, int side) {
    ArcHalf& half = gQuadrants[q].half[side];
    Point v = half.end;
    v.MulDiv(gPenWidth, gArcRadius);
    const Point h{v.x / 2, v.y / 2};
    const Point outer{half.end.x + h.x, half.end.y + h.y};
    const Point inner{half.end.x - h.x, half.end.y - h.y};
    half.first = side == 0 ? outer : inner;
    half.last = side == 0 ? inner : outer;
}

// One end of the arc bounds the quadrant on the given side; the other half
// becomes the axis the kept part runs to.
void SetArcBoundary(int side, int q, Point end) {
    ArcQuadrant& rec = gQuadrants[q];
    rec.half[side].end = end;
    SetPenFace(q, side);
    if (side == 0) {
        const Point axis{gOuterRadii.x, 0};
        rec.half[1] = {axis, axis, axis};
    } else {
        const Point axis{0, gOuterRadii.y};
        rec.half[0] = {axis, axis, axis};
    }
}

// Bounds quadrant q at the arc's start (which = 0) or end (which = 1); what
// is kept lies clockwise of a start, counter-clockwise of an end.
void SetArcEndInQuadrant(int which, Point end, int q) {
    gModes[q] = kQuadrantBetweenHalves;
    SetArcBoundary((q & 1) ^ which, q, end);
}

// Start and end in one quadrant. Returns 0 when the arc was drawn as a band
// (both ends on one row distance, or on one column).
int ArcInOneQuadrant(int mode, int fill, const engine::ArcRecord& arc, Point startMag,
                     Point endMag) {
    const int q = engine::StartQuadrant(arc.start);
    for (int& m : gModes) m = fill;
    gModes[q] = mode;
    ArcQuadrant& rec = gQuadrants[q];
    rec.half[1].end = startMag;
    rec.half[0].end = endMag;
    const int s = engine::Sign(rec.half[0].end.y - rec.half[1].end.y);
    if (s == -1 || (s == 0 && rec.half[1].end.x < rec.half[0].end.x))
        std::swap(rec.half[0].end, rec.half[1].end);
    const Point h0 = rec.half[0].end;
    const Point h1 = rec.half[1].end;

    if (mode == kQuadrantBetweenHalves) {
        if (s == 0) {
            if (q < 2)
                FillArcBand(h0.x, h1.x, h0.y, h0.y, gPenHh, (q & 1) != 0);
            else
                FillArcBand(-h1.x, -h0.x, h0.y, h0.y, gPenHh, (~q & 1) != 0);
            return 0;
        }
        if (h0.x == h1.x) {
            std::int32_t x = h0.x;
            bool flip = (q & 1) != 0;
            if (q >= 2) {
                x = -x;
                flip = !flip;
            }
            FillArcBand(x - gPenHw, x + gPenHw, h1.y, h0.y, 0, flip);
            return 0;
        }
        SetPenFace(q, 0);
        SetPenFace(q, 1);
        return s;
    }

    if (h0.x == 0) {
        gModes[q] = kQuadrantBetweenHalves;
        SetArcBoundary(0, q, h1);
    } else if (h1.y == 0) {
        gModes[q] = kQuadrantBetweenHalves;
        SetArcBoundary(1, q, h0);
    } else {
        // The part nearer the vertical axis is bounded by the end with the
        // larger |y| (kept in the neighbour's record), the part nearer the
        // horizontal axis by the other.
        SetArcBoundary(1, q ^ 1, h0);
        SetArcBoundary(0, q, h1);
    }
    return s;
}

// Cuts one side of the ring's span to a quadrant record (or keeps the whole
// side without one). left: the side left of the centre. d: row distance from
// the centre.
void ClipArcSpan(bool leftSide, std::int32_t y, std::int32_t x1, std::int32_t x2, std::int32_t h,
                 std::int64_t d, const ArcQuadrant* rec) {
    const std::int64_t cx = gArcCentre.x;
    const std::int64_t w = engine::gClientSize.x;
    // Columns of a magnitude on this side.
    auto column = [&](std::int64_t magnitude) {
        return leftSide ? cx - magnitude : cx + magnitude;
    };
    // Near: the column bound from the centre side (the hole); far: the outer one.
    std::int64_t nearBound = h > 0 ? column(h) : cx;
    std::int64_t farBound = leftSide ? x1 : x2;
    std::int64_t a = 0, b = 0;
    std::int32_t cuts[2];
    int cutCount = 0;
    if (rec) {
        const ArcHalf& h0 = rec->half[0];
        const ArcHalf& h1 = rec->half[1];
        if (d > h0.first.y || d < h1.first.y) return;
        std::int64_t bound;
        if (d < h0.last.y) {
            bound = column(h0.last.x);
            a = -1;
        } else {
            bound = column(h0.first.x);
            a = d - h0.end.y;
            if (a == 0) cuts[cutCount++] = h0.end.x;
        }
        nearBound = leftSide ? std::min(nearBound, bound) : std::max(nearBound, bound);
        if (d > h1.last.y) {
            bound = column(h1.last.x);
            b = 1;
        } else {
            bound = column(h1.first.x);
            b = d - h1.end.y;
            if (b == 0) cuts[cutCount++] = h1.end.x;
        }
        farBound = leftSide ? std::max<std::int64_t>(x1, bound) : std::min<std::int64_t>(x2, bound);
    }
    std::int64_t left = leftSide ? farBound : nearBound;
    std::int64_t right = leftSide ? nearBound : farBound;
    if (leftSide)
        right = std::min<std::int64_t>(right, x2);
    else
        left = std::max<std::int64_t>(left, x1);

    if (right < left) {
        if (!rec || a > 0 || b < 0) return;
        // One pixel joins the arc's end: at the far side when its magnitude
        // lies between the two ends', else at the near side.
        const std::int64_t far = leftSide ? left : right;
        const std::int64_t near = leftSide ? right : left;
        const std::int64_t m = leftSide ? cx - far : far - cx;
        const std::int64_t lo = std::min(rec->half[0].end.x, rec->half[1].end.x);
        const std::int64_t hi = std::max(rec->half[0].end.x, rec->half[1].end.x);
        const std::int64_t col = (m >= lo && m <= hi) ? far : near;
        if (leftSide ? (col > w || col <= 0) : (col < 0 || col >= w)) return;
        left = right = col;
    }
    EmitBaseSpan(y, static_cast<std::int32_t>(left), static_cast<std::int32_t>(right));
    while (cutCount > 0) {
        const std::int64_t e = engine::ClampToViewWidth(static_cast<std::int32_t>(
            std::clamp<std::int64_t>(column(cuts[--cutCount]), INT32_MIN, INT32_MAX)));
        if (e > right)
            EmitBaseSpan(y, static_cast<std::int32_t>(right), static_cast<std::int32_t>(e));
        if (e < left)
            EmitBaseSpan(y, static_cast<std::int32_t>(e), static_cast<std::int32_t>(left));
    }
}

// The quadrant of a centre-row part: the lower one when it is drawn whole, or
// bounded and reaching the horizontal axis.
int CentreRowQuadrant(int lower, int upper) {
    const int m = gModes[lower];
    if (m == kQuadrantWhole ||
        (m == kQuadrantBetweenHalves && gQuadrants[lower].half[1].first.y == 0))
        return lower;
    return upper;
}

void FilterPart(bool leftSide, int q, std::int32_t y, std::int32_t x1, std::int32_t x2,
                std::int32_t h, std::int64_t d) {
    switch (gModes[q]) {
        case kQuadrantBetweenHalves:
            ClipArcSpan(leftSide, y, x1, x2, h, d, &gQuadrants[q]);
            break;
        case kQuadrantTwoParts: {
            const int first = leftSide ? 2 : 0;
            ClipArcSpan(leftSide, y, x1, x2, h, d, &gQuadrants[first]);
            ClipArcSpan(leftSide, y, x1, x2, h, d, &gQuadrants[first + 1]);
            break;
        }
        case kQuadrantWhole:
            ClipArcSpan(leftSide, y, x1, x2, h, -1, nullptr);
            break;
        default:
            break;
    }
}

}  // namespace

void SetPen(std::int32_t width, std::int32_t hw, std::int32_t hh) {
    gPenWidth = width;
    gPenHw = hw;
    gPenHh = hh;
}

bool HasPen() { return gPenHw != 0 || gPenHh != 0; }

void FillEllipseAtArcCentre() { RasteriseEllipse(gArcCentre.x, gArcCentre.y, kWholeEllipse); }

void FillArcBand(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t extra,
                 bool flip) {
    const std::int64_t cx = gArcCentre.x, cy = gArcCentre.y;
    const std::int64_t y1 = flip ? cy + c - extra : cy - d - extra;
    const std::int64_t y2 = flip ? cy + d + extra : cy - c + extra;
    auto clamp = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    FillRectSpans(clamp(cx + a), clamp(cx + b), clamp(y1), clamp(y2), gBaseSpanSink);
}

void ArcQuadrantFilter(std::int32_t y, std::int32_t x1, std::int32_t x2, std::int32_t h) {
    std::int64_t d = std::int64_t(y) - gArcCentre.y;
    int left, right;
    if (d < 0) {
        d = -d;
        left = 3;
        right = 0;
    } else if (d > 0) {
        left = 2;
        right = 1;
    } else {
        left = CentreRowQuadrant(2, 3);
        right = CentreRowQuadrant(1, 0);
    }
    FilterPart(true, left, y, x1, x2, h, d);
    FilterPart(false, right, y, x1, x2, h, d);
}

bool ThickArcOf(const engine::ArcRecord& arc, const Point& centre, const engine::Segment& ends,
                std::int32_t rx, std::int32_t ry) {
    gArcCentre = centre;
    gArcRadius = arc.radius;
    engine::Segment mags = ends.TranslatedBack(centre);
    const Point reach = mags.MaxAbsCoordinates();
    rx = std::max(rx, reach.x);
    ry = std::max(ry, reach.y);
    gOuterRadii = {rx + gPenHw, ry + gPenHh};
    SetEllipse(gOuterRadii.x, gOuterRadii.y);
    const bool pen = HasPen();
    if (pen) {
        SetHoleEllipse(gOuterRadii.x - (2 * gPenHw + 1), gOuterRadii.y - (2 * gPenHh + 1));
        if (!BeginHoleRows(centre.x, centre.y)) return false;
    } else {
        if (gOuterRadii.x == 0 && gOuterRadii.y == 0) {
            PlotPixelClipped(centre.x, centre.y);
            return false;
        }
        BeginEllipseOutline(centre.x, centre.y);
    }

    const Point startMag = mags.Start();
    const Point endMag = mags.End();
    if (arc.IsFullCircle()) {
        FillEllipseAtArcCentre();
        return false;
    }
    switch (arc.quadrantMask) {
        case engine::kArcMaskNone:
            if (ArcInOneQuadrant(kQuadrantBetweenHalves, kQuadrantNothing, arc, startMag, endMag) ==
                0)
                return true;
            break;
        case engine::kArcMaskAllAxes:
            ArcInOneQuadrant(kQuadrantTwoParts, kQuadrantWhole, arc, startMag, endMag);
            break;
        default:
            for (int q = 0; q < 4; ++q)
                gModes[q] = (arc.quadrantMask >> q) & 1 ? kQuadrantWhole : kQuadrantNothing;
            SetArcEndInQuadrant(0, startMag, engine::StartQuadrant(arc.start));
            SetArcEndInQuadrant(1, endMag, engine::EndQuadrant(arc.end));
            break;
    }
    const HoleSpanFilter saved = gHoleSpanFilter;
    gHoleSpanFilter = ArcQuadrantFilter;
    FillEllipseAtArcCentre();
    gHoleSpanFilter = saved;
    return pen;
}

bool ThickArc(std::int32_t rx, std::int32_t ry) {
    const engine::ElementRegister& element = engine::gCurrentElement;
    return ThickArcOf(element.arc, element.arc.centre, element.segment, rx, ry);
}

const ArcQuadrant& ArcQuadrantRecord(int q) { return gQuadrants[q & 3]; }

int ArcQuadrantModeOf(int q) { return gModes[q & 3]; }

void ResetThickArcState() {
    gPenWidth = gPenHw = gPenHh = 0;
    for (auto& q : gQuadrants) q = {};
    for (int& m : gModes) m = 0;
    gArcCentre = {};
    gArcRadius = 0;
    gOuterRadii = {};
}

}  // namespace display
