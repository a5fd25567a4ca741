// The conversion library (module name "KestreLite"), loaded while the program
// runs from the program's own library folder and called through its C
// exports only. When it cannot be loaded the reason is kept, and the
// commands that need it say so.
#pragma once

#include <string>
#include <string_view>

#include "convert/kestrelite.h"

namespace app {

// The exports the program calls.
struct KestreliteExports {
    KestreliteFunction kestrelite = nullptr;
    KestreliteFunction autoKestrelite = nullptr;
    FileTypeFunction fileType = nullptr;
};

// The file to load: empty for libkestrelite.so in the program's library
// folder; "none" loads nothing. The batch driver and tests set it.
extern std::string gKestreliteLibraryPath;

// Loads the library named by gKestreliteLibraryPath unless a load was tried
// already; true when it is loaded.
bool LoadKestreliteLibrary();
// Unloads it, if loaded, and forgets the last attempt, so that the next
// LoadKestreliteLibrary tries again.
void UnloadKestreliteLibrary();

// Stands in for the library with the given exports (tests of the bridge);
// UnloadKestreliteLibrary ends it.
void UseKestreliteExports(const KestreliteExports& exports);

// The exports of the loaded library; null when it is not loaded.
const KestreliteExports* KestreliteLibrary();
// Why the last load failed; empty after a load that worked.
const std::string& KestreliteLoadError();
// The loaded file's path with links resolved; empty when none is loaded.
const std::string& KestreliteLibraryFile();

// "MAJOR.MINOR" from a file name "libkestrelite.so.MAJOR.MINOR"; empty when
// the name carries no such version.
std::string LibraryVersionFromFileName(std::string_view fileName);

// The exports when loaded; otherwise shows "The aperture conversion library
// could not be loaded: <reason>" and returns null.
const KestreliteExports* KestreliteOrReport();

}  // namespace app
