// A named call into code that a later or higher library owns. The library that
// owns the callee installs it at start-up; until then the default runs, which
// does the least the caller allows. Every hook is listed in the registry.
#pragma once

#include <functional>
#include <utility>

#include "platform/core/hook_registry.h"

namespace platform {

template <typename Signature>
class Hook;

template <typename R, typename... Args>
class Hook<R(Args...)> : public RegisteredHook {
  public:
    using Function = std::function<R(Args...)>;

    Hook(const char* name, Function fallback)
        : RegisteredHook(name), fallback_(std::move(fallback)), current_(fallback_) {}

    R operator()(Args... args) const { return current_(std::forward<Args>(args)...); }

    // An empty function puts the default back.
    void Set(Function fn) {
        set_ = static_cast<bool>(fn);
        current_ = set_ ? std::move(fn) : fallback_;
    }
    void Reset() { Set(nullptr); }
    // The installed function; empty while the default runs.
    Function Installed() const { return set_ ? current_ : Function(); }

  private:
    Function fallback_;
    Function current_;
};

// Overrides a hook for a scope and puts back what was installed before (the
// default, or the function start-up installed).
template <typename H>
class ScopedHook {
  public:
    template <typename F>
    ScopedHook(H& hook, F&& fn) : hook_(hook), previous_(hook.Installed()) {
        hook_.Set(std::forward<F>(fn));
    }
    ~ScopedHook() { hook_.Set(std::move(previous_)); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

  private:
    H& hook_;
    typename H::Function previous_;
};

}  // namespace platform
