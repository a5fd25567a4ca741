// Tools > Sort By Proximity: shortens the travel of a plotter or drill that
// visits elements in stored order by reordering the pads and traces of each
// block on the chosen layers. A block's new order is a greedy nearest-next
// tour starting at its lowest point (a trace is entered at whichever end comes
// first) and replaces the old order only when it is shorter. Step lengths are
// Euclidean for "Using Distance" and the larger of |dx|, |dy| for
// "Using Max( X, Y )". Blocks are reordered in place without undo; any change
// marks the document modified.
#pragma once

#include <cstdint>

namespace engine {

struct ElementBlock;

// The run of one command: the distance measure and the path lengths.
struct ProximitySort {
    bool maxXY = false;
    double oldTotal = 0.0;   // the layer's path length before, internal units
    double newTotal = 0.0;   // and after
    bool reordered = false;  // some block of the run took its tour order
};

// The command: the current layer, or in All mode every visible layer with
// elements; one "Path lengths: ..." result per layer. Always false.
bool SortLayersByProximity(bool maxXY);

// Sorts one block when it holds pads or traces and is shown; adds its old and
// new lengths to the run's totals. Always true.
bool SortBlockByProximity(ElementBlock* block, ProximitySort& run);

using LayerBlockCallback = bool (*)(ElementBlock* block, void* context);
// Banks 0 then 1 as far as gVisibilityMask shows them: every block of the
// layer in list order, the blocks inside step-and-repeat blocks in their
// place. False as soon as the callback returns false.
bool ForEachLayerBlock(int layer, LayerBlockCallback callback, void* context);

}  // namespace engine
