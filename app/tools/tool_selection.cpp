/*
 * Turns a click, a dragged frame, one layer or a chain of traces into a change of the selection.
 * One mode value runs through it: 0 replaces the selection, a positive value adds and a negative
 * one deselects. Frame, global and layer selections meet in SelectByFilter, which walks one bank,
 * stages the elements its filter accepts and merges them into the other side. FrameToolClick sits
 * above this and decides whether the rubber band was a real drag or a plain click. Shared engine
 * settings such as gApplyAllApertures steer the walks, so they must be set before one starts.
 */
#include "app/tools/tool_selection.h"

#include <cstdlib>

#include "app/commands/command_ids.h"
#include "app/tools/drawing_tool.h"
#include "app/tools/pad_edge.h"
#include "app/tools/rubber_band.h"
#include "app/tools/tool_command_hooks.h"
#include "app/tools/tool_picks.h"
#include "app/tools/tool_state.h"
#include "app/tools/view_mouse.h"
#include "app/ui/bar_readouts.h"
#include "app/ui/main_frame.h"
#include "app/ui/net_filter.h"
#include "display/pan.h"
#include "display/viewport.h"
#include "display/zoom.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/apply_selection.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"
#include "engine/paths/chain_search.h"
#include "formats/nets/net_names.h"

