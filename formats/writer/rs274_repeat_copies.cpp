#include "formats/writer/rs274_repeat_copies.h"

#include <cstdint>
#include <limits>

#include "engine/core/view_state.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_enumerator.h"
#include "engine/job/element_register.h"
#include "engine/job/step_repeat.h"

namespace formats {

namespace {

using namespace engine;

// The callbacks of the visit, and the window of the run it is part of.
ElementCallbacks gCopyCallbacks;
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
    const Segment moved =
        gRunWindow->TranslatedBack(Point{gRepeatCopy.offsetX, gRepeatCopy.offsetY});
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

}  // namespace

void VisitRepeatCopiesInWindow(const ElementBlock& block, const ElementCallbacks& callbacks) {
    if (!block.IsStepRepeat() || block.Repeat() == nullptr) return;
    gRunWindow = gApplyWindow != nullptr ? gApplyWindow : &gFrame;
    gCopyCallbacks = callbacks;
    ElementCallbacks visit;
    for (int kind = 0; kind < 4; ++kind)
        visit.byKind[kind] = callbacks.For(kind) != nullptr ? VisitCopy : nullptr;
    // Outside mode qualifies elements away from the window: nothing is culled.
    constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();
    const Segment cull = gApplyInside != 0 ? *gRunWindow : Segment{kLow, kLow, kHigh, kHigh};
    const ScopedEnumeration scope(cull);
    EnumerateRepeatCopiesByKind(*block.Repeat(), visit);
}

}  // namespace formats
