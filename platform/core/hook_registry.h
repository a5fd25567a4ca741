// Every hook of the program and the library by name, with whether the library that owns its
// callee has set it, so that a test can check what start-up leaves unset.
#pragma once

#include <string_view>
#include <vector>

namespace platform {

// The part of a hook the registry sees. A hook registers itself when it is
// constructed and leaves the registry when it is destroyed.
class RegisteredHook {
  public:
    RegisteredHook(const RegisteredHook&) = delete;
    RegisteredHook& operator=(const RegisteredHook&) = delete;

    const char* Name() const { return name_; }
    // True while a function other than the default is installed.
    bool IsSet() const { return set_; }

  protected:
    explicit RegisteredHook(const char* name);
    ~RegisteredHook();

    bool set_ = false;

  private:
    const char* name_;
};

// The hooks alive now, in the order they were constructed.
const std::vector<const RegisteredHook*>& RegisteredHooks();

// The hook of that name, or null.
const RegisteredHook* FindRegisteredHook(std::string_view name);

}  // namespace platform
