// Coordinates: every length of the job is a 32-bit signed count of internal
// units. Point carries one position or vector, PointD per-axis factors and
// intermediate results. Wherever a double becomes a coordinate it is rounded
// to nearest with halves to even (RoundToInt32).
#pragma once

#include <cstdint>

#include "engine/core/numeric.h"

namespace engine {

struct Segment;

// The coordinate limit of the whole program.
inline constexpr std::int32_t kCoordinateLimit = 1000000000;
// "No point": the x (and y) of a missing intersection or a sentinel.
inline constexpr std::int32_t kNoPoint = 0x7FFFFFFF;

// abs(v) <= 1,000,000,000.
bool IsCoordinateInRange(std::int64_t v);
// 1 <= v <= 1,000,000,000 (also the radius check of arcs).
bool IsLengthInRange(std::int64_t v);
// v <= 1,000,000,000.
bool IsSizeInRange(std::uint32_t v);

// -1, 0 or 1.
template <typename T>
constexpr int Sign(T v) {
    return (v > T(0)) - (v < T(0));
}
int CompareInts(std::int32_t a, std::int32_t b);
// abs(y) when x is 0, abs(x) when y is 0, else sqrt(x*x + y*y).
double Hypot(double x, double y);

struct PointD;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const Point&, const Point&) = default;

    bool IsInRange() const;

    void SetRounded(double px, double py);
    void SetFromPointD(const PointD& p);
    void Scale(double f);
    void Divide(double d);
    void ScaleXY(const PointD& f);
    void DivideXY(const PointD& f);
    // Each coordinate = MulDivRound(c, num, den).
    void MulDiv(std::int32_t num, std::int32_t den);

    bool IsAtMost(const Point& o) const { return x <= o.x && y <= o.y; }
    bool FitsWithin(std::int32_t limit) const { return x <= limit && y <= limit; }
    void Abs();
    void SwapXY();
    // abs(x) == abs(y): a 45-degree direction (or the zero vector).
    bool IsDiagonal() const;

    // fn(&x), then fn(&y).
    template <typename Fn>
    void ForEachCoordinate(Fn&& fn) {
        fn(&x);
        fn(&y);
    }

    // Rounded Hypot(x, y) (saturating at INT32_MAX).
    std::int32_t Length() const;
    double LengthSquared() const;
    std::int32_t MinCoordinate() const { return x < y ? x : y; }
    std::int32_t MaxAbs() const;
    void MaxWith(const Point& o);
    // Grows the vector by d: scale by d / Length + 1. A zero vector has no
    // direction and is left unchanged.
    void Lengthen(std::int32_t d);

    // atan2(y, x) and atan2(q.y - y, q.x - x), radians.
    double Angle() const;
    double AngleTo(const Point& q) const;

    // Adds gTranslation.
    void ApplyTranslation();
    // The one-point box, grown by gApertureHalfSize, added to gExtentBox.
    void AddToExtent() const;
};

// Component-wise sum and difference (64-bit, saturating).
Point operator+(const Point& a, const Point& b);
Point operator-(const Point& a, const Point& b);

struct PointD {
    double x = 0.0;
    double y = 0.0;

    void Set(std::int32_t px, std::int32_t py) {
        x = px;
        y = py;
    }
    void SetFromPoint(const Point& p) { Set(p.x, p.y); }
    void Scale(double f) {
        x *= f;
        y *= f;
    }
    void Divide(double d) {
        x /= d;
        y /= d;
    }
};

// x first, then y: -1, 0, 1.
int ComparePoints(const Point& p, const Point& q);
// Each coordinate (a + b) / 2 truncated toward zero.
Point MidpointOf(const Point& p, const Point& q);
void SwapPoints(Point& p, Point& q);
// Rounded Hypot of q - p (saturating at INT32_MAX).
std::int32_t Distance(const Point& p, const Point& q);
// |dx| + |dy| in 64 bits.
std::int64_t ManhattanDistance(const Point& p, const Point& q);
// v.MulDiv(length, v.Length()); a zero vector is left unchanged.
void ScaleToLength(Point& v, std::int32_t length);
// The segment's direction vector scaled to length.
Point DirectionOfLength(const Segment& s, std::int32_t length);
// ((w + 1) >> 1, (h + 1) >> 1).
Point HalfExtent(std::uint32_t w, std::uint32_t h);
// (rounded r cos a, rounded r sin a).
Point PolarToPoint(std::uint32_t r, double a);
// CrossProductSign(a, b) < 0.
bool IsClockwiseTurn(const Point& a, const Point& b);
// The corners (hx, hy), (hx, -hy), (-hx, -hy), (-hx, hy).
void SetRectangleCorners(Point out[4], std::int32_t hx, std::int32_t hy);

}  // namespace engine
