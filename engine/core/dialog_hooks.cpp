/*
 * Defines the dialog hooks, each with its name and a default that opens no window. Three defaults
 * return false; the version hook returns true without touching its argument, so the caller's
 * preset stands.
 */
#include "engine/core/dialog_hooks.h"

namespace engine {

Hook<bool(const char*, int)> AutoConvertApertureFileHook("AutoConvertApertureFile",
                                                         [](const char*, int) { return false; });
Hook<bool(bool)> AskUndoMemoryLimitHook("AskUndoMemoryLimit", [](bool) { return false; });
Hook<bool(int&)> AskEnvFileVersionHook("AskEnvFileVersion", [](int&) { return true; });
Hook<bool(const char*, const char*, int, const std::string&, NumberRange&)> AskLayerRangeHook(
    "AskLayerRange",
    [](const char*, const char*, int, const std::string&, NumberRange&) { return false; });

}  // namespace engine
