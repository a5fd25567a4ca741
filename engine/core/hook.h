// The engine's hooks are the platform's (platform/core/hook.h), which the
// conversion library uses too; these names keep the engine's spelling.
#pragma once

#include "engine/core/hook_registry.h"
#include "platform/core/hook.h"

namespace engine {

using platform::Hook;
using platform::ScopedHook;

}  // namespace engine
