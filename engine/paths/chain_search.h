// Select > Chain: toggles the selection of the traces and arcs connected to
// the one at the cursor through exactly coinciding ends. Unbranched, the walk
// stops where an end meets anything other than a single next element;
// branched, it collects everything reachable. Ends are looked up in a sorted,
// sentinel-framed array holding two records per element.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry/arc.h"
#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace engine {

// One direction of a trace or arc: from `end` to `otherEnd`.
struct ChainEnd {
    static constexpr uint8_t kUnvisited = 0;
    static constexpr uint8_t kVisited = 1;
    static constexpr uint8_t kExhausted = 2;  // visited, no unvisited record left at its end

    Point end;
    Point otherEnd;
    void* element = nullptr;  // the TraceNode or ArcNode
    uint8_t state = kUnvisited;
    uint8_t layer = 0;
    // What tells two elements with the same ends apart: a trace, or an arc with
    // its centre and its start (arcs run clockwise from start to end).
    uint8_t kind = 0;
    Point arcCentre;
    Point arcStart;
};

// The records of the search under way, between the low sentinel (end x =
// 0x80000000) and the high one (end x = 0x7FFFFFFF); empty outside a search.
extern std::vector<ChainEnd> gChainEnds;
inline constexpr std::size_t kChainEndsGrowStep = 1000;
// The summed length of the chain's elements.
extern uint32_t gChainLength;

// Chain selection at the cursor, over unselected (bank 0) or selected (bank 1)
// elements. Chain members move to their bank's staging bank on gTargetLayer.
// Callers wrap it in BeginWork / EndWork(0) with SetTargetLayer as the layer
// hook, then call PaintAndMergeStagingBanks(true, true) so the chain changes
// sides in a single undo step.
void SelectChainAtCursor(int bank, bool branching);

// ---- Record helpers ----------------------------------------------------------------

using ChainEndComparator = int (*)(const ChainEnd& a, const ChainEnd& b);
// End, then other end, each by x then y.
int CompareChainEndsBySegment(const ChainEnd& a, const ChainEnd& b);
// Element pointer.
int CompareChainEndsByNode(const ChainEnd& a, const ChainEnd& b);
// Segment, then layer, kind and geometry, then element pointer: records of
// identical elements become neighbours, the one with the higher pointer last.
int CompareChainEnds(const ChainEnd& a, const ChainEnd& b);

// Appends the two records of an element (first point to second, and back)
// with the layer of gCurrentElement.
void AddChainEnds(const Segment& s, void* element, uint8_t kind, const ArcRecord* arc);
// Sorts the records between the sentinels.
void SortChainEnds(ChainEndComparator comparator);
// Any record between the sentinels that the comparator finds equal to key; null when none.
ChainEnd* FindChainEnd(const ChainEnd& key, ChainEndComparator comparator);
// The first unvisited record whose end is (x, y): from a record found by
// binary search forward, then backward; null when none.
ChainEnd* FindUnvisitedChainEnd(int32_t x, int32_t y);

// Back to the initial state: no records, length 0.
void ResetChainSearchState();

}  // namespace engine
