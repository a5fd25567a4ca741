/*
 * Measures how far a point lies from traces, arcs and polygon vertices, and finds the matching
 * point on a trace or arc body. Differences are taken in 64 bits, products in 128 bits, and
 * lengths and radial distances go through double. The body functions first ask whether the point
 * projects onto the element or lies in its sweep, and otherwise fall back to the Manhattan
 * distance to its end or axis points. Nothing is kept between calls, so each result depends on the
 * arguments alone.
 */
#include "display/pick_distance.h"

#include <cmath>
#include <cstdlib>

#include "engine/polygons/polygon.h"

namespace display {

namespace {

using engine::Point;
// Two 32-bit coordinates can differ by up to 4,294,967,295, whose square is about 1.8e19 and above
// INT64_MAX.
__extension__ typedef __int128 Wide;

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

// n / d rounded half away from zero; d > 0.
std::int64_t DivideRounded(Wide n, std::int64_t d) {
    const Wide half = d / 2;
    // Integer division truncates towards zero, so negative values are mirrored before half is
    // added: 7 / 2 gives (7 + 1) / 2 = 4 and -7 / 2 gives -4.
    const Wide q = n >= 0 ? (n + half) / d : -((-n + half) / d);
    return static_cast<std::int64_t>(q);
}

// The sign of u x v for vectors held in 64 bits.
int CrossSign(std::int64_t ux, std::int64_t uy, std::int64_t vx, std::int64_t vy) {
    const Wide c = Wide{ux} * vy - Wide{uy} * vx;
    return c > 0 ? 1 : c < 0 ? -1 : 0;
}

// Takes the magnitude and caps it at INT64_MAX, so a measured distance cannot equal kNoDistance.
std::uint64_t Saturate(Wide v) {
    if (v < 0) v = -v;
    return v > Wide{INT64_MAX} ? static_cast<std::uint64_t>(INT64_MAX)
                               : static_cast<std::uint64_t>(v);
}

double Hypot64(std::int64_t dx, std::int64_t dy) {
    return std::hypot(static_cast<double>(dx), static_cast<double>(dy));
}

}  // namespace

std::uint64_t Manhattan(const Point& p, const Point& q) {
    return static_cast<std::uint64_t>(Abs64(std::int64_t{p.x} - q.x)) +
           static_cast<std::uint64_t>(Abs64(std::int64_t{p.y} - q.y));
}

SegmentProjection ProjectOntoSegment(const Point& p, const engine::Segment& s) {
    SegmentProjection out;
    const std::int64_t dx = std::int64_t{s.x2} - s.x1;
    const std::int64_t dy = std::int64_t{s.y2} - s.y1;
    const std::int64_t vx = std::int64_t{p.x} - s.x1;
    const std::int64_t vy = std::int64_t{p.y} - s.y1;
    const Wide dot = Wide{vx} * dx + Wide{vy} * dy;
    const Wide len2 = Wide{dx} * dx + Wide{dy} * dy;
    // Comparing the dot product with 0 and the squared length places the foot without a division;
    // both ends count as inside. For (0,0)-(10,0) and the point (3,4), dot is 30 and len2 is 100,
    // giving along 3 and perpendicular 4.
    if (len2 == 0 || dot < 0 || dot > len2) return out;
    const auto len = static_cast<std::int64_t>(std::llround(Hypot64(dx, dy)));
    if (len <= 0) return out;
    out.projects = true;
    out.along = DivideRounded(dot, len);
    out.perpendicular = Saturate(DivideRounded(Wide{vy} * dx - Wide{vx} * dy, len));
    return out;
}

bool IsInArcSweep(const engine::ArcRecord& arc, const Point& p) {
    if (arc.IsFullCircle()) return true;
    const std::int64_t vx = std::int64_t{p.x} - arc.centre.x;
    const std::int64_t vy = std::int64_t{p.y} - arc.centre.y;
    // Clockwise of u means the turn from u to v is negative (world y grows
    // upwards); a direction along an end counts as inside.
    const bool a = CrossSign(arc.start.x, arc.start.y, vx, vy) <= 0;
    const bool b = CrossSign(vx, vy, arc.end.x, arc.end.y) <= 0;
    const bool endClockwiseOfStart = CrossSign(arc.start.x, arc.start.y, arc.end.x, arc.end.y) < 0;
    // A sweep below half a turn needs both tests, a larger one needs either. With start (0,10) and
    // end (10,0), the direction (5,5) passes both, while (-5,5) fails the first and is outside.
    // The arc's start and end are relative to its centre, as vx and vy are.
    return endClockwiseOfStart ? (a && b) : (a || b);
}

std::uint64_t RadialDistance(const engine::ArcRecord& arc, const Point& p) {
    const double d = Hypot64(std::int64_t{p.x} - arc.centre.x, std::int64_t{p.y} - arc.centre.y);
    return static_cast<std::uint64_t>(std::llround(std::fabs(d - arc.radius)));
}

std::uint64_t ArcPointsDistance(const engine::ArcRecord& arc, const Point& p) {
    const engine::QuadrantPath path = arc.QuadrantPoints();
    std::uint64_t best = kNoDistance;
    for (int i = 0; i < path.count; ++i) {
        const std::int64_t x = std::int64_t{path.points[i].x} + arc.centre.x;
        const std::int64_t y = std::int64_t{path.points[i].y} + arc.centre.y;
        const std::uint64_t d =
            static_cast<std::uint64_t>(Abs64(x - p.x)) + static_cast<std::uint64_t>(Abs64(y - p.y));
        if (d < best) best = d;
    }
    return best;
}

std::uint64_t TraceEndDistance(const engine::Segment& s, const Point& p) {
    const std::uint64_t a = Manhattan(p, Point{s.x1, s.y1});
    const std::uint64_t b = Manhattan(p, Point{s.x2, s.y2});
    return a < b ? a : b;
}

std::uint64_t TraceBodyDistance(const engine::Segment& s, const Point& p) {
    const SegmentProjection projection = ProjectOntoSegment(p, s);
    return projection.projects ? projection.perpendicular : TraceEndDistance(s, p);
}

std::uint64_t ArcBodyDistance(const engine::ArcRecord& arc, const Point& p) {
    return IsInArcSweep(arc, p) ? RadialDistance(arc, p) : ArcPointsDistance(arc, p);
}

std::uint64_t PolygonVertexDistance(const engine::Polygon& polygon, const Point& p) {
    std::uint64_t best = kNoDistance;
    for (const engine::Outline* o = polygon.first; o != nullptr; o = o->next) {
        // The loop below reads vertex 0 before testing anything, so an empty outline must be
        // skipped. It ends when NextIndex comes back to 0; a polygon without vertices yields
        // kNoDistance.
        if (o->WordCount() == 0) continue;
        std::uint32_t i = 0;
        do {
            const std::uint64_t d = Manhattan(p, o->PointAt(i));
            if (d < best) best = d;
            i = o->NextIndex(i);
        } while (i != 0);
    }
    return best;
}

Point TraceFoot(const engine::Segment& s, const SegmentProjection& projection) {
    const std::int64_t dx = std::int64_t{s.x2} - s.x1;
    const std::int64_t dy = std::int64_t{s.y2} - s.y1;
    const double len = Hypot64(dx, dy);
    // Without a projection the first end is returned; the length test also keeps the division
    // below from dividing by zero.
    if (!projection.projects || len == 0) return Point{s.x1, s.y1};
    const double t = static_cast<double>(projection.along) / len;
    return Point{static_cast<std::int32_t>(std::llround(s.x1 + dx * t)),
                 static_cast<std::int32_t>(std::llround(s.y1 + dy * t))};
}

Point ArcPointTowards(const engine::ArcRecord& arc, const Point& p) {
    const std::int64_t vx = std::int64_t{p.x} - arc.centre.x;
    const std::int64_t vy = std::int64_t{p.y} - arc.centre.y;
    const double d = Hypot64(vx, vy);
    // At the centre there is no direction to follow, so the arc's start point is taken.
    if (d == 0) return arc.start + arc.centre;
    // Scales the vector from the centre to the radius: radius 10 and an offset of (3,4) give f = 2
    // and the point (6,8). The sweep is not tested here, so callers check IsInArcSweep first.
    const double f = arc.radius / d;
    return Point{static_cast<std::int32_t>(std::llround(arc.centre.x + vx * f)),
                 static_cast<std::int32_t>(std::llround(arc.centre.y + vy * f))};
}

}  // namespace display
