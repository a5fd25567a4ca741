/*
 * Runs three commands on the selected elements: traces to polygons, polygons to traces, and
 * swelling polygons by a set amount. ConvertSelectionPolygons is the entry point: it opens an undo
 * step, walks the selection with a callback for the mode, then merges the staged elements or
 * discards them, and shows the result. The callbacks take no arguments; they find the element in
 * gCursor and report through file-level state that is cleared at the start of a run. Their return
 * value tells the walker what to do with the element.
 */
#include "engine/fill/f_traces.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/fill/traces_to_polygons.h"
#include "engine/job/apply_selection.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"

namespace engine {

// Inputs of the next run, to be set before ConvertSelectionPolygons is called.
uint32_t gPolygonTolerance = 0;
int32_t gSwellAmount = 0;

namespace {

constexpr std::size_t kConvertedNodesGrowStep = 400;

// The layer whose polygons F To Polygons is inserting.
int32_t gConvertLayer = 0;
// Polygons whose swell failed (and were deleted) in the run.
uint32_t gSwellDeleted = 0;
// A walk of F To Polygons failed (its error was shown).
bool gConversionFailed = false;

// Handed to TracesToPolygons, which passes each finished polygon here. If no block can be selected
// the polygon is deleted, so the caller must not use it afterwards.
void InsertConvertedPolygon(Polygon* polygon) {
    if (SelectInsertionBlock(gConvertLayer, kPolygonKind, kPolygonApertureSlot) == 0) {
        delete polygon;
        return;
    }
    AddPolygonNode(polygon);
}

ApplyAction DeleteConvertedElement() {
    const auto& nodes = *gConvertedNodes;
    // The binary search relies on ConvertFTracesToPolygons having sorted the list before this
    // walk. Traces and arcs that became part of no polygon are not in it and stay.
    return std::binary_search(nodes.begin(), nodes.end(), static_cast<const void*>(gCursor.node))
               ? ApplyAction::DeleteWithUndo
               : ApplyAction::Keep;
}

uint32_t ApplyToSelectedPolygons(ElementCallback callback) {
    ElementCallbacks callbacks;
    callbacks.byKind[kPolygonKind] = callback;
    ApplyToVisibleSelection(&callbacks);
    return gApplyCount;
}

// The outline's edges inserted as traces and arcs of the boundary (POEX) or
// hole (POIN) outline aperture; false when the hole aperture cannot be had.
bool OutlineToFTraces(const Outline& outline, bool hole) {
    const int slot = gOutlineApertureSlots[hole ? 1 : 0];
    if (!IsApertureSlot(slot)) return false;
    // This runs inside a walk over the selection, and inserting works through the same cursor and
    // element register. Both are put back at the end so that the walk goes on from the polygon it
    // was at.
    const ElementLocator cursor = gCursor;
    const ElementRegister saved = gCurrentElement;
    gCurrentElement.polygon = nullptr;
    gCurrentElement.aperture = static_cast<uint32_t>(slot);
    uint32_t index = 0;
    for (uint32_t guard = 0; guard < outline.VertexCount(); ++guard) {
        outline.NextEdgeElement(gCurrentElement, index);
        // Set anew for each edge, after NextEdgeElement has written the register.
        gCurrentElement.layer = saved.layer;
        gCurrentElement.attribute = kNewAttributeWord;
        InsertCurrentElement();
        // An index back at 0 means the outline has closed. The vertex count bounds the loop in
        // case that never happens.
        if (index == 0) break;
    }
    gCurrentElement = saved;
    gCursor = cursor;
    return true;
}

// The POIN aperture of the POEX aperture's outline id, made when missing.
bool EnsureHoleAperture() {
    // Once one polygon with a hole has obtained the aperture, the later ones in the run leave
    // here.
    if (IsApertureSlot(gOutlineApertureSlots[1])) return true;
    if (!IsApertureSlot(gOutlineApertureSlots[0])) return false;
    // The hole aperture takes its id from the boundary aperture, so the two belong to the same
    // outline.
    const int id = gApertureSlots[gOutlineApertureSlots[0]].shape.sizeX;
    return EnsurePolygonOutlineAperture(gOptions.gNewElementDCode(), 2, id) &&
           IsApertureSlot(gOutlineApertureSlots[1]);
}

// The command's text: what happened, or the error already shown.
std::string ResultText(int mode, uint32_t count, uint32_t merged) {
    switch (mode) {
        case kFTracesToPolygons: {
            std::string text = FormatText("%u traces converted to %u polygons", count, merged);
            // The start of the run sets this point to kNoPoint, so another value means this run
            // met a chain that did not close.
            if (gOpenChainPoint.x != kNoPoint) {
                text += ". ";
                text +=
                    FormatText("Open polygon found at %s", FormatPointXY(gOpenChainPoint).c_str());
            }
            return text;
        }
        case kPolygonsToFTraces:
            // Here count is the number of polygons removed and merged the number of traces and
            // arcs put in their place.
            if (merged > 0) return FormatText("%u polygons converted to %u traces", count, merged);
            break;
        case kSwellPolygons:
            if (gSwellAmount == 0) return "Swell = 0";
            if (count > 0) {
                std::string text = FormatText("%u polygons swelled", count);
                if (gSwellDeleted > 0) text += FormatText("; %u deleted", gSwellDeleted);
                return text;
            }
            break;
        default:
            break;
    }
    return "No polygons in selection";
}

}  // namespace

uint32_t ConvertFTracesToPolygons(uint32_t tolerance) {
    std::vector<const void*> converted;
    converted.reserve(kConvertedNodesGrowStep);
    gConvertedNodes = &converted;
    // The list is a local of this function, so the global pointer must be cleared on each way out,
    // including an exception.
    struct Release {
        ~Release() { gConvertedNodes = nullptr; }
    } release;
    gOpenChainPoint = Point{kNoPoint, kNoPoint};
    const int32_t highest = gHighestLayer[kSelectedBank];
    for (int32_t layer = 1; layer <= highest; ++layer) {
        if (!IsLayerVisible(layer)) continue;
        gConvertLayer = layer;
        if (!TracesToPolygons(tolerance, kSelectedBank, kSelectedStagingBank, layer,
                              InsertConvertedPolygon)) {
            // Nothing has been deleted yet at this point. Returning 0 makes the caller discard the
            // polygons staged so far, so the original traces remain.
            gConversionFailed = true;
            return 0;
        }
    }
    if (converted.empty()) return 0;
    // Deletion waits until all layers are converted, and the order is needed by the binary search
    // in DeleteConvertedElement.
    std::sort(converted.begin(), converted.end());
    ElementCallbacks callbacks;
    callbacks.byKind[kTraceKind] = DeleteConvertedElement;
    callbacks.byKind[kArcKind] = DeleteConvertedElement;
    ApplyToVisibleSelection(&callbacks);
    return gApplyCount;
}

ApplyAction PolygonToFTraces() {
    const auto* polygon = static_cast<const Polygon*>(gCursor.node);
    // A polygon without outlines has nothing to convert and is kept.
    if (polygon->first == nullptr) return ApplyAction::Keep;
    // The hole aperture is made before anything is inserted, so that a polygon
    // that cannot be converted stays whole and alone.
    if (polygon->first->next != nullptr && !EnsureHoleAperture()) return ApplyAction::Stop;
    if (!OutlineToFTraces(*polygon->first, false)) return ApplyAction::Stop;
    for (const Outline* hole = polygon->first->next; hole != nullptr; hole = hole->next) {
        OutlineToFTraces(*hole, true);
    }
    // Reached only after the boundary has been inserted, so the polygon is not removed without its
    // replacement.
    return ApplyAction::DeleteWithUndo;
}

ApplyAction SwellCurrentPolygon() {
    // Must come before Swell, which changes the polygon in place; undo needs the shape from
    // before. As it is already saved, a failed swell returns plain Delete and not DeleteWithUndo.
    SaveElementForUndo();
    if (static_cast<Polygon*>(gCursor.node)->Swell(gSwellAmount)) return ApplyAction::Refile;
    ++gSwellDeleted;
    return ApplyAction::Delete;
}

void ConvertSelectionPolygons(int mode) {
    Shell().SetWaitCursor(true);
    ShowWorkingStatus();
    BracketUndoStep(true);
    uint32_t count = 0, merged = 0;
    gSwellDeleted = 0;
    gConversionFailed = false;
    try {
        switch (mode) {
            case kFTracesToPolygons:
                count = ConvertFTracesToPolygons(gPolygonTolerance);
                break;
            case kPolygonsToFTraces:
                // Forgets the hole aperture of an earlier run, so the first polygon with a hole
                // looks it up or makes it for the current boundary aperture.
                gOutlineApertureSlots[1] = -1;
                count = ApplyToSelectedPolygons(PolygonToFTraces);
                break;
            case kSwellPolygons:
                // With a swell of 0 no element is touched; count stays 0 and ResultText reports
                // "Swell = 0".
                if (gSwellAmount != 0) count = ApplyToSelectedPolygons(SwellCurrentPolygon);
                break;
            default:
                break;
        }
        if (count > 0) {
            merged = MergeStagingBanks(false);
        } else {
            DiscardStagingBanks();
        }
        // After a failed walk the error is already on show, and a status text would replace it.
        if (!gConversionFailed) {
            const std::string text = ResultText(mode, count, merged);
            if (mode == kFTracesToPolygons && gOpenChainPoint.x != kNoPoint) {
                BeepWarning();
                GoToCoordinatesHook(gOpenChainPoint);
            }
            ShowStatus("%s", text.c_str());
        }
    } catch (const std::bad_alloc&) {
        ReportError(kOutOfMemoryError);
        // If memory ran out during the walk, count was never assigned and is still 0. The result
        // of the discard then decides below whether a data change is noted.
        merged = DiscardStagingBanks();
    }
    gConvertedNodes = nullptr;
    // Also reached after running out of memory, so the undo step opened above is closed and the
    // wait cursor is taken away.
    BracketUndoStep(false);
    if (count != 0 || merged != 0) NoteDataChange();
    Shell().SetWaitCursor(false);
}

void ResetFTracesState() {
    gPolygonTolerance = 0;
    gSwellAmount = 0;
    gConvertLayer = 0;
    gSwellDeleted = 0;
    gConversionFailed = false;
}

}  // namespace engine
