// What the program does for the engine at start-up: the floating-point
// rounding mode, the numeric locale, and the calls between engine modules
// that go through hooks.
#pragma once

namespace engine {

// False when round-to-nearest cannot be set: the program must not start then.
bool StartEngine();

}  // namespace engine
