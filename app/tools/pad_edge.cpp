/*
 * Models the outline of the active pad or trace and finds where lines meet it, so that a distance
 * can start at an edge instead of a centre. UpdatePadEdgeModel reads the aperture's half sizes,
 * classifies its shape and builds gActiveEdge, plus gModel for an oblique trace. SnapToActiveEdge
 * then moves the start of a segment onto that outline, facing the segment's end.
 * IntersectLineWithEdge and the snapping functions pass their result through the shared gEdgeHit,
 * so it has to be read before the next intersection. BuildPadEdge, IntersectLineWithEdge and
 * PointInPadEdge also work on an outline supplied by the caller.
 */
#include "app/tools/pad_edge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/tools/measuring.h"
#include "app/tools/rubber_band.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_types.h"
#include "engine/core/numeric.h"
#include "engine/core/program_options.h"
#include "engine/geometry/line.h"
#include "engine/job/element_register.h"
#include "engine/paths/trace_records.h"

namespace app {

PadEdge gActiveEdge;
std::uint8_t gEdgeClass = kEdgeRound;
engine::Point gEdgeHit;

namespace {

using engine::Point;
using engine::Segment;

// The model of an oblique trace (kind 1) beside the pad model (kind 0).
struct TraceEdgeModel {
    std::uint8_t kind = 0;
    Segment line;  // the trace made canonical
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    Point offset;  // from the centre line to the edge
    // What PointSideOfSegment gives for the start moved by offset. Comparing a point's side with
    // it tells whether to add or subtract the offset, whichever sign that function uses.
    int referenceSide = 0;
};
TraceEdgeModel gModel;
std::int32_t gHalfX = 0;
std::int32_t gHalfY = 0;

// Zero takes the negative side, so the result is a full half size even without a direction:
// SignOf(0, 5) is -5.
std::int32_t SignOf(std::int64_t v, std::int32_t a) { return v > 0 ? a : -a; }

std::int32_t Round32(double v) {
    // The clamp comes before the cast, because converting a double outside the 32-bit range is
    // undefined.
    return static_cast<std::int32_t>(std::clamp(std::nearbyint(v), -2147483647.0, 2147483647.0));
}

std::int32_t SqrtDiff(std::int32_t a, std::int64_t b) {
    // Cutting b to one past the radius makes it fit 32 bits and still leaves it outside the
    // circle, where the result is held at 0. Inside, a radius of 5 and a distance of 3 give 4.
    const std::int32_t b32 = static_cast<std::int32_t>(std::clamp<std::int64_t>(b, -a - 1, a + 1));
    return std::max(0, engine::SqrtDifferenceOfSquares(a, b32));
}

std::int32_t HalfHeightAtX(const PadEdge& e, std::int64_t x) {
    // t is the distance into the rounded corner; below 1 the side is flat. With half sizes 50 and
    // 30 and corner radius 10 the inner ones are 40 and 20: x = 46 gives t = 6, and 8 + 20 = 28.
    const std::int64_t t = std::llabs(x) - e.innerHalfWidth;
    if (t < 1) return e.outerHalfHeight;
    return SqrtDiff(e.radius, t) + e.innerHalfHeight;
}

std::int32_t HalfWidthAtY(const PadEdge& e, std::int64_t y) {
    const std::int64_t t = std::llabs(y) - e.innerHalfHeight;
    if (t < 1) return e.outerHalfWidth;
    return SqrtDiff(e.radius, t) + e.innerHalfWidth;
}

// Where the line y = m x + b meets the circle of the radius about (cx, cy),
// in the direction of dx; false when it misses.
bool CircleHit(double m, double b, double cx, double cy, double radius, std::int64_t dx, double& x,
               double& y) {
    // The line in the circle's frame.
    const double bb = b + m * cx - cy;
    double roots[2];
    // Putting y = m x + bb into the circle's equation gives this quadratic. For m = 0.75, bb = 0
    // and radius 5 the roots are 4 and -4; a positive dx takes 4, which gives y = 3.
    if (!engine::SolveQuadratic(roots, m * m + 1, 2 * m * bb, bb * bb - radius * radius))
        return false;
    const double r = dx > 0 ? std::max(roots[0], roots[1]) : std::min(roots[0], roots[1]);
    x = r + cx;
    y = m * r + bb + cy;
    return true;
}

// The box of an end of a trace or a pad as the rectangle class sees it,
// nearest point of its outline toward c.
Point SnapAroundCentre(const Point& centre, const Point& c, std::uint8_t cls) {
    const PadEdge& e = gActiveEdge;
    std::int64_t dx = std::int64_t{c.x} - centre.x;
    std::int64_t dy = std::int64_t{c.y} - centre.y;
    const std::int32_t hx = e.outerHalfWidth;
    const std::int32_t hy = e.outerHalfHeight;
    if (cls == kEdgeRectangle) {
        const bool outX = std::llabs(dx) > hx;
        const bool outY = std::llabs(dy) > hy;
        if (!outX && !outY) {
            // Inside the box only the coordinate nearer its side moves. With half sizes 50 and 30
            // and c at (10, 20) from the centre, -40 <= -10 holds, so y goes to 30 and x stays 10.
            if (std::llabs(dx) - hx <= std::llabs(dy) - hy) {
                dy = SignOf(dy, hy);
            } else {
                dx = SignOf(dx, hx);
            }
        } else {
            // Outside, each coordinate beyond its side is pulled back to it: past one side this
            // keeps the other coordinate, past both it gives the corner.
            if (outX) dx = SignOf(dx, hx);
            if (outY) dy = SignOf(dy, hy);
        }
        return Point{static_cast<std::int32_t>(centre.x + dx),
                     static_cast<std::int32_t>(centre.y + dy)};
    }
    // Obrounds: the end circle past the straight part, else the flat side.
    const bool alongX = cls == kEdgeObroundX;
    const std::int64_t along = alongX ? dx : dy;
    const std::int32_t inner = alongX ? e.innerHalfWidth : e.innerHalfHeight;
    if (std::llabs(along) > inner) {
        // The end of the obround is treated as a full circle about the end of its straight part,
        // so the round case of IntersectLineWithEdge can be used.
        PadEdge end = e;
        end.centre = alongX ? Point{centre.x + SignOf(along, inner), centre.y}
                            : Point{centre.x, centre.y + SignOf(along, inner)};
        end.edgeClass = kEdgeRound;
        end.innerHalfWidth = end.outerHalfWidth = end.innerHalfHeight = end.outerHalfHeight =
            e.radius;
        // The return value is not needed: with c inside the circle it is false, as the hit lies
        // beyond c, yet gEdgeHit has been set to the point in c's direction.
        IntersectLineWithEdge(end.centre, c, end);
        return gEdgeHit;
    }
    if (alongX) {
        dy = SignOf(dy, hy);
    } else {
        dx = SignOf(dx, hx);
    }
    return Point{static_cast<std::int32_t>(centre.x + dx),
                 static_cast<std::int32_t>(centre.y + dy)};
}

// gEdgeHit lies within the box of p and q, edges included.
bool HitInBox(const Point& p, const Point& q) {
    Segment box{p.x, p.y, q.x, q.y};
    box.Normalize();
    return gEdgeHit.x >= box.x1 && gEdgeHit.x <= box.x2 && gEdgeHit.y >= box.y1 &&
           gEdgeHit.y <= box.y2;
}

Point SnapAroundPad(const Point& centre, const Point& c) {
    // A cursor exactly on the centre gives no direction to follow, so the centre itself is the
    // origin.
    if (gActiveEdge.edgeClass == kEdgeNone || c == centre) return centre;
    if (gActiveEdge.edgeClass == kEdgeRound) {
        PadEdge e = gActiveEdge;
        e.centre = centre;
        IntersectLineWithEdge(centre, c, e);
        return gEdgeHit;
    }
    return SnapAroundCentre(centre, c, gActiveEdge.edgeClass);
}

Point SnapToObliqueTrace(const Point& c) {
    const TraceEdgeModel& t = gModel;
    const double dx = static_cast<double>(t.dx);
    const double dy = static_cast<double>(t.dy);
    const double x1 = t.line.x1;
    const double y1 = t.line.y1;
    const double len2 = dx * dx + dy * dy;
    // The foot of the perpendicular from c onto the centre line. For a trace (0, 0)-(30, 40) and c
    // = (50, 0), fx is 50 * 900 / 2500 = 18 and fy is 24. The division by dx relies on this model
    // being built only for oblique traces.
    const double fx = (x1 * dy * dy + c.x * dx * dx + (c.y - y1) * dx * dy) / len2;
    const double fy = (fx - x1) * dy / dx + y1;
    const Point foot{Round32(fx), Round32(fy)};
    const std::uint8_t cls = gActiveEdge.edgeClass;
    const int beyond = engine::PointSideOfSegmentSpan(foot, t.line);
    if ((cls == kEdgeRound || cls == kEdgeNone) && (beyond == 1 || beyond == 2)) {
        const Point end = beyond == 1 ? t.line.Start() : t.line.End();
        // A target aperture has no outline: the end itself.
        if (cls == kEdgeNone) return end;
        // Past a round end the outline is a circle about that end, so the active edge is borrowed
        // with its centre moved there.
        PadEdge e = gActiveEdge;
        e.centre = end;
        IntersectLineWithEdge(end, c, e);
        return gEdgeHit;
    }
    const bool referenceSide = engine::PointSideOfSegment(c, t.line) == t.referenceSide;
    Point origin = referenceSide ? foot + t.offset : foot - t.offset;
    if (cls != kEdgeRectangle) return origin;
    // Square ends: past an end the origin goes round that end's box.
    const std::int32_t hx = gHalfX;
    const std::int32_t hy = gHalfY;
    // a and c2 are the origin's y distances from the start and the end, mirrored for a falling
    // trace so that both grow from start to end. For (0, 0)-(100, 60) with half sizes 10 and
    // origin (43, 42), a = 42 is past the start's box and c2 = -18 is before the end's, so the
    // origin stays on the long side.
    std::int64_t a = std::int64_t{origin.y} - t.line.y1;
    const std::int64_t b = std::int64_t{origin.x} - t.line.x1;
    if (t.dy < 0) a = -a;
    if (a > hy || (a > -hy && b > -hx)) {
        std::int64_t c2 = std::int64_t{origin.y} - t.line.y2;
        if (t.dy < 0) c2 = -c2;
        if (c2 < -hy || (c2 < hy && std::int64_t{origin.x} - t.line.x2 < hx)) return origin;
        return SnapAroundCentre(t.line.End(), c, kEdgeRectangle);
    }
    return SnapAroundCentre(t.line.Start(), c, kEdgeRectangle);
}

void BuildActiveEdgeModel(const engine::ElementRegister& element) {
    std::int32_t hx = gHalfX;
    std::int32_t hy = gHalfY;
    // For a pad this is already the whole model. For an oblique trace it supplies the half sizes
    // and radius of the ends, which are moved to the end in question when snapping.
    gActiveEdge = BuildPadEdge(hx, hy, 0, gEdgeClass, element.segment.Start());
    gModel = TraceEdgeModel{};
    if (element.kind == engine::kPadKind) return;
    Segment s = element.segment;
    engine::CanonicalizeSegment(s);
    const std::int64_t dx = std::int64_t{s.x2} - s.x1;
    const std::int64_t dy = std::int64_t{s.y2} - s.y1;
    std::uint8_t cls = gEdgeClass;
    // A vertical trace (0, 0)-(0, 100) with a round aperture of half size 10 becomes an upright
    // obround about (0, 50), with half sizes 10 and 60. Other apertures that have an outline give
    // a rectangle.
    if (dx == 0 || dy == 0) {
        // Straight along an axis: the trace is a pad as long as the aperture
        // and the trace together.
        if (dx == 0) {
            cls = cls == kEdgeRound ? kEdgeObroundY : kEdgeRectangle;
            hy = static_cast<std::int32_t>(hy + dy / 2);
        } else {
            cls = cls == kEdgeRound ? kEdgeObroundX : kEdgeRectangle;
            hx = static_cast<std::int32_t>(hx + dx / 2);
        }
        // The choice above turns an aperture without an outline into a rectangle, so its class is
        // put back here.
        if (gEdgeClass == kEdgeNone) cls = kEdgeNone;
        gActiveEdge = BuildPadEdge(hx, hy, 0, cls, s.Midpoint());
        return;
    }
    gModel.kind = 1;
    gModel.line = s;
    gModel.dx = dx;
    gModel.dy = dy;
    const double ady = std::fabs(static_cast<double>(dy));
    Point offset;
    if (gEdgeClass == kEdgeRound) {
        const double len = std::hypot(static_cast<double>(dx), ady);
        const double r = gActiveEdge.radius;
        // The trace's normal at the length of the radius: dx = 30, dy = 40 and radius 10 give (-8,
        // 6).
        offset = Point{Round32(-dy * r / len), Round32(dx * r / len)};
    } else {
        const double d2 = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
        // A box swept along the trace reaches as far sideways as its outermost corner, and the
        // offset is that reach along the normal. For half sizes 10, dx = 100 and dy = 60, x is
        // 1600 * 60 / 13600, rounded to 7, and y is 700 / 60, rounded to 12; a rising trace takes
        // (-7, 12).
        std::int64_t x = std::llrint((hx * ady + hy * static_cast<double>(dx)) * ady / d2);
        const std::int64_t y = std::llrint(static_cast<double>(dx) * x / ady);
        if (dy > 0) x = -x;
        offset = Point{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    }
    gModel.offset = offset;
    gModel.referenceSide = engine::PointSideOfSegment(s.Start() + offset, s);
}

}  // namespace

bool ClassifyPadEdgeShape(std::uint8_t shapeType, bool strict, std::int32_t hx, std::int32_t hy) {
    switch (shapeType) {
        case engine::kRoundShape:
        case engine::kThermalShape:
        case engine::kUndefinedShape:
        case engine::kNcToolShape:
            gEdgeClass = kEdgeRound;
            break;
        case engine::kSquareShape:
        case engine::kRectangleShape:
        case engine::kOctagonShape:
        case engine::kRoundedRectangleShape:
            gEdgeClass = kEdgeRectangle;
            break;
        case engine::kObroundShape:
        case engine::kDrawnObroundShape:
            // Equal half sizes count as lying along x, which leaves a straight part of length 0.
            gEdgeClass = hx >= hy ? kEdgeObroundX : kEdgeObroundY;
            break;
        case engine::kTargetShape:
            gEdgeClass = kEdgeNone;
            break;
        default:
            // Strict callers get false for a shape type not listed above; the others get its
            // bounding box.
            gEdgeClass = strict ? kEdgeNone : kEdgeRectangle;
            break;
    }
    return gEdgeClass != kEdgeNone;
}

PadEdge BuildPadEdge(std::int32_t hx, std::int32_t hy, std::int32_t cornerRadius,
                     std::uint8_t edgeClass, const Point& centre) {
    PadEdge e;
    // The outer halves give the bounding box and the inner ones the straight part, so only
    // directions with rounding are reduced below. An obround with halves 50 and 20 gets radius 20,
    // inner half width 30 and inner half height 20, its flat side.
    e.outerHalfWidth = e.innerHalfWidth = hx;
    e.outerHalfHeight = e.innerHalfHeight = hy;
    e.centre = centre;
    e.edgeClass = edgeClass;
    switch (edgeClass) {
        case kEdgeRound:
            e.radius = hx;
            break;
        case kEdgeRectangle:
            e.radius = cornerRadius;
            e.innerHalfWidth = hx - cornerRadius;
            e.innerHalfHeight = hy - cornerRadius;
            break;
        case kEdgeObroundX:
            e.radius = hy;
            e.innerHalfWidth = hx - hy;
            break;
        case kEdgeObroundY:
            e.radius = hx;
            e.innerHalfHeight = hy - hx;
            break;
        default:
            break;
    }
    e.radiusSquared = static_cast<double>(e.radius) * e.radius;
    return e;
}

void UpdatePadEdgeModel() {
    if ((engine::gOptions.gToolOptions() & kMeasureFromEdgeBit) == 0) return;
    // An element that is neither pad nor trace, or whose slot is out of range, leaves the previous
    // model in place.
    const engine::ElementRegister& active = engine::gActiveElement;
    if (active.kind != engine::kPadKind && active.kind != engine::kTraceKind) return;
    if (active.aperture >= engine::gApertureSlots.size()) return;
    const bool polar = gRubberBand.Polar();
    if (polar) gRubberBand.Draw(false);
    // Half sizes first, then the class, then the model: the class of an obround depends on the
    // half sizes, and BuildActiveEdgeModel reads both from the shared state.
    engine::SetApertureHalfSize(static_cast<int>(active.aperture));
    gHalfX = engine::gApertureHalfSize.x;
    gHalfY = engine::gApertureHalfSize.y;
    ClassifyPadEdgeShape(engine::gApertureSlots[active.aperture].shape.type, false, gHalfX, gHalfY);
    BuildActiveEdgeModel(active);
    if (polar) gRubberBand.Draw(true);
}

void SnapToActiveEdge(Segment& io) {
    const Point c = io.End();
    const Point origin =
        gModel.kind == 0 ? SnapAroundPad(gActiveEdge.centre, c) : SnapToObliqueTrace(c);
    io.x1 = origin.x;
    io.y1 = origin.y;
}

bool IntersectLineWithEdge(const Point& p, const Point& q, const PadEdge& e) {
    const std::int64_t u = std::int64_t{p.x} - e.centre.x;
    const std::int64_t v = std::int64_t{p.y} - e.centre.y;
    const std::int64_t dx = std::int64_t{q.x} - p.x;
    const std::int64_t dy = std::int64_t{q.y} - p.y;
    // The work below is done relative to the edge's centre; this turns the result back into job
    // coordinates.
    const auto absolute = [&](double x, double y) {
        gEdgeHit = Point{Round32(x + e.centre.x), Round32(y + e.centre.y)};
    };
    // Handled apart because the slope below would divide by zero. With radius 5 about the origin,
    // p = (3, 0) and q = (3, 10), h is 4 and the hit (3, 4). The hit lies on the side the line
    // heads for, and gEdgeHit is written even when the result is false.
    if (dx == 0) {
        std::int32_t h = 0;
        switch (e.edgeClass) {
            case kEdgeRound:
                h = SqrtDiff(e.radius, u);
                break;
            case kEdgeRectangle:
                h = HalfHeightAtX(e, u);
                break;
            case kEdgeObroundX: {
                const std::int64_t t = std::llabs(u) - e.innerHalfWidth;
                h = t > 0 ? SqrtDiff(e.radius, t) : e.innerHalfHeight;
                break;
            }
            default:
                h = SqrtDiff(e.radius, u) + e.innerHalfHeight;
                break;
        }
        absolute(static_cast<double>(u), SignOf(dy, h));
        return std::llabs(u) <= e.outerHalfWidth && HitInBox(p, q);
    }
    if (dy == 0) {
        std::int32_t w = 0;
        switch (e.edgeClass) {
            case kEdgeRound:
                w = SqrtDiff(e.radius, v);
                break;
            case kEdgeRectangle:
                w = HalfWidthAtY(e, v);
                break;
            case kEdgeObroundY: {
                const std::int64_t t = std::llabs(v) - e.innerHalfHeight;
                w = t > 0 ? SqrtDiff(e.radius, t) : e.innerHalfWidth;
                break;
            }
            default:
                w = SqrtDiff(e.radius, v) + e.innerHalfWidth;
                break;
        }
        absolute(SignOf(dx, w), static_cast<double>(v));
        return std::llabs(v) <= e.outerHalfHeight && HitInBox(p, q);
    }
    const double m = static_cast<double>(dy) / static_cast<double>(dx);
    const double b = static_cast<double>(v) - static_cast<double>(u) * m;
    double x = 0;
    double y = 0;
    bool hit = true;
    switch (e.edgeClass) {
        case kEdgeRound:
            hit = CircleHit(m, b, 0, 0, e.radius, dx, x, y);
            break;
        case kEdgeRectangle: {
            const double hx = e.outerHalfWidth;
            const double hy = e.outerHalfHeight;
            // The side to try first follows from q, and the loop tries the other one if that
            // fails. With half sizes 50 and 30, no rounding, p at the centre and q = (100, 40), y
            // = 30 gives x = 75, too far out; the second round takes x = 50 and finds y = 20.
            bool horizontal = std::llabs(std::int64_t{q.y} - e.centre.y) > e.outerHalfHeight;
            hit = false;
            for (int tries = 0; tries < 2 && !hit; ++tries, horizontal = !horizontal) {
                if (horizontal) {
                    y = SignOf(dy, e.outerHalfHeight);
                    x = (y - b) / m;
                    if (std::fabs(x) <= e.innerHalfWidth) {
                        hit = true;
                    } else if (std::fabs(x) <= hx) {
                        // Between the inner and outer half width the side has given way to the
                        // rounded corner, so the circle about that corner's centre decides; a miss
                        // there ends the search.
                        hit = CircleHit(m, b, x > 0 ? e.innerHalfWidth : -e.innerHalfWidth,
                                        y > 0 ? e.innerHalfHeight : -e.innerHalfHeight, e.radius,
                                        dx, x, y);
                        if (!hit) return false;
                    }
                } else {
                    x = SignOf(dx, e.outerHalfWidth);
                    y = m * x + b;
                    if (std::fabs(y) <= e.innerHalfHeight) {
                        hit = true;
                    } else if (std::fabs(y) <= hy) {
                        hit = CircleHit(m, b, x > 0 ? e.innerHalfWidth : -e.innerHalfWidth,
                                        y > 0 ? e.innerHalfHeight : -e.innerHalfHeight, e.radius,
                                        dx, x, y);
                        if (!hit) return false;
                    }
                }
            }
            break;
        }
        case kEdgeObroundX:
            y = SignOf(dy, e.innerHalfHeight);
            // The flat side is tried first, and a hit past the straight part moves to the end
            // circle. With halves 50 and 20, p at the centre and q = (80, 40), y = 20 gives x = 40
            // > 30, and the circle about (30, 0) gives about (37, 19).
            x = (y - b) / m;
            if (std::fabs(x) > e.innerHalfWidth)
                hit = CircleHit(m, b, x > 0 ? e.innerHalfWidth : -e.innerHalfWidth, 0, e.radius, dx,
                                x, y);
            break;
        case kEdgeObroundY:
            x = SignOf(dx, e.innerHalfWidth);
            y = m * x + b;
            if (std::fabs(y) > e.innerHalfHeight)
                hit = CircleHit(m, b, 0, y > 0 ? e.innerHalfHeight : -e.innerHalfHeight, e.radius,
                                dx, x, y);
            break;
        default:
            return false;
    }
    if (!hit) return false;
    absolute(x, y);
    // So far the line counted as endless; a hit outside the stretch from p to q is turned down
    // here.
    return HitInBox(p, q);
}

bool PointInPadEdge(const Point& p, const PadEdge& e) {
    // The outline is symmetric about its centre, so absolute distances reduce the test to one
    // quarter. Points on the edge count as inside.
    const std::int64_t dx = std::llabs(std::int64_t{p.x} - e.centre.x);
    const std::int64_t dy = std::llabs(std::int64_t{p.y} - e.centre.y);
    if (dx > e.outerHalfWidth || dy > e.outerHalfHeight) return false;
    const auto within = [&](double x, double y) { return x * x + y * y <= e.radiusSquared; };
    switch (e.edgeClass) {
        case kEdgeRound:
            return within(static_cast<double>(dx), static_cast<double>(dy));
        case kEdgeRectangle: {
            // Only the rounded corners cut into the box.
            const std::int64_t tx = dx - e.innerHalfWidth;
            const std::int64_t ty = dy - e.innerHalfHeight;
            // With half sizes 50 and 30 and corner radius 10, (46, 28) gives 36 + 64 = 100 and is
            // still inside, while (48, 28) gives 128 and is not.
            if (tx < 1 || ty < 1) return true;
            return within(static_cast<double>(tx), static_cast<double>(ty));
        }
        case kEdgeObroundX:
            if (dx <= e.innerHalfWidth) return true;
            return within(static_cast<double>(dx - e.innerHalfWidth), static_cast<double>(dy));
        case kEdgeObroundY:
            if (dy <= e.innerHalfHeight) return true;
            return within(static_cast<double>(dx), static_cast<double>(dy - e.innerHalfHeight));
        default:
            return false;
    }
}

void ResetPadEdgeState() {
    gActiveEdge = PadEdge{};
    gEdgeClass = kEdgeRound;
    gEdgeHit = Point{};
    gModel = TraceEdgeModel{};
    gHalfX = gHalfY = 0;
}

}  // namespace app
