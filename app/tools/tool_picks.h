// The picks the tools make at the cursor, on the display's element picking.
#pragma once

#include "engine/geometry/point.h"
#include "engine/job/element_register.h"

namespace app {

// The trace or arc nearest the cursor over the shown layers (all of them in
// all-layers mode); at receives the picked point.
bool PickTraceForTool(engine::ElementRegister& out, engine::Point* at);
// The point of the element its point selector names (pad point, chosen end, arc centre).
engine::Point PickedPointOf(const engine::ElementRegister& element);
// The nearest element of bank 0 (bankMode 0), 1 (1) or either (2).
bool FindNearestForTool(engine::ElementRegister& out, int bankMode, bool activate, bool goTo);
// The element nearest the point moved into (or out of) the selection.
bool SelectAtPointForTool(bool deselect, const engine::Point& point, bool activate);

}  // namespace app
