// Start-up of the readers and writers: the engine's, then the hooks through
// which the engine and the load driver reach the formats.
#pragma once

namespace formats {

// False when the engine cannot start.
bool StartFormats();

}  // namespace formats
