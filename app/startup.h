// Start-up of the application below its windows: the display's, formats' and
// engine's start-up; and the one reset of every module of the program, which
// File > New and the test fixtures call.
#pragma once

namespace app {

// False when the engine cannot start.
bool StartApp();

// The application's modules, then the display's and everything below.
void ResetAppModules();

}  // namespace app
