// Start-up and reset of the aperture editor's modules.
#pragma once

namespace app {

// The hooks the aperture editor serves.
void InstallDCodeEditorHooks();
// Every module of the aperture editor back to its initial state.
void ResetDCodeEditorModules();

}  // namespace app
