/*
 * Carries out one click of a tool: PerformToolClick picks the action by command id, and gToolStep
 * remembers between clicks how far the tool has got. Drawing tools go through DrawClick, which
 * takes the step from the rubber band's stroke. Move and copy tools put a mark at the first click
 * and call a command hook at the next. StretchClick keeps steps of its own, since it accepts
 * either a frame or a single trace. Several one-shot tools end themselves with StartTool (0).
 */
#include "app/tools/tool_clicks.h"

#include "app/commands/command_ids.h"
#include "app/dialogs/dcode_entry.h"
#include "app/tools/drawing_tool.h"
#include "app/tools/measuring.h"
#include "app/tools/rubber_band.h"
#include "app/tools/tool_command_hooks.h"
#include "app/tools/tool_selection.h"
#include "app/tools/tool_state.h"
#include "display/frame_marking.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "formats/fonts/text_render.h"
#include "platform/ui/dialog.h"

namespace app {

namespace {

// The reference point of a move or copy: the mark put at the cursor.
void MarkReferencePoint() {
    // An old mark is erased before gMarkedPos changes. It is an XOR drawing, so drawing at the new
    // place would leave the old X on the screen.
    if (engine::gPositionMarked != 0) DrawMarkedPosition();
    engine::gMarkedPos = engine::gCursorPos;
    engine::gPositionMarked = 1;
    DrawMarkedPosition();
}

// The step of a drawing tool follows its stroke: how many of its points
// have been taken.
int DrawingStep() {
    // The polar bit is masked off, so the measuring line does not count as a stroke: mode 0x48
    // gives stroke 8, kDrawArc3Point, and step 2, while 0x40 alone gives step 0.
    switch (gRubberBand.Stroke()) {
        case 0:
            return 0;
        case kDrawArcFirstChord:
            return 1;
        case kDrawArc3Point:
        case kDrawArcChordTangent:
        case kDrawArcChordPoint:
        case kDrawArcCentreChord:
            return 2;
        default:
            return 1;
    }
}

// The step is read back after the click, because DrawToolClick decides whether a stroke is now in
// progress.
void DrawClick(int stroke, int mode) {
    DrawToolClick(stroke, mode);
    gToolStep = DrawingStep();
}

// Step 0 waits for a frame or a trace, 1 has a single trace on the band, 2 has a frame's selection
// and waits for the reference point, and 3 waits for the target.
void StretchClick() {
    switch (gToolStep) {
        case 0:
            if (FrameToolClick()) {
                // FrameToolClick returns true for a large enough frame even if it caught nothing.
                // A highest selected layer of 0 means just that, so the frozen band is dropped and
                // the step stays 0.
                if (engine::gHighestLayer[engine::kSelectedBank] != 0) {
                    gToolStep = 2;
                } else {
                    gRubberBand.Cancel();
                }
                return;
            }
            DrawToolClick(1, kDrawStretchTrace);
            // Without a stroke the click picked nothing, and step 0 lets the user try again.
            if (gRubberBand.Stroke() != 0) gToolStep = 1;
            return;
        case 1:
            DrawToolClick(1, kDrawStretchTrace);
            gToolStep = 0;
            return;
        case 2:
            MarkReferencePoint();
            gToolStep = 3;
            return;
        default:
            gRubberBand.Cancel();
            StretchSelectedTracesHook();
            gToolStep = 0;
            return;
    }
}

}  // namespace

bool AskBreakReplaceDCode() {
    // The choice starts at the D code from the options. False comes from closing the dialog
    // without OK, which leaves SelectDCode uncalled, or from SelectDCode itself.
    int dcode = engine::gOptions.gNewElementDCode();
    CDCodeEntry ask(&dcode, "D Code For Pad", true);
    if (ask.DoModal() != ui::IDOK) return false;
    return engine::SelectDCode(dcode);
}

void PerformToolClick(int tool) {
    switch (tool) {
        case kInsertPadCommand:
            DrawClick(0, kDrawPad);
            return;
        case kInsertTraceCommand:
            DrawClick(1, kDrawTrace);
            return;
        case kInsertOrthogonalTraceCommand:
            DrawClick(1, kDrawOrthogonalTrace);
            return;
        case kInsertTracePairCommand:
            DrawClick(1, kDrawTracePair);
            return;
        case kInsertElbowCommand:
            DrawClick(1, kDrawElbow);
            return;
        case kInsertElbow90Command:
            DrawClick(1, kDrawElbow90);
            return;
        case kInsertDrawnRectangleCommand:
            DrawClick(1, kDrawRectangle);
            return;
        case kInsertCircleCommand:
            DrawClick(1, kDrawCircle);
            return;
        case kInsertArc3PointCommand:
            DrawClick(1, kDrawArc3Point);
            return;
        case kInsertArcChordTangentCommand:
            DrawClick(1, kDrawArcChordTangent);
            return;
        case kInsertArcChordPointCommand:
            DrawClick(1, kDrawArcChordPoint);
            return;
        case kInsertArcCentreChordCommand:
            DrawClick(1, kDrawArcCentreChord);
            return;
        case kInsertTextCommand:
            formats::InsertTextAtCursor();
            StartTool(0);
            return;
        case kMoveSelectionCommand:
            if (gToolStep == 0) {
                MarkReferencePoint();
                gToolStep = 1;
                return;
            }
            MoveOrCopySelectionToCursorHook(true);
            StartTool(0);
            return;
        case kCopySelectionCommand:
            if (gToolStep == 0) {
                MarkReferencePoint();
                gToolStep = 1;
                return;
            }
            // The step stays 1 and the tool stays on, so each further click copies from the mark
            // again.
            MoveOrCopySelectionToCursorHook(false);
            return;
        case kMoveLayersCommand:
        case kMoveChosenLayersCommand:
            if (gToolStep == 0) {
                MarkReferencePoint();
                gToolStep = 1;
                return;
            }
            // The step returns to 0 even when MoveChosenSet gives null and nothing moves; the next
            // click sets a new mark.
            if (tool == kMoveLayersCommand) {
                MoveVisibleLayersHook();
            } else if (const engine::LayerSet* set = MoveChosenSet()) {
                MoveChosenLayersHook(*set);
            }
            gToolStep = 0;
            return;
        case kRotateCommand:
            RotateSelectionHook();
            StartTool(0);
            return;
        case kMirrorXCommand:
        case kMirrorYCommand:
            MirrorSelectionHook(tool == kMirrorXCommand);
            StartTool(0);
            return;
        case kStretchTracesCommand:
            StretchClick();
            return;
        case kSelectionToolCommand:
        case kZoomToolCommand:
        case kBreakTracesCommand:
        case kBreakAndReplaceCommand:
            FrameToolClick();
            return;
        case kChainNoBranchCommand:
        case kChainBranchCommand:
            SelectChainTool(SelectionModifier(), tool == kChainBranchCommand);
            return;
        case kDrawNewFrameCommand:
            // The argument is false at the first click and true at the second. The step flips back
            // to 0, so a third click begins a new frame.
            display::StartFrameRectangle(gToolStep != 0);
            gToolStep = gToolStep != 0 ? 0 : 1;
            return;
        case kSetRelativeOriginCommand:
            if (gRelativeOn == 0) {
                gKeptRelativeOrigin = engine::gCursorPos;
            } else {
                SetRelativeOrigin(engine::gCursorPos.x, engine::gCursorPos.y);
            }
            return;
        case kDistanceFromPointCommand:
        case kDistanceFromEdgeCommand:
            SetMeasuring(true);
            return;
        case kAbsoluteOriginCommand:
            ShiftAllData(engine::gCursorPos, false);
            StartTool(0);
            return;
        case kCalibrateScreenCommand:
            CalibrateScreenHook();
            StartTool(0);
            return;
        case kPropertiesToolCommand:
            engine::PostFrameCommand(kGoClosestPropertiesCommand);
            return;
        default:
            return;
    }
}

}  // namespace app
