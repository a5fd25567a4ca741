// Sort keys for directions: a uint32 that grows with the counter-clockwise
// angle from +x, a quarter turn being 0x40000000 (so +y is 0x40000000, -x
// 0x80000000, -y 0xC0000000). One turn spans 2^32, so differences wrap.
#pragma once

#include <cstdint>

#include "engine/geometry/segment.h"

namespace engine {

// The code of direction (dx, dy); (0, 0) gives 0.
std::uint32_t PseudoAngle(std::int32_t dx, std::int32_t dy);
std::uint32_t SegmentPseudoAngle(const Segment& s);
// The smaller angle between the two directions, 0 .. 0x80000000.
std::uint32_t PseudoAngleDifference(const Segment& a, const Segment& b);

}  // namespace engine
