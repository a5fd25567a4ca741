// The dialogs that engine and reader code open. The application sets these
// hooks to its dialogs; the defaults answer as a run without windows does:
// the undo-memory dialog and the conversion are cancelled, the version
// choice keeps its preset.
#pragma once

#include "engine/core/hook.h"

namespace engine {

// The conversion library's automatic aperture-list conversion for a Gerber
// file (never null), followed by the load of the environment file it
// produced; false when the library refused or failed.
extern Hook<bool(const char* gerberFile, int importIndex)> AutoConvertApertureFileHook;

// The "UNDO Memory (K bytes)" dialog; on OK it stores the limit and the
// ask-when-full choice in the options. True for OK.
extern Hook<bool(bool exceeded)> AskUndoMemoryLimitHook;

// The "Env File Version" choice ("2", "3", "4"), preset to and written back
// into versionIndex (version - 2). True on OK.
extern Hook<bool(int& versionIndex)> AskEnvFileVersionHook;

}  // namespace engine
