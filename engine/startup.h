// What the program does for the engine at start-up: the floating-point
// rounding mode, the numeric locale, and the calls between engine modules
// that go through hooks; and the one reset of every engine module.
#pragma once

namespace engine {

// False when round-to-nearest cannot be set: the program must not start then.
// Installs the engine's hooks; calling it again installs them again.
bool StartEngine();

// Every engine module back to its initial state: options, units, messages,
// work and shell state, view and geometry, the job (database, banks, layers,
// step-and-repeat, undo), the aperture and tool tables (D10 defined, as an
// empty job has it), and the fill, polygon and path modules. Hooks are left
// as they are.
void ResetEngineModules();

}  // namespace engine
