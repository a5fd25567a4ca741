/*
 * Flattens step-and-repeat grids into single element copies, by two routes that share one
 * qualification test. The callback route lets the enumerator drive and puts a filter in front of
 * the caller's callbacks; the streaming route recurses through the nested lists itself and hands
 * over nodes in oldest-first order. Both pass their state in engine globals (cursor, copy offset,
 * apply window), which scope objects set up and restore, so the visits are meant to run while the
 * walker's settings are in force. A separate capped count sizes the walk without testing windows.
 */
#include "formats/writer/rs274_repeat_copies.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/view_state.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_enumerator.h"
#include "engine/job/element_register.h"
#include "engine/job/layer_set.h"
#include "engine/job/step_repeat.h"

namespace formats {

namespace {

using namespace engine;

// The callbacks of the visit, and the window of the run it is part of.
ElementCallbacks gCopyCallbacks;
// Held apart from gApplyWindow because that pointer is redirected to a shifted window during each
// copy's test; the shift must start from the run's own window.
const Segment* gRunWindow = &gFrame;

// Points gApplyWindow at a window for the length of a scope.
class ScopedApplyWindow {
  public:
    explicit ScopedApplyWindow(const Segment* window) : saved_(gApplyWindow) {
        gApplyWindow = window;
    }
    ~ScopedApplyWindow() { gApplyWindow = saved_; }
    ScopedApplyWindow(const ScopedApplyWindow&) = delete;
    ScopedApplyWindow& operator=(const ScopedApplyWindow&) = delete;

  private:
    const Segment* saved_;
};

// The enumerator culls by gVisibleWindow and moves gRepeatCopy; both are
// given back as they were.
class ScopedEnumeration {
  public:
    explicit ScopedEnumeration(const Segment& cull) : window_(gVisibleWindow), copy_(gRepeatCopy) {
        gVisibleWindow = cull;
        gRepeatCopy = RepeatCopy();
    }
    ~ScopedEnumeration() {
        gVisibleWindow = window_;
        gRepeatCopy = copy_;
    }
    ScopedEnumeration(const ScopedEnumeration&) = delete;
    ScopedEnumeration& operator=(const ScopedEnumeration&) = delete;

  private:
    Segment window_;
    RepeatCopy copy_;
};

// The walker's tests on the copy in gCursor and gRepeatCopy: the stored node
// against the run's window moved back by the copy's offset.
bool CopyQualifies() {
    ElementBlock* const block = gCursor.block;
    if (block == nullptr || !BlockPassesApertureFilter(block, gApplyAllApertures != 0))
        return false;
    if (gApplyBlockFilter != nullptr && !gApplyBlockFilter(block)) return false;
    // Shifting the window spares moving the geometry: with an offset of (1000, 0), a window
    // spanning x 1000 to 1500 becomes 0 to 500, and a node stored at x 200 is tested there for its
    // copy at 1200.
    const Segment moved =
        gRunWindow->TranslatedBack(Point{gRepeatCopy.offsetX, gRepeatCopy.offsetY});
    // Declared after moved, so it is destroyed first and gApplyWindow never points at a dead
    // local.
    const ScopedApplyWindow scope(&moved);
    const WindowTest test = ChooseWindowTest(true, block);
    return test != nullptr && test();
}

ApplyAction VisitCopy() {
    if (!CopyQualifies()) return ApplyAction::Keep;
    const ElementCallback callback = gCopyCallbacks.For(gCursor.block->kind);
    if (callback != nullptr) callback();
    return ApplyAction::Keep;
}

// The scope of a visit: the run's window, and the enumerator's window and copy.
struct CopyVisit {
    // CullWindow runs before the scope's constructor replaces the globals, and also sets
    // gRunWindow, which CopyQualifies needs.
    CopyVisit() : scope(CullWindow()) {}
    static Segment CullWindow() {
        gRunWindow = gApplyWindow != nullptr ? gApplyWindow : &gFrame;
        // Outside mode qualifies elements away from the window: nothing is culled.
        constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
        constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();
        return gApplyInside != 0 ? *gRunWindow : Segment{kLow, kLow, kHigh, kHigh};
    }
    ScopedEnumeration scope;
};

void StreamRepeat(const StepRepeatBlock& repeat, const RepeatCopyFn& fn);

// The blocks of a list oldest first, and the qualifying elements of each.
void StreamList(const ElementBlock* list, const RepeatCopyFn& fn) {
    // The list links run one way only, newest to oldest, so the pointers are gathered first and
    // then walked backwards.
    std::vector<ElementBlock*> blocks;
    for (const ElementBlock* b = list; b != nullptr; b = b->next)
        blocks.push_back(const_cast<ElementBlock*>(b));
    std::vector<const void*> nodes;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        ElementBlock* const block = *it;
        if (block->IsStepRepeat()) {
            if (block->Repeat() != nullptr) StreamRepeat(*block->Repeat(), fn);
            continue;
        }
        if (block->kind >= kElementKindCount || !BeginBlockEnumeration(block)) continue;
        const ElementStepper step = ChooseElementStepper(block);
        nodes.clear();
        // Stepping finishes before fn is called, because the nodes arrive in the opposite order to
        // the one wanted. One offset serves them all, since it changes only between copies.
        while (step()) {
            if (CopyQualifies()) nodes.push_back(gCursor.node);
        }
        const Point offset{gRepeatCopy.offsetX, gRepeatCopy.offsetY};
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) fn(*block, *n, offset);
    }
}

