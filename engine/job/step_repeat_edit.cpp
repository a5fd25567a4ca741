/*
 * Changes the grid of stored step-and-repeat groups or replaces the groups by their laid-out
 * copies, keeping element counters in step. A change walks the whole job twice, first testing
 * every matching block and then altering them, so a refusal leaves all of them as they were.
 * Expansion tests each top-level group for coordinates and node growth, files it for undo, takes
 * it out of the counters, splices in its copies, then counts and files those. Undoing a
 * step-and-repeat is the same expansion with a 1 x 1 grid.
 */
#include "engine/job/step_repeat_edit.h"

#include <algorithm>

#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/block_lists.h"
#include "engine/job/element_database.h"
#include "engine/job/extents.h"
#include "engine/job/step_repeat.h"
#include "engine/job/undo.h"

namespace engine {

namespace {

// ---- Changing ----------------------------------------------------------------------

// fn(block, outer reach) for every kind-4 block with the id in the list and in
// every nested list, with the enclosing levels pushed while it runs.
template <typename Fn>
void ForEachGroupWithId(ElementBlock* list, uint32_t id, const StepRepeatReach& outer, Fn& fn) {
    for (ElementBlock* block = list; block; block = block->next) {
        if (block->kind != kStepRepeatKind) continue;
        StepRepeatBlock* repeat = block->Repeat();
        // The callback runs before this block's level is pushed. If it alters the level, the
        // nested blocks are then visited under the new counts, matching what was just counted for
        // the whole group.
        if (repeat->level.id == id) fn(block, outer);
        ScopedStepRepeatLevel level(repeat->level);
        ForEachGroupWithId(repeat->nested, id, outer.With(repeat->level), fn);
    }
}

template <typename Fn>
void ForEachGroupWithIdInJob(uint32_t id, Fn fn) {
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int layer = 1; layer <= kHighestLayerNumber; ++layer) {
            ForEachGroupWithId(gBanks[bank][layer], id, StepRepeatReach{}, fn);
        }
    }
}

// ---- Expanding ---------------------------------------------------------------------

uint64_t SaturatingAdd(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }
uint64_t SaturatingMultiply(uint64_t a, uint64_t b) {
    return a != 0 && b > UINT64_MAX / a ? UINT64_MAX : a * b;
}

StepRepeatLevel CopiesOf(const StepRepeatBlock& repeat, const StepRepeatLevel* newCopies) {
    StepRepeatLevel level = newCopies ? *newCopies : repeat.level;
    // A stored or given count of 0 is raised to 1, so expansion keeps the first copy instead of
    // losing the nested data.
    level.countX = std::max<uint32_t>(level.countX, 1);
    level.countY = std::max<uint32_t>(level.countY, 1);
    return level;
}

uint64_t StoredNodesInList(const ElementBlock* list, uint32_t id, const StepRepeatLevel* newCopies,
                           bool expanded);

// Nodes the block holds now, or once its groups with the id are expanded.
uint64_t StoredNodes(const ElementBlock* block, uint32_t id, const StepRepeatLevel* newCopies,
                     bool expanded) {
    if (block->kind != kStepRepeatKind) return CountBlockElements(block);
    const StepRepeatBlock* repeat = block->Repeat();
    const uint64_t nested = StoredNodesInList(repeat->nested, id, newCopies, expanded);
    if (!expanded || !IsStepRepeatBlockWithId(id, block)) return nested;
    // The nested total already includes inner expansions. With 100 nodes in a matching 2 x 1 group
    // inside a matching 3 x 2 group, the inner gives 200 and the outer 1200; unexpanded, both
    // report 100.
    return SaturatingMultiply(nested, CopiesOf(*repeat, newCopies).Copies());
}

uint64_t StoredNodesInList(const ElementBlock* list, uint32_t id, const StepRepeatLevel* newCopies,
                           bool expanded) {
    uint64_t n = 0;
    for (const ElementBlock* block = list; block; block = block->next) {
        n = SaturatingAdd(n, StoredNodes(block, id, newCopies, expanded));
    }
    return n;
}

