// The engine's questions that the shared dialogs answer: start-up installs them.
#pragma once

namespace app {

// engine::AskLayerRangeHook -> the layer range dialog.
void InstallSharedDialogHooks();

}  // namespace app
