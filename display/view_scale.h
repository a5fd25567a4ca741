// Fixed-point scales from world coordinates (internal units) to pixels: one
// 32 x 32 -> 64-bit multiplication and a shift per coordinate, the shift
// chosen once per zoom for the least rounding error.
#pragma once

#include <cstdint>

namespace display {

struct ViewScale {
    std::uint32_t multiplier = 0;  // round(pixels per unit x 2^shift)
    std::uint32_t power = 2;       // 2^shift
    std::uint32_t shift = 1;       // 1 .. 30
    double unitsPerPixel = 0.0;    // 2^shift / multiplier (screen to world)
};

// The scale for v pixels per internal unit: of the shifts from the lowest
// (trunc(log2(1 / v)) + 1 when v < 1, else 1) to the highest (30, or 30 -
// trunc(log2(v)) when v >= 1) the one whose multiplier round(2^s x v) is
// nearest to v; on equal errors the smaller shift. A v that is not a positive
// finite number gives multiplier 0 (every length scales to 0).
ViewScale ChooseViewScale(double v);

// |length| x multiplier >> shift, plus 1 when the last bit shifted out is set
// (halves round away from zero).
inline std::uint64_t ScaleMagnitude(std::uint64_t magnitude, const ViewScale& s) {
    const std::uint64_t p = magnitude * s.multiplier;
    return (p >> s.shift) + ((p >> (s.shift - 1)) & 1u);
}

}  // namespace display
