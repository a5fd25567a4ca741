/*
 * Copies, moves, replicates, transfers, centres and stretches elements, and finds the centre of
 * the visible data. Callers first set engine::gTranslation, from the mark, from two centres or
 * from a point, and the work then applies that one displacement. CopyOrMoveSelection handles whole
 * block lists layer by layer, putting new or relocated lists into staging banks that are merged at
 * the end, while centring the visible data and stretching walk single elements through callbacks.
 * Edits run between the two BracketUndoStep calls, so an early return must close the bracket too.
 */
#include "app/commands/move_copy_selection.h"

#include <new>
#include <vector>

#include "app/tools/rubber_band.h"
#include "display/grid.h"
#include "display/layer_painter.h"
#include "display/pan.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/apply_selection.h"
#include "engine/job/block_lists.h"
#include "engine/job/element_database.h"
#include "engine/job/extents.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"

namespace app {

using engine::ApplyAction;
using engine::ElementBlock;
using engine::Point;
using engine::Segment;

// CopyOrMoveSelection sets this for copies and moves, and FollowMarkAfterMove reads it. A stretch
// does not set it and so follows the last value.
uint8_t gMarkFollowsMove = 0;

namespace {

// The walked element moved in place by gTranslation, its original kept for undo.
ApplyAction TranslateElement() {
    // The element has to be saved before it changes, or undo would bring back the moved position.
    engine::SaveElementForUndo();
    engine::TranslateNode(engine::gCurrentElement.kind, engine::gCursor.node);
    return ApplyAction::Refile;
}

ApplyAction PadExtent() {
    const auto* pad = static_cast<const engine::PadNode*>(engine::gCursor.node);
    // Only the centre is added here; the pad's size comes in through the aperture half size that
    // GrowByBlockAperture sets for the block.
    Point{pad->x, pad->y}.AddToExtent();
    return ApplyAction::Keep;
}

ApplyAction TraceExtent() {
    static_cast<const engine::TraceNode*>(engine::gCursor.node)->segment.AddToExtent();
    return ApplyAction::Keep;
}

ApplyAction ArcExtent() {
    static_cast<const engine::ArcNode*>(engine::gCursor.node)->arc.AddToExtent();
    return ApplyAction::Keep;
}

ApplyAction PolygonExtent() {
    const auto* polygon = static_cast<const engine::Polygon*>(engine::gCursor.node);
    // A polygon without bounds adds nothing to the extent. The box is added through a copy, so the
    // polygon's own bounds stay as they are.
    if (const Segment* bounds = polygon->Bounds()) {
        Segment box = *bounds;
        box.AddBoxToExtent();
    }
    return ApplyAction::Keep;
}

// ---- Stretch ------------------------------------------------------------------------

// Arcs of the running stretch whose new shape did not fit.
uint32_t gStretchRefused = 0;

ApplyAction StretchPad() {
    const auto* pad = static_cast<const engine::PadNode*>(engine::gCursor.node);
    // A pad has a single point and cannot be deformed, so it moves whole or stays.
    return engine::PointOnWindowSide(Point{pad->x, pad->y}) ? TranslateElement()
                                                            : ApplyAction::Keep;
}

ApplyAction StretchTrace() {
    auto* trace = static_cast<engine::TraceNode*>(engine::gCursor.node);
    const bool first = engine::PointOnWindowSide(trace->segment.Start());
    const bool second = engine::PointOnWindowSide(trace->segment.End());
    // With both ends on a side of the window the whole trace moves; with neither it is left alone,
    // before anything is saved for undo. Otherwise one end moves and the other stays: a trace from
    // 0,0 to 10,0 with only its end on the side and a translation of 0,5 becomes 0,0 to 10,5.
    if (first && second) return TranslateElement();
    if (!first && !second) return ApplyAction::Keep;
    engine::SaveElementForUndo();
    if (first) {
        trace->segment.SetStart(trace->segment.Start() + engine::gTranslation);
    } else {
        trace->segment.SetEnd(trace->segment.End() + engine::gTranslation);
    }
    return ApplyAction::Refile;
}

ApplyAction StretchArc() {
    auto* node = static_cast<engine::ArcNode*>(engine::gCursor.node);
    if (engine::SegmentOnWindowSide(node->arc.BoundingBox())) return TranslateElement();
    const Segment ends = engine::ArcEndpoints(node->arc);
    bool moveStart = false;
    // The start is tested first, so when both ends lie on a side but the bounding box as a whole
    // does not, the start is the end that moves.
    if (engine::PointOnWindowSide(ends.Start())) {
        moveStart = true;
    } else if (!engine::PointOnWindowSide(ends.End())) {
        return ApplyAction::Keep;
    }
    // The new shape is tried on a copy. If it is refused, the arc in the job is untouched, nothing
    // was saved for undo, and the arc is counted for the warning.
    engine::ArcRecord stretched = node->arc;
    if (!engine::StretchArcEnd(stretched, moveStart)) {
        ++gStretchRefused;
        return ApplyAction::Keep;
    }
    engine::SaveElementForUndo();
    node->arc = stretched;
    return ApplyAction::Refile;
}

// The order is pad, trace, arc, polygon; polygons have no stretch callback.
const engine::ElementCallbacks kStretchCallbacks{{StretchPad, StretchTrace, StretchArc, nullptr}};

// ---- Copying and moving lists -----------------------------------------------------------

// Puts list in front of the staging list of the layer.
void StageList(int bank, int layer, ElementBlock* list) {
    if (list == nullptr) return;
    ElementBlock* last = list;
    while (last->next != nullptr) last = last->next;
    // Joins the tail of the new list to what is already staged: A, B put in front of C gives A, B,
    // C. The list thereby becomes part of the staging bank, which owns it from here on.
    last->next = engine::gBanks[bank][layer];
    engine::gBanks[bank][layer] = list;
}

// A counted copy of the list, or null when memory ran out (error 43 reported).
ElementBlock* CountedCopy(const ElementBlock* list, int layer) {
    ElementBlock* copy = nullptr;
    try {
        engine::CopyBlockList(&copy, list);
    } catch (const std::bad_alloc&) {
        // The copy may be partly built when memory runs out, so the blocks made so far are freed
        // before null is returned.
        engine::FreeBlockList(&copy);
        engine::ReportError(43);
        return nullptr;
    }
    // The layer is set before the counters are adjusted, so that the copy is counted on its new
    // layer.
    engine::SetBlockListLayer(copy, layer);
    engine::AdjustBlockListCounters(copy, false);
    return copy;
}

const char* CopyModeVerb(SelectionCopyMode mode) {
    switch (mode) {
        case SelectionCopyMode::kMove:
            return "moved";
        case SelectionCopyMode::kReplicate:
            return "replicated";
        case SelectionCopyMode::kTransfer:
            return "transferred";
        case SelectionCopyMode::kCopy:
        default:
            return "copied";
    }
}

// The layers whose selection a copy or move takes: visible, with selected data.
std::vector<int> SelectedVisibleLayers() {
    std::vector<int> layers;
    // Layers are collected in ascending order, and that order decides which destination each one
    // gets.
    for (int layer = 1; layer <= engine::gHighestLayer[engine::kSelectedBank]; ++layer) {
        if (display::IsLayerShownWithData(engine::kSelectedBank, layer)) layers.push_back(layer);
    }
    return layers;
}

// A replicate or transfer whose destinations leave 1..99, or that would put a
// layer onto itself, is refused before anything moves.
bool CheckDestinations(const std::vector<int>& layers, int first) {
    if (layers.empty()) return true;
    if (!engine::IsDataLayer(first)) {
        engine::ReportError(98, first);
        return false;
    }
    // Destinations are consecutive, so the last one is checked as well: four layers from 97 would
    // need 97 + 4 - 1 = 100 and are refused. The sum is 64 bits wide so that it cannot overflow.
    const int64_t last = int64_t{first} + static_cast<int64_t>(layers.size()) - 1;
    if (last > engine::kHighestLayerNumber) {
        engine::ReportError(98, engine::kHighestLayerNumber + 1);
        return false;
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // Compares each source with its own destination. Layers 2, 5 and 7 sent to 4 onwards are
        // refused, because 5 would land on 5. Layers 2 and 3 sent to 3 onwards pass: the lists
        // wait in the staging bank, so layer 2's elements do not mix with layer 3's before those
        // are taken.
        if (layers[i] == first + static_cast<int>(i)) {
            engine::ReportError(19);
            return false;
        }
    }
    return true;
}

}  // namespace

const engine::ElementCallbacks kTranslateCallbacks{
    {TranslateElement, TranslateElement, TranslateElement, TranslateElement}};
const engine::ElementCallbacks kExtentCallbacks{{PadExtent, TraceExtent, ArcExtent, PolygonExtent}};

bool GrowByBlockAperture(ElementBlock* block) {
    engine::SetApertureHalfSize(block->aperture);
    return true;
}

// The translation leads from p to the cursor: with p at 10,10 and the cursor at 25,5 it is 15,-5.
void SetTranslationToPoint(const Point& p) { engine::gTranslation = engine::gCursorPos - p; }

bool SetTranslationFromMark() {
    // Snapping comes first because the translation is computed from the cursor position.
    display::SnapCursorToGrid();
    SetTranslationToPoint(engine::gMarkedPos);
    return true;
}

bool SetTranslationBetweenCentres(const Segment& to, const Segment& from) {
    engine::gTranslation = engine::CenterOffset(to, from);
    // False means the centres already coincide, which lets the caller skip an edit that would
    // change nothing.
    return engine::gTranslation != Point{};
}

void FollowMarkAfterMove(bool moved) {
    if (moved && gMarkFollowsMove != 0) engine::gMarkedPos = engine::gCursorPos;
}

bool ComputeVisibleDataExtent() {
    // The callbacks only enlarge the box, so it must start empty; if no element was met it is
    // still not normalized at the end, and the result is false.
    engine::gExtentBox.SetEmpty();
    const bool ok =
        engine::ApplyToVisibleElementsFiltered(true, kExtentCallbacks, GrowByBlockAperture);
    return ok && engine::gExtentBox.IsNormalized();
}

Point VisibleDataCentre() {
    engine::UpdateApplyRange();
    // Without visible data the frame's centre stands in, which makes the translation in
    // CenterVisibleDataToFrame zero.
    if (ComputeVisibleDataExtent()) return engine::gExtentBox.Midpoint();
    return engine::gFrame.Midpoint();
}

void CenterVisibleDataToFrame() {
    const Point centre = VisibleDataCentre();
    // With the frame's centre at 500,400 and the data's at 300,100 the translation is 200,300, and
    // the target below is again 500,400.
    engine::gTranslation = engine::gFrame.Midpoint() - centre;
    engine::BracketUndoStep(true);
    engine::UpdateApplyRange();
    engine::FinishMoveRun(engine::ApplyToVisibleElements(true, kTranslateCallbacks));
    engine::BracketUndoStep(false);
    engine::NoteDocumentChange(engine::gRedrawPending != 0, true);
    const Point target = centre + engine::gTranslation;
    display::GoToPoint(&target);
}

void GoToDataCentre() {
    engine::SuspendDrawing(true);
    const Point centre = VisibleDataCentre();
    // The first use takes the cursor to the centre of the data. Used again with the cursor already
    // there, the command offers to move the data to the frame, unless the two centres coincide.
    if (engine::gCursorPos != centre) {
        // Drawing was suspended above, so each way out has to resume it; here that happens before
        // the view moves.
        engine::SuspendDrawing(false);
        display::GoToPoint(&centre);
        return;
    }
    if (engine::gCursorPos != engine::gFrame.Midpoint() &&
        engine::AskYesNoQuestion("Center to frame")) {
        CenterVisibleDataToFrame();
    }
    engine::SuspendDrawing(false);
}

// The meaning of arg depends on the mode: for copy and move, nonzero makes the mark follow a move;
// for replicate and transfer it is the first destination layer. Returns the number of elements
// handled, or 0 when refused or failed.
uint32_t CopyOrMoveSelection(SelectionCopyMode mode, int arg) {
    const bool toLayers =
        mode == SelectionCopyMode::kReplicate || mode == SelectionCopyMode::kTransfer;
    const std::vector<int> layers = SelectedVisibleLayers();
    engine::BracketUndoStep(true);
    if (!toLayers) gMarkFollowsMove = static_cast<uint8_t>(arg != 0);
    if (toLayers && !CheckDestinations(layers, arg)) {
        engine::BracketUndoStep(false);
        return 0;
    }
    uint32_t count = 0;
    int target = arg;
    bool failed = false;
    for (const int layer : layers) {
        // A reference to the bank's slot, so that clearing it under kTransfer really empties the
        // selected layer.
        ElementBlock*& selected = engine::gBanks[engine::kSelectedBank][layer];
        ElementBlock* list = nullptr;
        switch (mode) {
            case SelectionCopyMode::kCopy:
                list = CountedCopy(selected, layer);
                StageList(engine::kStagingBank, layer, list);
                break;
            case SelectionCopyMode::kMove:
                // Records the old positions before the translation below; the list stays in its
                // bank and on its layer, so nothing is staged.
                engine::RecordBlockListForUndo(selected, true);
                list = selected;
                break;
            case SelectionCopyMode::kReplicate:
                list = CountedCopy(selected, target);
                StageList(engine::kStagingBank, target, list);
                ++target;
                break;
            case SelectionCopyMode::kTransfer:
                // The order matters: the list is taken off the counts while it still carries its
                // old layer, detached from the selection, given the new layer and only then
                // counted and staged.
                engine::UncountBlockList(selected, true);
                list = selected;
                selected = nullptr;
                engine::SetBlockListLayer(list, target);
                engine::AdjustBlockListCounters(list, false);
                StageList(engine::kStagingBank, target, list);
                ++target;
                break;
        }
        // The layers visited hold selected elements, so null can only come from a copy that ran
        // out of memory.
        if (list == nullptr) {
            failed = true;
            break;
        }
        // Replicate and transfer change the layer and keep the coordinates.
        if (mode == SelectionCopyMode::kCopy || mode == SelectionCopyMode::kMove)
            engine::TranslateBlockList(list);
        engine::CountBlockList(list, &count);
        // Recorded after the translation and the layer change, so that the undo step holds the
        // final state.
        engine::RecordBlockListForUndo(list, false);
    }
    engine::RescanAllHighestLayers();
    if (failed) {
        // Only copies were staged; the originals are where they were.
        engine::DiscardStagingBanks();
        engine::RescanAllHighestLayers();
        engine::BracketUndoStep(false);
        return 0;
    }
    if (count != 0) {
        // A move changed the elements where they stand, so the view needs a full redraw. The other
        // modes paint what is staged and merge it into the banks, after which the highest layers
        // are found anew.
        if (mode == SelectionCopyMode::kMove) {
            engine::gRedrawPending = 1;
            FollowMarkAfterMove(true);
        } else {
            engine::PaintAndMergeStagingBanks(mode == SelectionCopyMode::kTransfer, false);
            engine::RescanAllHighestLayers();
        }
        engine::NoteDocumentChange(engine::gRedrawPending != 0, true);
    }
    engine::ReportElementCount(CopyModeVerb(mode), count);
    engine::BracketUndoStep(false);
    return count;
}

void MoveOrCopySelectionToCursor(bool move) {
    // The translation must be set before the copy or move, which applies it without computing it.
    SetTranslationFromMark();
    CopyOrMoveSelection(move ? SelectionCopyMode::kMove : SelectionCopyMode::kCopy, 1);
}

void CenterSelectionToFrame() {
    Segment box;
    engine::LayersExtent(
        box,
        [](int32_t layer) {
            return engine::IsLayerVisible(layer) && !display::IsVisibleNegativeLayer(layer);
        },
        true, true, false);
    // No extent was found, so there is nothing to centre; negative layers are left out of the
    // measurement above.
    if (box == Segment{}) return;
    if (!SetTranslationBetweenCentres(engine::gFrame, box)) return;
    // With 0 the mark stays put, since this displacement was not measured from it.
    CopyOrMoveSelection(SelectionCopyMode::kMove, 0);
}

bool StretchSelectionInBox(const Segment& box) {
    Segment window;
    window.AssignNormalized(box);
    gStretchRefused = 0;
    engine::BracketUndoStep(true);
    // The callbacks test points against this window, which is a local variable; the pointer must
    // go back to the frame before the function returns, or it would dangle.
    engine::gApplyWindow = &window;
    const bool ok = engine::FinishMoveRun(engine::ApplyToVisibleSelection(&kStretchCallbacks));
    engine::gApplyWindow = &engine::gFrame;
    engine::BracketUndoStep(false);
    engine::NoteDocumentChange(engine::gRedrawPending != 0, false);
    if (gStretchRefused != 0)
        engine::ShowWarning("%u arc(s) could not follow the stretch and were left as they were",
                            gStretchRefused);
    return ok;
}

void StretchSelectedTraces() {
    SetTranslationFromMark();
    // The stretch runs first, as the argument, and the mark moves only if it succeeded.
    FollowMarkAfterMove(StretchSelectionInBox(FrameBandRectangle()));
}

void ResetMoveCopyState() {
    gMarkFollowsMove = 0;
    gStretchRefused = 0;
}

}  // namespace app
