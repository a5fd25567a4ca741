/*
 * Hands RunLayerRangeDialog to the engine, which reaches the dialog through its hook.
 */
#include "app/dialogs/shared_dialog_hooks.h"

#include "app/dialogs/layer_range_dialog.h"
#include "engine/core/dialog_hooks.h"

namespace app {

void InstallSharedDialogHooks() { engine::AskLayerRangeHook.Set(RunLayerRangeDialog); }

}  // namespace app
