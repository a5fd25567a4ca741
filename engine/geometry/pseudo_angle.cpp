/*
 * Turns directions into wrapping 32-bit sort keys with one integer division in place of
 * trigonometry; the segment functions clamp their deltas and feed them to PseudoAngle.
 */
#include "engine/geometry/pseudo_angle.h"

#include <cstdlib>

#include "engine/core/numeric.h"

namespace engine {

std::uint32_t PseudoAngle(std::int32_t dx, std::int32_t dy) {
    if (dy == 0) return dx < 0 ? 0x80000000u : 0u;
    if (dx == 0) return dy > 0 ? 0x40000000u : 0xC0000000u;
    const std::uint64_t ady = static_cast<std::uint64_t>(std::llabs(dy));
    const std::uint64_t sum = static_cast<std::uint64_t>(std::llabs(dx)) + ady;
    // FractionToFixed32(|dy|, |dx| + |dy|), formed in 64 bits so that the sum
    // of two extreme values cannot wrap.
    const std::uint32_t fraction = static_cast<std::uint32_t>(((ady << 32) + (sum >> 1)) / sum);
    // A quarter of the fraction spans one quadrant, and the other quadrants mirror it: (1, 1)
    // gives 0x20000000, (-1, 1) 0x60000000 and (1, -1) 0xE0000000.
    const std::uint32_t t = fraction >> 2;
    const std::uint32_t code = dx > 0 ? t : 0x80000000u - t;
    return dy < 0 ? 0u - code : code;
}

std::uint32_t SegmentPseudoAngle(const Segment& s) {
    return PseudoAngle(ClampToInt32(static_cast<std::int64_t>(s.x2) - s.x1),
                       ClampToInt32(static_cast<std::int64_t>(s.y2) - s.y1));
}

std::uint32_t PseudoAngleDifference(const Segment& a, const Segment& b) {
    // The signed cast picks the shorter way round; 64 bits let -2^31 be negated.
    const std::int64_t d = static_cast<std::int32_t>(SegmentPseudoAngle(a) - SegmentPseudoAngle(b));
    return static_cast<std::uint32_t>(d < 0 ? -d : d);
}

}  // namespace engine
