/*
 * Gives the aperture under formats::gEditedAperture a new shape type, or writes onto it the
 * dimensions set in the editor. Callers point gEditedAperture at a slot first, and both changes
 * return false when it is null. Dimensions travel through gShapeTemplate: CopyIntoShapeTemplate
 * fills it, EditShapeTemplate lets the user change it, ApplyTemplateToEditedAperture writes it to
 * one slot after another, and ReleaseShapeTemplate ends the edit. A redraw is only flagged here,
 * through gRedrawPending.
 */
#include "app/dcodes/dcode_shapes.h"

#include "app/dcodes/dcode_table.h"
#include "app/dcodes/shape_dialogs.h"
#include "app/dialogs/blank_dcodes.h"
#include "app/tools/tool_command_hooks.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/thermal.h"
#include "engine/apertures/tool_table.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/job/dcode_range.h"
#include "engine/job/undo.h"
#include "formats/gerber/aperture_files.h"

namespace app {

using engine::ApertureShape;

// Starts as kTemplateNotSet so that the first ReleaseShapeTemplate finds no shape data to release.
ApertureShape gShapeTemplate = [] {
    ApertureShape shape;
    shape.type = kTemplateNotSet;
    return shape;
}();
uint8_t gRoundedEndsOK = 0;
uint8_t gCustomApertureAction = 0;

namespace {

struct ShapeCommand {
    CommandId id;
    int type;
};

constexpr ShapeCommand kShapeMenuTypes[] = {
    {kShapeRoundCommand, engine::kRoundShape},
    {kShapeSquareCommand, engine::kSquareShape},
    {kShapeRectangleCommand, engine::kRectangleShape},
    {kShapeObroundCommand, engine::kObroundShape},
    {kShapeDrawnObroundCommand, engine::kDrawnObroundShape},
    {kShapeThermalCommand, engine::kThermalShape},
    {kShapeTargetCommand, engine::kTargetShape},
    {kShapeDiamondCommand, engine::kDiamondShape},
    {kShapeRoundedRectangleCommand, engine::kRoundedRectangleShape},
    {kShapeOctagonCommand, engine::kOctagonShape},
    {kShapeNcToolCommand, engine::kNcToolShape},
    {kShapeCustomCommand, engine::kCustomShape},
    {kShapeDrawnTargetCommand, engine::kDrawnTargetShape},
    {kShapeUndefinedCommand, engine::kUndefinedShape},
    {kShapeBlankUnblankCommand, engine::kBlankedShape},
    {kShapePolygonOutlineCommand, engine::kPolygonOutlineShape},
};

engine::ApertureSlot* EditedSlot() { return formats::gEditedAperture; }

}  // namespace

int ShapeTypeOfCommand(CommandId id) {
    for (const ShapeCommand& c : kShapeMenuTypes)
        if (c.id == id) return c.type;
    return -1;
}

CommandId ShapeCommandOfType(int type) {
    for (const ShapeCommand& c : kShapeMenuTypes)
        if (c.type == type) return c.id;
    return 0;
}

// Leaves the type at kUndefinedShape, which is also a real shape type. A caller that tests for
// kTemplateNotSet has to set it after this call.
void ReleaseShapeTemplate() {
    if (gShapeTemplate.type != kTemplateNotSet) engine::ReleaseShapeData(&gShapeTemplate);
    gShapeTemplate = ApertureShape{};
    gShapeTemplate.type = engine::kUndefinedShape;
}

bool CopyIntoShapeTemplate(const ApertureShape& shape) {
    // The former data goes before the assignment, so the argument must not be gShapeTemplate
    // itself: it would be cleared before it is copied.
    ReleaseShapeTemplate();
    return gShapeTemplate.Assign(shape, true);
}

void MarkApertureRedraw() { engine::gRedrawPending = 1; }

void RedrawIfEditedApertureUsed(bool refreshTable) {
    engine::ApertureSlot* slot = EditedSlot();
    if (slot != nullptr && slot->UseCount() != 0) MarkApertureRedraw();
    if (refreshTable) RefreshDCodeTableIfOpen();
}

bool ChangeEditedApertureShape(int shapeType) {
    engine::ApertureSlot* slot = EditedSlot();
    if (slot == nullptr || !engine::IsValidShapeType(shapeType)) return false;
    ApertureShape& shape = slot->shape;
    // Tested before the same-type shortcut, so the command still reaches SetDCodeBlanked when the
    // aperture is already blanked.
    if (shapeType == engine::kBlankedShape) {
        SetDCodeBlanked(-1, slot->dcode);
        RedrawIfEditedApertureUsed(false);
        return true;
    }
    if (shape.type == shapeType) return true;
    // The conversion needs the old type and sizes, so it runs before the steps below change them.
    if (shapeType == engine::kCustomShape) {
        if (!engine::ConvertShapeToCustom(&shape)) return false;
        RedrawIfEditedApertureUsed(false);
        return true;
    }
    // A polygon outline hands over its extra value as the size: extra 500 gives sizeX 500 and
    // sizeY 0, and the zero lets the default case below fill in the second size.
    if (shape.type == engine::kPolygonOutlineShape) {
        shape.sizeX = shape.extra;
        shape.sizeY = 0;
    }
    if (shape.type == engine::kBlankedShape) slot->ToggleBlank();
    shape.SetType(static_cast<uint8_t>(shapeType));
    switch (shapeType) {
        case engine::kThermalShape:
            shape.type = engine::kLegacyThermalShape;
            shape.sizeY = 0;
            engine::SetThermalFromBlock(&shape, nullptr, 0);
            break;
        case engine::kUndefinedShape:
            shape.SetUndefined();
            break;
        case engine::kDrawnTargetShape:
            // For this type sizeY is a D code number, not a length. A value left by the old shape
            // stays if it is a valid number, otherwise D10 is taken.
            if (!engine::IsValidDCodeNumber(shape.sizeY)) shape.sizeY = 10;
            break;
        case engine::kNcToolShape: {
            // Here sizeY is read as a tool number. It is checked before it indexes ToolTypes; an
            // invalid one links with kToolUnset.
            const int tool = shape.sizeY;
            engine::LinkShapeToDrillTool(&shape, engine::IsValidToolNumber(tool)
                                                     ? static_cast<int>(engine::ToolTypes[tool])
                                                     : static_cast<int>(engine::kToolUnset));
            break;
        }
        case engine::kRoundedRectangleShape:
            engine::NormalizeRoundedRectangle(&shape);
            break;
        default:
            // A type with two outer sizes starts out as wide as high when it had no second size;
            // the other types must not keep a stale one.
            if (engine::ShapeTypeHas(shapeType, engine::kSecondOuterSize)) {
                if (shape.sizeY == 0) shape.sizeY = shape.sizeX;
            } else {
                shape.sizeY = 0;
            }
            break;
    }
    shape.savedType = engine::kUndefinedShape;
    RedrawIfEditedApertureUsed(false);
    return true;
}

bool ApplyTemplateToEditedAperture() {
    engine::ApertureSlot* slot = EditedSlot();
    if (slot == nullptr) return false;
    // The old shape goes into the open undo step (if any) first.
    engine::SaveApertureShapeForUndo(engine::ApertureSlotIndex(slot));
    // Only a custom shape replacing a custom shape takes the labels over, and it has to happen
    // while the slot still holds its old shape.
    if (gShapeTemplate.type == engine::kCustomShape && slot->shape.type == engine::kCustomShape)
        engine::CopyCustomHeaderLabels(gShapeTemplate, &slot->shape);
    const bool ok = slot->AssignShape(gShapeTemplate);
    // The table is not refreshed here, because callers run this for many slots in a row and
    // refresh once at the end.
    RedrawIfEditedApertureUsed(false);
    return ok;
}

void EditApertureDimensions(engine::CDCodeRangeList* list) {
    engine::ApertureSlot* current = engine::CurrentApertureSlot();
    if (current == nullptr) return;
    formats::gEditedAperture = current;
    if (!CopyIntoShapeTemplate(current->shape)) {
        ReleaseShapeTemplate();
        return;
    }
    // Cancelling the editor leaves all apertures as they were. On acceptance the current D code is
    // changed first, then each one in the list, with gEditedAperture moved along since that is
    // where the template is applied.
    if (EditShapeTemplate(list == nullptr)) {
        ApplyTemplateToEditedAperture();
        if (list != nullptr) {
            list->ForEach([](int dcode) {
                engine::ApertureSlot* slot = engine::DefineDCodeSlot(dcode);
                if (slot == nullptr) return false;
                formats::gEditedAperture = slot;
                ApplyTemplateToEditedAperture();
                return true;
            });
        }
        RefreshDCodeTableIfOpen();
    }
    ReleaseShapeTemplate();
}

void InstallDCodeHooks() {
    ChangeEditedApertureShapeHook.Set(ChangeEditedApertureShape);
    EditApertureDimensionsHook.Set(EditApertureDimensions);
    SetDCodeBlankedHook.Set(SetDCodeBlanked);
}

void ResetDCodeShapesState() {
    ReleaseShapeTemplate();
    gRoundedEndsOK = 0;
    gCustomApertureAction = 0;
}

}  // namespace app
