// The tools' hooks into the engine, the readers and the view, and the one
// reset of the tools' modules.
#pragma once

namespace app {

// Sets the hooks whose callees the tools own. Called at start-up.
void InstallToolHooks();
// Every module of the tools back to its initial state.
void ResetToolModules();

}  // namespace app
