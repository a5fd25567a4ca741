// The main frame's commands on the selection as a whole, the view and the
// layers' visibility: Select All, Clear and Invert Selection, Go to the
// origin or to typed coordinates, panning by screenfuls, the zoom level, the
// grid buttons, the layer visibility and the frame corners.
#include <cstdint>

#include "app/commands/clip_break.h"
#include "app/commands/command_groups.h"
#include "app/commands/document_job.h"
#include "app/commands/edit_command_hooks.h"
#include "app/commands/frame_view.h"
#include "app/commands/move_copy_selection.h"
#include "app/commands/selection_rule.h"
#include "app/dialogs/frame_corners.h"
#include "app/dialogs/selection_options.h"
#include "app/dialogs/value_entry.h"
#include "app/dialogs/xy_entry.h"
#include "app/tools/drawing_tool.h"
#include "app/tools/measuring.h"
#include "app/tools/tool_state.h"
#include "app/ui/frame_bars.h"
#include "app/ui/main_frame.h"
#include "app/ui/view_window.h"
#include "display/frame_marking.h"
#include "display/grid.h"
#include "display/pan.h"
#include "display/view_overlays.h"
#include "display/viewport.h"
#include "display/zoom.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "engine/job/staging_banks.h"
#include "platform/core/numbers.h"

