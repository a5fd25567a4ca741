// A monotone integer pseudo-angle for sorting directions: unsigned 32-bit
// codes, 0 along +x, 0x40000000 along +y, 0x80000000 along -x, 0xC0000000
// along -y, increasing counter-clockwise; a full turn is 2^32 and differences
// wrap.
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