// The copies of the group, once laid out, stay within the coordinate limit:
// the box of its nested data (with the spans of nested groups) widened by the
// span of its own copies.
bool ExpansionFitsCoordinates(const StepRepeatBlock& repeat, const StepRepeatLevel* newCopies) {
    Segment box = EmptyBox();
    ExtendBoxByBlockList(box, repeat.nested, false, false);
    // An inverted box means the nested list added nothing to it; it must be caught before the span
    // is added.
    if (box.x1 > box.x2 || box.y1 > box.y2) return true;  // nothing to lay out
    AddStepRepeatSpan(box, CopiesOf(repeat, newCopies));
    auto inside = [](int64_t v) { return v >= -kCoordinateLimit && v <= kCoordinateLimit; };
    return inside(box.x1) && inside(box.x2) && inside(box.y1) && inside(box.y2);
}

ElementBlock** ExpandGroupAt(ElementBlock** link, uint32_t id, const StepRepeatLevel* newCopies);

void ExpandGroupsInList(ElementBlock** head, uint32_t id, const StepRepeatLevel* newCopies) {
    for (ElementBlock** link = head; *link;) {
        if (IsStepRepeatBlockWithId(id, *link)) {
            // Resumes behind the spliced chain, so the new copies are not examined again.
            link = ExpandGroupAt(link, id, newCopies);
        } else {
            link = &(*link)->next;
        }
    }
}

// Replaces the kind-4 block at *link by the chain of its copies (its nested
// groups with the id expanded first); returns the link after the chain.
ElementBlock** ExpandGroupAt(ElementBlock** link, uint32_t id, const StepRepeatLevel* newCopies) {
    ElementBlock* block = *link;
    StepRepeatBlock* repeat = block->Repeat();
    // Inner groups are flattened first, so every copy made below is already flat and needs no
    // expansion of its own.
    ExpandGroupsInList(&repeat->nested, id, newCopies);
    const StepRepeatLevel level = CopiesOf(*repeat, newCopies);

    ElementBlock* chain = nullptr;
    ElementBlock** tail = &chain;
    const Point savedTranslation = gTranslation;
    try {
        // A 2 x 2 grid yields the copies (1,1), (1,0), (0,1) and finally (0,0). The signed 64-bit
        // counters let the loops run down past 0 and hold any uint32 count.
        for (int64_t i = int64_t{level.countX} - 1; i >= 0; --i) {
            for (int64_t j = int64_t{level.countY} - 1; j >= 0; --j) {
                if (i == 0 && j == 0) continue;  // copy (0, 0) is the nested list itself, last
                ElementBlock* copy = nullptr;
                CopyBlockList(&copy, repeat->nested);
                *tail = copy;
                // The copy is linked into the chain before it is shifted, so an exception during
                // the shift frees it with the rest. The shift travels through the global
                // gTranslation, which is why its old value is restored on both ways out.
                level.OffsetOf(&gTranslation, static_cast<int>(i), static_cast<int>(j));
                TranslateBlockList(copy);
                while (*tail) tail = &(*tail)->next;
            }
        }
    } catch (...) {
        gTranslation = savedTranslation;
        FreeBlockList(&chain);
        throw;
    }
    gTranslation = savedTranslation;
    *tail = repeat->nested;
    // Detached before FreeBlock, because this list now lives on as the end of the chain.
    repeat->nested = nullptr;

    ElementBlock* after = block->next;
    FreeBlock(block);
    // The group held nothing: the block simply drops out, and the same link now leads to its
    // successor.
    if (chain == nullptr) {
        *link = after;
        return link;
    }
    ElementBlock* last = chain;
    while (last->next) last = last->next;
    last->next = after;
    *link = chain;
    return &last->next;
}

}  // namespace

