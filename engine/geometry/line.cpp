/*
 * Provides line equations a x + b y + c = 0 in doubles, exact side tests in integers, and circle
 * intersections built on both. Side and direction signs come from Wide cross products, so they
 * don't suffer from rounding, while intersection points are rounded to whole coordinates.
 * Functions returning points or pairs report failure through kNoPoint, which callers must test
 * before using the result. The circle code works relative to a centre and adds that centre at the
 * end.
 */
#include "engine/geometry/line.h"

#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
// Wide enough for the difference of two products of 33-bit differences.
__extension__ typedef __int128 Wide;

int SignOfWide(Wide v) { return (v > 0) - (v < 0); }

Wide Cross(std::int64_t ux, std::int64_t uy, std::int64_t vx, std::int64_t vy) {
    return static_cast<Wide>(ux) * vy - static_cast<Wide>(uy) * vx;
}
}  // namespace

// The normal (a, b) points to the right of the direction start to end, so points on the left give
// negative values: for (0, 0)-(10, 0), the point (0, 5) gives -50. c is formed exactly in Wide and
// rounded once, since its two products can nearly cancel.
LineEquation::LineEquation(const Segment& s)
    : a(static_cast<double>(s.y2) - s.y1),
      b(static_cast<double>(s.x1) - s.x2),
      c(static_cast<double>(Cross(s.x2, s.x1, s.y2, s.y1))) {}  // x2 y1 - x1 y2

// The normal is q - p and the line passes through the midpoint: (0, 0) and (10, 0) give 10x - 50 =
// 0, that is x = 5.
LineEquation LineEquation::PerpendicularBisector(const Point& p, const Point& q) {
    const double la = static_cast<double>(q.x) - p.x;
    const double lb = static_cast<double>(q.y) - p.y;
    const double sx = static_cast<double>(p.x) + q.x;
    const double sy = static_cast<double>(p.y) + q.y;
    return {la, lb, -(sx * la + sy * lb) / 2.0};
}

LineEquation LineEquation::PerpendicularThrough(const Point& p, const Point& q, const Point& r) {
    const double la = static_cast<double>(q.x) - p.x;
    const double lb = static_cast<double>(q.y) - p.y;
    return {la, lb, -(r.x * la + r.y * lb)};
}

double LineEquation::YAt(double x) const {
    // A vertical line has no single y, so the largest 32-bit value is returned instead.
    if (b == 0.0) return 2147483647.0;
    return -(a * x + c) / b;
}

// Solves the two equations by Cramer's rule. Parallel lines and results outside the coordinate
// range both end in kNoPoint, so a caller can't tell them apart.
Point LineEquation::Intersect(const LineEquation& o) const {
    const double det = a * o.b - b * o.a;
    if (det != 0.0) {
        Point p;
        p.SetRounded((o.c * b - c * o.b) / det, (c * o.a - o.c * a) / det);
        if (p.IsInRange()) return p;
    }
    return {kNoPoint, kNoPoint};
}

void LineEquation::Normalize() {
    double h = std::hypot(a, b);
    if (h == 0.0) return;
    // The sign of h is chosen so that c ends up zero or negative, and b positive if c is zero and
    // b is not. 3x + 4y + 10 becomes -0.6x - 0.8y - 2, where -c is the distance from the origin.
    if (c > 0.0 || (c == 0.0 && b < 0.0)) h = -h;
    a /= h;
    b /= h;
    c /= h;
}

// Moves the line by d to the left of the direction (dx, dy). d is a true distance only when (a, b)
// has length 1, as after Normalize. Eastward along y = 0 with b = -1, a shift of 3 makes c = 3 and
// the line y = 3.
void LineEquation::ShiftLeft(double dx, double dy, double d) {
    bool normalPointsRight;
    if (dx != 0.0) {
        normalPointsRight = (b > 0.0 && dx < 0.0) || (b <= 0.0 && dx > 0.0);
    } else {
        normalPointsRight = (a > 0.0 && dy > 0.0) || (a <= 0.0 && dy < 0.0);
    }
    c += normalPointsRight ? d : -d;
}

// Rewrites the equation for coordinates measured from (x, y); the line itself stays where it is.
void LineEquation::MoveOrigin(double x, double y) { c += a * x + b * y; }

// One point on the line counts as the same side as any other point off it, but two points on the
// line give 0.
int LineEquation::SameSide(const Point& p, const Point& q) const {
    const double sp = a * p.x + b * p.y + c;
    const double sq = a * q.x + b * q.y + c;
    const bool zp = sp == 0.0, zq = sq == 0.0;
    if (zp && zq) return 0;
    if (zp || zq) return 1;
    return (sp >= 0.0) == (sq >= 0.0) ? 1 : 0;
}

