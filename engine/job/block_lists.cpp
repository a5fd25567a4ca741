/*
 * Copies, relayers, frees and shifts linked lists of element blocks, walking next and recursing
 * into the nested list of a step-and-repeat block. CopyBlockList passes nodes one at a time to
 * CopyNodeIntoBlock. Shifts take their distance from gTranslation, which must be set before
 * MoveLayerByTranslation or TranslateBlockList hands the nodes to TranslateNode.
 */
#include "engine/job/block_lists.h"

#include "engine/core/numeric.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_database.h"
#include "engine/job/element_edits.h"
#include "engine/job/step_repeat.h"

namespace engine {

void CopyNodeIntoBlock(ElementBlock* block, const void* node) {
    void* copy = NewNodeCopy(block->kind, node);
    // Nothing has been linked yet, so without a copy the block keeps its list and box.
    if (copy == nullptr) return;
    SetNextNode(block->kind, copy, block->first);
    block->first = copy;
    IncludeNodeExtent(block->box, block->kind, copy);
}

void CopyBlockList(ElementBlock** head, const ElementBlock* list) {
    for (const ElementBlock* block = list; block; block = block->next) {
        if (block->kind == kStepRepeatKind) {
            StepRepeatBlock* clone = CloneStepRepeatBlock(head, *block);
            CopyBlockList(&clone->nested, block->Repeat()->nested);
            continue;
        }
        auto* copy = new ElementBlock(head, block->kind, block->layer);
        copy->box = block->box;
        copy->aperture = block->aperture;
        for (const void* node = block->first; node; node = NextNode(block->kind, node)) {
            CopyNodeIntoBlock(copy, node);
        }
    }
}

void SetBlockListLayer(ElementBlock* list, int layer) {
    for (ElementBlock* block = list; block; block = block->next) {
        block->layer = static_cast<uint8_t>(layer);
        if (block->kind == kStepRepeatKind) SetBlockListLayer(block->Repeat()->nested, layer);
    }
}

ElementBlock* FreeBlockCounted(ElementBlock* block, uint32_t* count) {
    uint32_t n = 0;
    // The tally must precede FreeBlock, which destroys the nodes it counts. It runs even when
    // count is null, since the counters must still go down.
    VisitBlockCounts(block, UncountAndTally, &n);
    if (count) {
        // Summed in 64 bits so that the total sticks at the top instead of wrapping: 4294967290
        // plus 10 gives 4294967295.
        const uint64_t sum = uint64_t{*count} + n;
        *count = sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
    }
    return FreeBlock(block);
}

namespace {

void TranslatePoint(int32_t& x, int32_t& y) {
    // The 64-bit sum cannot overflow before it is clamped: 2147483600 moved by 100 stops at
    // 2147483647.
    x = ClampToInt32(int64_t{x} + gTranslation.x);
    y = ClampToInt32(int64_t{y} + gTranslation.y);
}

}  // namespace

void TranslateNode(uint8_t kind, void* node) {
    NoteElementEdit();
    switch (kind) {
        case kPadKind: {
            auto* pad = static_cast<PadNode*>(node);
            TranslatePoint(pad->x, pad->y);
            break;
        }
        case kTraceKind:
            static_cast<TraceNode*>(node)->segment.ApplyTranslation();
            break;
        case kArcKind:
            static_cast<ArcNode*>(node)->arc.ApplyTranslation();
            break;
        case kPolygonKind:
            static_cast<Polygon*>(node)->ForEachOutline(&Outline::ApplyTranslation);
            break;
        default:
            break;
    }
}

uint32_t TranslateBlockList(ElementBlock* list) {
    uint32_t moved = 0;
    for (ElementBlock* block = list; block; block = block->next) {
        if (block->kind == kStepRepeatKind) {
            moved += TranslateBlockList(block->Repeat()->nested);
            continue;
        }
        // A box that is not normalized stays as it is, while the block's nodes still move.
        if (block->box.IsNormalized()) block->box.ApplyTranslation();
        for (void* node = block->first; node; node = NextNode(block->kind, node))
            TranslateNode(block->kind, node);
        // A repeat adds its nested blocks but not itself: two trace blocks beside a repeat holding
        // three give 5.
        ++moved;
    }
    return moved;
}

uint32_t MoveLayerByTranslation(int layer) {
    // Checked first because the layer indexes the banks below.
    if (!IsDataLayer(layer)) return 0;
    return TranslateBlockList(gBanks[kSelectedBank][layer]) +
           TranslateBlockList(gBanks[kUnselectedBank][layer]);
}

}  // namespace engine