namespace app {

namespace {

constexpr CommandId kSelectAllCommand = 57642;
constexpr CommandId kClearSelectionCommand = 1232;
constexpr CommandId kPanLeftCommand = 32894;
constexpr CommandId kPanRightCommand = 32896;
constexpr CommandId kPanUpCommand = 32898;
constexpr CommandId kPanDownCommand = 32899;
constexpr CommandId kZoomLevelCommand = 32812;
constexpr CommandId kGoAbsoluteOriginCommand = 32901;
constexpr CommandId kGoCoordinatesXCommand = 1278;
constexpr CommandId kGoCoordinatesYCommand = 1279;
constexpr CommandId kGridVariableButton = 1287;
constexpr CommandId kGridDraggedButton = 1288;
constexpr CommandId kAllLayersVisibleCommand = 1142;
constexpr CommandId kToggleAllLayersCommand = 1257;
constexpr CommandId kLayersWithSelectionCommand = 33223;
constexpr CommandId kGrabLowerLeftCommand = 33059;
constexpr CommandId kGrabUpperRightCommand = 33095;
constexpr CommandId kSelectionOptionsCommand = 32996;
constexpr CommandId kFrameCornersCommand = 33106;
constexpr CommandId kRelativeOriginCommand = 32907;
constexpr CommandId kAbsoluteOriginDisplayCommand = 32906;
constexpr CommandId kRelativeButton = 1271;
constexpr CommandId kPolarButton = 1738;
constexpr CommandId kFrameSizedPadCommand = 32876;
constexpr CommandId kWorkspaceCommand = 33177;
constexpr CommandId kGoCentreCommand = 32903;
constexpr CommandId kSurroundAllDataCommand = 32816;

// Frame-corner marking: which corner follows the cursor.
constexpr std::uint8_t kMarkingLowerLeft = 255;
// GrabCornerState compares gFrameMarkMode with these two values, so at most one of the two corner
// items is checked.
constexpr std::uint8_t kMarkingUpperRight = 1;

// Serves both Select All and Clear Selection: an id other than kSelectAllCommand deselects.
void RunSelectAll(CommandId id) {
    const bool select = id == kSelectAllCommand;
    // The selection changes while this call's arguments are evaluated, so the count reported is
    // that of the finished change.
    engine::ReportElementCount(select ? "selected" : "deselected",
                               engine::SelectAllElements(select));
    engine::RedrawViewIfPending();
    FocusView();
}

void RunInvertSelection(CommandId) {
    InvertSelection();
    FocusView();
}

void UpdateNeedsData(CommandId, CommandState& state) { state.enabled = AnyLayerHoldsElements(); }

void RunPan(CommandId id) {
    // The chain ends in kPanDown without a test, so a further pan command routed here needs its
    // own branch or it will pan down.
    const std::uint8_t direction = id == kPanLeftCommand    ? display::kPanLeft
                                   : id == kPanRightCommand ? display::kPanRight
                                   : id == kPanUpCommand    ? display::kPanUp
                                                            : display::kPanDown;
    display::PanView(false, 0.9, direction);
    FocusView();
}

// Passed to the zoom entry as its check, so the dialog and the display code share one rule on what
// zoom is allowed.
bool IsAllowedZoom(double zoom) { return display::IsZoomAllowed(zoom); }

void RunZoomLevel(CommandId) {
    // The entry works on a copy, so Cancel leaves the current zoom untouched.
    double zoom = engine::gZoom;
    CRealEntry ask("Zoom level", &zoom, IsAllowedZoom, nullptr);
    if (ask.DoModal() != ui::IDOK) return;
    display::SetZoomAtCursor(zoom);
    engine::RedrawViewIfPending();
}

void RunGoAbsoluteOrigin(CommandId) {
    engine::ClearStatus();
    const engine::Point origin{0, 0};
    display::GoToPoint(&origin);
    FocusView();
}

// The number a Screen bar read-out shows; 0 without the bar or a number.
double ReadoutValue(int id) {
    // Each lookup passes null on to the next, so a missing frame, bar or field ends in the one
    // test below and reads as 0.
    const CMainFrame* frame = MainFrame();
    const CFrameBar* bar = frame != nullptr ? frame->DialogBar(kScreenBarId) : nullptr;
    const ui::Window* field = bar != nullptr ? bar->FindItem(id) : nullptr;
    double value = 0.0;
    if (field == nullptr || !platform::ParseDouble(field->GetText(), value)) return 0.0;
    return value;
}

// "Move Cursor To": absolute starts from what the read-outs show, incremental
// from zero. The typed pair is a radius and an angle in degrees in polar
// display; it is taken from the cursor (incremental) or from the relative
// origin.
void RunGoCoordinates(CommandId id) {
    // Incremental entry keeps these zeros, so accepting the dialog unchanged adds no displacement
    // to the cursor.
    double x = 0.0;
    double y = 0.0;
    if (gMoveCursorMethod == 0) {
        x = ReadoutValue(kCursorXReadout);
        y = ReadoutValue(kCursorYReadout);
    }
    // The last argument tells the dialog whether the X or the Y command opened it; both commands
    // share this handler.
    CXYEntry ask(nullptr, x, y, nullptr, id == kGoCoordinatesXCommand);
    if (ask.DoModal() != ui::IDOK) return;
    // Both numbers are converted as lengths here, but in polar display only the converted x, the
    // radius, is used; the angle is taken from ask.y again because it is not a length.
    engine::Point typed = engine::UserToInternalPoint(ask.x, ask.y);
    if (IsPolarDisplay()) {
        // This has to come before the cast to unsigned below, which would turn a negative radius
        // into a huge positive one.
        if (typed.x < 0) return;  // a radius cannot be negative
        // The factor is pi / 180, turning degrees into radians: a typed 90 becomes about 1.5708.
        typed =
            engine::PolarToPoint(static_cast<std::uint32_t>(typed.x), ask.y * 0.017453292519943295);
    }
    // The incremental method is tested first, so it measures from the cursor even while relative
    // coordinates are on. An absolute entry uses the relative origin when that is on and 0,0
    // otherwise: a typed x of 100 with the relative origin at x 50 leads to 150.
    const engine::Point base = gMoveCursorMethod != 0 ? engine::gCursorPos
                               : gRelativeOn != 0     ? gRelativeOrigin
                                                      : engine::Point{0, 0};
    // The sums are made in 64 bits so that they cannot overflow before the limit test: 2000000000
    // + 2000000000 does not fit 32 bits, yet must still compare as too large.
    const std::int64_t px = std::int64_t{typed.x} + base.x;
    const std::int64_t py = std::int64_t{typed.y} + base.y;
    engine::ClearStatus();
    // A target beyond the coordinate limit is dropped without a message, and the view stays where
    // it is. The test also has to precede the narrowing casts below, which keep the value only for
    // results within 32 bits.
    if (px < -engine::kCoordinateLimit || px > engine::kCoordinateLimit ||
        py < -engine::kCoordinateLimit || py > engine::kCoordinateLimit)
        return;
    const engine::Point target{static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)};
    display::GoToPoint(&target);
}

void RunGridButton(CommandId id) {
    // Id 1287 toggles option 2 and id 1288 option 1; the numbers do not follow the order of the
    // ids.
    display::ToggleGridOption(id == kGridVariableButton ? 2 : 1);
    FocusView();
}

void RunLayersVisible(CommandId id) {
    // One function serves both commands: 1 makes the layers visible and -1 stands for the toggle.
    engine::SetAllLayersVisible(id == kAllLayersVisibleCommand ? 1 : -1);
    engine::RedrawViewIfPending();
    FocusView();
}

void RunLayersWithSelection(CommandId) {
    // The loop covers the whole range of layer numbers, not just those in use by the selection, so
    // that layers without selected elements are hidden as well.
    for (int layer = engine::kHighestLayerNumber; layer >= 1; --layer) {
        // The bank's slot is looked at only for layers up to its highest one; layers above it
        // count as empty and are hidden. With selected elements on layers 2 and 5 alone, those two
        // end up visible.
        const bool holds = layer <= engine::gHighestLayer[engine::kSelectedBank] &&
                           engine::gBanks[engine::kSelectedBank][layer] != nullptr;
        engine::SetLayerVisible(layer, holds, true);
    }
    // The redraw waits until the loop has set the visibility of the last layer, so the view is not
    // repainted layer by layer.
    engine::RedrawViewIfPending();
}

void UpdateNeedsSelection(CommandId, CommandState& state) {
    // A highest layer of 0 means that the selected bank holds nothing, since layers are numbered
    // from 1.
    state.enabled = engine::gHighestLayer[engine::kSelectedBank] != 0;
}

void RunGrabCorner(CommandId id) {
    display::GrabFrameCorner(id == kGrabLowerLeftCommand);
    display::DrawCursorCross(true);
}

void GrabCornerState(CommandId id, CommandState& state) {
    state.checked = display::gFrameMarkMode ==
                    (id == kGrabLowerLeftCommand ? kMarkingLowerLeft : kMarkingUpperRight);
}

void RunSelectionOptions(CommandId) { OnSelectionOptions(); }

void RunRelativeDisplay(CommandId id) {
    // The button flips the present state, while the two menu commands each set a fixed one, so
    // repeating a menu command changes nothing.
    if (id == kRelativeButton) {
        SetRelativeCoordinates(gRelativeOn == 0);
        FocusView();
        return;
    }
    SetRelativeCoordinates(id == kRelativeOriginCommand);
}

void RelativeDisplayState(CommandId id, CommandState& state) {
    // Lights exactly one of the pair: with relative display on, both sides are true for the
    // relative item, and with it off, both are false for the absolute item.
    state.radio = (gRelativeOn != 0) == (id == kRelativeOriginCommand);
}

void RunPolarButton(CommandId) { TogglePolarDisplay(); }

// A pad of the frame's size at its centre, inserted with the chosen D code.
void InsertFrameSizedPad() {
    // The D code chosen is where the search for the pad's aperture starts.
    if (engine::IsApertureSlot(engine::gLastDefinedSlot))
        engine::gOptions.gNewElementDCode() =
            engine::gApertureSlots[static_cast<std::size_t>(engine::gLastDefinedSlot)].dcode;
    engine::ElementRegister pad;
    // When the frame yields no pad, nothing is inserted. The pad must be built first because the
    // insertion takes the finished element register.
    if (MakeRectanglePad(&pad, engine::gFrame)) InsertWithCurrentAperture(pad);
}

void RunFrameSizedPad(CommandId) {
    // The insertion is handed over as a function without arguments, so it finds the chosen D code
    // through gLastDefinedSlot and not through a parameter.
    ChooseDCodeAndRun(engine::gOptions.gNewElementDCode(), InsertFrameSizedPad, nullptr);
}

void RunFrameSizedRectangle(CommandId) { InsertRectangleTraces(engine::gFrame); }

void RunGoCentre(CommandId) {
    GoToDataCentre();
    FocusView();
}

// The margin is kept in the options record whether or not a frame results.
void RunSurroundAllData(CommandId) {
    // The margin is copied out of the options record and written back only after OK, so a
    // cancelled entry changes neither the options nor the job.
    engine::Point margin{engine::gOptions.gFrameMargin().X(), engine::gOptions.gFrameMargin().Y()};
    CPointEntry ask("Margin", &margin, nullptr, nullptr);
    if (ask.DoModal() != ui::IDOK) return;
    engine::gOptions.gFrameMargin().X() = margin.x;
    engine::gOptions.gFrameMargin().Y() = margin.y;
    SurroundActiveLayersWithFrame(&margin);
}

void RunFrameCorners(CommandId id) {
    // The frame corners and the workspace share one dialog class; the flag selects the workspace
    // form.
    CFrameCorners dialog(id == kWorkspaceCommand);
    dialog.DoModal();
}

}  // namespace

