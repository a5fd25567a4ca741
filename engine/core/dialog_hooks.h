// The dialogs that engine and reader code open. The application sets these
// hooks to its dialogs; the defaults answer as a run without windows does:
// the undo-memory dialog and the conversion are cancelled, the version
// choice keeps its preset, the layer range dialog is cancelled.
#pragma once

#include <string>

#include "engine/core/hook.h"

namespace engine {

struct NumberRange;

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

// The layer range dialog: its caption is built from the two words and the
// source layer (0: the rows selected in the Layers Table), its edit starts
// with initialText. On OK it leaves the range entered in entry and returns true.
extern Hook<bool(const char* verb, const char* preposition, int source,
                 const std::string& initialText, NumberRange& entry)>
    AskLayerRangeHook;

}  // namespace engine
