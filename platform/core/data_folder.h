// Where the program finds the data it ships (fonts and other program files):
// beside its executable, never through PATH or the current directory.
//   build tree:  <build>/bin/orbisect     data in <build>/data
//   installed:   <prefix>/bin/orbisect    data in <prefix>/share/orbisect
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The running executable's file and its folder (from /proc/self/exe); empty
// when they cannot be found.
std::string ExecutablePath();
std::string ExecutableFolder();

// <exe folder>/../data when that folder exists, else <exe folder>/../share/orbisect
// (whether it exists or not), or the folder set by OverrideProgramDataFolder.
std::string ProgramDataFolder();

// out = the data folder joined with the file name of name (its own folder
// part dropped, its case matched to the disk); true when that file exists.
bool PathInProgramDir(const char* name, std::string& out);
// Looks for name in the data folder (PathInProgramDir); when found and
// storeFullPath, name becomes the full path. False, name unchanged, when not
// found.
bool FindFileOnPath(std::string& name, bool storeFullPath);

// Tests and tools point the data folder elsewhere; an empty folder restores
// the search beside the executable.
extern std::string gProgramDataFolderOverride;
void OverrideProgramDataFolder(std::string_view folder);
void ResetDataFolderState();

}  // namespace platform
