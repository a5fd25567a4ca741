// Choosing the fixed-point scale of an axis.
#include "display/view_scale.h"

#include <cmath>

namespace display {

// For v = 0.75, shift 1 gives multiplier 2 (1.5 rounded to even), off by 0.25, and shift 2 gives
// 3, exact, so 3 / 2^2 wins; a length of 10 then scales to 7.5 and rounds to 8.
ViewScale ChooseViewScale(double v) {
    ViewScale best;
    if (!(v > 0.0) || !std::isfinite(v)) return best;
    int lowest = 1;
    int highest = 30;
    if (v < 1.0) {
        lowest = static_cast<int>(std::trunc(std::log2(1.0 / v))) + 1;
    } else {
        // At this shift the multiplier stays below 2^31: v = 5 gives shift 28, and 5 x 2^28 is
        // 1,342,177,280.
        highest = 30 - static_cast<int>(std::trunc(std::log2(v)));
    }
    if (lowest > 30) lowest = 30;  // fewer than 2^-30 pixels per unit: the finest shift
    if (highest < 1) highest = 1;
    double bestError = INFINITY;
    for (int s = lowest; s <= highest; ++s) {
        const double power = std::ldexp(1.0, s);
        const double m = std::nearbyint(power * v);
        if (m > 4294967295.0) break;
        const double error = std::fabs(v - m / power);
        if (error < bestError) {
            bestError = error;
            best.multiplier = static_cast<std::uint32_t>(m);
            best.power = static_cast<std::uint32_t>(power);
            best.shift = static_cast<std::uint32_t>(s);
        }
    }
    best.unitsPerPixel =
        best.multiplier != 0 ? static_cast<double>(best.power) / best.multiplier : 0.0;
    return best;
}

}  // namespace display
