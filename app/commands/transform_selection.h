// Rotate, mirror and scale the selection about one fixed point: the centre of
// the selected elements or the cursor. Elements drawn with an aperture that
// the transform changes take a transformed aperture: the same D code changed
// in place when every element of the job takes part (the old shape kept for
// undo), otherwise an equal D code or a new one.
#pragma once

#include <cstdint>

#include "engine/geometry/point.h"

namespace app {

// The angle last entered for Rotate (initially 90) and the scale factors.
extern double gRotateAngle;
extern double gScaleFactorX;
extern double gScaleFactorY;
// The fixed point of the transform running or last run.
extern engine::Point gTransformCentre;

// The transform-centre dialog for the verb ("Rotate", "Mirror"); the result
// of the dialog (ui::IDOK when accepted).
int AskTransformCenter(const char* verb);
// Rotate...: the angle asked, then ApplyRotation.
void RotateSelection();
// The selection turned by gRotateAngle; a whole number of turns does nothing.
void ApplyRotation();
// Mirror X (horizontal: x -> -x) or Mirror Y about the centre.
void MirrorSelection(bool horizontal);
// Scale...: the factors and the centre asked, then ScaleSelection.
void ScaleSelectionCommand();
// The selection scaled by the factors in one undo step.
void ScaleSelection();

// The centre of the selected elements (their box grown by the apertures), or
// the cursor when the selection shows nothing.
engine::Point SelectionCentre();
// The fixed point the options choose, kept in gTransformCentre.
engine::Point SetTransformCentre();
// The rotation or mirror that SetRotation or SetMirror selected, applied to
// the selection in one undo step. False when the walk did not complete.
bool TransformSelection(bool mirror);

void ResetTransformSelectionState();

}  // namespace app
