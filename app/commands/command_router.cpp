/*
 * Connects the command tables to the window toolkit's router interface: a state is copied over
 * field by field, and Run reports true only when a handler really ran, not when the command was
 * disabled or unknown.
 */
#include "app/commands/command_router.h"

namespace app {

ui::CommandUI RouteCommandRouter::Update(int commandId) const {
    const CommandState state = UpdateCommand(commandId, route_);
    ui::CommandUI ui;
    ui.enabled = state.enabled;
    ui.checked = state.checked;
    ui.radio = state.radio;
    ui.text = state.text;
    return ui;
}

bool RouteCommandRouter::Run(int commandId) const {
    return DispatchCommand(commandId, route_) == CommandOutcome::kRan;
}

const ui::CommandRouter& MainCommandRouter() {
    static const RouteCommandRouter router(MainCommandRoute());
    return router;
}

}  // namespace app
