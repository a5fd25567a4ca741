// The shared point transform that move, rotate and mirror commands run over
// every element, together with the global translation and rotation set-up.
//
// The current element transform exists in two forms:
//   - function pointers (gPointTransform, gRotateTransform,
//     gUnrotateTransform) plus gRotationQuarterTurns and the display angle
//     gRotationDegrees (0..359), used by the element walks;
//   - gElementTransform, the precise version (double degrees, mirror axis),
//     for code that needs the geometry and not just moved points, such as
//     thermal angles, target orientation, polygon winding and the rotate and
//     mirror commands. Rotating by 0 degrees is still a rotation, not a mirror.
#pragma once

#include <cstdint>

#include "engine/core/numeric.h"
#include "engine/geometry/point.h"

namespace engine {

// A transform of one point, in place.
using PointTransform = void (*)(Point&);

void IdentityTransform(Point& p);

// The active point transform (IdentityTransform when none) and the global
// translation added by the translate operations.
extern thread_local PointTransform gPointTransform;
extern Point gTranslation;

// fn == nullptr selects IdentityTransform.
void SetPointTransform(PointTransform fn);
bool IsIdentityTransform();
// gTranslation = to - from.
void SetTranslation(const Point& to, const Point& from);
// Adds gTranslation (usable as a point transform).
void TranslateByGlobalOffset(Point& p);
// gPointTransform on four points.
void TransformCorners(Point p[4]);

// ---- Exact transforms ----------------------------------------------------------

// Counter-clockwise quarter turns: (x, y) -> (-y, x), (-x, -y), (y, -x).
void Rotate90(Point& p);
void Rotate180(Point& p);
void Rotate270(Point& p);
// 45-degree steps: the integer sums and differences (formed in 64 bits) scaled
// by cos 45 = 0.7071067811865476 and rounded once.
void Rotate45(Point& p);
void Rotate135(Point& p);
void Rotate225(Point& p);
void Rotate315(Point& p);
// p = (rounded a x cos 45, rounded b x cos 45).
void ScaleByCos45(Point& p, double a, double b);
// Mirrors: (x, y) -> (-x, y) and (x, y) -> (x, -y).
void NegateX(Point& p);
void NegateY(Point& p);

// ---- The element transform -------------------------------------------------------

enum class MirrorAxis : std::uint8_t {
    None = 0,
    X = 1,  // Mirror X: (x, y) -> (-x, y)
    Y = 2,  // Mirror Y: (x, y) -> (x, -y)
};

// An exact rotate-and-mirror: a point is first mirrored on the axis, then
// rotated counter-clockwise about the origin by degrees. Exact multiples of
// 45 degrees use the exact transforms above, any other angle the sine and
// cosine of the angle, so Apply moves a point exactly as the point transform
// that SetRotation or SetMirror installs for the same value.
struct ElementTransform {
    double degrees = 0.0;
    MirrorAxis mirror = MirrorAxis::None;

    // The transform reverses orientation (polygon vertex order, arc sense,
    // target figure handedness).
    bool IsMirror() const { return mirror != MirrorAxis::None; }
    // No mirror and a whole number of turns.
    bool IsIdentity() const;
    // 0..3 for exact multiples of 90 degrees, 4 for any other angle.
    std::uint8_t QuarterTurns() const;
    void Apply(Point& p) const;
    // The image of a direction given in degrees counter-clockwise from +x:
    // mirror X gives 180 - a, mirror Y gives -a, then the rotation is added.
    // The result is in [0, 360).
    double TransformAngle(double directionDegrees) const;
};

// The exact value of the current element transform.
extern ElementTransform gElementTransform;

// The transform picked by SetRotation or SetMirror and its inverse, the
// quarter-turn count (0..3, or 4 when the angle is not a multiple of 90) and
// the angle in whole degrees (0..359) for display.
extern PointTransform gRotateTransform;
extern PointTransform gUnrotateTransform;
extern std::uint8_t gRotationQuarterTurns;
extern std::int32_t gRotationDegrees;

// Truncates toward zero, then modulo 360, plus 360 when negative (0..359).
std::int32_t NormalizeDegrees(double degrees);

// Selects the rotation by degrees: gRotationDegrees, the rotate and unrotate
// transforms (exact for multiples of 45 degrees, gRotationAngle otherwise),
// gRotationQuarterTurns, gElementTransform = {degrees, none} and
// gPointTransform = the rotate transform. Returns the quarter turns (4 for
// angles that are not multiples of 90).
std::uint8_t SetRotation(double degrees);
std::uint8_t SetRotation90();

// Selects a mirror: both transforms NegateX (axis X) or NegateY (axis Y), two
// quarter turns, gRotationDegrees 0, gElementTransform = {0, axis} and
// gPointTransform = the mirror. MirrorAxis::None selects SetRotation(0).
void SetMirror(MirrorAxis axis);

// gRotateTransform, then add gTranslation (the transform of rotate-and-move
// commands).
void RotateAndTranslate(Point& p);

// The rotation and mirror state (the transforms, quarter turns, degrees, angle
// and element transform) taken when made and put back when it goes.
class SavedTransformState {
  public:
    SavedTransformState();
    ~SavedTransformState();
    SavedTransformState(const SavedTransformState&) = delete;
    SavedTransformState& operator=(const SavedTransformState&) = delete;

  private:
    PointTransform point_;
    PointTransform rotate_;
    PointTransform unrotate_;
    std::uint8_t quarterTurns_;
    std::int32_t degrees_;
    Angle angle_;
    ElementTransform transform_;
};

// Restores the module state of the geometry values: identity transform, zero
// translation, no rotation, an empty gExtentBox and a zero gApertureHalfSize.
void ResetGeometryState();

}  // namespace engine
