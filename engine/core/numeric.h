// Exact integer arithmetic for coordinates: rounding of doubles to coordinates,
// mul-div and rounded division, rounding to a step, 32-bit binary fractions,
// rotations held as a sine and cosine pair, wide integers for the rasteriser's
// large radii, and a quadratic solver.
//
// Rounding rules:
//   - a double becomes a coordinate by rounding to nearest with halves to even
//     (RoundToInt32; the rounding mode set by InitFloatingPointRounding);
//   - integer mul-div, rounded division and rounding to a step round halves
//     away from zero; products are formed in 64 bits.
#pragma once

#include <cstdint>

namespace engine {

struct Point;
struct Segment;

// Selects round-to-nearest for the floating-point environment; false when the
// mode cannot be set (start-up then fails). Every double-to-coordinate
// conversion of the program relies on it.
bool InitFloatingPointRounding();

// True when the current rounding mode is round-to-nearest.
bool IsRoundingToNearest();

// A double rounded to the nearest int32, halves to even (2.5 -> 2, 3.5 -> 4).
// Values beyond the int32 range saturate; NaN gives INT32_MIN, a value every
// range check refuses.
std::int32_t RoundToInt32(double v);

// A 64-bit value limited to the int32 range.
std::int32_t ClampToInt32(std::int64_t v);

// abs(v) and -v without overflow: INT32_MIN gives INT32_MAX.
std::int32_t AbsInt32(std::int32_t v);
std::int32_t NegateInt32(std::int32_t v);

// ---- Scaling and rounded division -------------------------------------------

// a x b / c through a 64-bit product. The half-divisor is c shifted right
// arithmetically (for a negative odd c that is c/2 rounded down); it is added
// when the product and c have the same sign (a zero product counts as positive)
// and subtracted otherwise, and the division truncates. For c > 0 this rounds
// to nearest with halves away from zero. A zero divisor gives 0; a quotient
// beyond 32 bits saturates.
std::int32_t MulDivRound(std::int32_t a, std::int32_t b, std::int32_t c);

// (a x b + c/2) / c with a 64-bit product (c == 0 gives 0; saturates).
std::uint32_t MulDivRoundUnsigned(std::uint32_t a, std::uint32_t b, std::uint32_t c);

// The fraction a / b (a < b) as a 32-bit binary fraction rounded to nearest:
// (a x 2^32 + b/2) / b. b == 0 gives 0; a >= b saturates at 0xFFFFFFFF.
std::uint32_t FractionToFixed32(std::uint32_t a, std::uint32_t b);

// The exact signed product.
std::int64_t Multiply64(std::int32_t a, std::int32_t b);

// a / c rounded with halves away from zero; c must be positive (c <= 0 gives 0).
std::int32_t Divide64Rounded(std::int64_t a, std::int32_t c);

// a / b rounded with halves away from zero; b must be positive (b <= 0 gives 0).
std::int32_t RoundedDivide(std::int32_t a, std::int32_t b);

// The nearest multiple of step, halves away from zero; step must be positive
// (step <= 0 returns the value unchanged).
std::int32_t RoundToMultiple(std::int32_t value, std::int32_t step);

// *value = RoundToMultiple(*value, step); returns it.
std::int32_t SnapToMultiple(std::int32_t* value, std::int32_t step);

// ---- Rotations --------------------------------------------------------------

// Degrees to radians.
inline constexpr double kRadiansPerDegree = 0.017453292519943295;
inline constexpr double kPi = 3.141592653589793;

// A rotation held as its sine and cosine (in that order). Unnormalised pairs
// (VectorRatio) rotate and scale at once.
struct Rotation {
    double sine = 0.0;
    double cosine = 1.0;

    void SetRadians(double radians);
    void SetDegrees(double degrees);
    // The direction of v: sine = v.y / length, cosine = v.x / length. A length
    // of 0 is replaced by the vector's length; a zero vector gives sine 0,
    // cosine 1.
    void FromVector(const Point& v, double length);
};

// An angle in degrees with its rotation and its radians.
struct Angle {
    double degrees = 0.0;
    Rotation rotation;
    double radians = 0.0;

    // Stores degrees, radians = degrees x pi/180, then UpdateRotation.
    void SetDegrees(double d);
    // Sine and cosine from the stored radians.
    void UpdateRotation();
};

// The element rotation in force when its angle is off the 45-degree grid
// (SetRotation sets it).
extern Angle gRotationAngle;

// x' = x cos - y sin, y' = x sin + y cos, each rounded once: counter-clockwise
// for positive angles.
void RotatePoint(Point& p, const Rotation& r);
void RotateSegment(Segment& s, const Rotation& r);
void RotatePointDegrees(Point& p, double degrees);
// RotatePoint by gRotationAngle, and its inverse (x' = x cos + y sin,
// y' = y cos - x sin). Both serve as point transforms.
void RotateByGlobalAngle(Point& p);
void UnrotateByGlobalAngle(Point& p);

// Points gRotationAngle's sine and cosine along (x, y) (0 and 1 for a zero
// vector) without touching its stored degrees or radians; returns the vector's
// rounded length.
std::int32_t SetGlobalRotationFromVector(std::int32_t x, std::int32_t y);

// The rotation and scale that carry a onto b, as a Rotation-ordered pair:
// sine = (a.x b.y - b.x a.y) / |a|^2, cosine = (a.x b.x + a.y b.y) / |a|^2.
// A zero a gives the identity (0, 1).
Rotation VectorRatio(const Point& a, const Point& b);

// ---- Wide integers ----------------------------------------------------------

// Three 32-bit words, least significant first; two's complement when signed.
struct Int96 {
    std::uint32_t w[3] = {0, 0, 0};
};

// Four 32-bit words, least significant first.
struct Int128 {
    std::uint32_t w[4] = {0, 0, 0, 0};
};

void AddInt96(Int96& a, const Int96& b);
void SubtractInt96(Int96& a, const Int96& b);
// out = in, or 0 - in when the top bit of in is set.
void AbsInt96(Int96& out, const Int96& in);
// a x= m; the top word saturates at 0xFFFFFFFF instead of overflowing.
void MultiplyInt96(Int96& a, std::uint32_t m);
// Unsigned comparison, top word first: -1, 0, 1.
int CompareInt96(const Int96& a, const Int96& b);

void AddInt128(Int128& a, const Int128& b);
void SubtractInt128(Int128& a, const Int128& b);
// a x= m; the carry out of the top word is lost.
void MultiplyInt128(Int128& a, std::uint32_t m);

// ---- Quadratic equation -----------------------------------------------------

// Roots of a x^2 + b x + c = 0. D = b^2 - 4ac; false when D is not >= 0 (NaN
// included) or a is 0, the outputs then unchanged. Otherwise
// out[0] = (sqrt(D) - b) / 2a, out[1] = (-sqrt(D) - b) / 2a.
bool SolveQuadratic(double out[2], double a, double b, double c);

}  // namespace engine
