#pragma once
// Restores a hook to its default when a test ends.
#include "engine/core/hook.h"

namespace testsupport {

template <typename H>
class ScopedHook {
  public:
    template <typename F>
    ScopedHook(H& hook, F&& fn) : hook_(hook) {
        hook_.Set(std::forward<F>(fn));
    }
    ~ScopedHook() { hook_.Reset(); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

  private:
    H& hook_;
};

}  // namespace testsupport
