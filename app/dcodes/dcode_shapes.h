// Shape changes of the apertures being edited, shared by the D Code Table
// and the view's aperture commands: a new shape type, blanking, and the
// dimensions of the current D code. The shape being edited for the selected
// rows is the template; it owns its data only while an edit runs.
#pragma once

#include <cstdint>

#include "app/commands/command_ids.h"
#include "engine/apertures/aperture_shape.h"

namespace engine {
class CDCodeRangeList;
struct ApertureSlot;
}  // namespace engine

namespace app {

// Type 18: not set yet (the template holds nothing of its own).
inline constexpr uint8_t kTemplateNotSet = 18;

extern engine::ApertureShape gShapeTemplate;
// Custom Apertures > Rounded Ends OK.
extern uint8_t gRoundedEndsOK;
// The custom-aperture command that runs (CustomApertureAction).
extern uint8_t gCustomApertureAction;

enum CustomApertureAction : uint8_t {
    kImportFromFile = 1,
    kExportToFile = 2,
    kReplaceWithPrimitives = 3,
    kReplaceWithSubfigures = 4,
};

// The shape type of a Shape command (32953..32968); -1 for another id.
int ShapeTypeOfCommand(CommandId id);
// The Shape command of a type; 0 when no command gives it.
CommandId ShapeCommandOfType(int type);

// The template's data released and the template back to "not set".
void ReleaseShapeTemplate();
// The template becomes an owned copy of the shape.
bool CopyIntoShapeTemplate(const engine::ApertureShape& shape);

// The edited aperture (formats::gEditedAperture) takes the type; false only
// when a conversion to a custom aperture fails.
bool ChangeEditedApertureShape(int shapeType);
// (Blanking a D code, SetDCodeBlanked, is the Blank D Codes dialog's.)
// The dimensions editor of the current D code, applied also to the D codes
// of the list (defined when missing).
void EditApertureDimensions(engine::CDCodeRangeList* list);
// A redraw when the edited aperture has uses; then the open table refreshed
// when asked.
void RedrawIfEditedApertureUsed(bool refreshTable);
// A redraw of everything drawn with apertures.
void MarkApertureRedraw();
// The template applied to the edited aperture (a custom template gives its
// name and source kind first); false when the copy fails.
bool ApplyTemplateToEditedAperture();

// Points the view's aperture hooks at these commands (start-up).
void InstallDCodeHooks();
void ResetDCodeShapesState();

}  // namespace app
