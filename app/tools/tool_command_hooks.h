// Commands that the view's tools and shape commands call on their final
// click. The editing commands and the aperture editor set these at start-up;
// until then each default says the command is not available and changes
// nothing.
#pragma once

#include "engine/core/hook.h"

namespace engine {
class CDCodeRangeList;
struct ElementRegister;
struct LayerSet;
struct Segment;
}  // namespace engine

namespace app {

// Moves (true) or copies (false) the selection from the mark to the cursor.
extern engine::Hook<void(bool move)> MoveOrCopySelectionToCursorHook;
// Moves the selected trace ends inside the rubber band from the mark to the cursor.
extern engine::Hook<void()> StretchSelectedTracesHook;
// Moves the visible layers holding data from the mark to the cursor.
extern engine::Hook<void()> MoveVisibleLayersHook;
// Moves the layers of the set holding data from the mark to the cursor.
extern engine::Hook<void(const engine::LayerSet& layers)> MoveChosenLayersHook;
// The transform-centre dialog for "Rotate" or "Mirror"; 1 when accepted.
extern engine::Hook<int(const char* verb)> AskTransformCenterHook;
// Asks the angle and rotates the selection about the chosen centre.
extern engine::Hook<void()> RotateSelectionHook;
// Mirrors the selection in X (true) or Y (false) about the chosen centre.
extern engine::Hook<void(bool horizontal)> MirrorSelectionHook;
// Cuts the selection at the rubber band's rectangle, deleting the inside
// pieces when asked; runs in the caller's undo step. True when anything changed.
extern engine::Hook<bool(bool deleteInside)> ClipSelectionToToolRectangleHook;
// A pad of a rectangle aperture the size of the box, at its centre, with
// that D code made current; false when no aperture can be had.
extern engine::Hook<bool(engine::ElementRegister* out, const engine::Segment& box)>
    MakeRectanglePadHook;
// Proposes the screen density from the dragged frame and stores the answer.
extern engine::Hook<void()> CalibrateScreenHook;

// The aperture being edited gets a new shape type; false when refused.
extern engine::Hook<bool(int shapeType)> ChangeEditedApertureShapeHook;
// Edits the current D code's dimensions, applying them also to the list's D codes.
extern engine::Hook<void(engine::CDCodeRangeList* list)> EditApertureDimensionsHook;
// Blanks (1), unblanks (0) or toggles (negative) a D code; true when it changed.
extern engine::Hook<bool(int mode, int dcode)> SetDCodeBlankedHook;

// Puts every hook above back to its default (between runs of the shell).
void ResetToolCommandHooks();

}  // namespace app
