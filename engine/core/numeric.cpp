/*
 * Coordinate arithmetic here runs in wider intermediates, and most of it saturates on the way back
 * to 32 bits, so an oversized result stops at a limit instead of wrapping. Rotations are first
 * prepared as a sine and cosine pair and then applied to points, with the final rounding left to
 * Point::SetRounded. The global-angle functions share gRotationAngle, which leaves points unturned
 * until it is set. The multiword helpers carry or borrow from the lowest word upwards and serve
 * both the 96-bit and the 128-bit type.
 */
#include "engine/core/numeric.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace engine {

namespace {
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
}  // namespace

bool InitFloatingPointRounding() {
    // The mode is read back after it is set, so true means that it is in force and not merely that
    // the call was accepted.
    if (std::fesetround(FE_TONEAREST) != 0) return false;
    return IsRoundingToNearest();
}

bool IsRoundingToNearest() { return std::fegetround() == FE_TONEAREST; }

std::int32_t RoundToInt32(double v) {
    // NaN compares false with both limits and would reach the cast, where the conversion is
    // undefined, so it is caught first.
    if (std::isnan(v)) return std::numeric_limits<std::int32_t>::min();
    const double r = std::nearbyint(v);
    // The limits are tested after rounding because 2147483647.5 rounds to 2147483648, which the
    // cast could not hold.
    if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

std::int32_t ClampToInt32(std::int64_t v) {
    if (v > kInt32Max) return static_cast<std::int32_t>(kInt32Max);
    if (v < kInt32Min) return static_cast<std::int32_t>(kInt32Min);
    return static_cast<std::int32_t>(v);
}

std::int32_t AbsInt32(std::int32_t v) {
    // Widening comes before the negation, since 2147483648 exists in 64 bits but not in 32.
    return ClampToInt32(v < 0 ? -static_cast<std::int64_t>(v) : v);
}

std::int32_t NegateInt32(std::int32_t v) { return ClampToInt32(-static_cast<std::int64_t>(v)); }

// ---- Scaling and rounded division -------------------------------------------

std::int32_t MulDivRound(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0) return 0;
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    const std::int64_t h = c >> 1;  // arithmetic: -3 >> 1 == -2
    const bool sameSign = (p >= 0) == (c > 0);
    // With c = 2, a product of 7 gives (7 + 1) / 2 = 4 and a product of -7 gives (-7 - 1) / 2 =
    // -4.
    return ClampToInt32((sameSign ? p + h : p - h) / c);
}

std::uint32_t MulDivRoundUnsigned(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (c == 0) return 0;
    // The largest product plus the largest half-divisor still fits in 64 unsigned bits, so only
    // the quotient needs limiting.
    const std::uint64_t q = (static_cast<std::uint64_t>(a) * b + (c >> 1)) / c;
    return q > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(q);
}

std::uint32_t FractionToFixed32(std::uint32_t a, std::uint32_t b) {
    if (b == 0) return 0;
    if (a >= b) return 0xFFFFFFFFu;
    const std::uint64_t q = ((static_cast<std::uint64_t>(a) << 32) + (b >> 1)) / b;
    return q > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(q);
}

std::int64_t Multiply64(std::int32_t a, std::int32_t b) { return static_cast<std::int64_t>(a) * b; }

std::int32_t Divide64Rounded(std::int64_t a, std::int32_t c) {
    // Refusing negative divisors as well as zero lets the sign of a alone decide the rounding
    // direction below.
    if (c <= 0) return 0;
    const std::int64_t h = c >> 1;
    return ClampToInt32(a >= 0 ? (a + h) / c : (a - h) / c);
}

std::int32_t RoundedDivide(std::int32_t a, std::int32_t b) {
    if (b <= 0) return 0;
    const std::int64_t h = b >> 1;
    const std::int64_t wide = a;
    return ClampToInt32(wide >= 0 ? (wide + h) / b : (wide - h) / b);
}

std::int32_t RoundToMultiple(std::int32_t value, std::int32_t step) {
    if (step <= 0) return value;
    const std::int64_t half = step >> 1;
    // For step 10, 25 becomes 30 and stays 30, while 24 becomes 29 and drops to 20. The remainder
    // takes the sign of t, so -25 gives -30 in the same way.
    const std::int64_t t = value >= 0 ? static_cast<std::int64_t>(value) + half
                                      : static_cast<std::int64_t>(value) - half;
    // Saturation wins over the step: 2147483647 with step 10 stays 2147483647.
    return ClampToInt32(t - t % step);
}

std::int32_t SnapToMultiple(std::int32_t* value, std::int32_t step) {
    *value = RoundToMultiple(*value, step);
    return *value;
}

// ---- Rotations --------------------------------------------------------------

Angle gRotationAngle;

void Rotation::SetRadians(double radians) {
    sine = std::sin(radians);
    cosine = std::cos(radians);
}

void Rotation::SetDegrees(double degrees) { SetRadians(degrees * kRadiansPerDegree); }

// A nonzero length is used as given, so one that differs from the vector's own yields a pair that
// also scales. For (3, 4) and length 5 the sine is 0.8 and the cosine 0.6.
void Rotation::FromVector(const Point& v, double length) {
    if (length == 0.0) length = v.Length();
    if (length == 0.0) {
        sine = 0.0;
        cosine = 1.0;
        return;
    }
    sine = v.y / length;
    cosine = v.x / length;
}

void Angle::SetDegrees(double d) {
    degrees = d;
    radians = d * kRadiansPerDegree;
    UpdateRotation();
}

