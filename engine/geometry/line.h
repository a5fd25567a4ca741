// Lines as equations a x + b y + c = 0 in doubles, with parallel shifts and
// intersections, and the exact integer orientation tests (products formed
// wide enough never to overflow, no rounding).
//
// Normalising scales (a, b) to unit length and makes c <= 0 (b >= 0 if c is
// 0), so that -c is the distance to the origin. No intersection, or one outside
// the coordinate range, comes back as (kNoPoint, kNoPoint).
//
// Circles are a centre and a radius; the two-point intersections return their
// points as a Segment (first point x1, y1, second x2, y2) whose x1 is kNoPoint
// when there is none.
#pragma once

#include <cstdint>

#include "engine/geometry/arc.h"
#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace engine {

struct LineEquation {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;

    LineEquation() = default;
    LineEquation(double pa, double pb, double pc) : a(pa), b(pb), c(pc) {}
    // The line of segment p->q: a = qy - py, b = px - qx, c = qx py - px qy
    // (c formed exactly in integers, then converted).
    explicit LineEquation(const Segment& s);

    // a = qx - px, b = qy - py, c = -((px + qx) a + (py + qy) b) / 2.
    static LineEquation PerpendicularBisector(const Point& p, const Point& q);
    // The line through r perpendicular to p->q.
    static LineEquation PerpendicularThrough(const Point& p, const Point& q, const Point& r);

    // -(a x + c) / b; 2147483647.0 when b = 0.
    double YAt(double x) const;
    // The rounded intersection; (kNoPoint, kNoPoint) for parallel lines or a
    // point out of range.
    Point Intersect(const LineEquation& other) const;
    // Divides a, b, c by hypot(a, b), negated when c > 0, or when c = 0 and
    // b < 0. A degenerate line (a = b = 0) is left unchanged.
    void Normalize();
    // Offsets a normalised edge line by d towards (-dy, dx), the left-hand
    // side of its direction (dx, dy).
    void ShiftLeft(double dx, double dy, double d);
    // c += a x + b y: the same line in a frame whose origin is (x, y).
    void MoveOrigin(double x, double y);
    // 1 when exactly one of s(p), s(q) is 0 or both have the same sign; 0 when
    // both are 0 or the signs differ (s(p) = a px + b py + c).
    int SameSide(const Point& p, const Point& q) const;
    bool IsNegativeSide(const Point& p) const;
};

// Where the lines through s and t meet. Parallel lines give false, unless t
// lies on s's line, in which case s's start is reported.
bool IntersectSegmentLines(Point& out, const Segment& s, const Segment& t);

// Sign of (py - ay)(bx - ax) - (px - ax)(by - ay): 1 when p lies left of a->b.
int PointSideOfLine(const Point& p, const Point& a, const Point& b);
int PointSideOfSegment(const Point& p, const Segment& s);
// Sign of ux vy - uy vx.
int CrossProductSign(const Point& u, const Point& v);
// Sign of the dot product of the direction vectors of s and t.
int DotProductSign(const Segment& s, const Segment& t);
// Whether the line through q1, q2 separates p1 from p2 strictly; a one-sided
// test (q1, q2 against p1-p2 is not checked).
bool SegmentsCross(const Point& p1, const Point& p2, const Point& q1, const Point& q2);

// ---- Circles ----------------------------------------------------------------------

struct Circle {
    Point centre;
    std::int32_t radius = 0;
};

// The points where line meets the circle (rounded), first the one of the
// larger root in x; none when the line misses.
Segment IntersectLineCircle(const Circle& circle, const LineEquation& line);
// The points where two circles meet: first right of the line of centres
// A -> B, then left; touching circles give the touching point twice; none for
// concentric or separate circles.
Segment IntersectCircles(const Circle& a, const Circle& b);
// StartQuadrant of p - centre equals that of q - centre.
bool SameQuadrantAround(const Point& centre, const Point& p, const Point& q);
// IsClockwiseTurn of p - centre and q - centre.
bool TurnsClockwiseAround(const Point& centre, const Point& p, const Point& q);
// sqrt(a^2 - b^2) rounded; 0 when |b| = a; -1 when |b| > a.
std::int32_t SqrtDifferenceOfSquares(std::int32_t a, std::int32_t b);
// False when |x| > radius; else out = SqrtDifferenceOfSquares(radius, x).
bool SqrtOfRadiusDifference(std::int32_t& out, std::int32_t x, std::int32_t radius);
// Sets the arc's ends from an absolute chord, slid along the chord's line onto
// the circle (for an axis-parallel chord the start gets the positive root and
// the end the negative one), then refreshes the quadrant mask. Leaves the arc
// alone and returns false if the line does not meet the circle.
bool FitArcEndsToChordLine(ArcRecord& arc, const Segment& chord);

}  // namespace engine