bool LineEquation::IsNegativeSide(const Point& p) const { return a * p.x + b * p.y + c < 0.0; }

// Intersects the infinite lines, so the point may lie outside both segments. When there is no
// intersection but both ends of t lie on the line of s, the start of s stands for the overlap.
bool IntersectSegmentLines(Point& out, const Segment& s, const Segment& t) {
    const Point p = LineEquation(s).Intersect(LineEquation(t));
    if (p.x != kNoPoint) {
        out = p;
        return true;
    }
    if (PointSideOfSegment(t.Start(), s) == 0 && PointSideOfSegment(t.End(), s) == 0) {
        out = s.Start();
        return true;
    }
    return false;
}

// Gives 1 when p is left of a to b, -1 when it is right and 0 when it is on the line.
int PointSideOfLine(const Point& p, const Point& a, const Point& b) {
    const std::int64_t bx = static_cast<std::int64_t>(b.x) - a.x,
                       by = static_cast<std::int64_t>(b.y) - a.y;
    const std::int64_t px = static_cast<std::int64_t>(p.x) - a.x,
                       py = static_cast<std::int64_t>(p.y) - a.y;
    // (py)(bx) - (px)(by): the cross product of a->b and a->p.
    return SignOfWide(Cross(bx, by, px, py));
}

int PointSideOfSegment(const Point& p, const Segment& s) {
    return PointSideOfLine(p, s.Start(), s.End());
}

int CrossProductSign(const Point& u, const Point& v) {
    return SignOfWide(Cross(u.x, u.y, v.x, v.y));
}

int DotProductSign(const Segment& s, const Segment& t) {
    const std::int64_t sx = static_cast<std::int64_t>(s.x2) - s.x1,
                       sy = static_cast<std::int64_t>(s.y2) - s.y1;
    const std::int64_t tx = static_cast<std::int64_t>(t.x2) - t.x1,
                       ty = static_cast<std::int64_t>(t.y2) - t.y1;
    return SignOfWide(static_cast<Wide>(sx) * tx + static_cast<Wide>(sy) * ty);
}

// Tests only whether p1 and p2 lie strictly on opposite sides of the infinite line through q1 and
// q2. The crossing may fall outside q1-q2, and touching doesn't count; ConvexHull relies on
// exactly this test.
bool SegmentsCross(const Point& p1, const Point& p2, const Point& q1, const Point& q2) {
    const int s1 = PointSideOfLine(p1, q1, q2);
    const int s2 = PointSideOfLine(p2, q1, q2);
    return s1 != 0 && s2 != 0 && s1 != s2;
}

// ---- Circles ----------------------------------------------------------------------

namespace {
Segment NoIntersection() { return {kNoPoint, kNoPoint, kNoPoint, kNoPoint}; }

// The two points made absolute; none when either leaves the range.
Segment AbsolutePair(const Point& centre, const Point& p, const Point& q) {
    const std::int64_t x1 = static_cast<std::int64_t>(p.x) + centre.x,
                       y1 = static_cast<std::int64_t>(p.y) + centre.y;
    const std::int64_t x2 = static_cast<std::int64_t>(q.x) + centre.x,
                       y2 = static_cast<std::int64_t>(q.y) + centre.y;
    if (!IsCoordinateInRange(x1) || !IsCoordinateInRange(y1) || !IsCoordinateInRange(x2) ||
        !IsCoordinateInRange(y2)) {
        return NoIntersection();
    }
    return {static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1),
            static_cast<std::int32_t>(x2), static_cast<std::int32_t>(y2)};
}
}  // namespace

Segment IntersectLineCircle(const Circle& circle, const LineEquation& line) {
    LineEquation l = line;
    l.MoveOrigin(circle.centre.x, circle.centre.y);
    const double r = circle.radius;
    Point p, q;
    // Vertical lines go separately because YAt can't give a y for them. With radius 5 and x = 3
    // the points are (3, 4) and (3, -4).
    if (l.b == 0.0) {
        const std::int32_t x = RoundToInt32(-l.c / l.a);
        if (std::llabs(x) > circle.radius) return NoIntersection();
        const std::int32_t y = SqrtDifferenceOfSquares(circle.radius, x);
        p = {x, y};
        q = {x, NegateInt32(y)};
    } else {
        // Putting the line's y into the circle equation leaves a quadratic in x. Its constant term
        // c² - r²b² is written as a product to avoid subtracting two large squares.
        double roots[2];
        if (!SolveQuadratic(roots, l.a * l.a + l.b * l.b, 2.0 * l.a * l.c,
                            (l.c - r * l.b) * (l.c + r * l.b))) {
            return NoIntersection();
        }
        p.SetRounded(roots[0], l.YAt(roots[0]));
        q.SetRounded(roots[1], l.YAt(roots[1]));
    }
    return AbsolutePair(circle.centre, p, q);
}

