// Grids over the large pad, trace and arc blocks of the job: each cell lists
// the nodes whose extent reaches into it, so that a walk of a small window
// looks only at the nodes of the cells the window covers, in list order.
//
// The grids are built on the painting thread before a picture is painted
// (RefreshBlockIndexes) and only read while it is painted, by every band.
// Any change to the elements (element_edits.h) makes them stale: they are
// then not used until a refresh builds them again, which happens at the
// second picture of the same elements.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry/segment.h"

namespace engine {

struct ElementBlock;

// Blocks with fewer nodes are walked node by node.
inline constexpr uint32_t kMinIndexedNodes = 256;

// Called once per picture before it is painted. Builds the grids of every
// large block of every bank (nested repeat lists included) unless they are
// current or the elements changed since the last call (or it is the first).
void RefreshBlockIndexes();
// The nodes of the block that may meet the window (in stored coordinates),
// in list order, into out; false (out untouched) when the block has no
// current grid or the window covers most of its cells, so that a plain walk
// costs no more.
bool CollectIndexedNodes(const ElementBlock* block, const Segment& window, std::vector<void*>& out);
// Grids built and current (for tests).
std::size_t CurrentBlockIndexCount();

// Drops every grid.
void ResetBlockIndexState();

}  // namespace engine
