/*
 * Limits an x coordinate to the client width, counting a negative width as 0.
 */
#include "engine/geometry/view_clamp.h"

#include "engine/core/view_state.h"

namespace engine {

std::int32_t ClampToViewWidth(std::int32_t x) {
    if (x < 0) return 0;
    const std::int32_t width = gClientSize.x > 0 ? gClientSize.x : 0;
    return x > width ? width : x;
}

}  // namespace engine
