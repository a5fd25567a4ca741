/*
 * Supplies the default handler, which just stores the point in gCursorPos.
 */
#include "engine/fill/view_hooks.h"

#include "engine/core/view_state.h"

namespace engine {

Hook<void(const Point&)> GoToCoordinatesHook("GoToCoordinates", [](const Point& p) { gCursorPos = p; });

}  // namespace engine