namespace app {

std::uint8_t gStretchFrameMode = 0;

namespace {

using engine::Segment;

// One undo step around a selection change, closed however it is left.
class SelectionStep {
  public:
    SelectionStep() { engine::BracketUndoStep(true); }
    ~SelectionStep() { engine::BracketUndoStep(false); }
    // A copy would close the same undo step twice.
    SelectionStep(const SelectionStep&) = delete;
    SelectionStep& operator=(const SelectionStep&) = delete;
};

// The filter of the selection under way.
bool (*gSelectionFilter)() = nullptr;

bool FrameOnlyCurrentDCode() {
    const CMainFrame* frame = MainFrame();
    return frame != nullptr && frame->onlyCurrentDCode != 0;
}

// Everything out of the selection, filed in the open step so that undo
// selects it again.
void DeselectAllRecorded() {
    // The blocks are filed while they are still in the selected bank; after SelectAllElements
    // there would be nothing left here to walk.
    for (int layer = engine::gHighestLayer[engine::kSelectedBank]; layer >= 1; --layer) {
        for (engine::ElementBlock* b = engine::gBanks[engine::kSelectedBank][layer]; b != nullptr;
             b = b->next)
            engine::RecordSelectionMoveForUndo(b, false);
    }
    engine::SelectAllElements(false);
}

// The staged elements change sides in the open step; the count is reported.
std::uint32_t MergeSelectionChange(bool selecting) {
    const std::uint32_t count = engine::PaintAndMergeStagingBanks(true, true);
    engine::ReportElementCount(selecting ? "selected" : "deselected", count);
    return count;
}

engine::ApplyAction FilterElement() {
    // The filters take no arguments and read gCurrentElement, so it is loaded first. Without a
    // filter every element is refiled; Keep leaves it in its bank.
    engine::LoadCurrentElementFromCursor();
    if (gSelectionFilter != nullptr && !gSelectionFilter()) return engine::ApplyAction::Keep;
    return engine::ApplyAction::Refile;
}

bool NotStepRepeat(engine::ElementBlock* block) { return !block->IsStepRepeat(); }

bool IsVisibleLayer(std::int32_t layer) { return engine::IsLayerVisible(layer); }

// Diagonals count too: (300, -300) passes and (300, 200) does not. A zero-length trace passes as
// well.
bool IsOrthogonal(const engine::Point& d) {
    return d.x == 0 || d.y == 0 || std::llabs(d.x) == std::llabs(d.y);
}

// The shape types of the special selection's indices 10 to 22.
constexpr std::uint8_t kShapeOfIndex[] = {
    engine::kRoundShape,     engine::kSquareShape,           engine::kRectangleShape,
    engine::kObroundShape,   engine::kRoundedRectangleShape, engine::kDiamondShape,
    engine::kThermalShape,   engine::kTargetShape,           engine::kOctagonShape,
    engine::kNcToolShape,    engine::kCustomShape,           engine::kPolygonOutlineShape,
    engine::kUndefinedShape,
};

// The point selection at point (or the cursor), as mode says.
void RunPointSelection(int mode, bool activate, const engine::Point* point) {
    SelectionStep step;
    if (mode == 0) DeselectAllRecorded();
    // 0 limits the pick to the current D code. Other walks share the flag, so it goes back to 1
    // afterwards.
    engine::gApplyAllApertures = FrameOnlyCurrentDCode() ? 0 : 1;
    SelectAtPointForTool(mode < 0, *point, activate);
    engine::gApplyAllApertures = 1;
    engine::RedrawViewIfPending();
}

void BreakTracesAtFrame() {
    engine::gApplyAllApertures = FrameOnlyCurrentDCode() ? 0 : 1;
    bool changed = false;
    {
        SelectionStep step;
        changed = ClipSelectionToToolRectangleHook(false);
    }
    engine::gApplyAllApertures = 1;
    engine::NoteDocumentChange(changed, false);
}

// Break Traces And Replace: the selection cut at the frame with the inside
// pieces deleted and, when anything was cut, a pad of the frame's size put in
// their place.
void BreakAndReplaceAtFrame(const Segment& frame) {
    bool cut = false;
    {
        // Cut and pad share one step, so a single undo takes back both.
        SelectionStep step;
        engine::gApplyAllApertures = 1;
        cut = ClipSelectionToToolRectangleHook(true);
        engine::ElementRegister pad;
        if (cut && MakeRectanglePadHook(&pad, frame)) {
            // The pad is only staged at this point: success merges it into the data, and failure
            // empties the staging banks so that nothing is left for a later merge.
            if (AddElementToActiveLayers(&pad)) {
                engine::MergeStagingBanks(false);
            } else {
                engine::DiscardStagingBanks();
            }
        }
    }
    if (cut) engine::NoteDocumentChange(true, false);
}

}  // namespace

// Reads gCurrentElement, which must already hold the element. The net test comes first, then
// gSpecialSelection chooses a test by kind, direction or aperture shape.
bool SpecialSelectionFilter() {
    const engine::ElementRegister& e = engine::gCurrentElement;
    if (gNetFilterOff == 0) {
        const formats::NetId net = formats::NetIdOfAttribute(gAttributeFilter);
        if (net == formats::kSeveralNetsId) {
            // For several nets the low bits are flags, and all those asked for must be set: with
            // 101 wanted, 111 passes and 100 fails.
            const std::int32_t flags = gAttributeFilter & ((1 << formats::kNetIdShift) - 1);
            if ((e.attribute & flags) != flags) return false;
        } else if (formats::NetIdOfAttribute(e.attribute) != net) {
            return false;
        }
    }
    const int index = gSpecialSelection;
    const bool trace = e.kind == engine::kTraceKind;
    const engine::Point d = e.segment.Delta();
    switch (index) {
        case 0:
            return true;
        case 1:
            return e.kind == engine::kPadKind;
        case 2:
            return trace || e.kind == engine::kArcKind;
        case 3:
            return e.kind == engine::kArcKind;
        case 4:
            return e.kind == engine::kPolygonKind;
        case 5:
            return trace && IsOrthogonal(d);
        case 6:
            return trace && d.x == 0;
        case 7:
            return trace && d.y == 0;
        case 8:
            return trace && std::llabs(d.x) == std::llabs(d.y);
        case 9:
            return trace && !IsOrthogonal(d);
        default:
            break;
    }
    const int shapeIndex = index - 10;
    // Indices outside the table accept everything, as index 0 does. The entries are single bytes,
    // so sizeof is their number; index 12 gives entry 2, kRectangleShape.
    if (shapeIndex < 0 || shapeIndex >= static_cast<int>(sizeof kShapeOfIndex)) return true;
    if (e.aperture >= engine::gApertureSlots.size()) return false;
    return engine::gApertureSlots[e.aperture].shape.type == kShapeOfIndex[shapeIndex];
}

bool SpecialSelectionAccepts() { return SpecialSelectionFilter(); }

void InspectAtCursor() {
    engine::ElementRegister nearest;
    FindNearestForTool(nearest, 2, true, true);
}

// Walks the selected bank and gives up at the second element: a block of 3, or a second block
// after one with 1, clears the active element. With an empty selection the active element is left
// as it is.
void ActivateSoleSelected() {
    engine::ElementRegister found;
    bool one = false;
    for (int layer = engine::gHighestLayer[engine::kSelectedBank]; layer >= 1; --layer) {
        for (engine::ElementBlock* b = engine::gBanks[engine::kSelectedBank][layer]; b != nullptr;
             b = b->next) {
            if (b->IsStepRepeat() || b->first == nullptr) continue;
            if (one || engine::CountBlockElements(b) > 1) {
                engine::gActiveElement.Reset();
                UpdatePadEdgeModel();
                return;
            }
            engine::ElementLocator at{engine::kSelectedBank, b, b->first};
            engine::MakeElementFromLocator(found, at);
            one = true;
        }
    }
    if (!one) return;
    engine::gActiveElement = found;
    UpdatePadEdgeModel();
}

// Mode 0 empties the selection first, so elements that were selected can be taken anew from the
// unselected bank. Selecting reads that bank, deselecting the selected one. Returns how many
// changed sides, or 0 when the walk fails.
std::uint32_t SelectByFilter(int mode, bool allApertures, const Segment* window, bool stretch,
                             bool (*filter)()) {
    SelectionStep step;
    if (mode == 0) DeselectAllRecorded();
    const bool selecting = mode >= 0;
    const int source = selecting ? engine::kUnselectedBank : engine::kSelectedBank;
    gStretchFrameMode = stretch ? 1 : 0;
    Segment frame{};
    if (window != nullptr) {
        frame = *window;
        // This points at a local, so it must be set back to gFrame before returning.
        engine::gApplyWindow = &frame;
    }
    // Stretching takes a trace as soon as one of its ends lies in the frame.
    const std::uint8_t touching = engine::gApplyTouching;
    if (stretch) engine::gApplyTouching = 1;
    gSelectionFilter = filter;
    engine::gApplyAllApertures = allApertures ? 1 : 0;
    engine::gApplyBlockFilter = NotStepRepeat;
    // Accepted elements go to the staging bank source + 2, so the bank being walked gains nothing
    // under the walk. If the walk fails, what was staged is discarded instead of merged.
    const bool ok =
        engine::ApplyToBank(window != nullptr, engine::ElementCallbacks::AllKinds(FilterElement),
                            source, source + 2, IsVisibleLayer);
    gSelectionFilter = nullptr;
    engine::gApplyTouching = touching;
    engine::RescanAllHighestLayers();
    std::uint32_t count = 0;
    if (ok) {
        count = MergeSelectionChange(selecting);
        // The count covers this run only. ActivateSoleSelected looks at the whole bank, so adding
        // one element to two others clears the active element instead of setting it.
        if (selecting && count == 1) ActivateSoleSelected();
        if (!engine::IsBankShown(engine::kSelectedBank)) engine::gRedrawPending = 1;
    } else {
        engine::DiscardStagingBanks();
    }
    engine::gCurrentElement.Reset();
    gStretchFrameMode = 0;
    engine::gApplyWindow = &engine::gFrame;
    engine::RedrawViewIfPending();
    return count;
}

std::uint32_t SelectInFrame(int mode, const Segment& frame, bool stretch) {
    engine::UpdateApplyRange();
    Segment box = frame;
    box.Normalize();
    return SelectByFilter(mode, !FrameOnlyCurrentDCode(), &box, stretch, SpecialSelectionFilter);
}

void SelectGlobal(int mode) {
    engine::UpdateApplyRange();
    SelectByFilter(mode, !FrameOnlyCurrentDCode(), nullptr, false, SpecialSelectionFilter);
}

int SelectLayerElements(int mode, int layer) {
    if (!engine::IsDataLayer(layer)) return 0;
    const std::int32_t first = engine::gApplyFirstLayer;
    const std::int32_t last = engine::gApplyLastLayer;
    // Narrows the shared layer range to this one layer for the walk; the old limits are put back
    // below, as other walks use them.
    engine::gApplyFirstLayer = engine::gApplyLastLayer = layer;
    const std::uint32_t count = SelectByFilter(mode, true, nullptr, false, SpecialSelectionFilter);
    engine::gApplyFirstLayer = first;
    engine::gApplyLastLayer = last;
    return static_cast<int>(count);
}

void SelectAtClick(int mode, bool atMouse, bool activate) {
    const engine::Point point = atMouse ? MouseWorldPoint() : engine::gCursorPos;
    RunPointSelection(mode, activate, &point);
}

void SelectChainTool(int mode, bool branching) {
    SelectionStep step;
    // With mode 0 the old selection goes even if no element is found below.
    if (mode == 0) DeselectAllRecorded();
    const int bank = mode < 0 ? engine::kSelectedBank : engine::kUnselectedBank;
    engine::gApplyAllApertures = FrameOnlyCurrentDCode() ? 0 : 1;
    engine::ElementRegister near;
    if (FindNearestForTool(near, bank, false, false)) {
        // The chain starts at an end: the cursor goes to the nearer one.
        if (near.kind == engine::kTraceKind || near.kind == engine::kArcKind) {
            const engine::Point end = PickedPointOf(near);
            // SelectChainAtCursor starts from the cursor, so the cursor has to be on the end
            // before the search.
            if (end != engine::gCursorPos) display::GoToCoordinates(end.x, end.y);
        }
        engine::BeginWork();
        engine::gApplyLayerHook = engine::SetTargetLayer;
        engine::SelectChainAtCursor(bank, branching);
        engine::PaintAndMergeStagingBanks(true, true);
        engine::EndWork(0);
    }
    engine::gApplyAllApertures = 1;
    engine::RedrawViewIfPending();
}

bool FrameToolClick() {
    RubberBand& band = gRubberBand;
    const bool framed = (band.mode & kFrameBandBits) != 0;
    // Measured in screen pixels, so a drag is judged by its size on the screen at any zoom. Both
    // sides must reach the minimum: if that is 4 by 4, a 40 by 2 band is a click.
    const engine::Point size =
        display::WorldToScreenDelta(band.end.x - band.start.x, band.end.y - band.start.y);
    const bool drag = framed && std::abs(size.x) >= engine::gMinDragPixels.x &&
                      std::abs(size.y) >= engine::gMinDragPixels.y;
    if (drag && gCurrentTool == kStretchTracesCommand) {
        // Stretching needs the frame again at its last click, so the band is hidden and frozen,
        // not cancelled. Otherwise its end would follow the cursor and the frame would be lost.
        band.Draw(false);
        band.frozen = 1;
    } else {
        // The band comes off before the tool acts, because an XOR drawing can only be erased over
        // the picture it was drawn on.
        band.Cancel();
    }
    if (!drag) {
        switch (gCurrentTool) {
            case kZoomToolCommand: {
                const engine::Point at = MouseWorldPoint();
                display::ZoomStep(!engine::IsShiftKeyDown(), at.x, at.y);
                break;
            }
            case kSelectionToolCommand:
                SelectAtClick(SelectionModifier(), false, false);
                break;
            case kBreakTracesCommand:
                BreakTraceAtPoint();
                break;
            default:
                engine::BeepWarning();
                break;
        }
        return false;
    }
    const Segment frame = FrameBandRectangle();
    switch (gCurrentTool) {
        case kZoomToolCommand:
            display::ZoomToRect(frame, false);
            engine::RedrawViewIfPending();
            break;
        case kSelectionToolCommand:
            SelectInFrame(SelectionModifier(), frame, false);
            break;
        case kStretchTracesCommand:
            // Mode 0 replaces the selection whatever SelectionModifier says, and true takes traces
            // with only one end in the frame.
            SelectInFrame(0, frame, true);
            break;
        case kBreakTracesCommand:
            BreakTracesAtFrame();
            break;
        case kBreakAndReplaceCommand:
            BreakAndReplaceAtFrame(frame);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace app