// Works in two passes: the walk takes the visible elements out of both banks into the two staging
// banks, and the staged elements then go into the opposite bank. Putting an element straight into
// the other bank during the walk could let the walk meet it again and turn it back.
uint32_t InvertSelection() {
    // Sets the range the walk below uses, so it must come first; elements on hidden layers keep
    // their side.
    engine::SetApplyRangeToVisibleLayers();
    // The callback changes nothing in the element. Refile alone makes the walker take the element
    // out of its list and stage it, for each kind alike.
    const engine::ElementCallbacks refile =
        engine::ElementCallbacks::AllKinds([] { return engine::ApplyAction::Refile; });
    engine::ApplyToVisibleElements(false, refile);
    // Staged from the unselected bank into the selection, and the other way.
    engine::MoveBankElementsNoUndo(engine::kSelectedBank, engine::kStagingBank);
    // The destination is the first argument. The staging banks must be crossed over like this,
    // since swapping the two sources would return the elements to the side they came from.
    engine::MoveBankElementsNoUndo(engine::kUnselectedBank, engine::kSelectedStagingBank);
    engine::ReportApplyCount("inverted");
    engine::InvalidateView();
    // gApplyCount was left by the walk above, so the value has to be read before another walk
    // runs.
    return engine::gApplyCount;
}

