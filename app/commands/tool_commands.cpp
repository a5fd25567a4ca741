// The main frame's tool rows: each id starts its mouse tool, or ends it when
// it is already current; its item is checked while the tool is current.
#include "app/commands/command_groups.h"
#include "app/tools/rubber_band.h"
#include "app/tools/tool_state.h"
#include "app/ui/view_window.h"
#include "engine/job/element_database.h"
#include "engine/job/staging_banks.h"

namespace app {

namespace {

void OnToolCommand(CommandId id) {
    StartTool(gCurrentTool == id ? 0 : id);
    FocusView();
}

void ToolChecked(CommandId id, CommandState& state) { state.checked = gCurrentTool == id; }

// The tools that work on elements are there only while a layer holds some.
void ToolNeedsData(CommandId id, CommandState& state) {
    ToolChecked(id, state);
    state.enabled = engine::gHighestLayerShown != 0;
}

// Move, Copy, Mirror and Rotate work on a selection that can be seen.
void ToolNeedsSelection(CommandId id, CommandState& state) {
    ToolChecked(id, state);
    state.enabled = engine::gHighestLayer[engine::kSelectedBank] != 0 &&
                    (engine::gVisibilityMask & engine::kShowSelected) != 0;
}

void OnClockwiseArcMode(CommandId) { gRubberBand.clockwise ^= 1; }

void ClockwiseArcState(CommandId, CommandState& state) {
    state.checked = gRubberBand.clockwise == 0;
}

CommandEntry Tool(CommandId id, CommandUpdate update) {
    return CommandEntry{id, id, OnToolCommand, update};
}

}  // namespace

CommandRows ToolCommandRows() {
    return {
        Tool(kSelectionToolCommand, ToolNeedsData),
        {kInsertPadCommand, kInsertTracePairCommand, OnToolCommand, ToolChecked},
        Tool(kInsertElbowCommand, ToolNeedsData),
        Tool(kInsertElbow90Command, ToolNeedsData),
        {kInsertCircleCommand, kInsertArcCentreChordCommand, OnToolCommand, ToolChecked},
        Tool(kInsertDrawnRectangleCommand, ToolChecked),
        Tool(kInsertTextCommand, ToolChecked),
        Tool(kDrawNewFrameCommand, ToolChecked),
        Tool(kCalibrateScreenCommand, ToolChecked),
        Tool(kMoveSelectionCommand, ToolNeedsSelection),
        Tool(kCopySelectionCommand, ToolNeedsSelection),
        Tool(kMirrorXCommand, ToolNeedsSelection),
        Tool(kMirrorYCommand, ToolNeedsSelection),
        Tool(kRotateCommand, ToolNeedsSelection),
        Tool(kMoveLayersCommand, ToolNeedsData),
        Tool(kMoveChosenLayersCommand, ToolNeedsData),
        Tool(kZoomToolCommand, ToolChecked),
        Tool(kChainNoBranchCommand, ToolNeedsData),
        Tool(kChainBranchCommand, ToolNeedsData),
        Tool(kBreakTracesCommand, ToolNeedsData),
        Tool(kBreakAndReplaceCommand, ToolNeedsData),
        Tool(kStretchTracesCommand, ToolNeedsData),
        Tool(kSetRelativeOriginCommand, ToolChecked),
        Tool(kAbsoluteOriginCommand, ToolChecked),
        Tool(kDistanceFromPointCommand, ToolChecked),
        Tool(kDistanceFromEdgeCommand, ToolChecked),
        Tool(kPropertiesToolCommand, ToolChecked),
        {kClockwiseArcModeCommand, kClockwiseArcModeCommand, OnClockwiseArcMode, ClockwiseArcState},
    };
}

}  // namespace app
