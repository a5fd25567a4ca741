/*
 * Chooses and applies the rotation or mirror that moves points, holding it both as function
 * pointers and as exact values. SetRotation and SetMirror replace both forms together, so that
 * element walks through gPointTransform and callers of gElementTransform agree. They overwrite
 * gPointTransform, so a combined transform such as RotateAndTranslate has to be installed after
 * them, with the translation set before points are moved. SavedTransformState brackets a temporary
 * change. gPointTransform is separate for each thread; the rest of the transform state defined
 * here is shared.
 */
#include "engine/geometry/transform.h"

#include <cmath>

#include "engine/geometry/segment.h"

namespace engine {

// A new thread starts with IdentityTransform, whatever SetRotation has installed on another one.
constinit thread_local PointTransform gPointTransform = IdentityTransform;
Point gTranslation;
ElementTransform gElementTransform;
PointTransform gRotateTransform = IdentityTransform;
PointTransform gUnrotateTransform = IdentityTransform;
std::uint8_t gRotationQuarterTurns = 0;
std::int32_t gRotationDegrees = 0;

void IdentityTransform(Point&) {}

void SetPointTransform(PointTransform fn) { gPointTransform = fn ? fn : IdentityTransform; }

// Compares the function, not its effect: true after SetRotation(0) or SetRotation(360), but false
// for TranslateByGlobalOffset even with a zero translation.
bool IsIdentityTransform() { return gPointTransform == IdentityTransform; }

void SetTranslation(const Point& to, const Point& from) { gTranslation = to - from; }

void TranslateByGlobalOffset(Point& p) { p = p + gTranslation; }

void TransformCorners(Point p[4]) {
    for (int i = 0; i < 4; ++i) gPointTransform(p[i]);
}

// ---- Exact transforms ----------------------------------------------------------

namespace {
constexpr double kCos45 = 0.7071067811865476;
}

// The braces build a complete new point before the assignment, so both old coordinates are still
// read: (3, 1) becomes (-1, 3).
void Rotate90(Point& p) { p = {NegateInt32(p.y), p.x}; }
void Rotate180(Point& p) { p = {NegateInt32(p.x), NegateInt32(p.y)}; }
void Rotate270(Point& p) { p = {p.y, NegateInt32(p.x)}; }

void ScaleByCos45(Point& p, double a, double b) { p.SetRounded(a * kCos45, b * kCos45); }

// The copies are 64-bit because x - y and x + y can leave the int32 range. Rounding comes last:
// (10, 0) gives 7.07 on both axes, stored as (7, 7).
void Rotate45(Point& p) {
    const std::int64_t x = p.x, y = p.y;
    ScaleByCos45(p, static_cast<double>(x - y), static_cast<double>(x + y));
}
void Rotate135(Point& p) {
    const std::int64_t x = p.x, y = p.y;
    ScaleByCos45(p, static_cast<double>(-(x + y)), static_cast<double>(x - y));
}
void Rotate225(Point& p) {
    const std::int64_t x = p.x, y = p.y;
    ScaleByCos45(p, static_cast<double>(y - x), static_cast<double>(-(x + y)));
}
void Rotate315(Point& p) {
    const std::int64_t x = p.x, y = p.y;
    ScaleByCos45(p, static_cast<double>(x + y), static_cast<double>(y - x));
}

void NegateX(Point& p) { p.x = NegateInt32(p.x); }
void NegateY(Point& p) { p.y = NegateInt32(p.y); }

// ---- Rotation choice ----------------------------------------------------------

std::int32_t NormalizeDegrees(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    // The fraction goes first, then the sign is folded: -90.5 becomes -90, then 270. The reduction
    // also makes the value fit the int32 cast.
    double m = std::fmod(std::trunc(degrees), 360.0);
    if (m < 0) m += 360.0;
    return static_cast<std::int32_t>(m);
}

namespace {

// The exact transforms for a multiple of 45 degrees; general is set when the
// angle needs sine and cosine.
struct RotationChoice {
    PointTransform rotate = IdentityTransform;
    PointTransform unrotate = IdentityTransform;
    std::uint8_t quarterTurns = 0;
    bool general = false;
};

// Expects a finite angle and changes no global state, so the const methods of ElementTransform can
// use it too.
RotationChoice ChooseRotation(double degrees) {
    RotationChoice c;
    const std::int32_t whole = NormalizeDegrees(degrees);
    // Tests the untruncated angle, so 90.5 is not taken for a quarter turn although whole is 90.
    // For -90, whole is 270 and the count 3.
    if (std::fmod(degrees, 90.0) == 0.0) {
        c.quarterTurns = static_cast<std::uint8_t>(whole / 90);
        switch (c.quarterTurns) {
            case 1:
                c.rotate = Rotate90;
                c.unrotate = Rotate270;
                break;
            case 2:
                c.rotate = Rotate180;
                c.unrotate = Rotate180;
                break;
            case 3:
                c.rotate = Rotate270;
                c.unrotate = Rotate90;
                break;
            default:
                break;
        }
        return c;
    }
    c.quarterTurns = 4;
    if (std::fmod(degrees, 45.0) == 0.0) {
        // Multiples of 90 have already returned, so the quotient is 1, 3, 5 or 7. Each inverse is
        // the rotation that completes the full turn, such as 315 for 45.
        switch (whole / 45) {
            case 1:
                c.rotate = Rotate45;
                c.unrotate = Rotate315;
                break;
            case 3:
                c.rotate = Rotate135;
                c.unrotate = Rotate225;
                break;
            case 5:
                c.rotate = Rotate225;
                c.unrotate = Rotate135;
                break;
            default:
                c.rotate = Rotate315;
                c.unrotate = Rotate45;
                break;  // 7
        }
        return c;
    }
    c.general = true;
    // These two functions work from gRotationAngle, which is not set here; SetRotation stores the
    // angle before it installs them.
    c.rotate = RotateByGlobalAngle;
    c.unrotate = UnrotateByGlobalAngle;
    return c;
}

double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

bool ElementTransform::IsIdentity() const {
    return mirror == MirrorAxis::None && std::fmod(FiniteOrZero(degrees), 360.0) == 0.0;
}

std::uint8_t ElementTransform::QuarterTurns() const {
    return ChooseRotation(FiniteOrZero(degrees)).quarterTurns;
}

void ElementTransform::Apply(Point& p) const {
    // Mirroring must come before rotating: with mirror X and 90 degrees, (1, 0) goes to (-1, 0)
    // and then (0, -1), while the opposite order would end at (0, 1).
    if (mirror == MirrorAxis::X) NegateX(p);
    if (mirror == MirrorAxis::Y) NegateY(p);
    const double d = FiniteOrZero(degrees);
    const RotationChoice c = ChooseRotation(d);
    if (c.general) {
        // Passes its own angle, so applying a stored transform does not disturb gRotationAngle.
        RotatePointDegrees(p, d);
    } else {
        c.rotate(p);
    }
}

double ElementTransform::TransformAngle(double directionDegrees) const {
    double a = directionDegrees;
    // With mirror X and a 90 degree rotation, direction 30 becomes 150 and then 240.
    if (mirror == MirrorAxis::X) a = 180.0 - a;
    if (mirror == MirrorAxis::Y) a = -a;
    a = std::fmod(a + FiniteOrZero(degrees), 360.0);
    if (a < 0) a += 360.0;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which would fall outside
    // the half-open range.
    return a == 360.0 ? 0.0 : a;
}

std::uint8_t SetRotation(double degrees) {
    degrees = FiniteOrZero(degrees);
    gRotationDegrees = NormalizeDegrees(degrees);
    const RotationChoice c = ChooseRotation(degrees);
    // Exact angles do not use gRotationAngle, so it keeps its earlier value for them.
    if (c.general) gRotationAngle.SetDegrees(degrees);
    gRotateTransform = c.rotate;
    gUnrotateTransform = c.unrotate;
    gRotationQuarterTurns = c.quarterTurns;
    gElementTransform = ElementTransform{degrees, MirrorAxis::None};
    gPointTransform = gRotateTransform;
    return c.quarterTurns;
}

std::uint8_t SetRotation90() { return SetRotation(90.0); }

void SetMirror(MirrorAxis axis) {
    if (axis == MirrorAxis::None) {
        SetRotation(0.0);
        return;
    }
    const PointTransform fn = axis == MirrorAxis::X ? NegateX : NegateY;
    gRotateTransform = fn;
    // A mirror undoes itself, so one function serves in both directions.
    gUnrotateTransform = fn;
    // This differs from gElementTransform.QuarterTurns(), which gives 0 for a mirror because it
    // looks at the degrees alone.
    gRotationQuarterTurns = 2;
    gRotationDegrees = 0;
    gElementTransform = ElementTransform{0.0, axis};
    gPointTransform = fn;
}

void RotateAndTranslate(Point& p) {
    // Goes through gRotateTransform because this function may itself be installed as
    // gPointTransform, where calling that pointer would recurse without end. With Rotate90 and
    // translation (10, 0), (1, 0) becomes (0, 1) and then (10, 1).
    gRotateTransform(p);
    p = p + gTranslation;
}

void ResetGeometryState() {
    // This pointer and gApertureHalfSize are thread-local, so they are reset for the calling
    // thread alone.
    gPointTransform = IdentityTransform;
    gTranslation = {};
    gElementTransform = {};
    gRotateTransform = IdentityTransform;
    gUnrotateTransform = IdentityTransform;
    gRotationQuarterTurns = 0;
    gRotationDegrees = 0;
    gRotationAngle = {};
    gExtentBox.SetEmpty();
    gApertureHalfSize = {};
}

// Leaves out gTranslation, so a translation set during the object's lifetime stays in force.
// Nested objects must end in reverse order, on the thread that made them, for the outer state to
// return.
SavedTransformState::SavedTransformState()
    : point_(gPointTransform),
      rotate_(gRotateTransform),
      unrotate_(gUnrotateTransform),
      quarterTurns_(gRotationQuarterTurns),
      degrees_(gRotationDegrees),
      angle_(gRotationAngle),
      transform_(gElementTransform) {}

SavedTransformState::~SavedTransformState() {
    gPointTransform = point_;
    gRotateTransform = rotate_;
    gUnrotateTransform = unrotate_;
    gRotationQuarterTurns = quarterTurns_;
    gRotationDegrees = degrees_;
    // The angle has to return with the pointers, since a general rotation depends on both.
    gRotationAngle = angle_;
    gElementTransform = transform_;
}

}  // namespace engine