void StreamRepeat(const StepRepeatBlock& repeat, const RepeatCopyFn& fn) {
    // Each offset is computed from this saved outer copy, not from the previous one, so nested
    // grids add up without drift. Restoring it at the end gives later blocks of the enclosing list
    // their own offset and id back.
    const RepeatCopy outer = gRepeatCopy;
    gRepeatCopy.id = repeat.level.id;
    for (uint32_t i = 0; i < repeat.level.countX; ++i) {
        // Y runs fastest: a 2 by 3 grid goes (0,0), (0,1), (0,2), (1,0), (1,1), (1,2).
        for (uint32_t j = 0; j < repeat.level.countY; ++j) {
            SetRepeatCopyOffset(gRepeatCopy, outer.offsetX, outer.offsetY, static_cast<int>(i),
                                static_cast<int>(j), repeat.level);
            StreamList(repeat.nested, fn);
        }
    }
    gRepeatCopy = outer;
}

uint64_t AddCapped(uint64_t a, uint64_t b, uint64_t cap) {
    // Compares by subtraction so that the sum cannot overflow. With cap 10, 7 and 3 give 10, while
    // 6 and 3 give 9.
    return a >= cap - std::min(b, cap) ? cap : a + b;
}

// The elements of a block, its copies multiplied in, at most cap.
uint64_t BlockElements(const ElementBlock& block, uint64_t cap) {
    if (block.IsStepRepeat()) {
        if (block.Repeat() == nullptr) return 0;
        uint64_t one = 0;
        for (const ElementBlock* b = block.Repeat()->nested; b != nullptr && one < cap; b = b->next)
            one = AddCapped(one, BlockElements(*b, cap), cap);
        const uint64_t copies = block.Repeat()->level.Copies();
        // Dividing first keeps the product from overflowing, and the zero test guards the division
        // for an empty grid. With cap 11 and 4 elements, 11 / 4 is 2, so 3 copies return 11 and 2
        // copies return 8.
        return one != 0 && copies > cap / one ? cap : one * copies;
    }
    if (block.kind >= kElementKindCount) return 0;
    uint64_t n = 0;
    for (const void* node = block.first; node != nullptr && n < cap;
         node = NextNode(block.kind, node))
        ++n;
    return n;
}

}  // namespace

void ForEachRepeatCopyOldestFirst(const ElementBlock& block, const RepeatCopyFn& fn) {
    if (!block.IsStepRepeat() || block.Repeat() == nullptr) return;
    const CopyVisit visit;
    StreamRepeat(*block.Repeat(), fn);
}

uint64_t CountElementsToWalk(uint64_t limit) {
    // One above the limit, so a result of limit + 1 means "more than limit" while exactly limit
    // still passes. The limit must be below the largest uint64_t, or this wraps to 0.
    const uint64_t cap = limit + 1;
    uint64_t n = 0;
    for (int32_t layer = std::max(gApplyFirstLayer, 1);
         layer <= std::min(gApplyLastLayer, kLayerSetLastLayer) && n < cap; ++layer) {
        if (!LayerIsVisibleWithElements(layer)) continue;
        ForEachWalkedBlock(
            layer, [&](const ElementBlock& b) { n = AddCapped(n, BlockElements(b, cap), cap); });
    }
    return n;
}

void VisitRepeatCopiesInWindow(const ElementBlock& block, const ElementCallbacks& callbacks) {
    if (!block.IsStepRepeat() || block.Repeat() == nullptr) return;
    gCopyCallbacks = callbacks;
    ElementCallbacks visit;
    // Kinds without a callback stay null here too; the others go through VisitCopy, which looks up
    // the real callback once the copy has qualified.
    for (int kind = 0; kind < 4; ++kind)
        visit.byKind[kind] = callbacks.For(kind) != nullptr ? VisitCopy : nullptr;
    const CopyVisit scope;
    EnumerateRepeatCopiesByKind(*block.Repeat(), visit);
}

}  // namespace formats
