// The registry of every hook lives in platform/core, shared by the program
// and the conversion library; these names keep the engine's spelling.
#pragma once

#include "platform/core/hook_registry.h"

namespace engine {

using platform::FindRegisteredHook;
using platform::RegisteredHook;
using platform::RegisteredHooks;

}  // namespace engine
