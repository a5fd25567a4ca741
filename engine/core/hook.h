// A named call into code that a later or higher library owns. The library that
// owns the callee installs it at start-up; until then the default runs, which
// does the least the caller allows.
#pragma once

#include <functional>
#include <utility>

namespace engine {

template <typename Signature>
class Hook;

template <typename R, typename... Args>
class Hook<R(Args...)> {
  public:
    using Function = std::function<R(Args...)>;

    Hook(const char* name, Function fallback)
        : name_(name), fallback_(std::move(fallback)), current_(fallback_) {}

    R operator()(Args... args) const { return current_(std::forward<Args>(args)...); }

    void Set(Function fn) { current_ = fn ? std::move(fn) : fallback_; }
    void Reset() { current_ = fallback_; }
    const char* Name() const { return name_; }

  private:
    const char* name_;
    Function fallback_;
    Function current_;
};

}  // namespace engine
