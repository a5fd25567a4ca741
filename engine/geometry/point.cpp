/*
 * Does the basic arithmetic on integer points: range checks, rounding, scaling, lengths, angles
 * and small vector helpers. Results computed in doubles pass through RoundToInt32, mostly by way
 * of SetRounded, while sums and differences are formed in 64 bits and clamped. Scaling by a ratio
 * of integers goes through MulDiv instead. Operations that need a direction check for a zero
 * length first and leave the vector alone.
 */
#include "engine/geometry/point.h"

#include <cmath>
#include <cstdlib>

#include "engine/geometry/line.h"
#include "engine/geometry/segment.h"
#include "engine/geometry/transform.h"

namespace engine {

// Takes 64 bits so that a caller can test a sum or product before narrowing it.
bool IsCoordinateInRange(std::int64_t v) { return v >= -kCoordinateLimit && v <= kCoordinateLimit; }
bool IsLengthInRange(std::int64_t v) { return v >= 1 && v <= kCoordinateLimit; }
bool IsSizeInRange(std::uint32_t v) { return v <= static_cast<std::uint32_t>(kCoordinateLimit); }

// Compares instead of subtracting, because a - b can overflow for values of opposite sign.
int CompareInts(std::int32_t a, std::int32_t b) { return (a > b) - (a < b); }

// The early returns keep axis-parallel lengths exact, with no squaring or root.
double Hypot(double x, double y) {
    if (x == 0.0) return std::fabs(y);
    if (y == 0.0) return std::fabs(x);
    return std::sqrt(x * x + y * y);
}

// ---- Point --------------------------------------------------------------------

bool Point::IsInRange() const { return IsCoordinateInRange(x) && IsCoordinateInRange(y); }

void Point::SetRounded(double px, double py) {
    x = RoundToInt32(px);
    y = RoundToInt32(py);
}

void Point::SetFromPointD(const PointD& p) { SetRounded(p.x, p.y); }
void Point::Scale(double f) { SetRounded(x * f, y * f); }
void Point::Divide(double d) { SetRounded(x / d, y / d); }
void Point::ScaleXY(const PointD& f) { SetRounded(x * f.x, y * f.y); }
void Point::DivideXY(const PointD& f) { SetRounded(x / f.x, y / f.y); }

void Point::MulDiv(std::int32_t num, std::int32_t den) {
    x = MulDivRound(x, num, den);
    y = MulDivRound(y, num, den);
}

void Point::Abs() {
    x = AbsInt32(x);
    y = AbsInt32(y);
}

void Point::SwapXY() {
    const std::int32_t t = x;
    x = y;
    y = t;
}

// The 64-bit absolute value also holds the magnitude of INT32_MIN.
bool Point::IsDiagonal() const { return std::llabs(x) == std::llabs(y); }

std::int32_t Point::Length() const { return RoundToInt32(Hypot(x, y)); }

double Point::LengthSquared() const {
    const double dx = x, dy = y;
    return dx * dx + dy * dy;
}

std::int32_t Point::MaxAbs() const {
    const std::int32_t ax = AbsInt32(x), ay = AbsInt32(y);
    return ax > ay ? ax : ay;
}

void Point::MaxWith(const Point& o) {
    if (o.x > x) x = o.x;
    if (o.y > y) y = o.y;
}

// A negative d shortens. For (3, 4) and d = 5 the length is 5, the factor 2 and the result (6, 8).
void Point::Lengthen(std::int32_t d) {
    const std::int32_t length = Length();
    if (length == 0) return;  // no direction to grow along
    Scale(static_cast<double>(d) / length + 1.0);
}

double Point::Angle() const { return std::atan2(static_cast<double>(y), static_cast<double>(x)); }

// Converting q's coordinate to double before subtracting keeps the difference from overflowing 32
// bits.
double Point::AngleTo(const Point& q) const {
    return std::atan2(static_cast<double>(q.y) - y, static_cast<double>(q.x) - x);
}

void Point::ApplyTranslation() { *this = *this + gTranslation; }

void Point::AddToExtent() const {
    Segment box{x, y, x, y};
    box.AddBoxToExtent();
}

Point operator+(const Point& a, const Point& b) {
    return {ClampToInt32(static_cast<std::int64_t>(a.x) + b.x),
            ClampToInt32(static_cast<std::int64_t>(a.y) + b.y)};
}

Point operator-(const Point& a, const Point& b) {
    return {ClampToInt32(static_cast<std::int64_t>(a.x) - b.x),
            ClampToInt32(static_cast<std::int64_t>(a.y) - b.y)};
}

// ---- Free point functions -----------------------------------------------------

int ComparePoints(const Point& p, const Point& q) {
    const int c = CompareInts(p.x, q.x);
    return c != 0 ? c : CompareInts(p.y, q.y);
}

Point MidpointOf(const Point& p, const Point& q) {
    // Division of the 64-bit sum truncates toward zero: (-3 + 0) / 2 == -1.
    return {static_cast<std::int32_t>((static_cast<std::int64_t>(p.x) + q.x) / 2),
            static_cast<std::int32_t>((static_cast<std::int64_t>(p.y) + q.y) / 2)};
}

void SwapPoints(Point& p, Point& q) {
    const Point t = p;
    p = q;
    q = t;
}

std::int32_t Distance(const Point& p, const Point& q) {
    return RoundToInt32(Hypot(static_cast<double>(q.x) - p.x, static_cast<double>(q.y) - p.y));
}

std::int64_t ManhattanDistance(const Point& p, const Point& q) {
    return std::llabs(static_cast<std::int64_t>(q.x) - p.x) +
           std::llabs(static_cast<std::int64_t>(q.y) - p.y);
}

// The divisor is the rounded length, so the result can miss the requested length slightly. (3, 4)
// scaled to 10 is multiplied by 10 / 5 and gives (6, 8).
void ScaleToLength(Point& v, std::int32_t length) {
    const std::int32_t current = v.Length();
    if (current == 0) return;  // a zero vector has no direction
    v.MulDiv(length, current);
}

Point DirectionOfLength(const Segment& s, std::int32_t length) {
    Point d = s.Delta();
    ScaleToLength(d, length);
    return d;
}

// Halves round up, so 5 gives 3. Widening before the + 1 keeps the largest 32-bit size from
// wrapping to 0.
Point HalfExtent(std::uint32_t w, std::uint32_t h) {
    return {ClampToInt32(static_cast<std::int64_t>((static_cast<std::uint64_t>(w) + 1) >> 1)),
            ClampToInt32(static_cast<std::int64_t>((static_cast<std::uint64_t>(h) + 1) >> 1))};
}

Point PolarToPoint(std::uint32_t r, double a) {
    Point p;
    p.SetRounded(r * std::cos(a), r * std::sin(a));
    return p;
}

// Parallel vectors have a zero cross product and count as not clockwise.
bool IsClockwiseTurn(const Point& a, const Point& b) { return CrossProductSign(a, b) < 0; }

// For positive hx and hy the corners run clockwise with y pointing up, starting at the upper
// right.
void SetRectangleCorners(Point out[4], std::int32_t hx, std::int32_t hy) {
    const std::int32_t nx = NegateInt32(hx), ny = NegateInt32(hy);
    out[0] = {hx, hy};
    out[1] = {hx, ny};
    out[2] = {nx, ny};
    out[3] = {nx, hy};
}

}  // namespace engine
