// The view's commands that move about the job: zoom, centring, the
// screenful pan, layer stepping, the mark, the Go commands, global
// selection, Esc, and Undo.
#include "app/commands/command_groups.h"
#include "app/tools/rubber_band.h"
#include "app/tools/tool_state.h"
#include "app/ui/main_frame.h"
#include "app/ui/view_window.h"
#include "display/pan.h"
#include "display/picking.h"
#include "display/view_navigation.h"
#include "display/zoom.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_register.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_stepping.h"
#include "engine/job/undo.h"
#include "formats/job/job_file.h"

namespace app {

namespace {

// Turns command ids into calls on the display and the engine. The row table at the end gives a
// range of ids to one handler, and a handler that serves several ids picks its action from the id.
// The handlers keep no state of their own: the cursor, frame, mark and current layer are read from
// engine globals. Several finish by flushing a pending redraw or by giving the focus back to the
// view.
constexpr CommandId kZoomUpCommand = 32808;
constexpr CommandId kZoomDownCommand = 32809;
constexpr CommandId kZoomOnFrameCommand = 32810;
constexpr CommandId kZoomShowAllCommand = 32811;
constexpr CommandId kSetReferenceCommand = 33033;
constexpr CommandId kToReferenceCommand = 33034;
constexpr CommandId kCentreAtCursorCommand = 33097;
constexpr CommandId kFirstScreenfulCommand = 32930;
constexpr CommandId kNextScreenfulCommand = 32931;
constexpr CommandId kNextLayerCommand = 32797;
constexpr CommandId kPreviousLayerCommand = 32798;
constexpr CommandId kMarkCommand = 32990;
constexpr CommandId kLastMarkedCommand = 32997;
constexpr CommandId kFrameCornerCommand = 33148;
constexpr CommandId kOtherEndpointCommand = 32998;
constexpr CommandId kArcCenterCommand = 32999;
constexpr CommandId kClosestAlignCommand = 32938;
constexpr CommandId kClosestPropertiesCommand = 32939;
constexpr CommandId kActiveFirstCommand = 33016;
constexpr CommandId kActivePreviousCommand = 33018;
constexpr CommandId kGlobalNewCommand = 1107;
constexpr CommandId kGlobalAddCommand = 33150;
constexpr CommandId kGlobalRemoveCommand = 33151;
constexpr CommandId kCancelCommand = 33011;
constexpr CommandId kUndoCommand = 57643;
constexpr CommandId kSwallowedCommand = 1726;
constexpr CommandId kCloseMenuCommand = 2;

void Zoom(CommandId id) {
    switch (id) {
        case kZoomShowAllCommand:
            display::ZoomToShowAll();
            engine::RedrawViewIfPending();
            FocusView();
            break;
        case kZoomOnFrameCommand:
            display::ZoomToRect(engine::gFrame, false);
            engine::RedrawViewIfPending();
            break;
        case kZoomUpCommand:
        case kZoomDownCommand:
            display::ZoomStep(id == kZoomUpCommand, engine::gCursorPos.x, engine::gCursorPos.y);
            break;
        case kToReferenceCommand:
            display::JumpReferenceZoom();
            engine::RedrawViewIfPending();
            break;
        case kSetReferenceCommand:
            display::SetReferenceZoom();
            break;
        case kCentreAtCursorCommand:
            display::CentreViewAt(engine::gCursorPos.x, engine::gCursorPos.y);
            engine::RedrawViewIfPending();
            break;
        default:
            break;
    }
}

void Screenful(CommandId id) {
    display::PanScreenful(id == kNextScreenfulCommand);
    FocusView();
}

void StepLayer(CommandId id) {
    // The row admits just the two layer ids, so whatever is not Next steps back by one.
    engine::ShowOnlyNextLayer(engine::gCurrentLayer, id == kNextLayerCommand ? 1 : -1);
}

// The mark's symbol is drawn by the drawing tool; the position goes with the job.
bool ToggleMark() {
    // DrawMarkedPosition takes no position, so the call for the old mark has to come before
    // SetMarkedPosition replaces it.
    const bool marked = engine::gPositionMarked != 0;
    if (marked) DrawMarkedPosition();
    // Marking the same point again removes the mark. With the mark at (10, 20), a cursor at (10,
    // 20) clears it and returns false; a cursor at (30, 20) moves it there and returns true.
    if (marked && engine::gMarkedPos == engine::gCursorPos) {
        formats::SetMarkedPosition(nullptr);
        return false;
    }
    const engine::Point at = engine::gCursorPos;
    formats::SetMarkedPosition(&at);
    DrawMarkedPosition();
    return true;
}

// The result of ToggleMark is dropped because setting, moving and clearing the mark all count as a
// change to the document.
void Mark(CommandId) {
    ToggleMark();
    engine::MarkDocumentModified();
}

void LastMarked(CommandId) {
    if (engine::gPositionMarked == 0) {
        engine::ShowErrorBox("Nothing marked");
        return;
    }
    display::GoToPoint(&engine::gMarkedPos);
}

void FrameCorner(CommandId) { display::GoFrameCorner(); }

void OtherPoint(CommandId id) { display::GoOtherPoint(id == kOtherEndpointCommand); }

// The aperture filter of Go > Closest > Align and Go > Active follows the
// Current Element bar's Only Current D Code for the one command.
template <typename F>
void WithDCodeFilter(F&& run) {
    // Without a main frame the filter is off. With onlyCurrentDCode set, the flag is 0 while run
    // executes; otherwise it is 1.
    const CMainFrame* frame = MainFrame();
    engine::gApplyAllApertures = frame != nullptr && frame->onlyCurrentDCode != 0 ? 0 : 1;
    run();
    // Goes back to 1 whatever the value was before, so the filter does not carry over into later
    // commands.
    engine::gApplyAllApertures = 1;
}

void Closest(CommandId id) {
    // Properties looks at what lies under the cursor and returns before the D code filter is
    // applied.
    if (id == kClosestPropertiesCommand) {
        InspectAtCursor();
        return;
    }
    WithDCodeFilter([] { display::GoClosest(); });
}

void Active(CommandId id) {
    // The offset from the first id is the argument: 33016 gives 0, 33017 gives 1 and 33018 gives
    // 2. Renumbering these ids changes what GoActive receives.
    WithDCodeFilter([id] { display::GoActive(id - kActiveFirstCommand); });
}

void Global(CommandId id) {
    // New passes 0, Add passes 1 and Remove passes -1.
    SelectGlobal(id == kGlobalNewCommand ? 0 : id == kGlobalAddCommand ? 1 : -1);
    FocusView();
}

void Cancel(CommandId) {
    // Cancel ends the tool only when the view already has the focus. Pressed elsewhere, the first
    // cancel just moves the focus to the view and a second one reaches the tool.
    if (gView != nullptr && gView->HasFocus()) {
        CancelTool();
    } else {
        FocusView();
    }
}

void Undo(CommandId) {
    // While drawing is suspended nothing is undone; the user hears a beep and the undo step stays
    // available.
    if (engine::gDrawingSuspend != 0) {
        engine::BeepWarning();
        return;
    }
    engine::UndoLastStep();
    engine::RedrawViewIfPending();
}

// Looks at CanUndo alone, so the command can be enabled while drawing is suspended and then only
// beep.
void UndoState(CommandId, CommandState& state) { state.enabled = engine::CanUndo(); }

// Gives an id a row with no effect, so that it is taken here and does nothing.
void Nothing(CommandId) {}

}  // namespace

// A row holds the first id, the last id, the handler and an optional state function. The ranges
// depend on the numeric values: 32808 to 32811 sends four zoom commands to Zoom, and 33016 to
// 33018 also takes in 33017, which has no constant. Check these ranges before giving a new command
// a number.
CommandRows ViewNavigationCommandRows() {
    return {
        {kZoomUpCommand, kZoomShowAllCommand, Zoom, nullptr},
        {kSetReferenceCommand, kToReferenceCommand, Zoom, nullptr},
        {kCentreAtCursorCommand, kCentreAtCursorCommand, Zoom, nullptr},
        {kFirstScreenfulCommand, kNextScreenfulCommand, Screenful, nullptr},
        {kNextLayerCommand, kPreviousLayerCommand, StepLayer, nullptr},
        {kMarkCommand, kMarkCommand, Mark, nullptr},
        {kLastMarkedCommand, kLastMarkedCommand, LastMarked, nullptr},
        {kOtherEndpointCommand, kArcCenterCommand, OtherPoint, nullptr},
        {kFrameCornerCommand, kFrameCornerCommand, FrameCorner, nullptr},
        {kClosestAlignCommand, kClosestPropertiesCommand, Closest, nullptr},
        {kActiveFirstCommand, kActivePreviousCommand, Active, nullptr},
        {kGlobalNewCommand, kGlobalNewCommand, Global, nullptr},
        {kGlobalAddCommand, kGlobalRemoveCommand, Global, nullptr},
        {kCancelCommand, kCancelCommand, Cancel, nullptr},
        {kUndoCommand, kUndoCommand, Undo, UndoState},
        {kSwallowedCommand, kSwallowedCommand, Nothing, nullptr},
        {kCloseMenuCommand, kCloseMenuCommand, Nothing, nullptr},
    };
}

}  // namespace app
