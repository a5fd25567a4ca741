// The tools' picks on the display's element picking.
#include "app/tools/tool_picks.h"

#include "display/picking.h"
#include "engine/job/layer_set.h"

namespace app {

// gAllLayersMode is read at each call, so switching the mode takes effect at the next pick.
bool PickTraceForTool(engine::ElementRegister& out, engine::Point* at) {
    return display::PickTraceOrArc(engine::gAllLayersMode != 0, out, at, false);
}

engine::Point PickedPointOf(const engine::ElementRegister& element) {
    return display::ActiveElementPoint(&element);
}

// SelectChainTool passes false for both flags and only wants the register filled; InspectAtCursor
// passes true for both and ignores it.
bool FindNearestForTool(engine::ElementRegister& out, int bankMode, bool activate, bool goTo) {
    return display::FindNearestElement(out, bankMode, activate, goTo);
}

bool SelectAtPointForTool(bool deselect, const engine::Point& point, bool activate) {
    return display::SelectAtPoint(deselect, &point, activate);
}

}  // namespace app