bool ChangeStepAndRepeatBlocks(const StepRepeatLevel* level) {
    if (level == nullptr) return false;
    const uint32_t id = level->id;
    if (id == 0) return false;

    bool fits = true;
    auto check = [&](ElementBlock* block, const StepRepeatReach& outer) {
        if (!fits) return;
        // The new level is judged between what encloses it and the deepest nest inside it. An
        // outer 2 x 1, a new 10 x 10 and an inner 3 x 3 make 2 * 100 * 9 = 1800 copies.
        StepRepeatReach reach = outer.With(*level);
        const StepRepeatReach inner = NestedStepRepeatReach(block->Repeat()->nested);
        reach.copies = SaturatingMultiply(reach.copies, inner.copies);
        reach.spanX += inner.spanX;
        reach.spanY += inner.spanY;
        fits = reach.IsWithinLimits();
    };
    ForEachGroupWithIdInJob(id, check);
    if (!fits) {
        ReportStepRepeatLimit(*level);
        return false;
    }

    bool changed = false;
    auto change = [&](ElementBlock* block, const StepRepeatReach&) {
        // The counters must be reduced while the old counts are still stored and raised once the
        // new ones are in; otherwise the two adjustments would not match the grid they stand for.
        AdjustBlockCounters(block, true);
        StepRepeatLevel& stored = block->Repeat()->level;
        stored.countX = level->countX;
        stored.countY = level->countY;
        stored.stepX = level->stepX;
        stored.stepY = level->stepY;
        AdjustBlockCounters(block, false);
        changed = true;
    };
    ForEachGroupWithIdInJob(id, change);
    gRedrawPending = 1;
    InvalidateView();
    return changed;
}

bool ExpandStepRepeatBlocks(uint32_t id, const StepRepeatLevel* newCopies,
                            ExpandLayerTest layerTest) {
    bool any = false;
    bool refused = false;
    Shell().SetWaitCursor(true);
    SuspendDrawing(true);
    for (int bank : {kUnselectedBank, kSelectedBank}) {
        for (int layer = gHighestLayer[bank]; layer >= 1 && !refused; --layer) {
            if (layerTest && !layerTest(layer)) continue;
            for (ElementBlock** link = &gBanks[bank][layer]; *link && !refused;) {
                ElementBlock* block = *link;
                if (!IsStepRepeatBlockWithId(id, block)) {
                    link = &block->next;
                    continue;
                }
                // Both tests precede the undo record and the counter change, so a refused block
                // stays untouched. Groups flattened earlier in the run stay flattened.
                if (!ExpansionFitsCoordinates(*block->Repeat(), newCopies)) {
                    ReportStepRepeatLimit(CopiesOf(*block->Repeat(), newCopies));
                    refused = true;
                    break;
                }
                const uint64_t now = StoredNodes(block, id, newCopies, false);
                const uint64_t after = StoredNodes(block, id, newCopies, true);
                // The limit applies to the growth, not the total: 1000 nodes in a 200 x 100 grid
                // grow by 19999000 and pass, while 201 x 100 grows by 20099000 and is refused.
                if (after > now && after - now > kMaxExpandedNodes) {
                    ReportError(kOutOfMemoryError);
                    refused = true;
                    break;
                }
                // Filed while the block still exists, since ExpandGroupAt frees it.
                RecordBlockForUndo(block, true);
                AdjustBlockCounters(block, true);
                ElementBlock** end;
                try {
                    end = ExpandGroupAt(link, id, newCopies);
                } catch (...) {
                    // ExpandGroupAt throws only before it replaces the block, so the block is
                    // still in the list and has to be counted again.
                    AdjustBlockCounters(block, false);
                    SuspendDrawing(false);
                    Shell().SetWaitCursor(false);
                    throw;
                }
                // An emptied group returns the link it was given, so this loop then does nothing.
                for (ElementBlock* b = *link; b != *end; b = b->next) {
                    AdjustBlockCounters(b, false);
                    RecordBlockForUndo(b, false);
                }
                link = end;
                any = true;
            }
        }
    }
    // Also done after a refusal if earlier groups were flattened, since their blocks are gone.
    if (any) {
        gCursor = {};
        RescanSelectionBanks();
    }
    SuspendDrawing(false);
    Shell().SetWaitCursor(false);
    return any && !refused;
}

void UndoStepAndRepeat(uint32_t id) {
    const StepRepeatLevel oneCopy{1, 1, 0, 0, 0};
    // A 1 x 1 grid makes no copies, so each successful pass removes at least one kind-4 block and
    // adds none, which bounds the loop. A refusal returns false and ends it too.
    while (ExpandStepRepeatBlocks(id, &oneCopy, nullptr)) {
    }
    ShowStatus("Step-and-repeat undone");
    gRedrawPending = 1;
    InvalidateView();
}

}  // namespace engine
