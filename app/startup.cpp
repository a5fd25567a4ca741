/*
 * Connects the application's modules to the layers below at start-up and clears their state on a
 * reset. StartApp installs the command router, starts the display and then installs the hooks
 * through which lower code reaches the application.
 */
#include "app/startup.h"

#include "app/application.h"
#include "app/commands/arc_conversion.h"
#include "app/commands/command_router.h"
#include "app/commands/edit_command_hooks.h"
#include "app/commands/geometry_commands.h"
#include "app/dcodes/dcode_modules.h"
#include "app/dialogs/shared_dialog_hooks.h"
#include "app/dialogs/undo_memory.h"
#include "app/document.h"
#include "app/import/aperture_conversion.h"
#include "app/import/export_env_file.h"
#include "app/import/import_files.h"
#include "app/layers_table/layers_table.h"
#include "app/options_file.h"
#include "app/tools/tool_command_hooks.h"
#include "app/tools/tool_hooks.h"
#include "app/ui/layer_list.h"
#include "app/ui/main_frame.h"
#include "app/ui/view_keys.h"
#include "app/ui/view_window.h"
#include "display/display_hooks.h"
#include "engine/core/dialog_hooks.h"

namespace app {

bool StartApp() {
    ui::InstallCommandRouter(&MainCommandRouter());
    // A failed display start returns before the hooks are installed, while the command router
    // stays in place.
    if (!display::StartDisplay()) return false;
    InstallViewWindowHooks();
    InstallViewKeyHooks();
    InstallLayerListHooks();
    InstallLayersTableHooks();
    InstallSharedDialogHooks();
    InstallEditCommandHooks();
    InstallToolHooks();
    InstallGeometryCommandHooks();
    InstallDCodeEditorHooks();
    // The engine asks its questions through hooks filled here, so it can reach the application's
    // dialogs without including them.
    engine::AskUndoMemoryLimitHook.Set(AskUndoMemoryLimit);
    InstallConversionHooks();
    engine::AskEnvFileVersionHook.Set(AskEnvFileVersionIndex);
    return true;
}

// A module that keeps globals needs its reset called from here, as the options file and the Layers
// Table do. The display comes last, after the modules that use it.
void ResetAppModules() {
    ResetOptionsFileState();
    ResetArcConversionState();
    ResetApplicationState();
    ResetDocumentState();
    ResetApertureConversionState();
    ResetImportFilesState();
    ResetMainFrameState();
    ResetToolCommandHooks();
    ResetToolModules();
    ResetGeometryCommandState();
    ResetDCodeEditorModules();
    ResetLayersTableState();
    display::ResetDisplayModules();
}

}  // namespace app
