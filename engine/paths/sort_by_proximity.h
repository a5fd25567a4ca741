// Tools > Sort By Proximity: reorders the pads and traces of every block of
// the chosen layers so that a plotter or drill that follows the element order
// travels a shorter path. Each block gets a greedy nearest-neighbour tour from
// its lowest point (traces drawn from whichever end the tour reaches first)
// and keeps it only when it is shorter than the old order. "Using Distance"
// measures Euclidean steps, "Using Max( X, Y )" the larger axis difference.
// The blocks are changed in place; no undo step is recorded, but the document
// is marked modified when any block was reordered.
#pragma once

#include <cstdint>

namespace engine {

struct ElementBlock;

inline constexpr int kSortUsingDistanceCommand = 112;
inline constexpr int kSortUsingMaxXYCommand = 114;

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
