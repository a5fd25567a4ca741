/*
 * Holds which mouse tool is current and at which click step, with one earlier tool remembered to
 * fall back to. StartTool ends the old tool's modes, moves the state in SwitchTool, runs the
 * set-up, and falls back when that is refused. A click goes through PerformCurrentToolClick to
 * PerformToolClick. Prompt and cursor are worked out afresh from the tool, the step, the stroke
 * and the modifier keys, so code that changes these has to call ShowPromptForStep and
 * SetToolCursor afterwards.
 */
#include "app/tools/tool_state.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/commands/command_ids.h"
#include "app/dialogs/layer_set_entry.h"
#include "app/tools/drawing_tool.h"
#include "app/tools/measuring.h"
#include "app/tools/rubber_band.h"
#include "app/tools/tool_clicks.h"
#include "app/tools/tool_command_hooks.h"
#include "app/tools/tool_selection.h"
#include "app/ui/view_window.h"
#include "display/frame_marking.h"
#include "display/pan.h"
#include "display/view_hooks.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "formats/fonts/text_render.h"
#include "platform/ui/dialog.h"

namespace app {

int gCurrentTool = 0;
int gToolStep = 0;
int gPreviousTool = 0;
int gPreviousToolStep = 0;

namespace {

using engine::Point;

// The set chosen for Move Chosen, held while that tool is current.
std::unique_ptr<engine::LayerSet> gMoveChosenSet;

bool IsMetricJob() { return engine::gMetricUnits != 0; }

// Ends what the current tool started: its frame rectangle, measuring, the
// chosen layers, frame-corner marking, else its stroke.
void EndToolModes() {
    switch (gCurrentTool) {
        case kDrawNewFrameCommand:
            display::StartFrameRectangle(true);
            return;
        case kDistanceFromPointCommand:
        case kDistanceFromEdgeCommand:
            SetMeasuring(false);
            return;
        case kMoveChosenLayersCommand:
            gMoveChosenSet.reset();
            return;
        case kCalibrateScreenCommand:
            if (display::gFrameMarkMode != display::kFrameMarkOff) display::EndFrameMarking();
            return;
        default:
            // The default also runs when no tool is current, so a tool with modes of its own needs
            // its own case above.
            gRubberBand.HideDuring([] { gRubberBand.EndStroke(); });
            return;
    }
}

// With tool 5 current and 3 remembered, 0 brings back 3 at its old step and leaves 3 remembered as
// well. A second 0 then finds both equal, falls through to the end and leaves no tool current.
void SwitchTool(int newTool) {
    // Must come first: EndToolModes decides by gCurrentTool, which the lines below overwrite.
    EndToolModes();
    if (newTool == 0 && gPreviousTool != gCurrentTool) {
        gCurrentTool = gPreviousTool;
        gToolStep = gPreviousToolStep;
        return;
    }
    // Going from one insert tool to another keeps the remembered tool. After Selection Tool,
    // Insert Trace and Insert Circle, 0 therefore returns to the Selection Tool and not to Insert
    // Trace.
    if (IsDrawingTool(newTool) && IsDrawingTool(gCurrentTool)) {
        gCurrentTool = newTool;
        gToolStep = 0;
        return;
    }
    gPreviousTool = gCurrentTool;
    gPreviousToolStep = gToolStep;
    gCurrentTool = newTool;
    gToolStep = 0;
}

// The frame the calibration starts with: 6 cm (metric) or 2 inches on the
// screen at the current zoom, from a little inside the view's lower left.
void StartCalibration() {
    constexpr std::int32_t kInset = 250000;
    // Dividing by the zoom keeps the frame the same size on the screen: a metric job at zoom 4
    // gets a side of 6000000 / 4 = 1500000 units. The inset is not divided, so on the screen it
    // grows with the zoom.
    const double size = (IsMetricJob() ? 6000000.0 : 2000000.0) / engine::gZoom;
    const std::int64_t side = std::llround(size);
    const engine::Segment& visible = engine::gVisibleWindow;
    // The sums are made in 64 bits because a window edge near the 32-bit range plus inset and side
    // could overflow. Only the clamped results are narrowed.
    const std::int64_t x1 = std::int64_t{visible.x1} + kInset;
    const std::int64_t y1 = std::int64_t{visible.y1} + kInset;
    // Each coordinate is clamped by itself, so a frame that reaches the coordinate limit comes out
    // smaller than the computed side.
    const auto fit = [](std::int64_t v) {
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(v, -engine::kCoordinateLimit, engine::kCoordinateLimit));
    };
    // The outline hook runs once while gFrame still holds the old frame and once with the new one,
    // so the assignment has to stay between the two calls.
    display::DrawFrameOutlineHook();
    engine::gFrame = engine::Segment{fit(x1), fit(y1), fit(x1 + side), fit(y1 + side)};
    display::DrawFrameOutlineHook();
    const Point corner = engine::gFrame.End();
    display::GoToPoint(&corner);
    display::GrabFrameCorner(false);
}

// The set-up of the tool just made current; false when it was refused.
bool SetUpTool(int tool) {
    // Runs after SwitchTool, so gCurrentTool is already this tool and its step is 0. A false
    // result makes StartTool go back, so a case that refuses should leave nothing behind that
    // EndToolModes does not end.
    switch (tool) {
        case kCalibrateScreenCommand:
            StartCalibration();
            return true;
        case kBreakAndReplaceCommand:
            return AskBreakReplaceDCode();
        case kMoveChosenLayersCommand: {
            // The test passed to the dialog accepts layers that are both visible and hold
            // elements.
            CLayerListEntry ask("Move", [](int layer) {
                return engine::IsLayerVisible(layer) && engine::LayerHasElements(layer);
            });
            if (ask.DoModal() != ui::IDOK) return false;
            // The set is copied because the dialog object ends with this block, while the clicks
            // that follow still need the layers.
            gMoveChosenSet = std::make_unique<engine::LayerSet>(ask.set);
            engine::ShowStatus("Moving layers %s...", gMoveChosenSet->ToText().text.c_str());
            return true;
        }
        case kInsertTextCommand:
            return formats::RenderTextRecord(nullptr);
        case kRotateCommand:
        case kMirrorXCommand:
        case kMirrorYCommand:
            if (AskTransformCenterHook(tool == kRotateCommand ? "Rotate" : "Mirror") != 1)
                return false;
            // When the transform is not about the cursor there is no point to pick, so the tool's
            // click is performed at once. Otherwise the tool stays at step 0 and waits for a click
            // in the view.
            if (!TransformsAboutCursor()) PerformCurrentToolClick();
            return true;
        case kDistanceFromPointCommand:
        case kDistanceFromEdgeCommand:
            SetMeasuring(true);
            return true;
        default:
            return true;
    }
}

int StepPrompt(int step, int first, int other) { return step == 0 ? first : other; }

}  // namespace

