// Walks one layer of one bank, yielding only elements that may show in the
// visible window, and expands step-and-repeat copies on the way. Nothing is
// allocated apart from polygon copies. Blocks are rejected as a whole against
// the window widened by their aperture, and elements are tested one by one
// only where a block crosses the window edge; a large block with a current
// grid (block_index.h) offers only the nodes of the cells the window covers.
// gCurrentElement receives each element with its repeat offset applied.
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

// The visible window widened by the aperture's half size and shifted back by
// the repeat offset, which lets unshifted stored coordinates be tested directly.
extern thread_local Segment gCullWindow;
extern thread_local RepeatCopy gRepeatCopy;
// The whole block box lies inside gCullWindow: its elements are not tested.
extern thread_local uint8_t gBlockInsideWindow;

// The per-element handler, and the block-start function that is called once
// for every block that survives culling and returns the handler.
using ElementHandler = void (*)();
using BlockStartFn = ElementHandler (*)();
// Advances gCursor's node to the next element of the block and loads it;
// false at the end of the block.
using ElementStepper = bool (*)();

// The client pixel column of a world x and row of a world y, as the painter
// maps them.
struct CopyPixels {
    int32_t (*column)(int32_t x);
    int32_t (*row)(int32_t y);
};

// Walks the elements of the given kind, always descending into step-and-repeat
// blocks. Starts from a zero repeat offset and leaves gRepeatCopy's id alone.
//
// With pixels (the painter's walk of pads, traces or polygons), repeat copies
// whose elements of the kind all fall within one pixel column (or row) inside
// the visible window are visited once per column (row): such elements are
// drawn from that column alone, so further copies would set the same pixels.
// Copies wholly outside the window are skipped.
void EnumerateElements(int32_t bank, int32_t layer, uint8_t kind, BlockStartFn blockStart,
                       const CopyPixels* pixels = nullptr);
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

// Walks the nested list once per copy, offset by base + (stepX x i, stepY x j),
// with i and j counting down to 0 (j innermost). Ending at copy (0, 0) leaves
// the offset back at base.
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
