#include "app/startup.h"

#include "app/commands/command_router.h"
#include "app/options_file.h"
#include "display/display_hooks.h"

namespace app {

bool StartApp() {
    ui::InstallCommandRouter(&MainCommandRouter());
    return display::StartDisplay();
}

void ResetAppModules() {
    ResetOptionsFileState();
    display::ResetDisplayModules();
}

}  // namespace app