// A row covers the ids from its first to its second number. Neighbouring ids with one handler
// share a row, such as 1278 and 1279, but the pan commands need rows of their own: a single row
// from 32894 to 32899 would also claim 32895 and 32897. The handlers tell their commands apart by
// the id they are given, so a command added to a shared row must be told apart there too.
CommandRows FrameViewCommandRows() {
    return {
        {kSelectAllCommand, kSelectAllCommand, RunSelectAll, UpdateNeedsData},
        {kClearSelectionCommand, kClearSelectionCommand, RunSelectAll, UpdateNeedsData},
        {kInvertSelectionCommand, kInvertSelectionCommand, RunInvertSelection, UpdateNeedsData},
        {kSelectionOptionsCommand, kSelectionOptionsCommand, RunSelectionOptions, nullptr},
        {kPanLeftCommand, kPanLeftCommand, RunPan, nullptr},
        {kPanRightCommand, kPanRightCommand, RunPan, nullptr},
        {kPanUpCommand, kPanUpCommand, RunPan, nullptr},
        {kPanDownCommand, kPanDownCommand, RunPan, nullptr},
        {kZoomLevelCommand, kZoomLevelCommand, RunZoomLevel, nullptr},
        {kGoAbsoluteOriginCommand, kGoAbsoluteOriginCommand, RunGoAbsoluteOrigin, nullptr},
        {kGoCentreCommand, kGoCentreCommand, RunGoCentre, nullptr},
        {kGoCoordinatesXCommand, kGoCoordinatesYCommand, RunGoCoordinates, nullptr},
        {kGridVariableButton, kGridDraggedButton, RunGridButton, nullptr},
        {kAllLayersVisibleCommand, kAllLayersVisibleCommand, RunLayersVisible, nullptr},
        {kToggleAllLayersCommand, kToggleAllLayersCommand, RunLayersVisible, nullptr},
        {kLayersWithSelectionCommand, kLayersWithSelectionCommand, RunLayersWithSelection,
         UpdateNeedsSelection},
        {kFrameCornersCommand, kFrameCornersCommand, RunFrameCorners, nullptr},
        {kAbsoluteOriginDisplayCommand, kRelativeOriginCommand, RunRelativeDisplay,
         RelativeDisplayState},
        {kRelativeButton, kRelativeButton, RunRelativeDisplay, nullptr},
        {kPolarButton, kPolarButton, RunPolarButton, nullptr},
        {kFrameSizedPadCommand, kFrameSizedPadCommand, RunFrameSizedPad, nullptr},
        {kInsertFrameSizedRectangleCommand, kInsertFrameSizedRectangleCommand,
         RunFrameSizedRectangle, nullptr},
        {kSurroundAllDataCommand, kSurroundAllDataCommand, RunSurroundAllData, nullptr},
        {kWorkspaceCommand, kWorkspaceCommand, RunFrameCorners, nullptr},
        {kGrabLowerLeftCommand, kGrabLowerLeftCommand, RunGrabCorner, GrabCornerState},
        {kGrabUpperRightCommand, kGrabUpperRightCommand, RunGrabCorner, GrabCornerState},
    };
}

}  // namespace app