// Only radians is read, so writing degrees directly has no effect on the rotation.
void Angle::UpdateRotation() { rotation.SetRadians(radians); }

void RotatePoint(Point& p, const Rotation& r) {
    const double x = p.x;
    const double y = p.y;
    // Both results come from the old coordinates and are stored together; y' must not see the new
    // x. At 90 degrees (10, 0) becomes (0, 10).
    p.SetRounded(x * r.cosine - y * r.sine, x * r.sine + y * r.cosine);
}

void RotateSegment(Segment& s, const Rotation& r) {
    s.ForEachPoint([&r](Point& p) { RotatePoint(p, r); });
}

void RotatePointDegrees(Point& p, double degrees) {
    Rotation r;
    r.SetDegrees(degrees);
    RotatePoint(p, r);
}

void RotateByGlobalAngle(Point& p) { RotatePoint(p, gRotationAngle.rotation); }

// Swapping the sign of the sine undoes the turn only for a pair of unit length, and rounding can
// still leave a small difference after a round trip.
void UnrotateByGlobalAngle(Point& p) {
    const Rotation& r = gRotationAngle.rotation;
    const double x = p.x;
    const double y = p.y;
    p.SetRounded(x * r.cosine + y * r.sine, y * r.cosine - x * r.sine);
}

std::int32_t SetGlobalRotationFromVector(std::int32_t x, std::int32_t y) {
    const Point v{x, y};
    const std::int32_t length = v.Length();
    // A later UpdateRotation on gRotationAngle would replace this direction with the one from its
    // stored radians.
    gRotationAngle.rotation.FromVector(v, length);
    return length;
}

Rotation VectorRatio(const Point& a, const Point& b) {
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    const double n = ax * ax + ay * ay;
    if (n == 0.0) return Rotation{};
    // For a = (2, 0) and b = (0, 6) this gives sine 12 / 4 = 3 and cosine 0, a quarter turn that
    // triples the length.
    return Rotation{(ax * by - bx * ay) / n, (ax * bx + ay * by) / n};
}

// ---- Wide integers ----------------------------------------------------------

namespace {
template <std::size_t N>
void AddWords(std::uint32_t (&a)[N], const std::uint32_t (&b)[N]) {
    // The carry out of the top word is dropped, so sums wrap, which is what makes two's complement
    // values add correctly.
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::uint64_t sum = static_cast<std::uint64_t>(a[i]) + b[i] + carry;
        a[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
}

template <std::size_t N>
void SubtractWords(std::uint32_t (&a)[N], const std::uint32_t (&b)[N]) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < N; ++i) {
        // The sum needs 64 bits: 0xFFFFFFFF plus a borrow would become 0 in 32 bits and the borrow
        // would be lost.
        const std::uint64_t sub = static_cast<std::uint64_t>(b[i]) + borrow;
        borrow = a[i] < sub ? 1 : 0;
        a[i] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(a[i]) - sub);
    }
}

// a x= m word by word; returns the carry out of the top word.
template <std::size_t N>
std::uint64_t MultiplyWords(std::uint32_t (&a)[N], std::uint32_t m, std::size_t words) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < words; ++i) {
        const std::uint64_t prod = static_cast<std::uint64_t>(a[i]) * m + carry;
        a[i] = static_cast<std::uint32_t>(prod);
        carry = prod >> 32;
    }
    return carry;
}
}  // namespace

void AddInt96(Int96& a, const Int96& b) { AddWords(a.w, b.w); }
void SubtractInt96(Int96& a, const Int96& b) { SubtractWords(a.w, b.w); }

void AbsInt96(Int96& out, const Int96& in) {
    if ((in.w[2] & 0x80000000u) == 0) {
        out = in;
        return;
    }
    // The result is built in a local, so out and in may be the same object. The most negative
    // value comes back unchanged, having no positive counterpart.
    Int96 zero;
    SubtractWords(zero.w, in.w);
    out = zero;
}

void MultiplyInt96(Int96& a, std::uint32_t m) {
    // Only the two low words go through the helper; the top word is multiplied separately so that
    // its overflow can be seen and capped.
    const std::uint64_t carry = MultiplyWords(a.w, m, 2);
    const std::uint64_t top = static_cast<std::uint64_t>(a.w[2]) * m + carry;
    a.w[2] = top > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(top);
}

// The highest differing word decides. A negative value ranks above a positive one here, so signed
// values need AbsInt96 first to compare magnitudes.
int CompareInt96(const Int96& a, const Int96& b) {
    for (int i = 2; i >= 0; --i) {
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    }
    return 0;
}

void AddInt128(Int128& a, const Int128& b) { AddWords(a.w, b.w); }
void SubtractInt128(Int128& a, const Int128& b) { SubtractWords(a.w, b.w); }
void MultiplyInt128(Int128& a, std::uint32_t m) { MultiplyWords(a.w, m, 4); }

// ---- Quadratic equation -----------------------------------------------------

bool SolveQuadratic(double out[2], double a, double b, double c) {
    if (a == 0.0) return false;
    const double d = b * b - 2.0 * (2.0 * a * c);
    // The negated test also rejects NaN, which a plain d < 0.0 would let through.
    if (!(d >= 0.0)) return false;
    const double root = std::sqrt(d);
    // For 1, -3, 2 the discriminant is 1 and the roots are 2 and 1. A negative a reverses the
    // order, making out[0] the smaller root.
    out[0] = (root - b) / (2.0 * a);
    out[1] = (-root - b) / (2.0 * a);
    return true;
}

}  // namespace engine