// Null when no set is held, so callers must check. The set belongs to this code and is destroyed
// when Move Chosen ends, so the pointer must not be kept across a tool switch.
const engine::LayerSet* MoveChosenSet() { return gMoveChosenSet.get(); }

bool TransformsAboutCursor() { return (engine::gOptions.gTransformOptions() & 1) != 0; }

bool IsDrawingTool(int tool) {
    switch (tool) {
        case kInsertPadCommand:
        case kInsertTraceCommand:
        case kInsertOrthogonalTraceCommand:
        case kInsertTracePairCommand:
        case kInsertCircleCommand:
        case kInsertArc3PointCommand:
        case kInsertArcChordTangentCommand:
        case kInsertArcChordPointCommand:
        case kInsertArcCentreChordCommand:
        case kInsertElbowCommand:
        case kInsertElbow90Command:
        case kInsertDrawnRectangleCommand:
        case kInsertFrameSizedPadCommand:
        case kInsertFrameSizedRectangleCommand:
            return true;
        default:
            return false;
    }
}

bool IsFrameTool() {
    switch (gCurrentTool) {
        case kBreakTracesCommand:
        case kZoomToolCommand:
        case kSelectionToolCommand:
        case kBreakAndReplaceCommand:
            return true;
        case kStretchTracesCommand:
            // Only the first step takes a frame; the later steps are plain clicks, which the view
            // performs on the press and not on the release.
            return gToolStep == 0;
        default:
            return false;
    }
}