Segment IntersectCircles(const Circle& a, const Circle& b) {
    const Point d = b.centre - a.centre;
    const std::int32_t length = d.Length();
    if (length == 0 || length > static_cast<std::int64_t>(a.radius) + b.radius)
        return NoIntersection();
    const double r1 = a.radius, r2 = b.radius, l = length;
    // m is the distance from a's centre towards b's at which the common chord crosses, and h is
    // half that chord. Radii 13 and 15 at distance 14 give m = 5 and h = 12. If m lies beyond r1
    // either way, one circle is inside the other and they don't meet.
    const double m = ((r1 - r2) * (r1 + r2) + l * l) / (2.0 * l);
    if (!(r1 - m >= 0.0) || !(r1 + m >= 0.0)) return NoIntersection();
    const double h = std::sqrt((r1 + m) * (r1 - m));
    Rotation rot;
    rot.FromVector(d, l);
    Point right, left;
    right.SetRounded(m * rot.cosine + h * rot.sine,
                     m * rot.sine - h * rot.cosine);  // (m, -h) turned
    left.SetRounded(m * rot.cosine - h * rot.sine, m * rot.sine + h * rot.cosine);  // (m, h) turned
    return AbsolutePair(a.centre, right, left);
}

// Points on an axis belong to the quadrant clockwise of it, as StartQuadrant defines.
bool SameQuadrantAround(const Point& centre, const Point& p, const Point& q) {
    return StartQuadrant(p - centre) == StartQuadrant(q - centre);
}

bool TurnsClockwiseAround(const Point& centre, const Point& p, const Point& q) {
    return IsClockwiseTurn(p - centre, q - centre);
}

// Uses (a + b)(a - b) in place of the difference of squares: 5 and 3 give the root of 8 x 2, which
// is 4. For a non-negative a, -1 means that b is larger in magnitude.
std::int32_t SqrtDifferenceOfSquares(std::int32_t a, std::int32_t b) {
    if (b == 0) return a;
    const std::int64_t difference = static_cast<std::int64_t>(a) - b;
    if (difference < 1) return a == b ? 0 : -1;
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum == 0) return 0;
    if (sum < 0) return -1;
    return RoundToInt32(std::sqrt(static_cast<double>(sum) * static_cast<double>(difference)));
}

bool SqrtOfRadiusDifference(std::int32_t& out, std::int32_t x, std::int32_t radius) {
    // Testing the range first keeps the -1 result from reaching out, which stays untouched on
    // failure.
    if (std::llabs(x) > radius) return false;
    out = SqrtDifferenceOfSquares(radius, x);
    return true;
}

// Moves the arc's ends to where the chord's line meets its circle, keeping centre and radius.
// Nothing is written to the arc until both points are found, so a failure leaves it as it was.
bool FitArcEndsToChordLine(ArcRecord& arc, const Segment& chord) {
    Point s = chord.Start() - arc.centre;
    Point e = chord.End() - arc.centre;
    const std::int32_t r = arc.radius;
    std::int32_t root = 0;
    if (s.y == e.y) {
        if (!SqrtOfRadiusDifference(root, s.y, r)) return false;
        s.x = root;
        e.x = NegateInt32(root);
    } else if (s.x == e.x) {
        if (!SqrtOfRadiusDifference(root, s.x, r)) return false;
        s.y = root;
        e.y = NegateInt32(root);
    } else {
        const LineEquation l(Segment{s.x, s.y, e.x, e.y});
        const double rr = r;
        double roots[2];
        if (!SolveQuadratic(roots, l.a * l.a + l.b * l.b, 2.0 * l.a * l.c,
                            (l.c - rr * l.b) * (l.c + rr * l.b))) {
            return false;
        }
        Point ends[2];
        for (int i = 0; i < 2; ++i) {
            const std::int32_t x = RoundToInt32(roots[i]);
            std::int32_t y = 0;
            if (!SqrtOfRadiusDifference(y, x, r)) return false;
            // y comes from the rounded x and the radius, which keeps the end close to the circle;
            // the line only supplies its sign.
            ends[i] = {x, l.YAt(roots[i]) < 0.0 ? NegateInt32(y) : y};
        }
        s = ends[0];
        e = ends[1];
    }
    arc.start = s;
    arc.end = e;
    // The ends have moved, so the old mask no longer describes the arc.
    arc.ComputeQuadrantMask();
    return true;
}

}  // namespace engine
