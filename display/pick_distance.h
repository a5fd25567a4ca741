// Distances from a picked point to elements, in 64 bits: world coordinates
// reach +-1,000,000,000, so their differences and squares do not fit 32 bits.
#pragma once

#include <cstdint>

#include "engine/geometry/arc.h"
#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace engine {
class Polygon;
}

namespace display {

// Larger than any distance between two points of the coordinate range.
inline constexpr std::uint64_t kNoDistance = UINT64_MAX;

// |dx| + |dy|.
std::uint64_t Manhattan(const engine::Point& p, const engine::Point& q);

// The point's foot on the segment: whether it falls between the ends (a
// segment of no length never does), the distance along from the first end
// and the perpendicular distance, both rounded half away from zero.
struct SegmentProjection {
    bool projects = false;
    std::int64_t along = 0;
    std::uint64_t perpendicular = kNoDistance;
};
SegmentProjection ProjectOntoSegment(const engine::Point& p, const engine::Segment& s);

// The direction of p from the arc's centre lies within its clockwise sweep
// (a full circle holds every direction).
bool IsInArcSweep(const engine::ArcRecord& arc, const engine::Point& p);
// | |p - centre| - radius |, rounded.
std::uint64_t RadialDistance(const engine::ArcRecord& arc, const engine::Point& p);
// The least Manhattan distance to the arc's ends and the axis points it crosses.
std::uint64_t ArcPointsDistance(const engine::ArcRecord& arc, const engine::Point& p);

// The trace's body: the perpendicular distance where the point projects onto
// it, else the nearer end (Manhattan).
std::uint64_t TraceBodyDistance(const engine::Segment& s, const engine::Point& p);
// The nearer end (Manhattan).
std::uint64_t TraceEndDistance(const engine::Segment& s, const engine::Point& p);
// The arc's body: the radial distance where the point lies within the sweep,
// else ArcPointsDistance.
std::uint64_t ArcBodyDistance(const engine::ArcRecord& arc, const engine::Point& p);
// The least Manhattan distance to any vertex of any outline.
std::uint64_t PolygonVertexDistance(const engine::Polygon& polygon, const engine::Point& p);

// The point of the element nearest p where it lies on its body: the foot of
// the perpendicular on a trace, the point of an arc towards p.
engine::Point TraceFoot(const engine::Segment& s, const SegmentProjection& projection);
engine::Point ArcPointTowards(const engine::ArcRecord& arc, const engine::Point& p);

}  // namespace display