void StartTool(int commandId) {
    SwitchTool(commandId);
    // A refused set-up calls StartTool again with 0. That call skips the set-up, so the recursion
    // ends there, and it shows the prompt and cursor of the tool it fell back to, which is why
    // this call returns straight away.
    if (commandId != 0 && !SetUpTool(commandId)) {
        StartTool(0);
        return;
    }
    ShowPromptForStep();
    SetToolCursor();
}

void PerformCurrentToolClick() {
    // While drawing is suspended the click is dropped whole: the step, the status text and the
    // prompt stay as they were.
    if (engine::gDrawingSuspend != 0) return;
    // Cleared before the click and not after it, so that a message the click itself shows stays
    // readable.
    engine::ClearStatus();
    PerformToolClick(gCurrentTool);
    // The click may have advanced the step or switched the tool, so both are worked out again from
    // the state it left.
    ShowPromptForStep();
    SetToolCursor();
}

void CancelTool() {
    if (gCurrentTool == 0) return;
    // Frame-corner marking is looked at before the stroke. For calibration the marking is the
    // whole tool, so Esc leaves it, and EndToolModes ends the marking on the way; under another
    // tool the marking ends and the tool stays.
    if (display::gFrameMarkMode != display::kFrameMarkOff) {
        if (gCurrentTool == kCalibrateScreenCommand) {
            StartTool(0);
        } else {
            display::EndFrameMarking();
        }
        return;
    }
    if (gRubberBand.Stroke() == 0) {
        StartTool(0);
        return;
    }
    // A stroke in progress costs one Esc: it is dropped and the same tool waits at step 0. Once no
    // stroke is left, the next Esc takes the branch above and leaves the tool.
    gRubberBand.Cancel();
    gToolStep = 0;
    ShowPromptForStep();
}

int SelectionModifier() {
    // Ctrl is tested first, so Ctrl and Shift together give -1. ToolCursorName uses the same order
    // for the selection and chain cursors, and the two must agree.
    if (engine::IsCtrlKeyDown()) return -1;
    return engine::IsShiftKeyDown() ? 1 : 0;
}

int PromptIdForStep() {
    const int step = gToolStep;
    const bool stroke = gRubberBand.Stroke() != 0;
    switch (gCurrentTool) {
        case kSelectionToolCommand:
            return kSelectPrompt;
        case kZoomToolCommand:
            return kZoomPrompt;
        case kDrawNewFrameCommand:
            return StepPrompt(step, kFirstCornerPrompt, kSecondCornerPrompt);
        case kInsertDrawnRectangleCommand:
            // This prompt follows the rubber band's stroke and not gToolStep, unlike the other
            // two-point tools here.
            return stroke ? kSecondCornerPrompt : kFirstCornerPrompt;
        case kInsertTraceCommand:
            return kTraceEndPrompt;
        case kInsertCircleCommand:
            return StepPrompt(step, kCircleCentrePrompt, kCircumferencePrompt);
        case kInsertArc3PointCommand:
            return step == 0   ? kFirstArcPointPrompt
                   : step == 1 ? kSecondArcPointPrompt
                               : kThirdArcPointPrompt;
        case kInsertArcChordPointCommand:
            return step == 0 ? kChordStartPrompt : step == 1 ? kChordEndPrompt : kArcPointPrompt;
        case kInsertArcCentreChordCommand:
            return step == 0 ? kArcCentrePrompt : step == 1 ? kChordStartPrompt : kChordEndPrompt;
        case kInsertTextCommand:
            return kTextOriginPrompt;
        case kInsertElbowCommand:
        case kInsertElbow90Command:
            return StepPrompt(step, kPickTracePrompt, kElbowPointPrompt);
        case kMoveSelectionCommand:
        case kCopySelectionCommand:
        case kMoveLayersCommand:
        case kMoveChosenLayersCommand:
            return StepPrompt(step, kStartPointPrompt, kEndPointPrompt);
        case kRotateCommand:
        case kMirrorXCommand:
        case kMirrorYCommand:
            // After the first step the prompt id is the command's own id, which differs for rotate
            // and the two mirrors.
            return StepPrompt(step, kSelectPointPrompt, gCurrentTool);
        case kChainNoBranchCommand:
        case kChainBranchCommand:
            return kStartPointPrompt;
        case kDistanceFromPointCommand:
            return kMeasureStartPrompt;
        case kDistanceFromEdgeCommand:
            return kPadOrTracePrompt;
        case kStretchTracesCommand:
            // The steps do not map in order: 0 asks for the trace ends, 2 for the start point, and
            // 1 or anything above 2 for the point to move to.
            return step == 0 ? kStretchEndsPrompt : step == 2 ? kStartPointPrompt : kMoveToPrompt;
        case kCalibrateScreenCommand:
            return IsMetricJob() ? kCalibrateMetricPrompt : kCalibrateInchPrompt;
        case kPropertiesToolCommand:
            return kPropertiesPrompt;
        default:
            return gCurrentTool;  // the tool's own command prompt; 0: the idle text
    }
}

