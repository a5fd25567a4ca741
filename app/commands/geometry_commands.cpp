// The document's rows of the geometry edits and the tool hooks they serve.
#include "app/commands/geometry_commands.h"

#include "app/commands/clip_break.h"
#include "app/commands/command_groups.h"
#include "app/commands/move_copy_selection.h"
#include "app/commands/move_layers.h"
#include "app/commands/step_repeat_commands.h"
#include "app/commands/transform_selection.h"
#include "app/dialogs/layer_choice_dialog.h"
#include "app/tools/tool_command_hooks.h"
#include "display/picking.h"
#include "engine/core/shell_services.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/undo_replay.h"
#include "platform/ui/dialog.h"

namespace app {

namespace {

// Greys the commands that work on the selection; layers count from 1, so 0 means nothing is
// selected.
void UpdateHasSelection(CommandId, CommandState& state) {
    state.enabled = engine::gHighestLayer[engine::kSelectedBank] != 0;
}

void UpdateHasSelectedGroup(CommandId, CommandState& state) {
    // Null is passed because only the existence of a selected group matters here, not further
    // details of it.
    state.enabled = FindSelectedStepRepeat(nullptr) != nullptr;
}

void UpdateHasData(CommandId, CommandState& state) {
    state.enabled = engine::gHighestLayerShown != 0;
}

void CopySelectionToLayer(CommandId id) {
    // An id other than the transfer command replicates, which leaves the originals in place.
    const bool transfer = id == kTransferSelectionCommand;
    CLayerChoiceDialog ask(id, transfer ? "Transfer Selection To" : "Replicate Selection To");
    if (ask.DoModal() != ui::IDOK) return;
    // The choice arrives through gDestinationLayer, so it is read only after the dialog has closed
    // with OK. It is the first destination; further selected layers go to the numbers that follow.
    // With selected elements on layers 2 and 5 and a choice of 10, layer 2 goes to 10 and layer 5
    // to 11.
    CopyOrMoveSelection(transfer ? SelectionCopyMode::kTransfer : SelectionCopyMode::kReplicate,
                        engine::gDestinationLayer);
}

// New and Change share this handler; the flag is true for Change, whose row is enabled only while
// a step and repeat group is selected.
void StepAndRepeat(CommandId id) { StepAndRepeatCommand(id == kStepRepeatChangeCommand); }

void CenterSelection(CommandId) { CenterSelectionToFrame(); }
void CenterLayersToFrame(CommandId) { CenterLayersInFrameCommand(); }
void CenterLayerToLayers(CommandId) {
    // The scope object needs a name: it lasts to the end of the function and so covers the work,
    // where an unnamed temporary would end on this line.
    engine::WaitCursorScope wait;
    CenterCurrentLayerToLayers();
}
void AlignVisibleLayers(CommandId) {
    engine::WaitCursorScope wait;
    display::AlignLayers();
}
void MoveByDisplacement(CommandId) { MoveLayersByDisplacement(); }
void Scale(CommandId) { ScaleSelectionCommand(); }

}  // namespace

// The state handler decides when a row is greyed: selection edits need selected elements, the
// displacement needs data, and rows with a null state handler set no condition.
CommandRows GeometryDocumentRows() {
    return {
        {kTransferSelectionCommand, kTransferSelectionCommand, CopySelectionToLayer,
         UpdateHasSelection},
        {kReplicateSelectionCommand, kReplicateSelectionCommand, CopySelectionToLayer,
         UpdateHasSelection},
        {kCenterSelectionToFrameCommand, kCenterSelectionToFrameCommand, CenterSelection,
         UpdateHasSelection},
        {kStepRepeatNewCommand, kStepRepeatNewCommand, StepAndRepeat, UpdateHasSelection},
        {kStepRepeatChangeCommand, kStepRepeatChangeCommand, StepAndRepeat, UpdateHasSelectedGroup},
        {kScaleSelectionCommand, kScaleSelectionCommand, Scale, UpdateHasSelection},
        {kCenterLayerToLayersCommand, kCenterLayerToLayersCommand, CenterLayerToLayers, nullptr},
        {kCenterLayersToFrameCommand, kCenterLayersToFrameCommand, CenterLayersToFrame, nullptr},
        {kAlignLayersCommand, kAlignLayersCommand, AlignVisibleLayers, nullptr},
        {kMoveLayersByDisplacementCommand, kMoveLayersByDisplacementCommand, MoveByDisplacement,
         UpdateHasData},
    };
}

// Connects the tools, and the undo replay, to the functions in this layer without their having to
// include its headers. The hooks hold plain functions, so a changed signature must be changed on
// both sides.
void InstallGeometryCommandHooks() {
    MoveOrCopySelectionToCursorHook.Set(MoveOrCopySelectionToCursor);
    StretchSelectedTracesHook.Set(StretchSelectedTraces);
    MoveVisibleLayersHook.Set(MoveVisibleLayers);
    MoveChosenLayersHook.Set(MoveChosenLayers);
    AskTransformCenterHook.Set(AskTransformCenter);
    RotateSelectionHook.Set(RotateSelection);
    MirrorSelectionHook.Set(MirrorSelection);
    ClipSelectionToToolRectangleHook.Set(ClipSelectionToToolRectangle);
    engine::ReportLayersMovedHook.Set(ReportLayersMoved);
}

// Each module clears its own variables, so a geometry module that gains state of its own needs its
// reset called here.
void ResetGeometryCommandState() {
    ResetMoveCopyState();
    ResetStepRepeatCommandState();
    ResetTransformSelectionState();
}

}  // namespace app
