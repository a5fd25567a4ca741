// Until the display's element picking is in the tree, the tools' picks find
// nothing and say so.
#include "app/tools/tool_picks.h"

#include "engine/core/messages.h"

namespace app {

namespace {

bool NotYet() {
    engine::ShowStatus("Picking elements is not available yet");
    return false;
}

}  // namespace

bool PickTraceForTool(engine::ElementRegister&, engine::Point*) { return NotYet(); }

engine::Point PickedPointOf(const engine::ElementRegister& element) {
    return element.segment.Start();
}

bool FindNearestForTool(engine::ElementRegister&, int, bool, bool) { return NotYet(); }

bool SelectAtPointForTool(bool, const engine::Point&, bool) { return NotYet(); }

}  // namespace app
