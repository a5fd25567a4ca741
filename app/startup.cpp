#include "app/startup.h"

#include "app/application.h"
#include "app/commands/command_router.h"
#include "app/document.h"
#include "app/options_file.h"
#include "display/display_hooks.h"

namespace app {

bool StartApp() {
    ui::InstallCommandRouter(&MainCommandRouter());
    return display::StartDisplay();
}

void ResetAppModules() {
    ResetOptionsFileState();
    ResetApplicationState();
    ResetDocumentState();
    display::ResetDisplayModules();
}

}  // namespace app
