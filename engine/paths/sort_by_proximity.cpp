/*
 * Walks the chosen layers block by block and puts each shown pad or trace block into the order of
 * a proximity tour when that shortens its path. SortLayersByProximity runs SortAllLayers under
 * GuardWork, which sends SortBlockByProximity through ForEachLayerBlock, nested step-and-repeat
 * lists included. One ProximitySort travels along as the callback context, gathering a layer's
 * lengths and remembering whether anything was relinked.
 */
#include "engine/paths/sort_by_proximity.h"

#include <cmath>

#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/job/element_database.h"
#include "engine/job/element_edits.h"
#include "engine/job/layer_set.h"
#include "engine/job/staging_banks.h"
#include "engine/job/step_repeat.h"
#include "engine/paths/proximity_tree.h"

namespace engine {

namespace {

bool ForEachBlockInList(ElementBlock* list, LayerBlockCallback callback, void* context) {
    for (ElementBlock* block = list; block != nullptr; block = block->next) {
        if (block->IsStepRepeat()) {
            if (!ForEachBlockInList(block->Repeat()->nested, callback, context)) return false;
        } else if (!callback(block, context)) {
            return false;
        }
    }
    return true;
}

// The box of the block's points, computed afresh so that the tree's cells hold them all.
Segment BlockPointBox(const ElementBlock& block) {
    Segment box = EmptyBox();
    for (const void* node = block.first; node != nullptr; node = NextNode(block.kind, node)) {
        IncludeNodeExtent(box, block.kind, node);
    }
    return box;
}

// The block's nodes linked in tour order; a trace reached at its second end is reversed.
void RelinkInTourOrder(ElementBlock& block, const std::vector<ProximityItem*>& order, bool traces) {
    // A trace takes two neighbouring tour items, one per end with the entry end first, so stepping
    // by two meets each trace once.
    const std::size_t step = traces ? 2 : 1;
    NoteElementEdit();
    void* previous = nullptr;
    for (std::size_t i = 0; i < order.size(); i += step) {
        ProximityItem* const item = order[i];
        if (traces && item->endFlag == 1) static_cast<TraceNode*>(item->element)->segment.Reverse();
        if (previous == nullptr) {
            block.first = item->element;
        } else {
            SetNextNode(block.kind, previous, item->element);
        }
        previous = item->element;
    }
    // The last node still holds its link from the old order; left uncut, it could lead back into
    // the list and make it endless.
    if (previous != nullptr) SetNextNode(block.kind, previous, nullptr);
}

bool SortBlockCallback(ElementBlock* block, void* context) {
    return SortBlockByProximity(block, *static_cast<ProximitySort*>(context));
}

void SortAllLayers(ProximitySort& run) {
    LayerIterator layers;
    layers.StartSelected(kUnselectedBank);
    if (gAllLayersMode) layers.last = gHighestLayerShown;
    while (layers.NextVisibleWithElements()) {
        ShowProgressStatus("Sorting layer %d", layers.current);
        // The totals restart for each layer, while the reordered flag carries over the whole run.
        run.oldTotal = 0.0;
        run.newTotal = 0.0;
        ForEachLayerBlock(layers.current, SortBlockCallback, &run);
        // Stays 0 when the old path has no length, which avoids dividing by zero. Old 200 and new
        // 150 give -25.
        int percent = 0;
        if (run.oldTotal != 0.0)
            percent = static_cast<int>(std::rint((run.newTotal / run.oldTotal - 1.0) * 100.0));
        ShowResult("Path lengths: Old=%.10g, New=%.10g %s (%d%%)", run.oldTotal / gUnitsPerUserUnit,
                   run.newTotal / gUnitsPerUserUnit, UnitName(), percent);
    }
}

}  // namespace

bool ForEachLayerBlock(int layer, LayerBlockCallback callback, void* context) {
    if (!IsDataLayer(layer)) return true;
    for (int bank = kUnselectedBank; bank <= kSelectedBank; ++bank) {
        if (!IsBankShown(bank)) continue;
        if (!ForEachBlockInList(gBanks[bank][layer], callback, context)) return false;
    }
    return true;
}

bool SortBlockByProximity(ElementBlock* block, ProximitySort& run) {
    // Skipped blocks return true as well, because false would end the walk over the remaining
    // blocks.
    if (block == nullptr || (block->kind != kPadKind && block->kind != kTraceKind) ||
        !block->IsShown())
        return true;
    CheckUserAbort();
    ProximityTree tree(BlockPointBox(*block), run.maxXY);
    tree.AddBlock(*block);
    const std::vector<ProximityItem*>& order = tree.Tour();
    double oldLength = tree.OldLength();
    double newLength = tree.NewLength();
    if (newLength < oldLength) {
        RelinkInTourOrder(*block, order, tree.IsTraceTree());
        run.reordered = true;
    } else {
        // A block that keeps its order counts its old length on both sides, so the reported new
        // total never exceeds the old one.
        newLength = oldLength;
    }
    run.oldTotal += oldLength;
    run.newTotal += newLength;
    return true;
}

bool SortLayersByProximity(bool maxXY) {
    ProximitySort run;
    run.maxXY = maxXY;
    // The run lives outside the guarded work, so blocks reordered before an error still mark the
    // document modified below.
    const int code = GuardWork([&] { SortAllLayers(run); });
    if (code != 0) ReportError(code);
    // The element order is part of the job written out: a changed order is a change.
    if (run.reordered) MarkDocumentModified();
    return false;
}

}  // namespace engine
