#include "platform/core/hook_registry.h"

#include <algorithm>

namespace platform {

namespace {

// Built on first use, so that hooks constructed before main in any order find it.
std::vector<const RegisteredHook*>& Registry() {
    static std::vector<const RegisteredHook*> hooks;
    return hooks;
}

}  // namespace

RegisteredHook::RegisteredHook(const char* name) : name_(name) { Registry().push_back(this); }

RegisteredHook::~RegisteredHook() {
    auto& hooks = Registry();
    hooks.erase(std::remove(hooks.begin(), hooks.end(), this), hooks.end());
}

const std::vector<const RegisteredHook*>& RegisteredHooks() { return Registry(); }

const RegisteredHook* FindRegisteredHook(std::string_view name) {
    for (const RegisteredHook* hook : Registry()) {
        if (name == hook->Name()) return hook;
    }
    return nullptr;
}

}  // namespace platform
