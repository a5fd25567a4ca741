// Cutting traces where they run over the pads of one aperture: for every
// trace of a layer the crossings of the pad outlines, grown by the trace's
// half width (and a clearance the caller may set), are collected as pieces;
// the trace can then be rebuilt from its stretches outside the pads.
// Nothing in the program's menus reaches it yet; a command would collect the
// pads of engine::gPadEdgeSlot (CollectPadsOfSlot) and walk its layers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/geometry/point.h"
#include "engine/job/apply_walker.h"

namespace app {

enum TracePieceKind : std::int32_t {
    kPieceLeaves = 0,   // the trace leaves a pad here
    kPieceEnters = 1,   // it enters one
    kPieceRemoved = 2,  // inside another pad: no edge of what remains
};

struct TracePiece {
    engine::Point point;
    void* trace = nullptr;
    void* pad = nullptr;
    std::int32_t apertureSlot = 0;
    std::int32_t kind = kPieceLeaves;
};

extern std::vector<TracePiece> gTracePieces;
// Traces that got pieces in the last run, and stretches put in by rebuilds.
extern std::uint32_t gClippedTraceCount;
extern std::uint32_t gReinsertedPieceCount;
// Sets the clearance and the offset of a block's traces (both 0 before);
// empty: none.
extern std::function<void(std::int32_t& clearance, std::int32_t& offset)> gClipClearance;

// Runs the callbacks over one layer's elements with the block filter; false
// when the walk failed.
using ClipLayerWalker = std::function<bool(int layer, const engine::ElementCallbacks& callbacks,
                                           engine::ApplyBlockFilter blockFilter)>;

// nextLayer(-1) is the first layer and nextLayer(layer) the next (negative:
// done). The pads are the records of engine::gTraceRecords. With buildLookup
// the pieces are indexed by trace for RebuildClippedTrace. True when any
// trace of the last layer got pieces. Errors 80 (a rectangular aperture),
// 81 (an arc) and 50 (an unmapped D code) end the walk, which returns false.
bool ClipTracesAtPads(int (*nextLayer)(int), bool buildLookup, const ClipLayerWalker& walker);
// The block filter of the walk: skips polygon-outline traces and blocks
// whose grown outline would be empty; aborts on the errors above.
bool PrepareTraceBlockForClipping(engine::ElementBlock* block);
// The trace callback: the crossings of gCurrentElement's trace.
engine::ApplyAction ClipTraceAtPads();
// For the trace at gCursor: each stretch outside the pads goes into
// gCurrentElement's segment and through insert. False when the trace has no
// pieces or stays as it is (then nothing was inserted).
bool RebuildClippedTrace(const std::function<bool()>& insert);

void ResetClipTracesState();

}  // namespace app
