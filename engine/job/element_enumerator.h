// The element enumerator: visits the elements of one bank of one layer that
// can touch the visible window, every copy of every step-and-repeat block
// included, without allocating (except the copy of each polygon). Whole blocks
// are culled against the window grown by the block's aperture; single
// elements are tested only in blocks that straddle the window. Each element is
// loaded into gCurrentElement with the step-and-repeat offset already added.
#pragma once

#include <cstdint>

#include "engine/geometry/segment.h"

namespace engine {

struct ElementBlock;
struct ElementCallbacks;
struct StepRepeatBlock;
struct StepRepeatLevel;

// The step-and-repeat copy being visited.
struct RepeatCopy {
    uint32_t id = 0;  // the level's id (0 none; set only by the by-kind walk)
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

// gVisibleWindow grown by the current aperture's half size and moved by minus
// the repeat offset, so that stored geometry can be tested against it.
extern Segment gCullWindow;
extern RepeatCopy gRepeatCopy;
// The whole block box lies inside gCullWindow: its elements are not tested.
extern uint8_t gBlockInsideWindow;

// The per-element handler, and the block-start function that is called once
// for every block that survives culling and returns the handler.
using ElementHandler = void (*)();
using BlockStartFn = ElementHandler (*)();
// Advances gCursor's node to the next element of the block and loads it;
// false at the end of the block.
using ElementStepper = bool (*)();

// Visits the elements of one kind; kind-4 blocks are entered whatever kind is
// asked for. The repeat offset starts at (0, 0); gRepeatCopy's id is not changed.
void EnumerateElements(int32_t bank, int32_t layer, uint8_t kind, BlockStartFn blockStart);
// Visits all four kinds: for each block that survives culling the callback of
// its kind runs once per element (a null callback skips the block without
// loading anything; results are ignored). gRepeatCopy starts at (0, 0, 0) and
// takes the level's id inside a step-and-repeat block; gCursor's bank = bank.
void EnumerateElementsByKind(int32_t bank, int32_t layer, const ElementCallbacks& callbacks);

// Per-block set-up and culling: false skips the block.
bool BeginBlockEnumeration(ElementBlock* block);
// Shifted when the repeat offset is not (0, 0); in window when the block
// straddles the window.
ElementStepper ChooseElementStepper(const ElementBlock* block);

// The copies of a step-and-repeat block: for i from countX - 1 down to 0 and,
// inside, j from countY - 1 down to 0, the nested list with the offset
// base + (stepX x i, stepY x j). The last copy is (0, 0), so the offset is
// back at base afterwards.
void EnumerateRepeatCopies(const StepRepeatBlock& repeat, uint8_t kind, BlockStartFn blockStart);
void EnumerateRepeatCopiesByKind(const StepRepeatBlock& repeat, const ElementCallbacks& callbacks);
// copy's offset = (baseX, baseY) + level.OffsetOf(i, j).
void SetRepeatCopyOffset(RepeatCopy& copy, int32_t baseX, int32_t baseY, int i, int j,
                         const StepRepeatLevel& level);

// Load gCursor's node into gCurrentElement with the repeat offset added.
void LoadCursorElementShifted(uint8_t kind);
void LoadPadShifted();
void LoadTraceShifted();
void LoadArcShifted();
void LoadPolygonShifted();
// gCurrentElement's polygon = a deep copy of gCursor's node.
void LoadPolygonCopy();

bool NextPad();
bool NextPadInWindow();
bool NextPadShifted();
bool NextPadShiftedInWindow();
bool NextTrace();
bool NextTraceInWindow();
bool NextTraceShifted();
bool NextTraceShiftedInWindow();
bool NextArc();
bool NextArcInWindow();
bool NextArcShifted();
bool NextArcShiftedInWindow();
bool NextPolygon();
bool NextPolygonInWindow();
bool NextPolygonShifted();
bool NextPolygonShiftedInWindow();

void ResetEnumeratorState();

}  // namespace engine
