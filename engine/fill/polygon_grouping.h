// The grouping of gPolygonList into a tree: each top-level node a boundary,
// its children holes, a hole's children islands, and so on (boundary flag 1
// on even levels, 0 on odd ones).
#pragma once

#include "engine/geometry/polygon_node.h"

namespace engine {

// mode 0: every node normalised (exact repeats dropped), nodes below 3
// vertices removed, nothing else. Otherwise also: sorted by box size, each
// node nested into the smallest later node that contains it (the quick box
// corner test used unless mode is 2 and the outer node is concave; nodes of
// the same non-zero polarity never nest; a duplicate outline is dropped),
// boundary flags set, self-touching outlines split or untwisted, and every
// node normalised with small loops cut off (a node that fails is removed with
// its children).
void GroupPolygons(int mode);

// Splits a boundary ring that visits one point twice into two nodes, or
// untwists such a hole ring; repeated while the node has more than 6
// vertices. Returns false when the node did not survive (the caller removes it).
bool SplitTouchingOutline(PolygonNode* node);

}  // namespace engine
