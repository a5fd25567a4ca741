// The geometry edits' place in the program: their document command rows
// (command_groups.h) and the tool hooks they serve.
#pragma once

namespace app {

// Sets the tool hooks of moving, stretching, layer moves, rotate, mirror and
// clipping, and the undo replay's layer-move report. Called at start-up.
void InstallGeometryCommandHooks();
// The geometry edits' module state back to its start.
void ResetGeometryCommandState();

}  // namespace app
