// The convex hull of a polygon node's vertices (Graham scan), in place.
#pragma once

#include "engine/geometry/polygon_node.h"

namespace engine {

// The node's vertices become their convex hull, counter-clockwise from the
// lowest (then leftmost) vertex, cleaned by PolygonNode::Normalize mode 0; a
// hull of zero width or height empties the node. True when at least 3
// vertices remain.
bool ConvexHull(PolygonNode& node);

}  // namespace engine
