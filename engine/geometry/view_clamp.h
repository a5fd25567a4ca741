// Limits of the view's client area for the rasterisers.
#pragma once

#include <cstdint>

namespace engine {

// x limited to 0 .. the view's client width (gClientSize.x).
std::int32_t ClampToViewWidth(std::int32_t x);

}  // namespace engine
