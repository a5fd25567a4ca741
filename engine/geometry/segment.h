// Segment holds two points and serves three purposes:
//   - a line (trace, chord) drawn from (x1, y1) to (x2, y2);
//   - a box with low corner (x1, y1) and high corner (x2, y2), normalized
//     once x1 <= x2 and y1 <= y2;
//   - the empty box, low corner at INT32_MAX and high corner at INT32_MIN,
//     so that the first Include makes it the box of one point.
// Growing and moving boxes clamp at the int32 range rather than wrap.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/geometry/point.h"

namespace engine {

struct Segment {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;

    friend bool operator==(const Segment&, const Segment&) = default;

    Point Start() const { return {x1, y1}; }
    Point End() const { return {x2, y2}; }
    void SetStart(const Point& p) {
        x1 = p.x;
        y1 = p.y;
    }
    void SetEnd(const Point& p) {
        x2 = p.x;
        y2 = p.y;
    }

    bool IsInRange() const;
    bool HasLength() const { return x1 != x2 || y1 != y2; }
    bool Equals(const Segment& t) const { return *this == t; }
    bool Differs(const Segment& t) const { return !(*this == t); }
    void Reverse();
    void SetToPoint(const Point& p);

    void Translate(const Point& d);
    void TranslateBack(const Point& d);
    Segment Translated(const Point& d) const;
    Segment TranslatedBack(const Point& d) const;
    void Scale(double f);
    void Divide(double d);
    void MulDiv(std::int32_t num, std::int32_t den);
    // x1 -= dx, y1 -= dy, x2 += dx, y2 += dy.
    void Grow(std::int32_t dx, std::int32_t dy);
    void GrowBy(const Point& d) { Grow(d.x, d.y); }

    // fn(Point&) on the first, then the second point.
    template <typename Fn>
    void ForEachPoint(Fn&& fn) {
        Point a = Start();
        fn(a);
        SetStart(a);
        Point b = End();
        fn(b);
        SetEnd(b);
    }
    // fn(int32_t*) on x1, y1, x2, y2.
    template <typename Fn>
    void ForEachCoordinate(Fn&& fn) {
        fn(&x1);
        fn(&y1);
        fn(&x2);
        fn(&y2);
    }

    // gPointTransform on both points; TransformBox normalizes afterwards.
    void Transform();
    void TransformBox();

    // Rounded Hypot(x2 - x1, y2 - y1).
    std::int32_t Length() const;
    // MidpointOf the two points (the centre of a box).
    Point Midpoint() const;
    // (x2 - x1, y2 - y1): a trace's direction, a box's width and height.
    Point Delta() const;
    // Replaces both points by their absolute values and returns their
    // component-wise maximum.
    Point MaxAbsCoordinates();
    // The two points read as vectors: cross(first, second) < 0.
    bool IsClockwiseTurn() const;
    // q counts as on p's side (s = PointSideOfSegment): when s(p) is 0, any q
    // off the line; otherwise a q on the line or with the same sign.
    bool SameSide(const Point& p, const Point& q) const;
    // atan2(y2 - y1, x2 - x1).
    double Angle() const;
    // Adds gTranslation to both points.
    void ApplyTranslation();

    // ---- Box operations ----
    void SetEmpty();
    bool IsEmpty() const;
    // The box tests below are inline: the painter's culling runs them for
    // every element it walks.
    void Normalize() {
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
    }
    void AssignNormalized(const Segment& src) {
        *this = src;
        Normalize();
    }
    bool IsNormalized() const { return x1 <= x2 && y1 <= y2; }
    // Keeps a normalized box in range; anything else becomes (0, 0, 0, 0).
    void ValidateBox();
    void Include(std::int32_t x, std::int32_t y) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    }
    void Include(const Point& p) { Include(p.x, p.y); }
    // The common part of two boxes; disjoint boxes give an inverted result.
    Segment Intersect(const Segment& other) const;
    // Edges included.
    bool IsInside(const Segment& outer) const {
        return x1 >= outer.x1 && y1 >= outer.y1 && x2 <= outer.x2 && y2 <= outer.y2;
    }
    bool Overlaps(const Segment& o) const {
        return x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2;
    }
    bool ContainsPoint(const Point& p) const {
        return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2;
    }
    bool ContainsSegment(const Segment& s) const;
    // The segment's bounding box, whichever way its ends lie, meets box
    // (touching counts).
    bool SpanOverlaps(const Segment& box) const {
        return std::min(x1, x2) <= box.x2 && box.x1 <= std::max(x1, x2) &&
               std::min(y1, y2) <= box.y2 && box.y1 <= std::max(y1, y2);
    }
    // Grows this box in place by gApertureHalfSize, then includes both corners
    // in gExtentBox.
    void AddBoxToExtent();
    // A normalized copy through AddBoxToExtent.
    void AddToExtent() const;
};

// The empty box value.
constexpr Segment EmptyBox() { return {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}; }

// ComparePoints of the first points, then of the second points.
int CompareSegments(const Segment& s, const Segment& t);
// Reverses s when its first point compares greater; returns whether it did.
bool CanonicalizeSegment(Segment& s);
// max(abs(x2 - x1), abs(y2 - y1)), 64-bit.
std::int64_t MaxAbsDelta(const Segment& s);
// IsClockwiseTurn of the direction vectors of s and t.
bool TurnsClockwise(const Segment& s, const Segment& t);
// Midpoint of a minus midpoint of b.
Point CenterOffset(const Segment& a, const Segment& b);

// Region bits of p against box: 4 x < x1, 1 x > x2, 8 y < y1, 2 y > y2.
enum : unsigned {
    kOutRight = 1,
    kOutAbove = 2,
    kOutLeft = 4,
    kOutBelow = 8,
};
unsigned Outcode(const Point& p, const Segment& box);

// How far (x, y) is from the box outline: to the closest edge from inside or
// from beside an edge, to the corner from diagonally outside. Always >= 0.
std::int32_t DistanceToBox(std::int32_t x, std::int32_t y, const Segment& box);

// The extent accumulator of the AddToExtent operations, and the half size of
// the aperture of the block being enumerated, by which every box added to the
// extent is grown.
extern Segment gExtentBox;
extern thread_local Point gApertureHalfSize;

}  // namespace engine