void ShowPromptForStep() { engine::ShowToolPrompt(PromptIdForStep()); }

const char* ToolCursorName() {
    const int tool = gCurrentTool;
    const bool shift = engine::IsShiftKeyDown();
    const bool ctrl = engine::IsCtrlKeyDown();
    switch (tool) {
        case kSelectionToolCommand:
            return ctrl ? "310" : shift ? "309" : "283";
        case kChainNoBranchCommand:
        case kChainBranchCommand:
            return ctrl ? "310" : shift ? "309" : "306";
        case kZoomToolCommand:
            return shift ? "303" : "301";
        case kInsertPadCommand:
            return "284";
        case kInsertTracePairCommand:
            return "285";
        case kInsertArc3PointCommand:
            return "286";
        case kInsertArcCentreChordCommand:
            return "287";
        case kInsertCircleCommand:
            return "288";
        case kInsertArcChordPointCommand:
            return "289";
        case kInsertArcChordTangentCommand:
            return "290";
        case kInsertElbowCommand:
            return "291";
        case kInsertElbow90Command:
            return "292";
        case kInsertOrthogonalTraceCommand:
            return "293";
        case kInsertDrawnRectangleCommand:
            return "294";
        case kInsertTraceCommand:
            return "295";
        case kDrawNewFrameCommand:
            return "304";
        case kBreakTracesCommand:
        case kBreakAndReplaceCommand:
            return "305";
        case kStretchTracesCommand:
            return "307";
        case kSetRelativeOriginCommand:
        case kAbsoluteOriginCommand:
            return "308";
        case kMoveSelectionCommand:
        case kMoveLayersCommand:
        case kMoveChosenLayersCommand:
            return "311";
        case kCopySelectionCommand:
            return "312";
        case kMirrorXCommand:
            // Mirror and rotate have a cursor of their own only while the centre is still to be
            // picked; from step 1 on the name is empty.
            return gToolStep == 0 ? "313" : "";
        case kRotateCommand:
            return gToolStep == 0 ? "314" : "";
        case kMirrorYCommand:
            return gToolStep == 0 ? "315" : "";
        case kPropertiesToolCommand:
            return "477";
        case kInsertTextCommand:
            return "1354";
        default:
            return "";
    }
}

void SetToolCursor() {
    // Without a view there is nowhere to store the name, and nothing is kept for later; the next
    // call works it out again.
    if (gView == nullptr) return;
    const std::string name = ToolCursorName();
    // The backend asks the view for its cursor as the pointer moves over it.
    gView->ToolCursor = name;
}

void RefreshToolCursor() {
    // These are the tools for which ToolCursorName looks at Shift or Ctrl. A tool given a modifier
    // variant there must be added here too, or its cursor will not follow the keys.
    switch (gCurrentTool) {
        case kSelectionToolCommand:
        case kZoomToolCommand:
        case kChainNoBranchCommand:
        case kChainBranchCommand:
            SetToolCursor();
            break;
        default:
            break;
    }
}

bool IsPolarDisplay() { return gRubberBand.Polar(); }

// Resets the variables alone. EndToolModes is not run, and neither the prompt nor the cursor is
// refreshed.
void ResetToolState() {
    gCurrentTool = 0;
    gToolStep = 0;
    gPreviousTool = 0;
    gPreviousToolStep = 0;
    gMoveChosenSet.reset();
}

}  // namespace app
