/*
 * Holds the stack of active step-and-repeat levels, measures how far a nest of levels reaches, and
 * builds the kind-4 blocks that store a repeated group. A reach multiplies copies and adds spans
 * from level to level, and PushStepRepeatLevel tests the new level together with those already on
 * the stack before storing it. StepRepeatMultiplicity reads the same stack, so its result depends
 * on which levels are pushed at the moment of the call.
 */
#include "engine/job/step_repeat.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/messages.h"
#include "engine/core/numeric.h"
#include "engine/job/element_block.h"
#include "engine/job/element_database.h"

namespace engine {

std::vector<StepRepeatLevel> gStepRepeatStack;
uint32_t gStepRepeatIdCounter = 0;

Hook<void()> ForgetLoaderAperturesHook("ForgetLoaderApertures", [] {});

namespace {

int64_t Span(int32_t step, uint32_t count) {
    // A count of 0 must not reach the subtraction, which would give minus one step. Step 1000 with
    // count 4 spans 3000.
    return count > 1 ? int64_t{step} * (int64_t{count} - 1) : 0;
}

int64_t Magnitude(int64_t v) { return v < 0 ? -v : v; }

uint64_t SaturatingProduct(uint64_t a, uint64_t b) {
    if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
    return a * b;
}

}  // namespace

Point* StepRepeatLevel::OffsetOf(Point* out, int i, int j) const {
    // Multiplied in 64 bits, then clamped: step 100000 times copy 30000 is 3000000000, more than
    // an int32 holds.
    out->x = ClampToInt32(int64_t{stepX} * i);
    out->y = ClampToInt32(int64_t{stepY} * j);
    return out;
}

int64_t StepRepeatLevel::SpanX() const { return Span(stepX, countX); }
int64_t StepRepeatLevel::SpanY() const { return Span(stepY, countY); }

void StepRepeatBlock::FreeNested() { FreeBlockList(&nested); }

uint32_t NextStepRepeatId() {
    ++gStepRepeatIdCounter;
    // After 0x7FFFFFFF the signed view turns negative and numbering restarts at 1. Id 0 must not
    // be handed out, because it means unassigned in a level and matches any block in
    // IsStepRepeatBlockWithId.
    if (static_cast<int32_t>(gStepRepeatIdCounter) <= 0) gStepRepeatIdCounter = 1;
    return gStepRepeatIdCounter;
}

StepRepeatReach StepRepeatReach::With(const StepRepeatLevel& level) const {
    StepRepeatReach r;
    r.copies = SaturatingProduct(copies, level.Copies());
    // Magnitudes are added so that a negative step in one level cannot cancel a positive one in
    // another.
    r.spanX = Magnitude(spanX) + Magnitude(level.SpanX());
    r.spanY = Magnitude(spanY) + Magnitude(level.SpanY());
    return r;
}

bool StepRepeatReach::IsWithinLimits() const {
    return copies <= kMaxStepRepeatCopies && Magnitude(spanX) <= kCoordinateLimit &&
           Magnitude(spanY) <= kCoordinateLimit;
}

StepRepeatReach ActiveStepRepeatReach() {
    StepRepeatReach reach;
    for (const StepRepeatLevel& level : gStepRepeatStack) reach = reach.With(level);
    return reach;
}

StepRepeatReach NestedStepRepeatReach(const ElementBlock* list) {
    StepRepeatReach deepest;
    for (const ElementBlock* b = list; b; b = b->next) {
        if (b->kind != kStepRepeatKind) continue;
        const StepRepeatBlock* r = b->Repeat();
        StepRepeatReach inner = NestedStepRepeatReach(r->nested);
        StepRepeatReach here = StepRepeatReach{}.With(r->level);
        here.copies = SaturatingProduct(here.copies, inner.copies);
        here.spanX += inner.spanX;
        here.spanY += inner.spanY;
        // Each field takes its own maximum, so the result may mix siblings: 10 copies spanning
        // 9000 beside 4 copies spanning 30000 give 10 copies and 30000.
        deepest.copies = std::max(deepest.copies, here.copies);
        deepest.spanX = std::max(deepest.spanX, here.spanX);
        deepest.spanY = std::max(deepest.spanY, here.spanY);
    }
    return deepest;
}

bool CheckStepRepeatLevel(const StepRepeatLevel& level, const StepRepeatReach& outer) {
    if (outer.With(level).IsWithinLimits()) return true;
    ReportStepRepeatLimit(level);
    return false;
}

void ReportStepRepeatLimit(const StepRepeatLevel& level) {
    constexpr std::size_t kShownCharacters = 40;  // the cut of error 4's argument
    std::string text =
        FormatText("SR %ux%u by %d,%d", level.countX, level.countY, level.stepX, level.stepY);
    if (text.size() > kShownCharacters) text = FormatText("SR %ux%u", level.countX, level.countY);
    ReportError(kStepRepeatLimitError, text);
}

bool PushStepRepeatLevel(const StepRepeatLevel& level) {
    if (!CheckStepRepeatLevel(level, ActiveStepRepeatReach())) return false;
    gStepRepeatStack.push_back(level);
    // The id goes into the stored copy, so the caller's level keeps its 0, and a refused level
    // uses up no id.
    if (gStepRepeatStack.back().id == 0) gStepRepeatStack.back().id = NextStepRepeatId();
    return true;
}

void PopStepRepeatLevel() {
    if (!gStepRepeatStack.empty()) gStepRepeatStack.pop_back();
}

const StepRepeatLevel* OuterStepRepeatLevel() {
    return gStepRepeatStack.empty() ? nullptr : &gStepRepeatStack.front();
}

void ClearStepRepeatStack() {
    gStepRepeatStack.clear();
    gStepRepeatStack.shrink_to_fit();
}

bool BeginStepRepeat(const StepRepeatLevel& level) {
    // Both resets come before the counts are looked at, so a 1 x 1, empty or refused level also
    // ends the previous grid.
    ForgetLoaderAperturesHook();
    ClearStepRepeatStack();
    if (level.countX == 0 || level.countY == 0) return true;
    if (level.countX < 2 && level.countY < 2) return true;
    return PushStepRepeatLevel(level);
}

StepRepeatBlock* CreateStepRepeatBlock(ElementBlock** head, const StepRepeatLevel& level,
                                       int layer) {
    // The payload is allocated before the block, so a failed allocation cannot leave a kind-4
    // block without its payload in the list.
    auto* repeat = new StepRepeatBlock{level, nullptr};
    ElementBlock* block;
    try {
        block = new ElementBlock(head, kStepRepeatKind, static_cast<uint8_t>(layer));
    } catch (...) {
        delete repeat;
        throw;
    }
    block->first = repeat;
    return repeat;
}

StepRepeatBlock* CloneStepRepeatBlock(ElementBlock** head, const ElementBlock& block) {
    return CreateStepRepeatBlock(head, block.Repeat()->level, block.layer);
}

bool IsStepRepeatBlockWithId(uint32_t id, const ElementBlock* block) {
    return block != nullptr && block->kind == kStepRepeatKind &&
           (id == 0 || block->Repeat()->level.id == id);
}

uint32_t StepRepeatMultiplicity() {
    uint64_t product = 1;
    for (const StepRepeatLevel& level : gStepRepeatStack) {
        product = SaturatingProduct(product, level.Copies());
    }
    // ScopedStepRepeatLevel pushes without a limit check, so the product is capped here and not
    // allowed to wrap.
    return product > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(product);
}

void ResetStepRepeatState() {
    ClearStepRepeatStack();
    gStepRepeatIdCounter = 0;
}

}  // namespace engine
