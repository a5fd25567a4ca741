// Start-up of the readers and writers: the engine's, then the hooks through
// which the engine and the load driver reach the formats; and the one reset
// of the engine's and the formats' modules.
#pragma once

namespace formats {

// False when the engine cannot start.
bool StartFormats();

// Every reader and writer, then the engine's modules: channels, number
// formats, the Gerber, drill, HPGL, IPC and environment readers, fonts and
// text, the job file, net names, the report file and the load driver.
void ResetFormatsModules();

}  // namespace formats
