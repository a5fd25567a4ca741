// The window model's command routing over the command tables: menus,
// toolbars and bars ask a route for their items' states and run their
// commands along it.
#pragma once

#include "app/commands/command_table.h"
#include "platform/ui/command_ui.h"

namespace app {

class RouteCommandRouter : public ui::CommandRouter {
  public:
    // The route must outlive the router.
    explicit RouteCommandRouter(const CommandRoute& route) : route_(route) {}

    ui::CommandUI Update(int commandId) const override;
    bool Run(int commandId) const override;

  private:
    const CommandRoute& route_;
};

// The router of the main route, which start-up installs.
const ui::CommandRouter& MainCommandRouter();

}  // namespace app
