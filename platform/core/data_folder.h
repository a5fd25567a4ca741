// Where the program finds the data it ships (fonts and other program files):
// beside its executable, never through PATH or the current directory.
//   build tree:  <build>/bin/orbisect     data in <build>/data
//   installed:   <prefix>/bin/orbisect    data in <prefix>/share/orbisect
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The folder of the running executable (from /proc/self/exe); empty when it
// cannot be found.
std::string ExecutableFolder();

// <exe folder>/../data when that folder exists, else <exe folder>/../share/orbisect
// (whether it exists or not), or the folder set by OverrideProgramDataFolder.
std::string ProgramDataFolder();

// Tests and tools point the data folder elsewhere; an empty folder restores
// the search beside the executable.
extern std::string gProgramDataFolderOverride;
void OverrideProgramDataFolder(std::string_view folder);
void ResetDataFolderState();

}  // namespace platform
